/*
 * Parses SVG path data into segments grouped in subpaths, and measures their extent under an
 * affine map. PathParser scans the text once and keeps the current point, the current subpath's
 * start and whether a subpath is open. Each command letter takes one or more groups of numbers,
 * and each group that draws becomes one segment through AddSegment. EndSubpath records a subpath's
 * segment count when M, Z or the end of the data ends it. SegmentExtent adds each mapped endpoint,
 * plus each curve's interior turning points, found as roots of its derivative on each axis.
 */
#include "host/path_data.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "host/host_error.h"
#include "portable/float_chars.h"

namespace kavro::host {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int ArgumentCount(char command) {
  switch (command) {
    case 'M':
    case 'L':
      return 2;
    case 'H':
    case 'V':
      return 1;
    case 'C':
      return 6;
    case 'Q':
      return 4;
    default:
      return 0;  // Z
  }
}

class PathParser {
 public:
  PathParser(std::string_view data, const std::string &where) : data_(data), where_(where) {}

  ParsedPath Parse() {
    SkipSpace();
    if (AtEnd()) Fail("path data is empty");
    while (!AtEnd()) {
      const size_t commandOffset = pos_;
      const char letter = data_[pos_];
      // Clearing bit 0x20 upper-cases an ASCII letter, so 'l' becomes 'L' and relative commands
      // are told apart by letter != command. Digits and punctuation become values that
      // ArgumentCount rejects.
      const char command = static_cast<char>(letter & ~0x20);  // upper case
      // Z is the only accepted command with no numbers, so a zero count rejects every other
      // character, naming it at its own offset.
      if (ArgumentCount(command) == 0 && command != 'Z') Fail(BadToken(pos_));
      // started_ is set only by a move, so a first command other than M or m fails before any
      // number is read.
      if (!started_ && command != 'M') {
        Fail("path data must start with M or m, not '" + std::string(1, letter) + "'");
      }
      ++pos_;
      SkipSpace();
      RunCommand(letter, command, commandOffset);
    }
    // "M 0 0" and "M 0 0 Z" both end here: a bare move adds no segment, and a Z already at its
    // subpath's start adds none either.
    if (path_.segments.empty()) Fail("path data draws nothing");
    // Ends the last subpath as open, unless a final Z has already closed it.
    EndSubpath(false);
    return std::move(path_);
  }

 private:
  [[noreturn]] void Fail(const std::string &what) const { throw HostError(where_ + ": " + what); }

  bool AtEnd() const { return pos_ >= data_.size(); }
  void SkipSpace() {
    while (!AtEnd() && IsSpace(data_[pos_])) ++pos_;
  }
  bool AtNumber() const {
    if (AtEnd()) return false;
    const char c = data_[pos_];
    return IsDigit(c) || c == '-' || c == '+' || c == '.';
  }

  // Scans one number as SVG writes them: sign, digits, fraction, exponent.
  // "1.5.5" is two numbers and "10-5" too.
  double Number() {
    const size_t start = pos_;
    if (data_[pos_] == '+' || data_[pos_] == '-') ++pos_;
    size_t digits = 0;
    while (!AtEnd() && IsDigit(data_[pos_])) ++pos_, ++digits;
    if (!AtEnd() && data_[pos_] == '.') {
      ++pos_;
      while (!AtEnd() && IsDigit(data_[pos_])) ++pos_, ++digits;
    }
    if (digits == 0) Fail(BadToken(start));
    // The exponent is taken only when a digit follows the optional sign. In "1e" the 'e' is left
    // as the next token, and the command check then rejects it.
    if (!AtEnd() && (data_[pos_] == 'e' || data_[pos_] == 'E')) {
      size_t exponent = pos_ + 1;
      if (exponent < data_.size() && (data_[exponent] == '+' || data_[exponent] == '-')) {
        ++exponent;
      }
      if (exponent < data_.size() && IsDigit(data_[exponent])) {
        pos_ = exponent;
        while (!AtEnd() && IsDigit(data_[pos_])) ++pos_;
      }
    }
    std::string_view text = data_.substr(start, pos_ - start);
    // Dropped so that the text converted starts with a digit, '.' or '-'.
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto result = portable::FromChars(text.data(), text.data() + text.size(), value);
    // A value such as "1e999" overflows double and is rejected here, with the text as written,
    // including any '+'.
    if (result.ec != std::errc() || !std::isfinite(value)) {
      Fail("number '" + std::string(data_.substr(start, pos_ - start)) + "' at offset " +
           std::to_string(start) + " is out of range");
    }
    SkipSpace();
    // A comma must be followed by a number: in "1,,2" the error names the second comma, and a
    // comma before a command letter fails too.
    if (!AtEnd() && data_[pos_] == ',') {
      ++pos_;
      SkipSpace();
      if (!AtNumber()) Fail(BadToken(pos_));
    }
    return value;
  }

  std::string BadToken(size_t offset) const {
    if (offset >= data_.size()) return "path data ends too early";
    return "unexpected '" + std::string(1, data_[offset]) + "' at offset " + std::to_string(offset);
  }

  void RunCommand(char letter, char command, size_t commandOffset) {
    const bool relative = letter != command;
    // Z draws a closing line only when the pen is away from the subpath's start. It then moves the
    // pen back to that start, so a following relative m counts from there.
    if (command == 'Z') {
      if (current_.x != subpathStart_.x || current_.y != subpathStart_.y) {
        AddSegment(PathSegment::Kind::Line, {}, {}, subpathStart_);
      }
      current_ = subpathStart_;
      EndSubpath(true);
      return;
    }
    const int count = ArgumentCount(command);
    bool first = true;
    // Repeated groups after one letter run the same command again, as in "L 1 1 2 2". first marks
    // the only group of a move that moves instead of drawing.
    do {
      double v[6] = {};
      for (int i = 0; i < count; ++i) {
        if (!AtNumber()) {
          Fail("command '" + std::string(1, letter) + "' at offset " +
               std::to_string(commandOffset) + " needs " + std::to_string(count) +
               " numbers, found " + std::to_string(i) +
               (AtEnd() ? "" : " before '" + std::string(1, data_[pos_]) + "'"));
        }
        v[i] = Number();
      }
      RunGroup(command, relative, first, v);
      first = false;
    } while (AtNumber());
  }

  PathPoint Point(bool relative, double x, double y) const {
    // Relative coordinates are offsets from the current point, which AddSegment updates only after
    // every point of a segment is made.
    return Made(relative ? PathPoint{current_.x + x, current_.y + y} : PathPoint{x, y});
  }

  // Relative coordinates add up: every sum must still be a number.
  PathPoint Made(PathPoint point) const {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
      Fail("the coordinates add up beyond range before offset " + std::to_string(pos_));
    }
    return point;
  }

  void RunGroup(char command, bool relative, bool first, const double *v) {
    switch (command) {
      case 'M':
        if (first) {
          // Relative to the current point; at the very start, to the origin.
          current_ = Point(relative && started_, v[0], v[1]);
          // A second move ends the subpath in progress as open before the new start is recorded.
          EndSubpath(false);
          subpathStart_ = current_;
          started_ = true;
        } else {  // further pairs after a move draw lines
          // These implicit lines use the same relativity as the move letter.
          AddSegment(PathSegment::Kind::Line, {}, {}, Point(relative, v[0], v[1]));
        }
        break;
      case 'L':
        AddSegment(PathSegment::Kind::Line, {}, {}, Point(relative, v[0], v[1]));
        break;
      case 'H':
        // H keeps the current y and V keeps the current x. Only the one given coordinate is offset
        // when relative.
        AddSegment(PathSegment::Kind::Line, {}, {},
                   Made({relative ? current_.x + v[0] : v[0], current_.y}));
        break;
      case 'V':
        AddSegment(PathSegment::Kind::Line, {}, {},
                   Made({current_.x, relative ? current_.y + v[0] : v[0]}));
        break;
      case 'C':
        // All three points are made before AddSegment moves the pen, so every relative control
        // point counts from the segment's start.
        AddSegment(PathSegment::Kind::Cubic, Point(relative, v[0], v[1]),
                   Point(relative, v[2], v[3]), Point(relative, v[4], v[5]));
        break;
      case 'Q':
        AddSegment(PathSegment::Kind::Quadratic, Point(relative, v[0], v[1]), {},
                   Point(relative, v[2], v[3]));
        break;
    }
  }

  void AddSegment(PathSegment::Kind kind, PathPoint c1, PathPoint c2, PathPoint to) {
    // A subpath record opens lazily at its first drawn segment, so a bare move makes none. Its
    // count stays 0 until EndSubpath fills it in.
    if (!drawing_) path_.subpaths.push_back({path_.segments.size(), 0, false});
    drawing_ = true;
    path_.segments.push_back({kind, current_, c1, c2, to});
    current_ = to;
  }

  // Ends the subpath being drawn, if any: the pen lifts (M, the end of the
  // data) or closes it (Z). A command after Z starts a new one.
  void EndSubpath(bool closed) {
    // Nothing is open after a bare move or a second Z, so no empty subpath is ever recorded.
    if (!drawing_) return;
    Subpath &subpath = path_.subpaths.back();
    subpath.count = path_.segments.size() - subpath.first;
    subpath.closed = closed;
    drawing_ = false;
  }

  std::string_view data_;
  const std::string &where_;
  size_t pos_ = 0;
  bool started_ = false;
  PathPoint current_{0, 0};
  PathPoint subpathStart_{0, 0};
  bool drawing_ =
      false;  // whether the path ends in a subpath not yet ended in a subpath not yet ended
  ParsedPath path_;
};

// Roots in (0, 1) of a*t^2 + b*t + c.
int InteriorRoots(double a, double b, double c, double roots[2]) {
  int count = 0;
  auto keep = [&](double t) {
    // Only strictly interior roots are kept, since the segment's endpoints are added to the extent
    // separately.
    if (t > 0 && t < 1) roots[count++] = t;
  };
  // A near-zero leading coefficient makes the equation linear. A near-zero b as well means no
  // root.
  if (std::abs(a) < 1e-12) {
    if (std::abs(b) > 1e-12) keep(-c / b);
    return count;
  }
  const double discriminant = b * b - 4 * a * c;
  if (discriminant < 0) return 0;
  const double root = std::sqrt(discriminant);
  keep((-b + root) / (2 * a));
  keep((-b - root) / (2 * a));
  return count;
}

PathPoint QuadraticAt(const PathPoint &p0, const PathPoint &p1, const PathPoint &p2, double t) {
  const double u = 1 - t;
  return {u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x,
          u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y};
}

PathPoint CubicAt(const PathPoint &p0, const PathPoint &p1, const PathPoint &p2,
                  const PathPoint &p3, double t) {
  const double u = 1 - t;
  const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
  return {w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x,
          w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y};
}

void AddQuadraticExtrema(TurningPoints &turns, const PathPoint &p0, const PathPoint &p1,
                         const PathPoint &p2) {
  for (const auto axis : {&PathPoint::x, &PathPoint::y}) {
    const double v0 = p0.*axis, v1 = p1.*axis, v2 = p2.*axis;
    double roots[2];
    // A quadratic's derivative divided by 2 is linear: (v0 - 2v1 + v2) t + (v1 - v0). For "Q 5 10
    // 10 0" from (0, 0), y gives -40 t + 20 = 0, so t = 0.5 and y = 5.
    const int n = InteriorRoots(0, 2 * (v0 - 2 * v1 + v2), 2 * (v1 - v0), roots);
    for (int i = 0; i < n; ++i) {
      // inX records which axis produced each point, so callers can tell x turns from y turns.
      turns.inX[turns.count] = axis == &PathPoint::x;
      turns.points[turns.count++] = QuadraticAt(p0, p1, p2, roots[i]);
    }
  }
}

void AddCubicExtrema(TurningPoints &turns, const PathPoint &p0, const PathPoint &p1,
                     const PathPoint &p2, const PathPoint &p3) {
  for (const auto axis : {&PathPoint::x, &PathPoint::y}) {
    const double v0 = p0.*axis, v1 = p1.*axis, v2 = p2.*axis, v3 = p3.*axis;
    double roots[2];
    // The cubic's derivative divided by 3. For "C 0 10 10 10 10 0" from (0, 0), y gives a = 0, b =
    // -20 and c = 10, so t = 0.5 and y = 7.5.
    const int n = InteriorRoots(-v0 + 3 * v1 - 3 * v2 + v3, 2 * (v0 - 2 * v1 + v2), v1 - v0, roots);
    for (int i = 0; i < n; ++i) {
      turns.inX[turns.count] = axis == &PathPoint::x;
      turns.points[turns.count++] = CubicAt(p0, p1, p2, p3, roots[i]);
    }
  }
}

}  // namespace

bool IsFiniteExtent(const KvRect &r) {
  // Widths and centre sums can overflow even when every side is finite: for example, left -3e38
  // and right 3e38 give an infinite width.
  for (const float value : {r.left, r.top, r.right, r.bottom, r.right - r.left, r.top - r.bottom,
                            r.left + r.right, r.top + r.bottom}) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

ParsedPath ParsePath(std::string_view data, const std::string &where) {
  return PathParser(data, where).Parse();
}

std::vector<PathSegment> ParsePathData(std::string_view data, const std::string &where) {
  return ParsePath(data, where).segments;
}

PathMatrix Widened(const KvMatrix &m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

PathPoint Map(const PathMatrix &m, PathPoint p) {
  return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
}

TurningPoints InteriorExtrema(const PathSegment &segment, const PathMatrix &matrix) {
  TurningPoints turns;
  // Extrema are sought on the mapped control points rather than by mapping the unmapped extrema.
  // Under a rotation the mapped curve turns at different parameters.
  if (segment.kind == PathSegment::Kind::Quadratic) {
    AddQuadraticExtrema(turns, Map(matrix, segment.from), Map(matrix, segment.c1),
                        Map(matrix, segment.to));
  } else if (segment.kind == PathSegment::Kind::Cubic) {
    AddCubicExtrema(turns, Map(matrix, segment.from), Map(matrix, segment.c1),
                    Map(matrix, segment.c2), Map(matrix, segment.to));
  }
  return turns;
}

KvRect Rounded(const PathRect &rect) {
  return {static_cast<float>(rect.left), static_cast<float>(rect.top),
          static_cast<float>(rect.right), static_cast<float>(rect.bottom)};
}

KvRect SegmentBounds(const std::vector<PathSegment> &segments, const KvMatrix &matrix) {
  return Rounded(SegmentExtent(segments, matrix));
}

PathRect SegmentExtent(const std::vector<PathSegment> &segments, const KvMatrix &matrix) {
  return SegmentExtent(segments, Widened(matrix));
}

PathRect SegmentExtent(const std::vector<PathSegment> &segments, const PathMatrix &matrix) {
  // Empty input gives a zero rectangle, not the infinite bounds of an empty PathBox.
  if (segments.empty()) return {0, 0, 0, 0};
  PathBox extent;
  for (const PathSegment &s : segments) {
    extent.Add(Map(matrix, s.from));
    extent.Add(Map(matrix, s.to));
    const TurningPoints turns = InteriorExtrema(s, matrix);
    for (int i = 0; i < turns.count; ++i) extent.Add(turns.points[i]);
  }
  // Top is the largest y, so y grows upward in the result.
  return {extent.minX, extent.maxY, extent.maxX, extent.minY};
}

}  // namespace kavro::host
