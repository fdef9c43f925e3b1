// A PNG picture of an SVG file, rendered by librsvg: what `kavro run --png`
// writes. Only where the library is built (not the Windows or WebAssembly
// builds).
#pragma once

#include <ostream>
#include <string_view>

namespace kavro::app {

// The most a picture may be scaled, and the most pixels it may have: a
// document a few thousand points wide stays far below them.
inline constexpr double kMaxPngScale = 64;
inline constexpr long kMaxPngPixels = 256L << 20;

// Renders `svg` at `scale` pixels per point (its viewBox filling the
// picture) as PNG into `out`. Throws OutputError when the SVG cannot be
// rendered or the picture would be larger than kMaxPngPixels.
void WritePng(std::ostream &out, std::string_view svg, double scale);

}  // namespace kavro::app
