#include "host/art_bounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace kavro::host {
namespace {

using Box = PathBox;

void AddRect(Box &box, const PathRect &rect) {
  box.Add(PathPoint{rect.left, rect.bottom});
  box.Add(PathPoint{rect.right, rect.top});
}

// A disc of radii (rx, ry) around `p`, as a mapped circle reaches.
void AddDisc(Box &box, PathPoint p, double rx, double ry) {
  box.Add(PathPoint{p.x - rx, p.y - ry});
  box.Add(PathPoint{p.x + rx, p.y + ry});
}

PathMatrix Then(const PathMatrix &outer, const std::optional<KvMatrix> &inner) {
  if (!inner) return outer;
  const PathMatrix m = Widened(*inner);
  return {outer.a * m.a + outer.c * m.b,
          outer.b * m.a + outer.d * m.b,
          outer.a * m.c + outer.c * m.d,
          outer.b * m.c + outer.d * m.d,
          outer.a * m.tx + outer.c * m.ty + outer.tx,
          outer.b * m.tx + outer.d * m.ty + outer.ty};
}

// How far a circle of radius `r` in the source space reaches in x and in y
// once mapped.
PathPoint Reach(const PathMatrix &m, double r) {
  return {r * std::hypot(m.a, m.c), r * std::hypot(m.b, m.d)};
}

PathPoint Minus(PathPoint p, PathPoint q) { return {p.x - q.x, p.y - q.y}; }
PathPoint Plus(PathPoint p, PathPoint q) { return {p.x + q.x, p.y + q.y}; }
PathPoint Scaled(PathPoint p, double s) { return {p.x * s, p.y * s}; }
bool IsZero(PathPoint p) { return p.x == 0 && p.y == 0; }
PathPoint Unit(PathPoint p) {
  const double length = std::hypot(p.x, p.y);
  return {p.x / length, p.y / length};
}
// The normal on the left of a direction (y up: counter-clockwise).
PathPoint LeftOf(PathPoint d) { return {-d.y, d.x}; }

// The direction a segment leaves its start with: towards the first of its
// other points that is not the start; zero for a segment that stays on one
// point.
PathPoint StartDirection(const PathSegment &s) {
  std::array<PathPoint, 3> ahead{};
  std::size_t count = 0;
  if (s.kind != PathSegment::Kind::Line) ahead[count++] = s.c1;
  if (s.kind == PathSegment::Kind::Cubic) ahead[count++] = s.c2;
  ahead[count++] = s.to;
  for (std::size_t i = 0; i < count; ++i) {
    const PathPoint d = Minus(ahead[i], s.from);
    if (!IsZero(d)) return d;
  }
  return {0, 0};
}
// The direction it reaches its end with, likewise.
PathPoint EndDirection(const PathSegment &s) {
  std::array<PathPoint, 3> behind{};
  std::size_t count = 0;
  if (s.kind == PathSegment::Kind::Cubic) behind[count++] = s.c2;
  if (s.kind != PathSegment::Kind::Line) behind[count++] = s.c1;
  behind[count++] = s.from;
  for (std::size_t i = 0; i < count; ++i) {
    const PathPoint d = Minus(s.to, behind[i]);
    if (!IsZero(d)) return d;
  }
  return {0, 0};
}

struct StrokeReach {
  double half;  // half the width
  LineCap cap;
  LineJoin join;
  double miterLimit;
};

// Adds where a stroke draws: each segment swept by the stroke's half width
// across it, the joins between segments and the caps of open subpaths.
class StrokeExtent {
 public:
  StrokeExtent(const StrokeReach &stroke, const PathMatrix &m, Box &box)
      : stroke_(stroke), m_(m), box_(box), reach_(Reach(m, stroke.half)) {}

  void Subpath(const std::vector<PathSegment> &segments, const Subpath &subpath) {
    std::vector<const PathSegment *> drawn;
    for (std::size_t i = subpath.first; i < subpath.first + subpath.count; ++i) {
      if (!IsZero(StartDirection(segments[i]))) drawn.push_back(&segments[i]);
    }
    if (drawn.empty()) return Dot(segments[subpath.first].from);
    for (const PathSegment *segment : drawn) Sweep(*segment);
    for (std::size_t i = 1; i < drawn.size(); ++i) Join(*drawn[i - 1], *drawn[i]);
    if (subpath.closed) {
      Join(*drawn.back(), *drawn.front());
    } else {
      Cap(drawn.front()->from, Scaled(Unit(StartDirection(*drawn.front())), -1));
      Cap(drawn.back()->to, Unit(EndDirection(*drawn.back())));
    }
  }

 private:
  void AddAcross(PathPoint p, PathPoint direction) {
    const PathPoint offset = Scaled(LeftOf(Unit(direction)), stroke_.half);
    box_.Add(Map(m_, Plus(p, offset)));
    box_.Add(Map(m_, Minus(p, offset)));
  }

  // Where the mapped curve turns in x, the stroke reaches furthest in x
  // right across it: the turning point widened by the mapped half width;
  // in y likewise. Elsewhere it reaches furthest at the segment's ends.
  void Sweep(const PathSegment &s) {
    AddAcross(s.from, StartDirection(s));
    AddAcross(s.to, EndDirection(s));
    const TurningPoints turns = InteriorExtrema(s, m_);
    for (int i = 0; i < turns.count; ++i) {
      const PathPoint p = turns.points[i];
      if (turns.inX[i]) {
        box_.Add(PathPoint{p.x - reach_.x, p.y});
        box_.Add(PathPoint{p.x + reach_.x, p.y});
      } else {
        box_.Add(PathPoint{p.x, p.y - reach_.y});
        box_.Add(PathPoint{p.x, p.y + reach_.y});
      }
    }
  }

  // A bevel adds nothing to the two segments' ends; a round join is a disc;
  // a miter adds its tip while the miter stays within the limit.
  void Join(const PathSegment &in, const PathSegment &out) {
    const PathPoint at = in.to;
    if (stroke_.join == LineJoin::Round) return AddDisc(box_, Map(m_, at), reach_.x, reach_.y);
    if (stroke_.join == LineJoin::Bevel) return;
    const PathPoint d1 = Unit(EndDirection(in));
    const PathPoint d2 = Unit(StartDirection(out));
    const double cross = d1.x * d2.y - d1.y * d2.x;
    const double cosHalf = std::sqrt(std::max(0.0, (1 + d1.x * d2.x + d1.y * d2.y) / 2));
    if (cross == 0 || cosHalf * stroke_.miterLimit < 1) return;
    // The tip lies on the outer side of the turn: right of a left turn.
    const double side = cross > 0 ? -1 : 1;
    const PathPoint outward = Unit(Plus(LeftOf(d1), LeftOf(d2)));
    box_.Add(Map(m_, Plus(at, Scaled(outward, side * stroke_.half / cosHalf))));
  }

  // `outward` points away from the subpath, along it.
  void Cap(PathPoint end, PathPoint outward) {
    if (stroke_.cap == LineCap::Round) return AddDisc(box_, Map(m_, end), reach_.x, reach_.y);
    if (stroke_.cap == LineCap::Butt) return;
    AddAcross(Plus(end, Scaled(outward, stroke_.half)), outward);
  }

  // A subpath of no length: a round cap draws a disc, a square cap a square
  // along the x axis, a butt cap nothing.
  void Dot(PathPoint at) {
    if (stroke_.cap == LineCap::Round) return AddDisc(box_, Map(m_, at), reach_.x, reach_.y);
    if (stroke_.cap == LineCap::Butt) return;
    for (const double dx : {-stroke_.half, stroke_.half}) {
      for (const double dy : {-stroke_.half, stroke_.half}) {
        box_.Add(Map(m_, Plus(at, PathPoint{dx, dy})));
      }
    }
  }

  const StrokeReach &stroke_;
  const PathMatrix &m_;
  Box &box_;
  PathPoint reach_;
};

struct OutlinePath {
  ParsedPath path;
  std::optional<KvMatrix> transform;
};

struct OutlineClip {
  std::vector<OutlinePath> shapes;
  std::unique_ptr<OutlineClip> clip;
};

}  // namespace

struct ArtOutline::Node {
  OutlinePath path;  // a shape's; empty for a group
  std::optional<StrokeReach> stroke;
  // A group's.
  bool group = false;
  std::vector<Node> children;
  double blur = 0;
  std::unique_ptr<OutlineClip> clip;
  std::optional<PathRect> maskRegion;  // x, y, x + width, y + height
  std::vector<Node> maskArt;
  std::optional<KvMatrix> transform;
};

namespace {

using Node = ArtOutline::Node;

OutlinePath ParseOutline(const std::string &data, const std::optional<KvMatrix> &transform,
                         const std::string &where, const std::string &name) {
  return {ParsePath(data, where.empty() ? name : where + ", " + name), transform};
}

std::unique_ptr<OutlineClip> ParseClip(const ArtClip &clip, const std::string &where,
                                       const std::string &prefix) {
  auto outline = std::make_unique<OutlineClip>();
  for (std::size_t i = 0; i < clip.shapes.size(); ++i) {
    outline->shapes.push_back(ParseOutline(clip.shapes[i].pathData, clip.shapes[i].transform, where,
                                           ArtChildName(prefix, i)));
  }
  if (clip.clip) outline->clip = ParseClip(*clip.clip, where, prefix + "clip ");
  return outline;
}

std::vector<Node> ParseTree(const ArtTree &art, const std::string &where,
                            const std::string &prefix) {
  std::vector<Node> nodes(art.size());
  for (std::size_t i = 0; i < art.size(); ++i) {
    const std::string name = ArtChildName(prefix, i);
    Node &node = nodes[i];
    if (const PathShape *shape = art[i].Shape()) {
      node.path = ParseOutline(shape->pathData, shape->transform, where, name);
      const ArtStroke &s = shape->stroke;
      if (s.Draws()) node.stroke = StrokeReach{s.width / 2.0, s.cap, s.join, s.miterLimit};
      continue;
    }
    const ArtGroup &group = *art[i].Group();
    node.group = true;
    node.children = ParseTree(group.children, where, name + ".");
    node.blur = group.blur;
    node.transform = group.transform;
    if (group.clip) node.clip = ParseClip(*group.clip, where, name + " clip ");
    if (group.mask) {
      const float *r = group.mask->region;
      node.maskRegion = PathRect{r[0], double{r[1]} + r[3], double{r[0]} + r[2], r[1]};
      node.maskArt = ParseTree(group.mask->art, where, name + " mask ");
    }
  }
  return nodes;
}

Box PathBox(const OutlinePath &path, const PathMatrix &m) {
  Box box;
  AddRect(box, SegmentExtent(path.path.segments, Then(m, path.transform)));
  return box;
}

// What a clip lets through: the union of its shapes' areas, within its own
// clip.
Box ClipBox(const OutlineClip &clip, const PathMatrix &m) {
  Box box;
  for (const OutlinePath &shape : clip.shapes) box.Add(PathBox(shape, m));
  if (clip.clip) box.Intersect(ClipBox(*clip.clip, m));
  return box;
}

Box TreeBox(const std::vector<Node> &nodes, const PathMatrix &m);

Box NodeBox(const Node &node, const PathMatrix &outer) {
  const PathMatrix m = Then(outer, node.group ? node.transform : node.path.transform);
  if (!node.group) {
    Box box;
    AddRect(box, SegmentExtent(node.path.path.segments, m));
    if (node.stroke) {
      StrokeExtent stroke(*node.stroke, m, box);
      for (const Subpath &subpath : node.path.path.subpaths) {
        stroke.Subpath(node.path.path.segments, subpath);
      }
    }
    return box;
  }
  Box box = TreeBox(node.children, m);
  if (node.blur > 0 && !box.Empty()) {
    const PathPoint reach = Reach(m, 3 * node.blur);
    AddDisc(box, {box.minX, box.minY}, reach.x, reach.y);
    AddDisc(box, {box.maxX, box.maxY}, reach.x, reach.y);
  }
  if (node.clip) box.Intersect(ClipBox(*node.clip, m));
  if (node.maskRegion) {
    const PathRect &r = *node.maskRegion;
    Box region;
    if (r.right > r.left && r.top > r.bottom) {
      for (const double x : {r.left, r.right}) {
        for (const double y : {r.bottom, r.top}) region.Add(Map(m, {x, y}));
      }
    }
    box.Intersect(region);
    box.Intersect(TreeBox(node.maskArt, m));
  }
  return box;
}

Box TreeBox(const std::vector<Node> &nodes, const PathMatrix &m) {
  Box box;
  for (const Node &node : nodes) box.Add(NodeBox(node, m));
  return box;
}

}  // namespace

ArtOutline::ArtOutline(const ArtTree &art, const std::string &where)
    : nodes_(ParseTree(art, where, "")) {}
ArtOutline::ArtOutline(ArtOutline &&) noexcept = default;
ArtOutline &ArtOutline::operator=(ArtOutline &&) noexcept = default;
ArtOutline::~ArtOutline() = default;

PathRect ArtOutline::Extent(const PathMatrix &matrix) const {
  const Box box = TreeBox(nodes_, matrix);
  if (box.Empty()) return {1, 0, 0, 0};
  return {box.minX, box.maxY, box.maxX, box.minY};
}

}  // namespace kavro::host
