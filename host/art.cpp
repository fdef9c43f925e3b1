/*
 * Checks a symbol's art tree before the document takes it, and tells plain art from art that needs
 * more than a filled path. CheckArt makes a fresh ArtChecker and walks the tree from depth 1: Tree
 * counts each node and sends shapes to Shape and groups to Group, which check their numbers and go
 * one level deeper into a group's clip, mask and children. One node count runs through the whole
 * walk, mask art and clip shapes included. The first broken rule throws a HostError naming the
 * node, as ArtChildName spells it, and the field.
 */
#include "host/art.h"

#include <cmath>
#include <utility>

#include "host/float_text.h"
#include "host/host_error.h"

namespace kavro::host {
namespace {

// A group is never plain; a shape is plain only with a colour or no fill, the nonzero rule, the
// default stroke and no transform.
bool IsPlainNode(const ArtNode &node) {
  const PathShape *shape = node.Shape();
  return shape != nullptr && shape->fill.kind() != ArtPaint::Kind::Gradient &&
         shape->fillRule == FillRule::Nonzero && shape->stroke == ArtStroke{} && !shape->transform;
}

bool IsFiniteMatrix(const KvMatrix &m) {
  for (const float value : {m.a, m.b, m.c, m.d, m.tx, m.ty}) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}

// Walks a tree checking what the document cannot take, counting its nodes
// and following how deep it nests. Throws HostError naming the node and the
// field, as the JSON form spells it.
class ArtChecker {
 public:
  explicit ArtChecker(std::string where) : where_(std::move(where)) {}

  void Tree(const ArtTree &art, const std::string &prefix, std::size_t depth) {
    // Top-level nodes sit at depth 1, so the failure comes one level past kMaxArtDepth, and it
    // names the first node under `prefix`, such as "shape 2.1".
    if (depth > kMaxArtDepth) {
      Fail(prefix + std::to_string(1),
           "groups, masks and clips nest more than " + std::to_string(kMaxArtDepth) + " deep");
    }
    for (std::size_t i = 0; i < art.size(); ++i) {
      const std::string name = ArtChildName(prefix, i);
      Count(name);
      // A node holds a shape or a group, so when Shape() is null Group() is not.
      if (const PathShape *shape = art[i].Shape()) {
        Shape(*shape, name);
      } else {
        Group(*art[i].Group(), name, depth);
      }
    }
  }

 private:
  [[noreturn]] void Fail(const std::string &node, const std::string &what) const {
    throw HostError((where_.empty() ? "" : where_ + ", ") + node + ": " + what);
  }

  void Count(const std::string &node) {
    // The count goes up before the node's own checks, so with the limit at 10,000 the 10,001st
    // node fails, whatever it is.
    if (++nodes_ > kMaxArtNodes) {
      Fail(node, "the art has more than " + std::to_string(kMaxArtNodes) +
                     " shapes, groups and clip shapes");
    }
  }

  void Finite(float value, const std::string &node, const char *field) const {
    if (!std::isfinite(value)) Fail(node, std::string("\"") + field + "\" must be a finite number");
  }

  void AtLeast(float value, float low, const std::string &node, const char *field) const {
    // Finite comes first because NaN compares false with `low` and would pass the test below.
    Finite(value, node, field);
    if (value < low) {
      Fail(node, std::string("\"") + field + "\" must not be below " + FloatText(low) + ", not " +
                     FloatText(value));
    }
  }

  void Within(float value, float low, float high, const std::string &node,
              const char *field) const {
    AtLeast(value, low, node, field);
    if (value > high) {
      Fail(node, std::string("\"") + field + "\" must not be above " + FloatText(high) + ", not " +
                     FloatText(value));
    }
  }

  void Matrix(const std::optional<KvMatrix> &matrix, const std::string &node,
              const char *field) const {
    if (matrix && !IsFiniteMatrix(*matrix)) {
      Fail(node, std::string("\"") + field + "\" must hold six finite numbers");
    }
  }

  void Paint(const ArtPaint &paint, const std::string &node, const std::string &name) const {
    // A colour or no paint carries no numbers to check.
    if (paint.kind() != ArtPaint::Kind::Gradient) return;
    const ArtGradient &g = paint.Gradient();
    const std::string at = node + " \"" + name + "\"";
    const std::pair<float, const char *> points[] = {{g.x1, "x1"}, {g.y1, "y1"}, {g.x2, "x2"},
                                                     {g.y2, "y2"}, {g.cx, "cx"}, {g.cy, "cy"},
                                                     {g.fx, "fx"}, {g.fy, "fy"}};
    for (const auto &[value, field] : points) Finite(value, at, field);
    AtLeast(g.r, 0, at, "r");
    AtLeast(g.fr, 0, at, "fr");
    Matrix(g.transform, at, "transform");
    if (g.stops.empty()) Fail(at, "a gradient needs at least one stop");
    // `last` starts at 0, so the first offset must lie in [0, 1] and each later one must not be
    // below the one before: offsets 0.2, 0.5, 0.4 fail at stop 3.
    float last = 0;
    for (std::size_t i = 0; i < g.stops.size(); ++i) {
      const std::string stop = at + " stop " + std::to_string(i + 1);
      Within(g.stops[i].offset, last, 1, stop, "offset");
      last = g.stops[i].offset;
    }
  }

  void Shape(const PathShape &shape, const std::string &name) const {
    Paint(shape.fill, name, "fill");
    const ArtStroke &stroke = shape.stroke;
    Paint(stroke.paint, name, "stroke");
    AtLeast(stroke.width, 0, name, "strokeWidth");
    AtLeast(stroke.miterLimit, 1, name, "miterLimit");
    for (const float dash : stroke.dashes) AtLeast(dash, 0, name, "dashes");
    Finite(stroke.dashOffset, name, "dashOffset");
    Matrix(shape.transform, name, "transform");
  }

  // Each clip of a clip goes one level deeper, and its prefix grows from "shape 2 clip " to "shape
  // 2 clip clip ".
  void Clip(const ArtClip &clip, const std::string &prefix, std::size_t depth) {
    if (depth > kMaxArtDepth) {
      Fail(prefix + "1", "clips of clips nest more than " + std::to_string(kMaxArtDepth) + " deep");
    }
    for (std::size_t i = 0; i < clip.shapes.size(); ++i) {
      const std::string name = ArtChildName(prefix, i);
      // Clip shapes count against the same node limit as shapes and groups.
      Count(name);
      Matrix(clip.shapes[i].transform, name, "transform");
    }
    if (clip.clip) Clip(*clip.clip, prefix + "clip ", depth + 1);
  }

  void Group(const ArtGroup &group, const std::string &name, std::size_t depth) {
    Within(group.opacity, 0, 1, name, "opacity");
    AtLeast(group.blur, 0, name, "blur");
    Matrix(group.transform, name, "transform");
    // A group's clip, mask and children all sit one level below the group.
    if (group.clip) Clip(*group.clip, name + " clip ", depth + 1);
    if (group.mask) {
      // Every number of the region must be finite, but only its width and height must not be
      // negative.
      for (const float value : group.mask->region) Finite(value, name, "region");
      AtLeast(group.mask->region[2], 0, name + " mask", "region width");
      AtLeast(group.mask->region[3], 0, name + " mask", "region height");
      Tree(group.mask->art, name + " mask ", depth + 1);
    }
    Tree(group.children, name + ".", depth + 1);
  }

  std::string where_;
  std::size_t nodes_ = 0;
};

}  // namespace

bool IsPlainArt(const ArtTree &art) {
  for (const ArtNode &node : art) {
    if (!IsPlainNode(node)) return false;
  }
  return true;
}

std::string ArtChildName(const std::string &prefix, std::size_t index) {
  // An empty prefix gives "shape 1" for index 0; the prefix "shape 2." gives "shape 2.1".
  return (prefix.empty() ? "shape " : prefix) + std::to_string(index + 1);
}

// Each call starts its own count at zero, with no prefix, at depth 1.
void CheckArt(const ArtTree &art, const std::string &where) { ArtChecker(where).Tree(art, "", 1); }

}  // namespace kavro::host
