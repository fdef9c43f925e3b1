// The objects of the document as the suites hand them out: art objects in a
// pool, layers, symbols. A handle given to the plug-in is the object's
// address; objects are never returned to the system while the document
// lives, so a stale handle reads a dead object rather than freed memory.
//
// Art objects are the bulk of a document, so they are kept small: they link
// to each other, to their layer and to their symbol by 32-bit indices, not
// by pointers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "host/art_bounds.h"
#include "host/path_data.h"
#include "hostapi/kv_types.h"

namespace kavro::host {

// An art object's place in its pool; kNoArt links to nothing.
using ArtIndex = uint32_t;
inline constexpr ArtIndex kNoArt = 0;

enum class ArtRole : uint8_t { Definition, Instance, Expanded };
// Free: in the pool. Live: in its layer's paint order. Deleted: out of the
// paint order but kept, because undo may bring it back.
enum class ArtState : uint8_t { Free, Live, Deleted };

struct ArtObject {
  KvMatrix matrix{};
  ArtIndex self = kNoArt;   // where the object is in its pool
  ArtIndex below = kNoArt;  // paint order within the layer; `above` also
  ArtIndex above = kNoArt;  // links the pool's free list
  uint32_t layer = 0;       // Layer::index
  uint32_t symbol = 0;      // SymbolEntry::index
  // Counts the object's lives in the pool: a change record that names an
  // older life no longer applies to it.
  uint32_t generation = 0;
  uint32_t createdStep = 0;
  ArtRole role = ArtRole::Instance;
  ArtState state = ArtState::Free;
};
static_assert(sizeof(ArtObject) <= 56, "an art object fits in 56 bytes");

struct Layer {
  std::string title;
  uint32_t index = 0;  // where the document keeps it
  ArtIndex bottom = kNoArt;
  ArtIndex top = kNoArt;
  bool inDocument = false;
  bool hidden = false;  // the user hid it: it draws nothing and takes no new art
  bool locked = false;  // the user locked it: it takes no new art

  // Whether new art may go into the layer.
  bool TakesArt() const { return !hidden && !locked; }
};

struct SymbolEntry {
  uint32_t index = 0;  // palette position
  // Plain art (IsPlainArt) is measured by its segments alone; any other by
  // its outline, and `geometry` is empty.
  std::vector<PathSegment> geometry;
  std::unique_ptr<const ArtOutline> outline;
  KvRect bounds{};
  // How far from the axes the defining art reaches, before rounding to
  // float: |x| <= reachX and |y| <= reachY at every point of it.
  double reachX = 0;
  double reachY = 0;
  // The bound of the document's quick test of a matrix on the sizes of a,
  // b, c and d, once for each: under any matrix within it, the symbol shows
  // wherever the matrix moves it within that test's other bound.
  alignas(16) float quickScale[4] = {};
  float centreX = 0;  // centre of the bounds, computed in float
  float centreY = 0;
  ArtObject definition;  // the art that defines the symbol; in no layer
};

// Art objects allocated in chunks and recycled through a free list. Objects
// in use (shown, or kept for undo) are counted: the pool grows only as far
// as that count ever reaches. Index 0 is never handed out: it is kNoArt.
class ArtPool {
 public:
  ArtObject &At(ArtIndex index) { return chunks_[index >> kChunkBits][index & kChunkMask]; }
  const ArtObject &At(ArtIndex index) const {
    return chunks_[index >> kChunkBits][index & kChunkMask];
  }
  ArtObject &Allocate() {
    if (!HasFree()) [[unlikely]] {
      Grow();
    }
    return Take(NextFree());
  }
  // Whether an object is free, so that Allocate needs no new chunk.
  bool HasFree() const { return free_ != kNoArt; }
  // The object Allocate hands out next, when one is free.
  ArtObject &NextFree() { return At(free_); }
  // Hands out `next`, which NextFree() has just given.
  ArtObject &Take(ArtObject &next) {
    free_ = next.above;
    next.above = kNoArt;
    ++inUse_;
    return next;
  }
  void Release(ArtObject &object) {
    --inUse_;
    PushFree(object, free_);
  }
  // Releases the objects at indices first + count - 1 down to first, in
  // that order as Release would, for as long as `take` agrees to each one;
  // returns how many it did not take, the oldest.
  template <class Take>
  uint32_t ReleaseNewestFirst(ArtIndex first, uint32_t count, Take &&take) {
    ArtIndex free = free_;
    uint32_t left = count;
    // The objects of a chunk lie side by side: within one, the next older
    // object is a step back, not a look-up.
    for (bool taking = true; taking && left > 0;) {
      const ArtIndex newest = first + left - 1;
      const ArtIndex slot = newest & kChunkMask;
      ArtObject *const newestInChunk = &chunks_[newest >> kChunkBits][slot];
      const uint32_t inChunk = std::min(left, slot + 1);
      uint32_t taken = 0;
      for (; taken < inChunk; ++taken) {
        ArtObject &object = *(newestInChunk - taken);
        if (!take(object)) break;
        PushFree(object, free);
      }
      left -= taken;
      taking = taken == inChunk;
    }
    free_ = free;
    inUse_ -= count - left;
    return left;
  }
  size_t InUse() const { return inUse_; }

 private:
  // A new life for the object, at the head of the free list `free`.
  static void PushFree(ArtObject &object, ArtIndex &free) {
    ++object.generation;
    object.state = ArtState::Free;
    object.below = kNoArt;
    object.above = free;
    free = object.self;
  }

  static constexpr unsigned kChunkBits = 12;
  static constexpr ArtIndex kChunkSize = ArtIndex{1} << kChunkBits;
  static constexpr ArtIndex kChunkMask = kChunkSize - 1;
  // Index 0 of the first chunk stays out of the free list. Out of line: it
  // runs once per chunk, not in the path of every allocation.
  [[gnu::cold, gnu::noinline]] void Grow() {
    const auto first = static_cast<ArtIndex>(chunks_.size() << kChunkBits);
    if (first == 0 && !chunks_.empty()) throw std::bad_alloc();  // the indices ran out
    chunks_.push_back(std::make_unique<ArtObject[]>(kChunkSize));
    ArtObject *chunk = chunks_.back().get();
    for (ArtIndex i = kChunkSize; i-- > 0;) {
      chunk[i].self = first + i;
      if (chunk[i].self == kNoArt) continue;
      chunk[i].above = free_;
      free_ = chunk[i].self;
    }
  }

  std::vector<std::unique_ptr<ArtObject[]>> chunks_;
  ArtIndex free_ = kNoArt;
  size_t inUse_ = 0;
};

}  // namespace kavro::host
