#include "host/svg_import_path.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "host/float_text.h"

namespace kavro::host::svg {
namespace {

constexpr double kPi = 3.14159265358979323846;

PathPoint Plus(PathPoint a, PathPoint b) { return {a.x + b.x, a.y + b.y}; }
// `point` mirrored through `centre`: the implied control point of S and T.
PathPoint Reflected(PathPoint point, PathPoint centre) {
  return {2 * centre.x - point.x, 2 * centre.y - point.y};
}

// The angle from vector u to vector v, in (-pi, pi].
double AngleBetween(double ux, double uy, double vx, double vy) {
  return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

// An ellipse of radii rx, ry turned by `phi` about its centre.
struct Ellipse {
  PathPoint centre;
  double rx;
  double ry;
  double cosPhi;
  double sinPhi;

  PathPoint At(double t) const {
    const double x = rx * std::cos(t), y = ry * std::sin(t);
    return {centre.x + x * cosPhi - y * sinPhi, centre.y + x * sinPhi + y * cosPhi};
  }
  // The derivative at t, the direction of the curve there.
  PathPoint Tangent(double t) const {
    const double x = -rx * std::sin(t), y = ry * std::cos(t);
    return {x * cosPhi - y * sinPhi, x * sinPhi + y * cosPhi};
  }
};

// The arc's sweep about its centre: where it starts and how far it turns.
struct ArcSweep {
  Ellipse ellipse;
  double start;
  double delta;
};

// From the endpoint form of an arc to its centre form, radii scaled up when
// no ellipse of the given radii reaches both ends (the conversion SVG
// prescribes for rendering arcs).
ArcSweep CentreForm(PathPoint from, PathPoint to, double rx, double ry, double rotation,
                    bool largeArc, bool sweep) {
  const double phi = rotation * kPi / 180.0;
  const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
  const double dx = (from.x - to.x) / 2, dy = (from.y - to.y) / 2;
  const double x1 = cosPhi * dx + sinPhi * dy;
  const double y1 = -sinPhi * dx + cosPhi * dy;
  const double reach = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
  if (reach > 1) {
    rx *= std::sqrt(reach);
    ry *= std::sqrt(reach);
  }
  const double numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  const double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  const double root = std::sqrt(std::max(0.0, numerator / denominator));
  const double sign = largeArc == sweep ? -1.0 : 1.0;
  const double cx1 = sign * root * (rx * y1 / ry);
  const double cy1 = sign * root * (-ry * x1 / rx);
  const PathPoint centre{cosPhi * cx1 - sinPhi * cy1 + (from.x + to.x) / 2,
                         sinPhi * cx1 + cosPhi * cy1 + (from.y + to.y) / 2};
  const double ux = (x1 - cx1) / rx, uy = (y1 - cy1) / ry;
  const double vx = (-x1 - cx1) / rx, vy = (-y1 - cy1) / ry;
  double delta = AngleBetween(ux, uy, vx, vy);
  if (!sweep && delta > 0) delta -= 2 * kPi;
  if (sweep && delta < 0) delta += 2 * kPi;
  return {{centre, rx, ry, cosPhi, sinPhi}, AngleBetween(1, 0, ux, uy), delta};
}

int ArgumentCount(char command) {
  switch (command) {
    case 'H':
    case 'V':
      return 1;
    case 'M':
    case 'L':
    case 'T':
      return 2;
    case 'S':
    case 'Q':
      return 4;
    case 'C':
      return 6;
    case 'A':
      return 7;
    default:
      return 0;  // Z, or no command
  }
}

bool IsCommand(char letter) {
  const char command = static_cast<char>(letter & ~0x20);
  return ArgumentCount(command) > 0 || command == 'Z';
}

// Reads path data command by command, keeping what S and T reflect.
class PathReader {
 public:
  PathReader(std::string_view data, OutlineWriter &out) : scanner_(data), out_(out) {}

  void Read() {
    scanner_.SkipSpace();
    bool first = true;
    while (!scanner_.AtEnd()) {
      const std::size_t offset = scanner_.Offset();
      const char letter = scanner_.Peek();
      if (!IsCommand(letter)) scanner_.Unexpected();
      const char command = static_cast<char>(letter & ~0x20);
      if (first && command != 'M') {
        throw SvgValueError("path data must start with M or m, not '" + std::string(1, letter) +
                            "'");
      }
      first = false;
      scanner_.Advance();
      scanner_.SkipSpace();
      RunCommand(letter, command, offset);
    }
  }

 private:
  void RunCommand(char letter, char command, std::size_t offset) {
    if (command == 'Z') {
      out_.Close();
      previous_ = 'Z';
      return;
    }
    const bool relative = letter != command;
    bool firstGroup = true;
    do {
      double v[7] = {};
      for (int i = 0; i < ArgumentCount(command); ++i) {
        if (!scanner_.AtNumber()) {
          throw SvgValueError("command '" + std::string(1, letter) + "' at offset " +
                              std::to_string(offset) + " needs " +
                              std::to_string(ArgumentCount(command)) + " numbers, found " +
                              std::to_string(i));
        }
        // An arc's two flags are single digits that need no separator.
        v[i] = command == 'A' && (i == 3 || i == 4) ? scanner_.Flag() : scanner_.Number();
        scanner_.SkipSeparator();
      }
      // Pairs after a move's first draw lines.
      RunGroup(command == 'M' && !firstGroup ? 'L' : command, relative, v);
      firstGroup = false;
    } while (scanner_.AtNumber());
  }

  PathPoint Point(bool relative, double x, double y) const {
    return relative ? Plus(out_.Current(), {x, y}) : PathPoint{x, y};
  }

  void RunGroup(char command, bool relative, const double *v) {
    const PathPoint current = out_.Current();
    switch (command) {
      case 'M':
        out_.MoveTo(Point(relative, v[0], v[1]));
        break;
      case 'L':
        out_.LineTo(Point(relative, v[0], v[1]));
        break;
      case 'H':
        out_.LineTo({relative ? current.x + v[0] : v[0], current.y});
        break;
      case 'V':
        out_.LineTo({current.x, relative ? current.y + v[0] : v[0]});
        break;
      case 'C':
        Cubic(Point(relative, v[0], v[1]), Point(relative, v[2], v[3]),
              Point(relative, v[4], v[5]));
        break;
      case 'S':
        Cubic(previous_ == 'C' ? Reflected(control_, current) : current,
              Point(relative, v[0], v[1]), Point(relative, v[2], v[3]));
        break;
      case 'Q':
        Quadratic(Point(relative, v[0], v[1]), Point(relative, v[2], v[3]));
        break;
      case 'T':
        Quadratic(previous_ == 'Q' ? Reflected(control_, current) : current,
                  Point(relative, v[0], v[1]));
        break;
      case 'A':
        out_.ArcTo(v[0], v[1], v[2], v[3] != 0, v[4] != 0, Point(relative, v[5], v[6]));
        break;
    }
    if (command != 'C' && command != 'S' && command != 'Q' && command != 'T') previous_ = command;
  }

  void Cubic(PathPoint control1, PathPoint control2, PathPoint to) {
    out_.CubicTo(control1, control2, to);
    control_ = control2;
    previous_ = 'C';
  }

  void Quadratic(PathPoint control, PathPoint to) {
    out_.QuadTo(control, to);
    control_ = control;
    previous_ = 'Q';
  }

  NumberScanner scanner_;
  OutlineWriter &out_;
  char previous_ = 0;  // 'C' after C or S, 'Q' after Q or T: control_ is then valid
  PathPoint control_{0, 0};
};

}  // namespace

void OutlineWriter::Spend() {
  if (segmentBudget_ == 0) {
    throw SvgValueError("the file has more path segments than a symbol may hold");
  }
  --segmentBudget_;
}

void OutlineWriter::MoveTo(PathPoint to) {
  Spend();
  data_ += data_.empty() ? "M" : " M";
  WritePoint(to);
  current_ = subpathStart_ = to;
  closed_ = false;
}

void OutlineWriter::StartSegment(char command) {
  Spend();
  if (closed_) MoveTo(current_);
  data_ += ' ';
  data_ += command;
  drawn_ = true;
}

void OutlineWriter::LineTo(PathPoint to) {
  StartSegment('L');
  WritePoint(to);
  current_ = to;
}

void OutlineWriter::QuadTo(PathPoint control, PathPoint to) {
  StartSegment('Q');
  WritePoint(control);
  WritePoint(to);
  current_ = to;
}

void OutlineWriter::CubicTo(PathPoint control1, PathPoint control2, PathPoint to) {
  StartSegment('C');
  WritePoint(control1);
  WritePoint(control2);
  WritePoint(to);
  current_ = to;
}

void OutlineWriter::ArcTo(double rx, double ry, double rotation, bool largeArc, bool sweep,
                          PathPoint to) {
  // An arc that ends where it starts is left out; one with a zero radius is
  // a straight line.
  if (to.x == current_.x && to.y == current_.y) return;
  if (rx == 0 || ry == 0) return LineTo(to);
  const ArcSweep arc =
      CentreForm(current_, to, std::abs(rx), std::abs(ry), rotation, largeArc, sweep);
  if (!std::isfinite(arc.delta) || !std::isfinite(arc.start)) {
    throw SvgValueError("an arc's numbers are beyond the range its curve can be computed in");
  }
  // At most a quarter turn per cubic keeps it within 0.03% of the ellipse.
  const int pieces =
      std::clamp(static_cast<int>(std::ceil(std::abs(arc.delta) / (kPi / 2) - 1e-9)), 1, 4);
  const double step = arc.delta / pieces;
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  for (int i = 0; i < pieces; ++i) {
    const double t1 = arc.start + step * i, t2 = t1 + step;
    const PathPoint from = arc.ellipse.At(t1);
    const PathPoint end = i + 1 == pieces ? to : arc.ellipse.At(t2);
    const PathPoint d1 = arc.ellipse.Tangent(t1), d2 = arc.ellipse.Tangent(t2);
    CubicTo({from.x + k * d1.x, from.y + k * d1.y}, {end.x - k * d2.x, end.y - k * d2.y}, end);
  }
}

void OutlineWriter::Close() {
  if (!data_.empty() && !closed_) data_ += " Z";
  current_ = subpathStart_;
  closed_ = true;
}

void OutlineWriter::WritePoint(PathPoint point) {
  const PathPoint mapped = toDocument_.Map(point);
  // The host keeps its geometry in floats: a coordinate must be one.
  const auto fits = [](double value) { return std::abs(value) <= FLT_MAX; };  // false for NaN
  if (!fits(mapped.x) || !fits(mapped.y)) {
    throw SvgValueError("a point lies beyond the range of single precision in the document");
  }
  // Adding zero turns -0 into 0, which the file has no reason to show.
  data_ += ' ' + FloatText(static_cast<float>(mapped.x) + 0.0f) + ' ' +
           FloatText(static_cast<float>(mapped.y) + 0.0f);
}

void ReadPathData(std::string_view data, OutlineWriter &out) { PathReader(data, out).Read(); }

void WriteRect(double x, double y, double width, double height, double rx, double ry,
               OutlineWriter &out) {
  rx = std::min(rx, width / 2);
  ry = std::min(ry, height / 2);
  if (rx <= 0 || ry <= 0) {
    out.MoveTo({x, y});
    out.LineTo({x + width, y});
    out.LineTo({x + width, y + height});
    out.LineTo({x, y + height});
    out.Close();
    return;
  }
  // Sides between the corners' arcs; a side that the arcs use up entirely
  // is left out.
  const auto side = [&out](PathPoint to) {
    if (to.x != out.Current().x || to.y != out.Current().y) out.LineTo(to);
  };
  out.MoveTo({x + rx, y});
  side({x + width - rx, y});
  out.ArcTo(rx, ry, 0, false, true, {x + width, y + ry});
  side({x + width, y + height - ry});
  out.ArcTo(rx, ry, 0, false, true, {x + width - rx, y + height});
  side({x + rx, y + height});
  out.ArcTo(rx, ry, 0, false, true, {x, y + height - ry});
  side({x, y + ry});
  out.ArcTo(rx, ry, 0, false, true, {x + rx, y});
  out.Close();
}

void WriteEllipse(double cx, double cy, double rx, double ry, OutlineWriter &out) {
  out.MoveTo({cx + rx, cy});
  out.ArcTo(rx, ry, 0, false, true, {cx, cy + ry});
  out.ArcTo(rx, ry, 0, false, true, {cx - rx, cy});
  out.ArcTo(rx, ry, 0, false, true, {cx, cy - ry});
  out.ArcTo(rx, ry, 0, false, true, {cx + rx, cy});
  out.Close();
}

void WritePoints(std::string_view points, bool close, OutlineWriter &out) {
  NumberScanner scanner(points);
  scanner.SkipSpace();
  bool first = true;
  while (!scanner.AtEnd()) {
    const double x = scanner.Number();
    scanner.SkipSeparator();
    if (!scanner.AtNumber()) {
      throw SvgValueError("the last point has an x but no y (the numbers must come in pairs)");
    }
    const double y = scanner.Number();
    scanner.SkipSeparator();
    if (first) {
      out.MoveTo({x, y});
    } else {
      out.LineTo({x, y});
    }
    first = false;
  }
  if (close && !first) out.Close();
}

}  // namespace kavro::host::svg
