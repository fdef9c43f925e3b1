// The host's vector document: symbols, layers, art in paint order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/art.h"
#include "hostapi/kv_types.h"

namespace kavro::host {

// The art objects a document holds at most unless told otherwise. A run
// needs about 60 bytes per object at its peak (the object and its undo
// records; the JSON dump and the SVG are written as the document is walked
// and hold nothing of it), so two million keep a run near 130 MB.
inline constexpr std::size_t kDefaultArtLimit = 2'000'000;

struct Symbol {
  std::string name;
  ArtTree art;    // the defining art
  KvRect bounds;  // the defining art's bounds as drawn (ArtOutline), top >= bottom
};

enum class ArtKind { Instance, Expanded };

// Read-only view of one art object, for writers and tests.
struct ArtView {
  ArtKind kind;
  int symbolIndex;  // palette position of the symbol it shows
  KvMatrix matrix;  // maps the symbol's defining art into the document
};

struct LayerView {
  std::string title;
  std::vector<ArtView> art;  // bottom to top
  bool hidden = false;
  bool locked = false;
};

// What a writer learns of a layer before its art; the title lives only for
// the call.
struct LayerHead {
  std::string_view title;
  bool hidden = false;
  bool locked = false;
};

// Receives a document's layers bottom to top, each followed by its art
// bottom to top, as the document walks them: nothing is copied.
class ArtVisitor {
 public:
  virtual void BeginLayer(const LayerHead &layer) = 0;
  virtual void Art(const ArtView &art) = 0;
  virtual void EndLayer() = 0;

 protected:
  ~ArtVisitor() = default;
};

}  // namespace kavro::host
