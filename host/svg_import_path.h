// The SVG importer's geometry: SVG path data and basic shapes turned into the
// host's path data (absolute M, L, Q, C and Z), each point mapped into the
// document as it is written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/path_data.h"
#include "host/svg_import_syntax.h"

namespace kavro::host::svg {

// Builds one shape's outline. Points come in the element's own user space;
// each is mapped by `toDocument` and written as the float text the host reads
// back exactly. Every segment drawn, and every move, is taken from
// `segmentBudget`, shared by all the shapes of a file; running out throws
// SvgValueError, as does a point whose document coordinates a float cannot
// hold.
class OutlineWriter {
 public:
  OutlineWriter(const Affine &toDocument, std::size_t &segmentBudget)
      : toDocument_(toDocument), segmentBudget_(segmentBudget) {}

  void MoveTo(PathPoint to);
  void LineTo(PathPoint to);
  void QuadTo(PathPoint control, PathPoint to);
  void CubicTo(PathPoint control1, PathPoint control2, PathPoint to);
  // An elliptical arc as SVG draws it (radii, x-axis rotation in degrees,
  // the large-arc and sweep flags), written as cubics of at most a quarter
  // turn each.
  void ArcTo(double rx, double ry, double rotation, bool largeArc, bool sweep, PathPoint to);
  void Close();

  PathPoint Current() const { return current_; }
  // Whether any segment was drawn: an outline of moves alone draws nothing.
  bool Draws() const { return drawn_; }
  std::string TakeData() { return std::move(data_); }

 private:
  // Starts a segment: after a close, the next segment starts a new subpath at
  // the closed one's start, which the host's path data must be told.
  void StartSegment(char command);
  // Takes one command from the budget.
  void Spend();
  void WritePoint(PathPoint point);

  Affine toDocument_;
  std::size_t &segmentBudget_;
  std::string data_;
  PathPoint current_{0, 0};
  PathPoint subpathStart_{0, 0};
  bool drawn_ = false;
  bool closed_ = false;
};

// Reads SVG path data (every command: M L H V C S Q T A Z, absolute and
// relative) into `out`. Empty data draws nothing. Throws SvgValueError for
// bad data, naming the offset.
void ReadPathData(std::string_view data, OutlineWriter &out);

// A rectangle with corners rounded by rx and ry (0 for square corners).
void WriteRect(double x, double y, double width, double height, double rx, double ry,
               OutlineWriter &out);

// An ellipse about (cx, cy), drawn in four quarter arcs from its rightmost
// point.
void WriteEllipse(double cx, double cy, double rx, double ry, OutlineWriter &out);

// The points of a polygon or a polyline ("x,y x,y ..."), closed for a
// polygon. Throws SvgValueError for an odd count of numbers.
void WritePoints(std::string_view points, bool close, OutlineWriter &out);

}  // namespace kavro::host::svg
