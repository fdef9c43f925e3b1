// Writes a document as SVG that opens in common editors with its structure
// intact: every symbol used once as a <symbol>, every instance a <use> with
// its matrix, every layer an Inkscape layer group, expanded art as its
// symbol's shapes and groups, gradients, clips, masks and blurs defined once
// in the <defs>.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "host/document.h"
#include "host/output/art_walk.h"
#include "hostapi/kv_types.h"

namespace kavro::host {

// A line of explanatory text drawn over the document; not document art.
struct Caption {
  KvPoint at;  // start of the baseline, document coordinates (y up)
  std::string text;
};

// What one SVG file shows.
struct SvgScene {
  std::vector<Symbol> symbols;  // the palette; art refers to it by index
  ArtWalk art;                  // the layers and their art, bottom to top
  std::vector<Caption> captions;
};

inline constexpr float kCaptionFontSize = 12.0f;

// The whole file, UTF-8, written as the art is walked (twice: once for the
// viewBox and the symbols used, once for the layers). Document coordinates
// are y up; each layer group, a child of the root, flips them for SVG's
// y-down space, and the viewBox fits everything drawn (art and captions) with
// a margin. Throws HostError for a page whose size no float can hold, before
// anything is written.
//
// A non-empty `documentScript` (the script that replays the document) is
// written escaped into the root's <metadata>, as the text of a
// <kavro:script> element of the namespace kDocumentNamespace, on a line of
// its own; without it the file has no <metadata>.
void WriteSvg(std::ostream &out, const SvgScene &scene, std::string_view documentScript = {});
// The same file as a string, for callers that keep it.
std::string WriteSvg(const SvgScene &scene, std::string_view documentScript = {});

// The XML namespace of the document script that an SVG file carries.
inline constexpr std::string_view kDocumentNamespace = "urn:kavro:document";

}  // namespace kavro::host
