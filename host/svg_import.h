// Reads an SVG document as a symbol's art.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/document.h"

namespace kavro::host {

// The most an SVG file may hold: its size (as much as a script), how deep
// its elements nest, how many elements and attributes it has, and how many
// shapes and path segments it gives. They keep a hostile file from taking
// the memory or the stack; real drawings stay far below them.
inline constexpr std::size_t kMaxSvgBytes = std::size_t{16} << 20;
inline constexpr std::size_t kMaxSvgNesting = 128;
inline constexpr std::size_t kMaxSvgElements = 200'000;
inline constexpr std::size_t kMaxSvgAttributes = 1'000'000;
inline constexpr std::size_t kMaxSvgShapes = 10'000;
inline constexpr std::size_t kMaxSvgSegments = 250'000;
// How many gradient stops the file's gradients and paints may hold in all,
// counting a gradient's stops again for each gradient that inherits them
// and each shape that it paints.
inline constexpr std::size_t kMaxSvgGradientStops = 250'000;
// What uses may make of them: how many uses one use's reference may pass
// through, how deep elements nest counting the levels uses add, and how many
// elements are drawn, each use's reference as often as it is drawn.
inline constexpr std::size_t kMaxSvgReferenceDepth = 32;
inline constexpr std::size_t kMaxSvgExpandedNesting = 256;
inline constexpr std::size_t kMaxSvgExpandedElements = 250'000;

// The art of an SVG document, in paint order: its shapes as the host's path
// data in document coordinates, each with its fill and fill rule, and its
// stroke, their opacities folded into each colour ("#rrggbbaa") or gradient
// stop. A stroked shape under a transform that is no similarity keeps that
// transform, its path data in its own coordinates. The root's viewBox is
// fitted onto its width and height; SVG's y down is turned into the
// document's y up (a point (x, y) of the root's viewport becomes (x, -y)).
//
// An element's opacity stays folded into the paint of the one shape it
// draws when that shape has a fill or a stroke alone, which is exact;
// over more than that it becomes a group with that opacity. An element with
// a clip-path, a mask or a filter becomes a group that keeps its user space
// as its transform, its content drawn within it: the clip (the clip path's
// shapes and uses of shapes, in either units, by their clip rules, clipped
// by the clip path's own clip-path), the mask (luminance or alpha, its
// region and content in either units) and the filter, when it is one
// feGaussianBlur of the source graphic with one standard deviation in sRGB
// (the group's blur, cut to the filter's region by a clip).
//
// Paths, rects, circles, ellipses, lines, polygons and polylines are read,
// in groups, links, nested svg elements, uses (of symbols too) and
// switches, with their transforms, their fills and strokes (colours and
// gradients) as the style sheets, presentation attributes and style
// attributes cascade them. What draws nothing is left out (titles,
// descriptions, metadata, definitions, hidden elements, shapes without
// fill, stroke or area, elements of other XML namespaces). Anything else
// that would draw (text, images, patterns, markers, other filters, blend
// modes, and style rules that cannot be honoured) is refused. Throws
// HostError with one line that starts with `origin` and names the element
// and its line, also for text that is not well-formed XML, a document whose
// root is no <svg>, one that has no shapes, and one past the limits above
// (kMaxSvgShapes counting groups and clip shapes too, and groups, clips and
// masks nesting no deeper than kMaxArtDepth).
ArtTree ImportSvg(std::string_view text, const std::string &origin);

}  // namespace kavro::host
