#include <algorithm>
#include <cmath>
#include <new>

#include "host/document_model.h"
#include "host/host_error.h"

namespace kavro::host {

Document::Document() { InsertLayer(PaintOrder::AboveAll); }

namespace {

// The segments of plain art, every shape's after the other's.
std::vector<PathSegment> PlainGeometry(const ArtTree &art, const std::string &where) {
  std::vector<PathSegment> geometry;
  for (std::size_t i = 0; i < art.size(); ++i) {
    const auto shape = ParsePathData(art[i].Shape()->pathData, where + ", " + ArtChildName("", i));
    geometry.insert(geometry.end(), shape.begin(), shape.end());
  }
  return geometry;
}

}  // namespace

SymbolEntry &Document::AddSymbol(const std::string &name, const ArtTree &art) {
  if (name.empty()) throw HostError("a symbol needs a name");
  if (FindSymbol(name) != nullptr) throw HostError("symbol '" + name + "' already exists");
  if (art.empty()) throw HostError("symbol '" + name + "' has no shapes");
  const std::string where = "symbol '" + name + "'";
  CheckArt(art, where);
  std::vector<PathSegment> geometry;
  std::unique_ptr<const ArtOutline> outline;
  PathRect extent{};
  if (IsPlainArt(art)) {
    geometry = PlainGeometry(art, where);
    extent = SegmentExtent(geometry, kIdentityMatrix);
  } else {
    outline = std::make_unique<const ArtOutline>(art, where);
    extent = outline->Extent(Widened(kIdentityMatrix));
    if (extent.left > extent.right) {
      throw HostError(where + ": its art draws nothing: clips or masks hide all of it");
    }
  }
  const KvRect bounds = Rounded(extent);
  if (!IsFiniteExtent(bounds)) {
    throw HostError(where + ": its extent is beyond the range of single precision");
  }
  // Whatever needs memory comes first: the symbol is in the document only
  // once nothing more can fail.
  Symbol symbol{name, art, bounds};
  MakeRoomFor(symbols_);
  MakeRoomFor(entries_);
  auto made = std::make_unique<SymbolEntry>();
  SymbolEntry &entry = *made;
  entry.index = static_cast<uint32_t>(SymbolCount());
  entry.geometry = std::move(geometry);
  entry.outline = std::move(outline);
  entry.bounds = bounds;
  entry.reachX = std::max(std::abs(extent.left), std::abs(extent.right));
  entry.reachY = std::max(std::abs(extent.top), std::abs(extent.bottom));
  std::fill_n(entry.quickScale, 4, QuickScale(entry.reachX, entry.reachY));
  entry.centreX = (entry.bounds.left + entry.bounds.right) / 2.0f;
  entry.centreY = (entry.bounds.top + entry.bounds.bottom) / 2.0f;
  entry.definition.role = ArtRole::Definition;
  entry.definition.state = ArtState::Live;
  entry.definition.symbol = entry.index;
  entry.definition.matrix = kIdentityMatrix;
  entries_.push_back(std::move(made));
  symbols_.push_back(std::move(symbol));
  return entry;
}

SymbolEntry *Document::FindSymbol(std::string_view name) {
  for (size_t i = 0; i < symbols_.size(); ++i) {
    if (symbols_[i].name == name) return entries_[i].get();
  }
  return nullptr;
}

int Document::CurrentLayerIndex() const {
  const auto at = std::find(layers_.begin(), layers_.end(), current_);
  return static_cast<int>(at - layers_.begin());
}

Layer &Document::LayerAtPosition(int position) const {
  if (position < 0 || position >= LayerCount()) {
    throw HostError("no layer " + std::to_string(position) + ": the document has " +
                    std::to_string(LayerCount()) + " (0 is the bottom one)");
  }
  return *layers_[static_cast<size_t>(position)];
}

Layer &Document::InsertLayer(PaintOrder order) {
  return InsertLayerAt(order == PaintOrder::AboveAll ? layers_.size() : 0);
}

Layer &Document::InsertLayerAbove(const Layer &below) {
  return InsertLayerAt(PositionOf(below) + 1);
}

Layer &Document::InsertLayerAt(size_t position) {
  Edited();
  // Whatever needs memory comes first: the layer is in the document only
  // once nothing more can fail.
  if (undo_.Logging()) undo_.Log().MakeRoom();
  MakeRoomFor(layers_);
  auto made = std::make_unique<Layer>();
  made->index = static_cast<uint32_t>(layerStore_.size());
  made->title = "Layer " + std::to_string(layersMade_ + 1);
  Layer &layer = *layerStore_.emplace_back(std::move(made));
  ++layersMade_;
  layer.inDocument = true;
  layers_.insert(layers_.begin() + static_cast<std::ptrdiff_t>(position), &layer);
  if (undo_.Logging()) undo_.Log().LayerInserted(layer, *current_);
  current_ = &layer;
  return layer;
}

void Document::SetLayerTitle(Layer &layer, std::string_view title) {
  std::string newTitle(title);
  Edited();
  if (undo_.Logging()) {
    undo_.Log().MakeRoomWithTitle();
    undo_.Log().LayerRetitled(layer, std::move(layer.title));
  }
  layer.title = std::move(newTitle);
}

void Document::DeleteLayer(Layer &layer) {
  if (layers_.size() == 1) throw HostError("the only layer of the document cannot be deleted");
  Edited();
  if (undo_.Logging()) undo_.Log().MakeRoom();
  const size_t position = TakeOutWithArt(layer);
  if (undo_.Logging()) undo_.Log().LayerDeleted(layer, position);
  if (current_ == &layer) current_ = layers_[position == 0 ? 0 : position - 1];
}

void Document::MoveLayer(Layer &layer, int position) {
  LayerAtPosition(position);  // refuses a position that names no layer
  Edited();
  if (undo_.Logging()) undo_.Log().MakeRoom();
  const size_t from = PositionOf(layer);
  RelocateLayer(layer, static_cast<size_t>(position));
  if (undo_.Logging()) undo_.Log().LayerMoved(layer, from, static_cast<size_t>(position));
}

void Document::SetLayerState(Layer &layer, bool hidden, bool locked) {
  Edited();
  if (undo_.Logging()) {
    undo_.Log().MakeRoom();
    undo_.Log().LayerStateChanged(layer);
  }
  layer.hidden = hidden;
  layer.locked = locked;
}

void Document::VisitArt(ArtVisitor &visitor) const {
  for (const Layer *layer : layers_) {
    visitor.BeginLayer({layer->title, layer->hidden, layer->locked});
    for (ArtIndex at = layer->bottom; at != kNoArt;) {
      const ArtObject &art = pool_.At(at);
      visitor.Art({art.role == ArtRole::Expanded ? ArtKind::Expanded : ArtKind::Instance,
                   static_cast<int>(art.symbol), art.matrix});
      at = art.above;
    }
    visitor.EndLayer();
  }
}

ArtObject &Document::Expand(const ArtObject &instance, PaintOrder order) {
  return Place(ArtRole::Expanded, *entries_[instance.symbol], instance.matrix, order);
}

void Document::RefuseBeyondArtLimit() { throw std::bad_alloc(); }

void Document::Dispose(ArtObject &art) {
  Edited();
  // Art made in this same message goes at once: taking the message back
  // would only remove it again.
  if (ChangeNeedsRecord(art)) {
    undo_.Log().MakeRoom();
    undo_.Log().ArtDeleted(art, SetAside(art));
  } else {
    Unlink(art);
    pool_.Release(art);
  }
}

float Document::QuickScale(double reachX, double reachY) {
  // With |a|, |b|, |c|, |d| <= s and |tx|, |ty| <= kQuickMove, each of
  // CanShow's sums is at most s (reachX + reachY) + kQuickMove before
  // rounding. Taking s so that this is below kReach by a part in 2^20 leaves
  // room for every rounding: of the sums' three operations in double, of
  // the quotient below, and of its conversion to float, which rounds down.
  const double room = (kReach - kQuickMove) * (1 - 0x1p-20);
  const double reach = reachX + reachY;
  constexpr float kLargest = std::numeric_limits<float>::max();
  if (reach * kLargest <= room) return kLargest;
  const double scale = room / reach;
  const auto rounded = static_cast<float>(scale);
  return double{rounded} > scale ? std::nextafter(rounded, 0.0f) : rounded;
}

void Document::WriteMatrixEdited(ArtObject &art, const KvMatrix &matrix) {
  Edited();
  if (ChangeNeedsRecord(art)) {
    undo_.Log().MakeRoomWithMatrix();
    undo_.Log().MatrixWritten(art, art.matrix);
  }
  art.matrix = matrix;
}

KvRect Document::Bounds(const ArtObject &art) const {
  const SymbolEntry &symbol = SymbolOf(art);
  if (art.role == ArtRole::Definition) return symbol.bounds;
  if (symbol.outline) return Rounded(symbol.outline->Extent(Widened(art.matrix)));
  return SegmentBounds(symbol.geometry, art.matrix);
}

uint32_t Document::ReleaseFromLayerEnd(ArtIndex first, uint32_t count, uint32_t generation) {
  if (count == 0) return 0;
  const ArtObject &newest = pool_.At(first + count - 1);
  if (newest.generation != generation || newest.state != ArtState::Live) return count;
  Layer &layer = LayerOf(newest);
  const bool fromTop = layer.top == newest.self;
  if (!fromTop && layer.bottom != newest.self) return count;
  // Walking inwards from the end: each object taken is the end of what is
  // left, so only the last one's neighbour needs joining to the layer's end.
  ArtIndex end = newest.self;
  const auto releaseTowards = [&](auto inwards) {
    return pool_.ReleaseNewestFirst(first, count, [&](const ArtObject &art) {
      if (art.self != end || art.generation != generation) return false;
      end = inwards(art);
      return true;
    });
  };
  if (fromTop) {
    count = releaseTowards([](const ArtObject &art) { return art.below; });
    Join(layer, end, kNoArt);
  } else {
    count = releaseTowards([](const ArtObject &art) { return art.above; });
    Join(layer, kNoArt, end);
  }
  return count;
}

void Document::Restore(ArtObject &art, ArtIndex below) {
  Layer &layer = LayerOf(art);
  if (!layer.inDocument) {
    // Its layer was taken back meanwhile: nothing can show it any more.
    pool_.Release(art);
    return;
  }
  // The art below normally is exactly where it was, since changes are taken
  // back newest first; if it has gone, the restored art goes to the bottom.
  if (below != kNoArt) {
    const ArtObject &under = pool_.At(below);
    if (under.state != ArtState::Live || under.layer != layer.index) below = kNoArt;
  }
  art.state = ArtState::Live;
  LinkAbove(layer, below, art);
}

ArtIndex Document::SetAside(ArtObject &art) {
  const ArtIndex below = art.below;
  Unlink(art);
  art.state = ArtState::Deleted;
  return below;
}

void Document::RemoveLayer(Layer *layer, Layer *previousCurrent) {
  // A layer that holds art made after the taken-back message stays, so that
  // no art is lost; only which layer is current goes back.
  TakeOutLayer(layer);
  MakeCurrent(previousCurrent);
}

size_t Document::TakeOutLayer(Layer *layer) {
  const auto at = std::find(layers_.begin(), layers_.end(), layer);
  const auto position = static_cast<size_t>(at - layers_.begin());
  if (layer->bottom == kNoArt && layers_.size() > 1 && at != layers_.end()) {
    layers_.erase(at);
    layer->inDocument = false;
  }
  return position;
}

void Document::PutBackLayer(Layer *layer, size_t position) {
  PlaceLayer(*layer, std::min(position, layers_.size()));
}

size_t Document::PositionOf(const Layer &layer) const {
  return static_cast<size_t>(std::find(layers_.begin(), layers_.end(), &layer) - layers_.begin());
}

size_t Document::TakeOutWithArt(Layer &layer) {
  const size_t position = PositionOf(layer);
  if (position < layers_.size()) {
    layers_.erase(layers_.begin() + static_cast<std::ptrdiff_t>(position));
    layer.inDocument = false;
  }
  return position;
}

void Document::RelocateLayer(Layer &layer, size_t position) {
  if (!layer.inDocument) return;
  TakeOutWithArt(layer);
  PlaceLayer(layer, std::min(position, layers_.size()));
}

void Document::PlaceLayer(Layer &layer, size_t position) {
  layers_.insert(layers_.begin() + static_cast<std::ptrdiff_t>(position), &layer);
  layer.inDocument = true;
}

void Document::MakeCurrent(Layer *layer) {
  if (layer != nullptr && layer->inDocument) current_ = layer;
  if (!current_->inDocument) current_ = layers_.back();
}

}  // namespace kavro::host
