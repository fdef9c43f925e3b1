// The host's document: the symbols of the palette, the layers and the art in
// paint order, with the undo of a stroke and the history of strokes. The suites work on it through
// handles that are the objects' addresses.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "host/art_store.h"
#include "host/document.h"
#include "host/undo.h"

namespace kavro::host {

enum class PaintOrder { AboveAll, BelowAll };

class Document {
 public:
  Document();
  Document(const Document &) = delete;
  Document &operator=(const Document &) = delete;

  // --- symbols -----------------------------------------------------------
  // Throws HostError for an empty or duplicate name, no shapes, or bad path
  // data (naming the symbol and the shape).
  SymbolEntry &AddSymbol(const std::string &name, const std::vector<PathShape> &art);
  const std::vector<Symbol> &Symbols() const { return symbols_; }
  int SymbolCount() const { return static_cast<int>(symbols_.size()); }
  SymbolEntry &SymbolAt(int index) { return entries_[static_cast<size_t>(index)]; }
  // Null when there is no symbol of that name.
  SymbolEntry *FindSymbol(std::string_view name);

  // --- layers ------------------------------------------------------------
  Layer &CurrentLayer() const { return *current_; }
  int CurrentLayerIndex() const;
  // Inserts a layer above or below all others and makes it current.
  Layer &InsertLayer(PaintOrder order);
  void SetLayerTitle(Layer &layer, std::string_view title);
  // Walks every layer and its art, bottom to top.
  void VisitArt(ArtVisitor &visitor) const;

  // --- art ---------------------------------------------------------------
  // The most art objects the document holds at once, those kept for undo
  // included; creating one more throws std::bad_alloc, which the suites
  // answer with the out-of-memory code.
  void SetArtLimit(size_t limit) { artLimit_ = limit; }
  size_t ArtLimit() const { return artLimit_; }
  size_t ArtInUse() const { return pool_.InUse(); }

  // Every art object of the document shows its symbol with a finite
  // matrix, and its drawn bounds lie within half the float range, so that
  // their sides, sizes and centre are finite floats (IsFiniteExtent):
  // whatever a module computes from them stays a number.
  //
  // A new instance whose symbol bounds are centred on `at`, in the current
  // layer; null when centring it there leaves the numbers' range.
  ArtObject *NewInstance(SymbolEntry &symbol, KvPoint at, PaintOrder order);
  // Plain art showing the instance as drawn, in the current layer.
  ArtObject &Expand(const ArtObject &instance, PaintOrder order);
  void Dispose(ArtObject &art);
  // False, changing nothing, for a matrix the art cannot be shown with.
  bool SetMatrix(ArtObject &art, const KvMatrix &matrix);
  // The art as drawn: its symbol's geometry under its matrix.
  KvRect Bounds(const ArtObject &art) const;

  StrokeUndo &Undo() { return undo_; }
  const StrokeUndo &Undo() const { return undo_; }

 private:
  friend class ChangeLog;
  friend class StrokeUndo;

  // Whether the symbol can be shown under `matrix` with finite numbers.
  static bool CanShow(const SymbolEntry &symbol, const KvMatrix &matrix);
  ArtObject &Place(ArtRole role, SymbolEntry &symbol, const KvMatrix &matrix, PaintOrder order);
  // Every change made through the functions above goes through here first.
  void Edited() { undo_.DocumentEdited(*this); }
  // The primitives with which changes are taken back and put again.
  void Release(ArtObject *art) { pool_.Release(art); }
  // Takes live art out of its layer's paint order, keeping it; returns the
  // art it was above.
  ArtObject *SetAside(ArtObject *art);
  void Restore(ArtObject *art, ArtObject *below);
  void RemoveLayer(Layer *layer, Layer *previousCurrent);
  // Takes an empty layer out of the document, unless it is the only one;
  // returns where it was.
  size_t TakeOutLayer(Layer *layer);
  // Puts a layer taken out back at `position` (or on top, when there are
  // fewer layers now).
  void PutBackLayer(Layer *layer, size_t position);
  // Makes `layer` current when it is in the document; the current layer is
  // always one that is.
  void MakeCurrent(Layer *layer);

  std::vector<Symbol> symbols_;      // what the writers see
  std::deque<SymbolEntry> entries_;  // the same symbols as the suites see them
  std::deque<Layer> layerStore_;     // every layer ever made; never moves
  std::vector<Layer *> layers_;      // the document's layers, bottom to top
  Layer *current_ = nullptr;
  int layersMade_ = 0;
  ArtPool pool_;
  size_t artLimit_ = kDefaultArtLimit;
  StrokeUndo undo_;
};

}  // namespace kavro::host
