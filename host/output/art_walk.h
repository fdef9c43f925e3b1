// The art a writer shows, walked as it is written rather than copied first.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "host/document.h"

namespace kavro::host {

class Host;

// Walks layers and their art bottom to top into the visitor it is given. An
// empty walk shows no layers.
using ArtWalk = std::function<void(ArtVisitor &)>;

// The host's document as it stands when walked; the host must outlive the
// walk.
ArtWalk WalkOf(const Host &host);
// Layers held as copies (tests, and callers that build a scene by hand).
ArtWalk WalkOf(std::vector<LayerView> layers);

// Calls `walk` when there is one.
void Walk(const ArtWalk &walk, ArtVisitor &visitor);

struct ArtCounts {
  std::size_t layers = 0;
  std::size_t art = 0;
};
ArtCounts CountArt(const ArtWalk &walk);

}  // namespace kavro::host
