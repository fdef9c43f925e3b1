// The bounds of a symbol's art as a user sees it drawn: its shapes' areas,
// widened by their strokes, grown by blurs, cut down by clips and masks.
// docs/architecture.md states the rule.
#pragma once

#include <string>
#include <vector>

#include "host/art.h"
#include "host/path_data.h"

namespace kavro::host {

// A symbol's art parsed once for measuring: each path's segments and
// subpaths, with what of its stroke, group, clip and mask bears on where it
// draws.
class ArtOutline {
 public:
  // Parses every path of the art, clip and mask paths too. Throws HostError
  // naming `where` and the shape (ArtChildName) for bad path data.
  ArtOutline(const ArtTree &art, const std::string &where);
  ArtOutline(ArtOutline &&) noexcept;
  ArtOutline &operator=(ArtOutline &&) noexcept;
  ~ArtOutline();

  // The smallest rectangle holding the art drawn through `matrix`, exactly
  // for shapes and strokes and within the rule's allowance for clips,
  // masks and blurs; empty (left > right) when nothing shows.
  PathRect Extent(const PathMatrix &matrix) const;

  struct Node;

 private:
  std::vector<Node> nodes_;
};

}  // namespace kavro::host
