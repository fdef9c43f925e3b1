// The SVG importer's groups: group opacity, clip paths, masks and blurs as
// the art tree holds them, and the refusals that remain.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/art.h"
#include "host/host.h"
#include "host/host_error.h"
#include "host/svg_import.h"

namespace kavro::host {

// Art as a failed comparison shows it: each node on a line, groups with
// what they carry, their children indented.
void PrintTo(const ArtNode &node, std::ostream *out);

// Prints a tree as a bracketed list with one entry per node. PrintTo calls it for a group's
// children and for a mask's art, so nested trees print recursively inside the brackets.
void PrintTree(const ArtTree &art, std::ostream *out) {
  *out << "[";
  // Each node starts its own line, because PrintTo begins every shape and group with a newline.
  for (const ArtNode &node : art) PrintTo(node, out);
  *out << "]";
}

// Shapes print their path data, fill colour, stroke colour and fill rule as an integer. Groups
// print their opacity, blur, optional transform, every level of clip, optional mask and then their
// children. Two trees that differ in any of these therefore print differently when EXPECT_EQ
// fails.
void PrintTo(const ArtNode &node, std::ostream *out) {
  // A node holds either a shape or a group. Shape() is non-null only for a shape, so a null result
  // means the node is a group.
  if (const PathShape *shape = node.Shape()) {
    *out << "\n  shape '" << shape->pathData << "' fill " << shape->fill.Colour() << " stroke "
         << shape->stroke.paint.Colour() << " rule " << static_cast<int>(shape->fillRule);
    // Shapes have no children, so nothing more is printed for them.
    return;
  }
  // Reaching this line means the node is not a shape, so Group() is dereferenced without a check.
  const ArtGroup &group = *node.Group();
  *out << "\n  group opacity " << group.opacity << " blur " << group.blur;
  // The transform is optional. It is printed only when present, in the order a b c d tx ty. For
  // example, kFlip prints as 1 0 0 -1 0 0.
  if (group.transform) {
    const KvMatrix &m = *group.transform;
    *out << " transform " << m.a << ' ' << m.b << ' ' << m.c << ' ' << m.d << ' ' << m.tx << ' '
         << m.ty;
  }
  // A clip may itself be clipped through its shared `clip` pointer. The loop walks that chain
  // until it reaches null and prints one " clip:" section per level, so a clip of a clip shows two
  // sections.
  for (const ArtClip *clip = group.clip ? &*group.clip : nullptr; clip != nullptr;
       clip = clip->clip.get()) {
    *out << " clip:";
    for (const ClipShape &shape : clip->shapes) {
      *out << " '" << shape.pathData << "' rule " << static_cast<int>(shape.clipRule);
    }
  }
  // The mask prints its type as an integer and its region as four numbers. Its art is printed
  // recursively, like a group's children.
  if (group.mask) {
    *out << " mask type " << static_cast<int>(group.mask->type) << " region "
         << group.mask->region[0] << ' ' << group.mask->region[1] << ' ' << group.mask->region[2]
         << ' ' << group.mask->region[3] << " art ";
    PrintTree(group.mask->art, out);
  }
  *out << " children ";
  // Children come last, so a group's own properties appear on its line before its nested tree.
  PrintTree(group.children, out);
}

namespace {

// Turns SVG's y-down user space into the document's y-up, mapping (x, y) to (x, -y). Groups that
// keep an element's user space carry this matrix by default.
constexpr KvMatrix kFlip{1, 0, 0, -1, 0, 0};

std::string Document(const std::string &body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\">\n" + body + "</svg>";
}

// The default fill "#000000" is what the expected trees use for a shape that sets no fill
// attribute.
ArtNode Filled(const char *path, ArtPaint fill = "#000000") {
  return ArtNode(path, std::move(fill));
}

// Only the stroke's paint is set, from a colour string. The stroke's other fields keep their
// defaults.
ArtNode FilledAndStroked(const char *path, ArtPaint fill, const char *stroke) {
  PathShape shape{path, fill};
  shape.stroke.paint = stroke;
  return shape;
}

// Apart from the given opacity, which defaults to 1, the group has no transform, clip, mask or
// blur.
ArtGroup Group(ArtTree children, float opacity = 1) {
  ArtGroup group;
  group.children = std::move(children);
  group.opacity = opacity;
  return group;
}

// A group that keeps its element's user space (y down), as clips, masks and
// filters need.
ArtGroup InUserSpace(ArtTree children, const KvMatrix &transform = kFlip) {
  ArtGroup group = Group(std::move(children));
  // The default kFlip fits an element with no transform of its own. A case under scale(2) passes
  // {2, 0, 0, -2, 0, 0} instead: the scale composed with the flip.
  group.transform = transform;
  return group;
}

ArtClip Clip(std::vector<ClipShape> shapes, std::optional<ArtClip> itsClip = std::nullopt) {
  ArtClip clip{std::move(shapes), {}};
  // The clip's own clip is held behind a shared pointer to const. Without itsClip, the clip chain
  // ends at this clip.
  if (itsClip) clip.clip = std::make_shared<const ArtClip>(std::move(*itsClip));
  return clip;
}

// Clips are expressed in the element's user space, so every clipped group also carries a
// transform.
ArtGroup Clipped(ArtTree children, ArtClip clip) {
  ArtGroup group = InUserSpace(std::move(children));
  group.clip = std::move(clip);
  return group;
}

ArtGroup Masked(ArtTree children, MaskType type, std::array<float, 4> region, ArtTree art) {
  ArtGroup group = InUserSpace(std::move(children));
  auto mask = std::make_shared<ArtMask>();
  mask->type = type;
  // The region is copied into the mask's fixed array of four. In the bounding-box case below, {-1,
  // -1, 12, 12} is a 10 by 10 box grown by a tenth on each side.
  std::copy(region.begin(), region.end(), mask->region);
  mask->art = std::move(art);
  group.mask = std::move(mask);
  return group;
}

// A filter's region is expressed as a clip, so a blurred group is a clipped group in user space
// with its blur set.
ArtGroup Blurred(ArtTree children, float deviation, ArtClip region) {
  ArtGroup group = Clipped(std::move(children), std::move(region));
  group.blur = deviation;
  return group;
}

struct TreeCase {
  const char *name;
  const char *body;  // from line 2 of the document
  ArtTree art;
};

// Only the case's name is printed, which keeps gtest's parameter listings short.
void PrintTo(const TreeCase &c, std::ostream *out) { *out << c.name; }

class Trees : public ::testing::TestWithParam<TreeCase> {};

// Checks that the imported tree matches the expected one exactly. It then checks that a Host
// accepts that tree as a symbol's art.
TEST_P(Trees, AreTheGroupsABrowserDraws) {
  const ArtTree art = ImportSvg(Document(GetParam().body), "groups.svg");
  EXPECT_EQ(art, GetParam().art);
  // Whatever the importer gives, the document takes.
  Host host;
  // Catches trees that compare equal but still break a rule of the document, for example a depth
  // or count limit.
  EXPECT_NO_THROW(host.AddSymbol("s", art));
}

// This is a 2 by 2 rect at the origin in document coordinates. After the flip, its y values run
// from 0 to -2.
constexpr const char *kSquare2 = "M 0 0 L 2 0 L 2 -2 L 0 -2 Z";
// The same square moved to x = 1, so it overlaps kSquare2 where x runs from 1 to 2.
constexpr const char *kSquare2Right = "M 1 0 L 3 0 L 3 -2 L 1 -2 Z";
// The same 2 by 2 rect, left in user space (y down). It sits under a group whose transform does
// the flip.
constexpr const char *kUserSquare2 = "M 0 0 L 2 0 L 2 2 L 0 2 Z";
// The 1 by 1 rect used as clip and mask content, also in user space.
constexpr const char *kUserSquare1 = "M 0 0 L 1 0 L 1 1 L 0 1 Z";

INSTANTIATE_TEST_SUITE_P(
    SvgImport, Trees,
    ::testing::Values(
        // Folding the opacity into each colour would show the first square
        // through the second where they overlap.
        TreeCase{"OpacityOverTwoShapesIsAGroup",
                 "<g opacity='.5'><rect width='2' height='2' fill='#f00'/>"
                 "<rect x='1' width='2' height='2' fill='#00f'/></g>",
                 {Group({Filled(kSquare2, "#ff0000"), Filled(kSquare2Right, "#0000ff")}, 0.5f)}},
        TreeCase{"OpacityOverOneFillIsFolded",
                 "<g opacity='.5'><rect width='2' height='2' fill='#f00'/></g>",
                 {Filled(kSquare2, "#ff000080")}},
        TreeCase{"OpacityOverOneStrokeIsFolded",
                 "<g opacity='.5'><rect width='2' height='2' fill='none' stroke='#f00'/></g>",
                 {FilledAndStroked(kSquare2, ArtPaint::None(), "#ff000080")}},
        TreeCase{"OpacityOnAFilledAndStrokedShapeIsAGroup",
                 "<rect width='2' height='2' fill='#f00' stroke='#00f' opacity='.5'/>",
                 {Group({FilledAndStroked(kSquare2, "#ff0000", "#0000ff")}, 0.5f)}},
        // The innermost opacity stays folded into its one colour; the groups
        // take the others.
        TreeCase{"OpacityWithinAGroupStaysFolded",
                 "<g opacity='.5'><g opacity='.25'><g opacity='.5'>"
                 "<rect width='2' height='2' fill='#f00'/></g>"
                 "<rect x='1' width='2' height='2' fill='#00f' fill-opacity='.5'/></g></g>",
                 {Group({Group({Filled(kSquare2, "#ff000080"), Filled(kSquare2Right, "#0000ff80")},
                               0.25f)},
                        0.5f)}},
        TreeCase{"OpacityOfAUseOverASymbol",
                 "<symbol id='s'><rect width='2' height='2' fill='#f00'/>"
                 "<rect x='1' width='2' height='2'/></symbol><use href='#s' opacity='.25'/>",
                 {Group({Filled(kSquare2, "#ff0000"), Filled(kSquare2Right)}, 0.25f)}},
        TreeCase{"ClipInUserSpace",
                 "<clipPath id='c'><rect width='1' height='1'/></clipPath>"
                 "<rect width='2' height='2' clip-path='url(#c)'/>",
                 {Clipped({Filled(kUserSquare2)}, Clip({{kUserSquare1, FillRule::Nonzero, {}}}))}},
        TreeCase{"ClipTakesTheElementsTransform",
                 "<clipPath id='c' transform='translate(1 0)'><rect width='1' height='1'/>"
                 "</clipPath><g transform='scale(2)' clip-path='url(#c)'>"
                 "<rect width='2' height='2'/></g>",
                 {[] {
                   // scale(2) composed with the flip gives 2, 0, 0, -2. The rect inside stays at
                   // its own size in user space.
                   ArtGroup group = InUserSpace({Filled(kUserSquare2)}, {2, 0, 0, -2, 0, 0});
                   // The clip path's translate(1 0) is applied to its shape, moving the unit
                   // square from x 0..1 to x 1..2. The clip shares the group's user space.
                   group.clip = Clip({{"M 1 0 L 2 0 L 2 1 L 1 1 Z", FillRule::Nonzero, {}}});
                   return group;
                 }()}},
        TreeCase{"ClipOfTheBoundingBoxWithItsRule",
                 "<clipPath id='c' clipPathUnits='objectBoundingBox'>"
                 "<path d='M0 0H1V1H0Z M.25 .25H.75V.75H.25Z' clip-rule='evenodd'/></clipPath>"
                 "<rect x='2' y='2' width='4' height='4' clip-path='url(#c)'/>",
                 {Clipped({Filled("M 2 2 L 6 2 L 6 6 L 2 6 Z")},
                          Clip({{"M 2 2 L 6 2 L 6 6 L 2 6 Z M 3 3 L 5 3 L 5 5 L 3 5 Z",
                                 FillRule::EvenOdd,
                                 {}}}))}},
        TreeCase{"ClipOfAUseAndAClipOfTheClip",
                 "<defs><rect id='r' width='1' height='1'/></defs>"
                 "<clipPath id='outer'><rect width='2' height='2'/></clipPath>"
                 "<clipPath id='c' clip-path='url(#outer)'><use href='#r' x='1'/>"
                 "<rect width='1' height='1' display='none'/></clipPath>"
                 "<rect width='2' height='2' clip-path='url(#c)'/>",
                 {Clipped({Filled(kUserSquare2)},
                          Clip({{"M 1 0 L 2 0 L 2 1 L 1 1 Z", FillRule::Nonzero, {}}},
                               Clip({{kUserSquare2, FillRule::Nonzero, {}}})))}},
        TreeCase{"ClipOfNothingHidesTheElement",
                 "<clipPath id='c'/><rect width='2' height='2' clip-path='url(#c)'/>"
                 "<rect x='1' width='2' height='2'/>",
                 {Filled(kSquare2Right)}},
        TreeCase{"LuminanceMaskInUserSpace",
                 "<mask id='m' maskUnits='userSpaceOnUse' x='0' y='0' width='4' height='4'>"
                 "<rect width='1' height='1' fill='#fff'/></mask>"
                 "<rect width='2' height='2' mask='url(#m)'/>",
                 {Masked({Filled(kUserSquare2)}, MaskType::Luminance, {0, 0, 4, 4},
                         {Filled(kUserSquare1, "#ffffff")})}},
        // The region defaults to a tenth of the box around it; the content
        // is in the box's fractions.
        TreeCase{
            "AlphaMaskOfTheBoundingBox",
            "<mask id='m' maskContentUnits='objectBoundingBox' style='mask-type: alpha'>"
            "<g opacity='.5'><rect width='.5' height='1'/><rect x='.5' width='.5' "
            "height='1'/></g></mask>"
            "<rect width='10' height='10' mask='url(#m)'/>",
            {Masked({Filled("M 0 0 L 10 0 L 10 10 L 0 10 Z")}, MaskType::Alpha, {-1, -1, 12, 12},
                    {Group({Filled("M 0 0 L 5 0 L 5 10 L 0 10 Z"),
                            Filled("M 5 0 L 10 0 L 10 10 L 5 10 Z")},
                           0.5f)})}},
        TreeCase{"BlurCutToTheFiltersRegion",
                 "<filter id='f' style='color-interpolation-filters:sRGB' x='0' y='-.5' "
                 "width='1' height='2'><feGaussianBlur stdDeviation='2 2'/></filter>"
                 "<rect width='2' height='2' filter='url(#f)'/>",
                 {Blurred({Filled(kUserSquare2)}, 2,
                          Clip({{"M 0 -1 L 2 -1 L 2 3 L 0 3 Z", FillRule::Nonzero, {}}}))}},
        // SVG applies the filter first, then the clip and the opacity.
        TreeCase{"BlurClipAndOpacityOnOneElement",
                 "<clipPath id='c'><rect width='1' height='1'/></clipPath>"
                 "<filter id='f' filterUnits='userSpaceOnUse' x='0' y='0' width='5' height='5' "
                 "color-interpolation-filters='sRGB'><feGaussianBlur stdDeviation='1'/></filter>"
                 "<rect width='2' height='2' opacity='.5' clip-path='url(#c)' filter='url(#f)'/>",
                 {[] {
                   // Applying the filter before the clip shows as nesting. The outer clip is the
                   // filter's region, 0 0 5 5 in user space, and it is clipped in turn by the clip
                   // path's unit square.
                   ArtGroup group =
                       Blurred({Filled(kUserSquare2)}, 1,
                               Clip({{"M 0 0 L 5 0 L 5 5 L 0 5 Z", FillRule::Nonzero, {}}},
                                    Clip({{kUserSquare1, FillRule::Nonzero, {}}})));
                   // The opacity goes on the same group rather than being folded into the fill,
                   // since the blur and clip already need a group.
                   group.opacity = 0.5f;
                   return group;
                 }()}}),
    [](const ::testing::TestParamInfo<TreeCase> &test) { return std::string(test.param.name); });

// Returns the HostError message, or "(no error)" when the import succeeds. A case that expects a
// refusal then fails with a readable value. Exceptions of other types are not caught and fail the
// test.
std::string ErrorOf(const std::string &body) {
  try {
    ImportSvg(Document(body), "groups.svg");
  } catch (const HostError &error) {
    return error.what();
  }
  return "(no error)";
}

struct RefusalCase {
  const char *name;
  const char *body;  // from line 2 of the document
  // The whole expected message, starting with the origin passed to ImportSvg.
  const char *error;
};

class GroupRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(GroupRefusals, NameTheFileTheElementAndWhy) {
  // The strings are compared exactly, so the file name, element, line number and reason must all
  // match.
  EXPECT_EQ(ErrorOf(GetParam().body), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    SvgImport, GroupRefusals,
    ::testing::Values(
        RefusalCase{"ClipOfNoElement", "<g clip-path='url(#c)'><rect width='1' height='1'/></g>",
                    "groups.svg: <g> at line 2: clip-path: the file holds no element #c"},
        RefusalCase{"ClipOfABasicShape", "<rect clip-path='circle(5px)' width='1' height='1'/>",
                    "groups.svg: <rect> at line 2: clip-path: only a reference to a <clipPath> "
                    "is supported (url(#id))"},
        RefusalCase{"MaskOfAGroup", "<g id='m'/><rect style='mask:url(#m)' width='1' height='1'/>",
                    "groups.svg: <rect> at line 2: mask: #m is a <g>, not a <mask>"},
        RefusalCase{"GroupInAClipPath",
                    "<clipPath id='c'>\n<g/></clipPath><rect clip-path='url(#c)' width='1' "
                    "height='1'/>",
                    "groups.svg: <g> at line 3 is not supported in a clip path (shapes and uses "
                    "of shapes are)"},
        RefusalCase{"UseOfAGroupInAClipPath",
                    "<g id='g'/><clipPath id='c'>\n<use href='#g'/></clipPath>"
                    "<rect clip-path='url(#c)' width='1' height='1'/>",
                    "groups.svg: <use> at line 3: in a clip path, a use must refer to a shape"},
        RefusalCase{"ClipPathClippedByItself",
                    "<clipPath id='c' clip-path='url(#c)'><rect width='1' height='1'/>"
                    "</clipPath>\n<rect clip-path='url(#c)' width='1' height='1'/>",
                    "groups.svg: <clipPath> at line 2: refers to itself through what it holds or "
                    "clips it"},
        RefusalCase{"MaskHoldingItself",
                    "<mask id='m'><rect mask='url(#m)' width='1' height='1'/></mask>"
                    "<rect mask='url(#m)' width='1' height='1'/>",
                    "groups.svg: <mask> at line 2: refers to itself through what it holds or "
                    "clips it"},
        RefusalCase{"FilterOtherThanABlur",
                    "<filter id='f'><feOffset dx='1'/></filter>\n<circle filter='url(#f)' r='1'/>",
                    "groups.svg: <filter> at line 2: only a filter of one feGaussianBlur of the "
                    "source graphic is supported (it holds <feOffset>)"},
        RefusalCase{"BlurAndMore",
                    "<filter id='f'><feGaussianBlur stdDeviation='1'/><feMerge/></filter>\n"
                    "<circle filter='url(#f)' r='1'/>",
                    "groups.svg: <filter> at line 2: only a filter of one feGaussianBlur of the "
                    "source graphic is supported (it holds <feMerge>)"},
        RefusalCase{"BlurOfTheAlpha",
                    "<filter id='f'>\n<feGaussianBlur in='SourceAlpha' stdDeviation='1'/>"
                    "</filter><circle filter='url(#f)' r='1'/>",
                    "groups.svg: <feGaussianBlur> at line 3: in other than SourceGraphic is not "
                    "supported"},
        RefusalCase{"BlurThatDiffersAlongXAndY",
                    "<filter id='f'>\n<feGaussianBlur stdDeviation='1 2'/></filter>"
                    "<circle filter='url(#f)' r='1'/>",
                    "groups.svg: <feGaussianBlur> at line 3: a blur that differs along x and y "
                    "is not supported"},
        RefusalCase{"BlurInLinearRgb",
                    "<filter id='f'>\n<feGaussianBlur stdDeviation='1'/></filter>"
                    "<circle filter='url(#f)' r='1'/>",
                    "groups.svg: <feGaussianBlur> at line 3: color-interpolation-filters other "
                    "than sRGB is not supported (the blur would mix colours otherwise)"}),
    [](const ::testing::TestParamInfo<RefusalCase> &test) { return std::string(test.param.name); });

// A group takes over the opacity that a lone shape would fold into its
// gradient's stops: its shapes are painted again without it.
TEST(SvgImport, GroupOpacityIsTakenOutOfGradientStops) {
  // The gradient runs from red at offset 0 to blue at offset 1.
  const std::string gradient =
      "<linearGradient id='g'><stop stop-color='#f00'/><stop offset='1' stop-color='#00f'/>"
      "</linearGradient>";
  const std::string shapes =
      "<rect width='2' height='2' fill='url(#g)'/><rect x='1' width='2' height='2'/>";
  // Both rects go under an opacity of .5. Because there are two shapes, the importer has to make a
  // group rather than fold the opacity.
  const ArtTree grouped =
      ImportSvg(Document(gradient + "<g opacity='.5'>" + shapes + "</g>"), "groups.svg");
  // The same shapes with no opacity. The group's children must equal these, so no fading is left
  // in the gradient's stops.
  const ArtTree plain = ImportSvg(Document(gradient + shapes), "groups.svg");
  ASSERT_EQ(grouped.size(), 1u);
  ASSERT_NE(grouped[0].Group(), nullptr);
  EXPECT_EQ(grouped[0].Group()->opacity, 0.5f);
  EXPECT_EQ(grouped[0].Group()->children, plain);
  // With a single filled shape, the opacity is folded into the gradient's stops instead of
  // becoming a group.
  const ArtTree folded = ImportSvg(
      Document(gradient + "<g opacity='.5'><rect width='2' height='2' fill='url(#g)'/></g>"),
      "groups.svg");
  ASSERT_EQ(folded.size(), 1u);
  ASSERT_NE(folded[0].Shape(), nullptr);
  // The blue stop gets the alpha 80 that the folded .5 opacity also gives to "#ff000080" in the
  // cases above.
  EXPECT_EQ(folded[0].Shape()->fill.Gradient().stops[1].color, "#0000ff80");
}

// Clips multiplied by uses are bounded with the shapes: each drawn clip
// shape counts.
TEST(SvgImport, ClipShapesCountAgainstTheBound) {
  std::string clip = "<clipPath id='c'>";
  // The clip path holds 100 rects, and every drawing of the clipped rect brings all of them.
  for (int i = 0; i < 100; ++i) clip += "<rect width='1' height='1'/>";
  // The clipped rect is drawn here once itself.
  clip += "</clipPath><rect id='r' width='1' height='1' clip-path='url(#c)'/>";
  std::string uses;
  // The 99 uses bring the rect's drawings to 100. The clip shapes alone then reach 100 × 100 =
  // 10,000, and the rects and their groups push the count past kMaxSvgShapes.
  for (int i = 0; i < 99; ++i) uses += "<use href='#r'/>";
  const std::string error = ErrorOf(clip + "\n" + uses);
  EXPECT_NE(error.find("groups.svg: <"), std::string::npos) << error;
  EXPECT_NE(error.find("more than 10000 shapes, groups and clip shapes"), std::string::npos)
      << error;
}

TEST(SvgImport, GroupsNestedTooDeepAreRefused) {
  std::string body;
  // Each level has an opacity and holds a group, not a lone shape. The opacity cannot be folded,
  // so every level becomes a group.
  for (int i = 0; i < 70; ++i) body += "<g opacity='.5'>";
  // Two shapes keep even the innermost opacity from folding into one colour, so all 70 levels stay
  // groups.
  body += "<rect width='1' height='1'/><rect width='1' height='1'/>";
  for (int i = 0; i < 70; ++i) body += "</g>";
  EXPECT_EQ(ErrorOf(body), "groups.svg: <g> at line 2: groups, clips and masks nest more than " +
                               std::to_string(kMaxArtDepth) + " deep");
}

}  // namespace
}  // namespace kavro::host
