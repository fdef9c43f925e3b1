// SVG path data as the document keeps a symbol's art: absolute and relative
// M, L, H, V, C, Q and Z, parsed into segments in document coordinates.
#pragma once

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "hostapi/kv_types.h"

namespace kavro::host {

struct PathPoint {
  double x;
  double y;
};

// One drawn segment from `from` to `to`: a line (no control points), a
// quadratic curve (c1) or a cubic curve (c1, c2).
struct PathSegment {
  enum class Kind { Line, Quadratic, Cubic };
  Kind kind;
  PathPoint from;
  PathPoint c1;
  PathPoint c2;
  PathPoint to;
};

// A run of segments drawn without lifting the pen: segments [first, first +
// count) of its path. Closed by Z, or open (its ends get the stroke's caps).
struct Subpath {
  std::size_t first;
  std::size_t count;
  bool closed;
};

// Path data parsed: its segments, and the subpaths they form.
struct ParsedPath {
  std::vector<PathSegment> segments;
  std::vector<Subpath> subpaths;
};

// Parses path data. Throws HostError naming `where` (e.g. "symbol 'Arrow',
// shape 2"), the offending token and its offset for bad data, and for data
// that draws nothing.
ParsedPath ParsePath(std::string_view data, const std::string &where);
// The segments alone.
std::vector<PathSegment> ParsePathData(std::string_view data, const std::string &where);

// A rectangle in double, top >= bottom.
struct PathRect {
  double left;
  double top;
  double right;
  double bottom;
};

// A box grown point by point, in double: empty (min above max) until a
// point is added.
struct PathBox {
  double minX = std::numeric_limits<double>::infinity();
  double minY = std::numeric_limits<double>::infinity();
  double maxX = -std::numeric_limits<double>::infinity();
  double maxY = -std::numeric_limits<double>::infinity();

  void Add(PathPoint p) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  void Add(const PathBox &other) {
    minX = std::min(minX, other.minX);
    maxX = std::max(maxX, other.maxX);
    minY = std::min(minY, other.minY);
    maxY = std::max(maxY, other.maxY);
  }
  void Intersect(const PathBox &other) {
    minX = std::max(minX, other.minX);
    maxX = std::min(maxX, other.maxX);
    minY = std::max(minY, other.minY);
    maxY = std::min(maxY, other.maxY);
  }
  bool Empty() const { return !(minX <= maxX && minY <= maxY); }
};

// An affine map in double, as KvMatrix maps: (x, y) to (a x + c y + tx,
// b x + d y + ty).
struct PathMatrix {
  double a, b, c, d, tx, ty;
};
PathMatrix Widened(const KvMatrix &m);
PathPoint Map(const PathMatrix &m, PathPoint p);

// The smallest rectangle holding every segment (curve extrema included),
// each point first mapped through `matrix`; top >= bottom. Empty input gives
// a zero rectangle.
PathRect SegmentExtent(const std::vector<PathSegment> &segments, const KvMatrix &matrix);
PathRect SegmentExtent(const std::vector<PathSegment> &segments, const PathMatrix &matrix);
// The points strictly inside a segment, mapped through `matrix`, where the
// mapped curve turns in x or in y: none for a line, at most two per axis.
struct TurningPoints {
  PathPoint points[4];
  bool inX[4];  // whether the curve turns in x there, else in y
  int count = 0;
};
TurningPoints InteriorExtrema(const PathSegment &segment, const PathMatrix &matrix);
// A rectangle rounded once to float.
KvRect Rounded(const PathRect &rect);
// SegmentExtent rounded once to float.
KvRect SegmentBounds(const std::vector<PathSegment> &segments, const KvMatrix &matrix);

inline constexpr KvMatrix kIdentityMatrix{1, 0, 0, 1, 0, 0};

// Whether a rectangle is a finite extent in single precision: its sides, its
// width and height and the sums that give its centre are all finite floats,
// so that whoever reads it can measure it without overflow.
bool IsFiniteExtent(const KvRect &rect);

}  // namespace kavro::host
