/*
 * Turns a live host or copied layers into an ArtWalk that feeds layers and their art to any
 * ArtVisitor; Walk runs a walk only when it holds a callable, and CountArt tallies layers and
 * entries through a local visitor.
 */
#include "host/output/art_walk.h"

#include <utility>

#include "host/host.h"

namespace kavro::host {

ArtWalk WalkOf(const Host &host) {
  // Captures the host by reference, so the art is read when the walk runs, not when it is made.
  return [&host](ArtVisitor &visitor) { host.VisitArt(visitor); };
}

ArtWalk WalkOf(std::vector<LayerView> layers) {
  return [layers = std::move(layers)](ArtVisitor &visitor) {
    for (const LayerView &layer : layers) {
      visitor.BeginLayer({layer.title, layer.hidden, layer.locked});
      for (const ArtView &art : layer.art) visitor.Art(art);
      visitor.EndLayer();
    }
  };
}

void Walk(const ArtWalk &walk, ArtVisitor &visitor) {
  if (walk) walk(visitor);
}

ArtCounts CountArt(const ArtWalk &walk) {
  class Counter final : public ArtVisitor {
   public:
    void BeginLayer(const LayerHead &) override { ++counts.layers; }
    void Art(const ArtView &) override { ++counts.art; }
    void EndLayer() override {}

    ArtCounts counts;
  };
  Counter counter;
  Walk(walk, counter);
  return counter.counts;
}

}  // namespace kavro::host
