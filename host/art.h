// The art a symbol holds: a tree of shapes and groups in paint order, in
// document coordinates (y up). Every property means what the SVG property
// of the same name means, applied to the data as stored.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "hostapi/kv_types.h"

// Two matrices with the same six numbers. KvMatrix is the seam's C type,
// which has no comparison of its own; the art's comparisons need one.
inline bool operator==(const KvMatrix &a, const KvMatrix &b) {
  return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

namespace kavro::host {

// The most a symbol's art may hold, counting every shape, group and clip
// shape of the tree (a mask's art included), and how deep groups, masks and
// clips of clips may nest in it. As the SVG importer's limits bound a file,
// they keep hostile art from taking the memory or the stack.
inline constexpr std::size_t kMaxArtNodes = 10'000;
inline constexpr std::size_t kMaxArtDepth = 64;

struct GradientStop {
  float offset = 0;     // in [0, 1], never below the stop before
  std::string color{};  // "#rrggbbaa", every opacity of the stop folded in
  bool operator==(const GradientStop &) const = default;
};

enum class GradientKind { Linear, Radial };
enum class GradientUnits { ObjectBoundingBox, UserSpaceOnUse };
enum class SpreadMethod { Pad, Reflect, Repeat };

struct ArtGradient {
  GradientKind kind = GradientKind::Linear;
  // Linear: from (x1, y1) to (x2, y2).
  float x1 = 0, y1 = 0, x2 = 1, y2 = 0;
  // Radial: the end circle (cx, cy, r) and the focal circle (fx, fy, fr).
  float cx = 0.5f, cy = 0.5f, r = 0.5f, fx = 0.5f, fy = 0.5f, fr = 0;
  // objectBoundingBox: of the shape's path bounds in its own coordinates.
  GradientUnits units = GradientUnits::ObjectBoundingBox;
  SpreadMethod spread = SpreadMethod::Pad;
  KvMatrix transform{1, 0, 0, 1, 0, 0};
  std::vector<GradientStop> stops{};
  bool operator==(const ArtGradient &) const = default;
};

// What a fill or a stroke paints with.
class ArtPaint {
 public:
  enum class Kind { None, Colour, Gradient };

  // A colour: CSS colour text ("#c33", "#cc3333aa", "red"); the empty text
  // is black, as SVG paints a shape without a fill.
  ArtPaint() = default;
  ArtPaint(std::string colour) : kind_(Kind::Colour), colour_(std::move(colour)) {}
  ArtPaint(const char *colour) : ArtPaint(std::string(colour)) {}
  ArtPaint(ArtGradient gradient)
      : kind_(Kind::Gradient),
        gradient_(std::make_shared<const ArtGradient>(std::move(gradient))) {}
  static ArtPaint None() {
    ArtPaint none;
    none.kind_ = Kind::None;
    return none;
  }

  Kind kind() const { return kind_; }
  bool IsNone() const { return kind_ == Kind::None; }
  // The colour text; empty unless kind() is Colour.
  const std::string &Colour() const { return colour_; }
  // Only when kind() is Gradient. Copies of a paint share the gradient,
  // which nothing changes once made.
  const ArtGradient &Gradient() const { return *gradient_; }

  bool operator==(const ArtPaint &other) const {
    return kind_ == other.kind_ && colour_ == other.colour_ &&
           (kind_ != Kind::Gradient || *gradient_ == *other.gradient_);
  }

 private:
  Kind kind_ = Kind::Colour;
  std::string colour_;
  std::shared_ptr<const ArtGradient> gradient_;
};

enum class FillRule { Nonzero, EvenOdd };
enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

struct ArtStroke {
  ArtPaint paint = ArtPaint::None();
  float width = 1;
  LineCap cap = LineCap::Butt;
  LineJoin join = LineJoin::Miter;
  float miterLimit = 4;
  std::vector<float> dashes{};  // none: solid
  float dashOffset = 0;
  bool operator==(const ArtStroke &) const = default;
  // Whether the stroke draws anything.
  bool Draws() const { return !paint.IsNone() && width > 0; }
};

// One path of the art, as SVG path data restricted to absolute and relative
// M, L, H, V, C, Q and Z. `PathShape{path, fill}` is a plain filled shape.
struct PathShape {
  std::string pathData{};
  ArtPaint fill{};  // the empty colour: black
  FillRule fillRule = FillRule::Nonzero;
  ArtStroke stroke{};
  // From the shape's own coordinates into its parent's: the stroke's width
  // and dashes are measured in the shape's own.
  std::optional<KvMatrix> transform{};
  bool operator==(const PathShape &) const = default;
};

// A shape of a clip: filled by its own rule, painted by nothing.
struct ClipShape {
  std::string pathData{};
  FillRule clipRule = FillRule::Nonzero;
  std::optional<KvMatrix> transform{};
  bool operator==(const ClipShape &) const = default;
};

// What a group shows of its children: the union of its shapes, itself
// clipped by `clip` when there is one.
struct ArtClip {
  std::vector<ClipShape> shapes{};
  std::shared_ptr<const ArtClip> clip{};
  bool operator==(const ArtClip &other) const {
    return shapes == other.shapes &&
           (clip == other.clip || (clip && other.clip && *clip == *other.clip));
  }
};

struct ArtNode;
using ArtTree = std::vector<ArtNode>;

enum class MaskType { Luminance, Alpha };

struct ArtMask {
  MaskType type = MaskType::Luminance;
  // x, y, width, height in the masked group's coordinates: outside it the
  // mask hides everything.
  float region[4] = {0, 0, 0, 0};
  // No default member initializer on either ArtTree: clang would build the
  // vector's constructors here, where ArtNode is still incomplete.
  ArtTree art;
  bool operator==(const ArtMask &other) const;
};

struct ArtGroup {
  ArtTree children;
  float opacity = 1;  // of the children drawn as one layer
  std::optional<ArtClip> clip{};
  // Shared: masks are trees and copies of the art keep one of each.
  std::shared_ptr<const ArtMask> mask{};
  float blur = 0;  // the Gaussian blur's standard deviation; 0: none
  std::optional<KvMatrix> transform{};
  bool operator==(const ArtGroup &other) const;
};

// A shape or a group. `{path, fill}` makes a plain filled shape, so that
// plain art is written as it always was.
struct ArtNode {
  ArtNode(PathShape shape) : value(std::move(shape)) {}
  ArtNode(ArtGroup group) : value(std::move(group)) {}
  ArtNode(std::string pathData, ArtPaint fill)
      : value(PathShape{std::move(pathData), std::move(fill)}) {}

  const PathShape *Shape() const { return std::get_if<PathShape>(&value); }
  const ArtGroup *Group() const { return std::get_if<ArtGroup>(&value); }
  bool operator==(const ArtNode &) const = default;

  std::variant<PathShape, ArtGroup> value;
};

inline bool ArtMask::operator==(const ArtMask &other) const {
  return type == other.type && std::equal(region, region + 4, other.region) && art == other.art;
}

inline bool ArtGroup::operator==(const ArtGroup &other) const {
  return children == other.children && opacity == other.opacity && clip == other.clip &&
         (mask == other.mask || (mask && other.mask && *mask == *other.mask)) &&
         blur == other.blur && transform == other.transform;
}

// Art as it always was: filled shapes only, each by the nonzero rule with a
// colour or no paint, none transformed. Its writers write it as before.
bool IsPlainArt(const ArtTree &art);

// How errors name a node: "shape 2" is the second of a symbol's, "shape 2.1"
// the first child of that group, "shape 2 clip 1" the first shape of its
// clip ("shape 2 clip clip 1" of the clip's own clip), "shape 2 mask 1" the
// first node of its mask's art. `prefix` is what comes before the number:
// empty at the top, else a group's name and ".", " clip " or " mask ".
std::string ArtChildName(const std::string &prefix, std::size_t index);

// Checks what the document cannot hold: numbers that are not finite or out
// of their range (a negative width, an opacity above 1, stops out of order,
// a gradient without stops) and art past kMaxArtNodes or kMaxArtDepth.
// Throws HostError with one line: `where` (when not empty), the node and
// the field as the JSON form names it. Path data is checked where it is
// parsed, not here.
void CheckArt(const ArtTree &art, const std::string &where);

}  // namespace kavro::host
