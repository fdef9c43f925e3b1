// The host's document: the symbols of the palette, the layers and the art in
// paint order, with the undo of a stroke and the history of strokes. The suites work on it through
// handles that are the objects' addresses.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/art_store.h"
#include "host/document.h"
#include "host/undo.h"
#include "portable/bit_cast.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace kavro::host {

enum class PaintOrder { AboveAll, BelowAll };

// The object new art can take at once, and the log that records it, as
// Document::ReadyToPlace finds them; `object` is null for no such spot.
struct ReadySpot {
  ArtObject *object = nullptr;
  ChangeLog *log = nullptr;  // null while no change is logged
};

class Document {
 public:
  Document();
  Document(const Document &) = delete;
  Document &operator=(const Document &) = delete;

  // --- symbols -----------------------------------------------------------
  // Throws HostError for an empty or duplicate name, no shapes, art that
  // CheckArt refuses, bad path data anywhere in the tree (naming the symbol
  // and the shape), and art that draws nothing or reaches beyond float.
  SymbolEntry &AddSymbol(const std::string &name, const ArtTree &art);
  const std::vector<Symbol> &Symbols() const { return symbols_; }
  int SymbolCount() const { return static_cast<int>(symbols_.size()); }
  SymbolEntry &SymbolAt(int index) { return *entries_[static_cast<size_t>(index)]; }
  // Null when there is no symbol of that name.
  SymbolEntry *FindSymbol(std::string_view name);

  // --- layers ------------------------------------------------------------
  // Positions count from the bottom layer, 0, as VisitArt walks them.
  Layer &CurrentLayer() const { return *current_; }
  int CurrentLayerIndex() const;
  int LayerCount() const { return static_cast<int>(layers_.size()); }
  // The layer at a position; throws HostError for one that names no layer.
  Layer &LayerAtPosition(int position) const;
  // Inserts a layer above or below all others and makes it current.
  Layer &InsertLayer(PaintOrder order);
  // Inserts a layer right above `below` and makes it current.
  Layer &InsertLayerAbove(const Layer &below);
  void SetLayerTitle(Layer &layer, std::string_view title);
  // Makes a layer of the document current; no change the log records.
  void SelectLayer(Layer &layer) { current_ = &layer; }
  // Takes the layer out with its art, which stays for undo to bring back;
  // the layer below it (or the new bottom one) becomes current when it was.
  // Throws HostError for the only layer.
  void DeleteLayer(Layer &layer);
  // Moves the layer to `position` among the others.
  void MoveLayer(Layer &layer, int position);
  void SetLayerState(Layer &layer, bool hidden, bool locked);
  // Walks every layer and its art, bottom to top.
  void VisitArt(ArtVisitor &visitor) const;

  // --- art ---------------------------------------------------------------
  // The most art objects the document holds at once, those kept for undo
  // included; creating one more throws std::bad_alloc, which the suites
  // answer with the out-of-memory code.
  void SetArtLimit(size_t limit) { artLimit_ = limit; }
  size_t ArtLimit() const { return artLimit_; }
  size_t ArtInUse() const { return pool_.InUse(); }

  // Where new art goes when placing it takes no more than the usual steps:
  // no strokes taken back to forget, the art limit not reached, an object
  // free in the pool, a current layer that takes art and, while changes are
  // logged, the art lengthening the log's last run. No spot otherwise. A suite function that
  // creates instance after instance asks first, so that its usual path calls nothing and keeps no
  // stack frame.
  ReadySpot ReadyToPlace() {
    if (undo_.RedoCount() != 0 || pool_.InUse() >= artLimit_ || !pool_.HasFree() ||
        !current_->TakesArt()) {
      return {};
    }
    ArtObject &next = pool_.NextFree();
    ChangeLog *log = undo_.LogIfLogging();
    if (log != nullptr && !log->LengthensRun(next)) return {};
    return {&next, log};
  }
  // Every art object of the document shows its symbol with a finite
  // matrix, and its drawn bounds lie within half the float range, so that
  // their sides, sizes and centre are finite floats (IsFiniteExtent):
  // whatever a module computes from them stays a number.
  //
  // A new instance whose symbol bounds are centred on `at`, in the current
  // layer; null when centring it there leaves the numbers' range. Inline, as
  // is Place: a drag message creates instance after instance, and the suite
  // function that asks for one then runs the whole path without a call.
  //
  // Given a spot that ReadyToPlace() has just found, the instance goes
  // there, and nothing is called.
  [[gnu::always_inline]] ArtObject *NewInstance(SymbolEntry &symbol, KvPoint at, PaintOrder order,
                                                ReadySpot spot = {}) {
    const KvMatrix placed{1, 0, 0, 1, at.x - symbol.centreX, at.y - symbol.centreY};
    if (!CanShowMoved(symbol, placed.tx, placed.ty)) return nullptr;
    if (spot.object == nullptr) return &Place(ArtRole::Instance, symbol, placed, order);
    return &PlaceAt(spot, ArtRole::Instance, symbol, placed, order);
  }
  // Plain art showing the instance as drawn, in the current layer.
  ArtObject &Expand(const ArtObject &instance, PaintOrder order);
  void Dispose(ArtObject &art);
  // False, changing nothing, for a matrix the art cannot be shown with.
  // Inline: a drag message sets the matrix of every instance it creates.
  // With kAtOnce, WritesMatrixAtOnce(art) must hold.
  template <bool kAtOnce = false>
  [[gnu::always_inline]] bool SetMatrix(ArtObject &art, const KvMatrix &matrix) {
    if (!CanShow(SymbolOf(art), matrix)) return false;
    if (kAtOnce || WritesMatrixAtOnce(art)) [[likely]] {
      art.matrix = matrix;
    } else {
      WriteMatrixEdited(art, matrix);
    }
    return true;
  }
  // Whether writing the art's matrix is all SetMatrix does, calling
  // nothing: no stroke taken back to forget, and no record to keep.
  bool WritesMatrixAtOnce(const ArtObject &art) const {
    return undo_.RedoCount() == 0 && !ChangeNeedsRecord(art);
  }
  // The art as drawn: its symbol's geometry under its matrix.
  KvRect Bounds(const ArtObject &art) const;

  StrokeUndo &Undo() { return undo_; }
  const StrokeUndo &Undo() const { return undo_; }

 private:
  friend class ChangeLog;
  friend class StrokeUndo;

  // Whether the symbol can be shown under `matrix` with finite numbers.
  static bool CanShow(const SymbolEntry &symbol, const KvMatrix &matrix) {
    if (SurelyShows(symbol, matrix)) [[likely]] {
      return true;
    }
    // The art lies inside its symbol's bounds mapped through the matrix, so
    // every drawn point (x, y) has |x| <= |a| reachX + |c| reachY + |tx|, and
    // the same for y. Within half the float range, every side, size and sum
    // of two sides of the drawn bounds is a finite float. An entry that is
    // not finite makes its sum infinite or NaN (the reaches are finite and
    // not negative), so the same test refuses it.
    //
    // x and y are computed side by side, each with the very operations of
    // the sum above in double.
    const DoublePair reach = AbsWidened(matrix.a, matrix.b) * symbol.reachX +
                             AbsWidened(matrix.c, matrix.d) * symbol.reachY +
                             AbsWidened(matrix.tx, matrix.ty);
    return WithinReach(reach);
  }
  // CanShow for a matrix that only moves the art by (tx, ty). With a = d = 1
  // and b = c = 0, the products in CanShow's sums are the reaches and zeros,
  // exactly, since the reaches are finite: each sum is a reach plus |tx| or
  // |ty|, the same number with fewer operations, and so the same decision.
  static bool CanShowMoved(const SymbolEntry &symbol, float tx, float ty) {
    return WithinReach(DoublePair{symbol.reachX, symbol.reachY} + AbsWidened(tx, ty));
  }
  using DoublePair = double __attribute__((vector_size(2 * sizeof(double))));
  // How far from the axes drawn art may reach.
  static constexpr double kReach = std::numeric_limits<float>::max() / 2.0;
  static bool WithinReach(DoublePair reach) { return reach[0] <= kReach && reach[1] <= kReach; }

  // A test of the matrix in float, a few operations for all six entries,
  // that never contradicts CanShow: when a, b, c and d are at most the
  // symbol's quickScale in size and tx and ty at most kQuickMove, each of
  // CanShow's sums is within kReach (QuickScale says why). Entries that are
  // not finite fail it, and CanShow then decides.
  static constexpr float kQuickMove = 0x1p125f;  // a quarter of kReach, about
  static bool SurelyShows(const SymbolEntry &symbol, const KvMatrix &matrix) {
    static_assert(offsetof(KvMatrix, a) == 0 && offsetof(KvMatrix, tx) == 4 * sizeof(float));
    // (a, b, c, d) are read as sixteen bytes and (tx, ty) as eight, the
    // widths the matrix calls write them with, so that a read right after
    // such a write takes its bytes from that one write.
    QuickLanes linear;
    std::memcpy(&linear, &matrix, sizeof linear);
    const QuickLanes move{matrix.tx, matrix.ty, 0, 0};
    constexpr QuickLanes kMoveBound{kQuickMove, kQuickMove, kQuickMove, kQuickMove};
    return AllTrue((Sizes(linear) <= portable::BitCast<QuickLanes>(symbol.quickScale)) &
                   (Sizes(move) <= kMoveBound));
  }
  using QuickLanes = float __attribute__((vector_size(4 * sizeof(float))));
  using QuickMask = int32_t __attribute__((vector_size(4 * sizeof(float))));
  static QuickLanes Sizes(QuickLanes lanes) {
    constexpr QuickMask kMagnitude{0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
    return portable::BitCast<QuickLanes>(portable::BitCast<QuickMask>(lanes) & kMagnitude);
  }
  static bool AllTrue(QuickMask lanes) {
#if defined(__SSE__)
    return _mm_movemask_ps(portable::BitCast<__m128>(lanes)) == 0xf;
#else
    const auto halves = portable::BitCast<std::array<uint64_t, 2>>(lanes);
    return (halves[0] & halves[1]) == ~uint64_t{0};
#endif
  }
  // The quickScale of a symbol that reaches as far as given.
  static float QuickScale(double reachX, double reachY);
  // |x| and |y| in double.
  static DoublePair AbsWidened(float x, float y) {
    return DoublePair{double{std::abs(x)}, double{std::abs(y)}};
  }
  // The matrix comes by value: one computed just before goes into the object
  // from registers, not through a copy on the stack written a float at a
  // time and read back sixteen bytes at once, a load that must wait until
  // those stores are done.
  [[gnu::always_inline]] ArtObject &Place(ArtRole role, SymbolEntry &symbol, KvMatrix matrix,
                                          PaintOrder order) {
    // Art kept only to put undone strokes back goes first, so that it never
    // stands in the way of new art.
    Edited();
    if (pool_.InUse() >= artLimit_) [[unlikely]] {
      RefuseBeyondArtLimit();
    }
    // Room for the record first: the art is shown only once nothing more
    // can fail.
    if (undo_.Logging()) undo_.Log().MakeRoom();
    ArtObject &art = pool_.Allocate();
    Show(art, role, symbol, matrix, order);
    if (undo_.Logging()) undo_.Log().ArtCreated(art);
    return art;
  }
  // Place at a spot that ReadyToPlace() has just found.
  [[gnu::always_inline]] ArtObject &PlaceAt(ReadySpot spot, ArtRole role, SymbolEntry &symbol,
                                            KvMatrix matrix, PaintOrder order) {
    ArtObject &art = pool_.Take(*spot.object);
    Show(art, role, symbol, matrix, order);
    if (spot.log != nullptr) spot.log->LengthenRun();
    return art;
  }
  // Makes a new object the art it is to be, on top of or below all art of
  // the current layer.
  [[gnu::always_inline]] void Show(ArtObject &art, ArtRole role, const SymbolEntry &symbol,
                                   KvMatrix matrix, PaintOrder order) {
    art.role = role;
    art.state = ArtState::Live;
    art.symbol = symbol.index;
    art.matrix = matrix;
    art.createdStep = undo_.Step();
    LinkAbove(*current_, order == PaintOrder::AboveAll ? current_->top : kNoArt, art);
  }
  // Whether changing the art needs a record to take the change back: while
  // changes are logged, unless the art was made in this same message, whose
  // undo removes it anyway.
  bool ChangeNeedsRecord(const ArtObject &art) const {
    return art.createdStep != undo_.Step() && undo_.Logging();
  }
  // SetMatrix's other path: forgets the strokes taken back, records the old
  // matrix where needed, and writes the new one.
  [[gnu::noinline]] void WriteMatrixEdited(ArtObject &art, const KvMatrix &matrix);
  // Throws std::bad_alloc: the document holds as much art as it may.
  [[noreturn, gnu::cold]] static void RefuseBeyondArtLimit();
  // Every change made through the functions above goes through here first.
  void Edited() { undo_.DocumentEdited(*this); }
  // What an art object's indices name.
  ArtObject &Art(ArtIndex index) { return pool_.At(index); }
  const ArtObject &Art(ArtIndex index) const { return pool_.At(index); }
  Layer &LayerOf(const ArtObject &art) const { return *layerStore_[art.layer]; }
  const SymbolEntry &SymbolOf(const ArtObject &art) const { return *entries_[art.symbol]; }

  // Paint order: a doubly-linked list per layer, bottom to top.
  void LinkAbove(Layer &layer, ArtIndex below, ArtObject &art) {
    art.layer = layer.index;
    art.below = below;
    // Nothing is above the top: placing art on top, the usual case, then
    // reads no other object.
    art.above = below == layer.top ? kNoArt
                : below != kNoArt  ? pool_.At(below).above
                                   : layer.bottom;
    (art.above != kNoArt ? pool_.At(art.above).below : layer.top) = art.self;
    (below != kNoArt ? pool_.At(below).above : layer.bottom) = art.self;
  }
  void Unlink(ArtObject &art) {
    Join(LayerOf(art), art.below, art.above);
    art.below = kNoArt;
    art.above = kNoArt;
  }
  // Makes `below` and `above` neighbours in the layer's paint order, whatever
  // lay between them; kNoArt stands for the layer's end on that side.
  void Join(Layer &layer, ArtIndex below, ArtIndex above) {
    (below != kNoArt ? pool_.At(below).above : layer.bottom) = above;
    (above != kNoArt ? pool_.At(above).below : layer.top) = below;
  }

  // The primitives with which changes are taken back and put again.
  void Release(ArtObject &art) { pool_.Release(art); }
  // Takes back art created one object after another: releases the objects
  // of the run [first, first + count) that live the life `generation`,
  // newest first, for as long as each is the end of its layer's paint order
  // (its top, or its bottom, as the newest one is), and joins what is left
  // of the layer once. Returns how many of the run, the oldest, are left for
  // one at a time. The pool gets the objects back in the same order as one
  // at a time, and hands out the same indices afterwards.
  uint32_t ReleaseFromLayerEnd(ArtIndex first, uint32_t count, uint32_t generation);
  // Takes live art out of its layer's paint order, keeping it; returns the
  // art it was above.
  ArtIndex SetAside(ArtObject &art);
  void Restore(ArtObject &art, ArtIndex below);
  Layer &LayerAt(uint32_t index) { return *layerStore_[index]; }
  void RemoveLayer(Layer *layer, Layer *previousCurrent);
  // Takes an empty layer out of the document, unless it is the only one;
  // returns where it was.
  size_t TakeOutLayer(Layer *layer);
  // Puts a layer taken out back at `position` (or on top, when there are
  // fewer layers now).
  void PutBackLayer(Layer *layer, size_t position);
  // Where the layer is among the document's; their count when it is out.
  size_t PositionOf(const Layer &layer) const;
  // Takes a layer out whatever it holds; returns where it was.
  size_t TakeOutWithArt(Layer &layer);
  void PlaceLayer(Layer &layer, size_t position);
  // Moves a layer of the document to `position` (or to the top, when there
  // are fewer layers).
  void RelocateLayer(Layer &layer, size_t position);
  // Inserts a new layer at `position` and makes it current.
  Layer &InsertLayerAt(size_t position);
  // Makes `layer` current when it is in the document; the current layer is
  // always one that is.
  void MakeCurrent(Layer *layer);

  std::vector<Symbol> symbols_;  // what the writers see
  // The same symbols as the suites see them, at their indices; each stays
  // where it is.
  std::vector<std::unique_ptr<SymbolEntry>> entries_;
  // Every layer ever made, at its index; each stays where it is.
  std::vector<std::unique_ptr<Layer>> layerStore_;
  std::vector<Layer *> layers_;  // the document's layers, bottom to top
  Layer *current_ = nullptr;
  int layersMade_ = 0;
  ArtPool pool_;
  size_t artLimit_ = kDefaultArtLimit;
  StrokeUndo undo_;
};

}  // namespace kavro::host
