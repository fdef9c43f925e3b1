// The SVG importer: shapes and transforms into the host's path data, fills
// and their inheritance, the y flip, arcs, refusals and hostile files.
#include "host/svg_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/host_error.h"
#include "host/path_data.h"

namespace kavro::host {
namespace {

constexpr const char *kOpen = "<svg xmlns=\"http://www.w3.org/2000/svg\">";

// A document around `body`, the body starting on line 2.
std::string Document(const std::string &body) {
  return std::string(kOpen) + "\n" + body + "</svg>";
}

// Names each case of a table after its `name`.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case> &test) {
  // gtest builds each case's test name from this text, so each name in a table must be unique and
  // made only of letters, digits and underscores. CamelCase names meet that.
  return test.param.name;
}

// The shapes of an import whose art holds no groups.
std::vector<PathShape> ImportShapes(const std::string &text, const std::string &origin) {
  // The helper returns a value, so gtest's fatal ASSERT macros cannot be used in it. A group is
  // instead recorded as a non-fatal failure and skipped, and the callers' size checks then fail as
  // well.
  std::vector<PathShape> shapes;
  for (const ArtNode &node : ImportSvg(text, origin)) {
    EXPECT_NE(node.Shape(), nullptr) << "a group where only shapes were expected";
    if (node.Shape() != nullptr) shapes.push_back(*node.Shape());
  }
  return shapes;
}

// The origin is always "leaf.svg", which is why every expected message starts with it. Only
// HostError is caught here; any other exception reaches gtest and fails the test as an unexpected
// throw.
std::string ErrorOf(const std::string &text) {
  try {
    ImportSvg(text, "leaf.svg");
  } catch (const HostError &error) {
    return error.what();
  }
  // A sentinel that no expected message equals, so an import that wrongly succeeds shows up as a
  // readable mismatch in the comparison.
  return "(no error)";
}

// One path case. `body` goes after the root tag, and `path` is the exact path data text expected,
// with y already turned up.
struct PathCase {
  const char *name;
  const char *body;
  const char *path;
};

class ElementPaths : public ::testing::TestWithParam<PathCase> {};

// The comparison is on the text, so number formatting, spacing and the choice of command letters
// (H and V come out as L) are all part of what is checked.
TEST_P(ElementPaths, BecomeTheExpectedPathDataWithYUp) {
  const std::vector<PathShape> shapes = ImportShapes(Document(GetParam().body), "leaf.svg");
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].pathData, GetParam().path);
  // Feeding the output back to the host's own path parser shows that what the importer writes is
  // path data the host accepts.
  EXPECT_NO_THROW(ParsePathData(shapes[0].pathData, "imported"));
}

// Worked traces of the table. Translate(5,5) moves (0,0) to (5,5), and the y flip gives "M 5 -5".
// 25.4mm is one inch, which is 96 user units. For rotate(90 10 10), the point (20,10) goes to
// (10,20) and flips to (10,-20). A 10-unit viewBox fitted by meet into 40 by 20 scales by 2 and is
// centred with an offset of 10, so 0 to 10 becomes 10 to 30. With "xMinYMax slice" it scales by 4
// and y shifts by 20 - 40 = -20. Rounded-corner controls sit 3 × 0.5523 ≈ 1.657 from each corner.
INSTANTIATE_TEST_SUITE_P(
    SvgImport, ElementPaths,
    ::testing::Values(
        PathCase{"PathTranslated", "<path d='M 0 0 L 10 0 L 10 10 Z' transform='translate(5,5)'/>",
                 "M 5 -5 L 15 -5 L 15 -15 Z"},
        PathCase{"RelativePathMadeAbsolute", "<path d='m 1 1 l 2 0 h 1 v 1 z'/>",
                 "M 1 -1 L 3 -1 L 4 -1 L 4 -2 Z"},
        PathCase{"LineAfterCloseStartsAtTheSubpathStart", "<path d='M 0 0 l 10 0 l 0 10 z l 5 5'/>",
                 "M 0 0 L 10 0 L 10 -10 Z M 0 0 L 5 -5"},
        PathCase{"SmoothCubicReflectsTheControlPoint",
                 "<path d='M 0 0 C 0 10 10 10 10 0 S 20 -10 20 0'/>",
                 "M 0 0 C 0 -10 10 -10 10 0 C 10 10 20 10 20 0"},
        PathCase{"SmoothQuadraticReflectsTheControlPoint", "<path d='M0,0Q5,10,10,0T20,0'/>",
                 "M 0 0 Q 5 -10 10 0 Q 15 10 20 0"},
        PathCase{"ZeroRadiusArcIsALine", "<path d='M 0 0 A 0 5 0 0 1 10 0 V 5'/>",
                 "M 0 0 L 10 0 L 10 -5"},
        PathCase{"RectScaled", "<rect x='1' y='2' width='3' height='4' transform='scale(2)'/>",
                 "M 2 -4 L 8 -4 L 8 -12 L 2 -12 Z"},
        // Quarter turns are exact: no 1e-16 where a corner or a circle meets
        // an axis.
        PathCase{"RectRoundedCorners", "<rect width='10' height='10' rx='3'/>",
                 "M 3 0 L 7 0 C 8.656855 0 10 -1.3431457 10 -3 L 10 -7 C 10 -8.656855 8.656855 "
                 "-10 7 -10 L 3 -10 C 1.3431457 -10 0 -8.656855 0 -7 L 0 -3 C 0 -1.3431457 "
                 "1.3431457 0 3 0 Z"},
        PathCase{"ArcOfThreeQuarters", "<path d='M 0 10 A 10 10 0 1 1 10 0'/>",
                 "M 0 -10 C -5.5228477 -10 -10 -5.5228477 -10 0 C -10 5.5228477 -5.5228477 10 "
                 "0 10 C 5.5228477 10 10 5.5228477 10 0"},
        PathCase{"RectInMillimetres", "<rect width='25.4mm' height='1in'/>",
                 "M 0 0 L 96 0 L 96 -96 L 0 -96 Z"},
        PathCase{"PolygonRotated", "<polygon points='0,0 10,0 10,10' transform='rotate(90)'/>",
                 "M 0 0 L 0 -10 L -10 -10 Z"},
        PathCase{"PolygonRotatedAboutACentre",
                 "<polygon points='20,10 30,10 30,20' transform='rotate(90 10 10)'/>",
                 "M 10 -20 L 10 -30 L 0 -30 Z"},
        PathCase{"PolylineStaysOpen",
                 "<polyline points='0 0 10 0 10 10' transform='matrix(1 0 0 1 3 4)'/>",
                 "M 3 -4 L 13 -4 L 13 -14"},
        PathCase{"SkewX", "<polygon points='0,0 0,10 1,10' transform='skewX(45)'/>",
                 "M 0 0 L 10 -10 L 11 -10 Z"},
        PathCase{"SkewY", "<polygon points='0,0 10,0 10,1' transform='skewY(45)'/>",
                 "M 0 0 L 10 -10 L 10 -11 Z"},
        PathCase{"TransformListAppliesRightToLeft",
                 "<polygon points='1,1 2,1 2,2' transform='translate(10) scale(2)'/>",
                 "M 12 -2 L 14 -2 L 14 -4 Z"},
        PathCase{"NestedGroupsCompose",
                 "<g transform='translate(1,0)'><g transform='scale(2)'>"
                 "<path d='M 1 1 H 2 V 2 Z'/></g></g>",
                 "M 3 -2 L 5 -2 L 5 -4 Z"},
        PathCase{"NestedSvgPlacesItsViewBox",
                 "<svg x='10' width='20' height='20' viewBox='0 0 10 10'>"
                 "<path d='M 1 1 H 2 V 2 Z'/></svg>",
                 "M 12 -2 L 14 -2 L 14 -4 Z"},
        PathCase{
            "NestedSvgCentresAMeetFit",
            "<svg width='40' height='20' viewBox='0 0 10 10'><path d='M 0 0 H 10 V 10 Z'/></svg>",
            "M 10 0 L 30 0 L 30 -20 Z"},
        PathCase{"NestedSvgStretchesWithoutAspect",
                 "<svg width='40' height='20' viewBox='0 0 10 10' preserveAspectRatio='none'>"
                 "<path d='M 0 0 H 10 V 10 Z'/></svg>",
                 "M 0 0 L 40 0 L 40 -20 Z"},
        PathCase{"NestedSvgSlicesFromItsCorner",
                 "<svg width='40' height='20' viewBox='0 0 10 10' preserveAspectRatio='xMinYMax "
                 "slice'><path d='M 0 0 H 10 V 10 Z'/></svg>",
                 "M 0 20 L 40 20 L 40 -20 Z"},
        PathCase{"LinkIsAGroup",
                 "<a href='#x' transform='translate(0 1)'><path d='M 0 0 H 1 V 1 Z'/></a>",
                 "M 0 -1 L 1 -1 L 1 -2 Z"}),
    CaseName<PathCase>);

// Every point of the path data, the control points included.
std::vector<PathSegment> Segments(const PathShape &shape) {
  // The shape's path data parsed back into segments, each with its start, its end and, for cubics,
  // both control points. "imported" only names the text in parse errors.
  return ParsePathData(shape.pathData, "imported");
}

// Bernstein form of a cubic. t = 0 gives `from` and t = 1 gives `to`, which lets callers read the
// end points and midpoints of a segment.
PathPoint CubicAt(const PathSegment &s, double t) {
  // With u = 1 - t the four weights always sum to 1. At t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
  const double u = 1 - t;
  const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
  return {w0 * s.from.x + w1 * s.c1.x + w2 * s.c2.x + w3 * s.to.x,
          w0 * s.from.y + w1 * s.c1.y + w2 * s.c2.y + w3 * s.to.y};
}

// Checks that every cubic of `shape`, sampled along its length, lies on the
// ellipse whose implicit equation `level` gives 1 on.
void ExpectOnEllipse(const PathShape &shape, const std::function<double(PathPoint)> &level) {
  // ASSERTs inside this void helper end only the helper, not the calling test, so callers check
  // shape counts before calling it.
  const std::vector<PathSegment> segments = Segments(shape);
  ASSERT_FALSE(segments.empty());
  for (const PathSegment &segment : segments) {
    // Every segment must be a cubic. A straight edge or a stray line in an imported ellipse fails
    // here, before any sampling.
    ASSERT_EQ(segment.kind, PathSegment::Kind::Cubic) << shape.pathData;
    for (const double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
      const PathPoint p = CubicAt(segment, t);
      // The tolerance of 1e-3 on the level value allows for the small radial error of a cubic that
      // approximates an elliptical arc. An exact comparison would fail even for a correct arc.
      EXPECT_NEAR(level(p), 1.0, 1e-3) << "at t=" << t << " of " << shape.pathData;
    }
  }
}

// Checks that a circle and an ellipse become closed runs of cubics that lie on their true outlines
// after the y flip and the transform.
TEST(SvgImport, CircleAndEllipseFollowTheirCurves) {
  const std::vector<PathShape> shapes =
      ImportShapes(Document("<circle cx='5' cy='-5' r='10'/><ellipse cx='0' cy='0' rx='20' ry='10' "
                            "transform='translate(100 0)'/>"),
                   "shapes.svg");
  ASSERT_EQ(shapes.size(), 2u);
  // The circle's centre (5, -5) is (5, 5) in the document.
  ExpectOnEllipse(shapes[0], [](PathPoint p) { return std::hypot(p.x - 5, p.y - 5) / 10; });
  // The circle is expected to come out as four cubics, one per quarter turn.
  EXPECT_EQ(Segments(shapes[0]).size(), 4u);
  // The first segment is expected to start at cx + r = 5 + 10 = 15, the right-hand end of the
  // circle.
  EXPECT_EQ(Segments(shapes[0]).front().from.x, 15);
  // For the ellipse translated by 100, the level is ((x - 100)/20)² + (y/10)², which is 1 on its
  // outline. Since cy is 0, the y flip leaves the ellipse unchanged.
  ExpectOnEllipse(
      shapes[1], [](PathPoint p) { return std::pow((p.x - 100) / 20, 2) + std::pow(p.y / 10, 2); });
}

TEST(SvgImport, ArcsBecomeCubicsOnTheTrueEllipse) {
  // Half an ellipse turned by 30 degrees, from t = 0 to t = pi of
  // (20 cos t, 10 sin t) turned, and back by the other half.
  const double c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
  // std::to_string writes six decimals, so the ends are rounded. This is why the end checks below
  // allow 1e-5.
  const std::string p1 = std::to_string(20 * c) + " " + std::to_string(20 * s);
  const std::string p2 = std::to_string(-20 * c) + " " + std::to_string(-20 * s);
  const std::vector<PathShape> shapes = ImportShapes(
      Document("<path d='M " + p1 + " A 20 10 30 0 1 " + p2 + " A 20 10 30 0 1 " + p1 + " Z'/>"),
      "arc.svg");
  ASSERT_EQ(shapes.size(), 1u);
  // The level undoes the flip, then turns the point back by 30 degrees into the ellipse's own
  // axes, where (u/20)² + (v/10)² is 1 on the curve.
  ExpectOnEllipse(shapes[0], [&](PathPoint p) {
    const double x = p.x, y = -p.y;  // back into the file's y down
    const double u = c * x + s * y, v = -s * x + c * y;
    return std::pow(u / 20, 2) + std::pow(v / 10, 2);
  });
  const std::vector<PathSegment> segments = Segments(shapes[0]);
  // segments[1] ending at p2 means the first half arc is expected to come out as two cubics. The
  // file's y of -10 appears as +10 after the flip.
  EXPECT_NEAR(segments[1].to.x, -20 * c, 1e-5);
  EXPECT_NEAR(segments[1].to.y, 20 * s, 1e-5);
}

// The arc's radius is too small for its end points, so the test checks that it is scaled up to
// reach them and that its two flags are read without a separator between them.
TEST(SvgImport, ArcTooSmallForItsEndsGrowsAndPackedFlagsRead) {
  // Radius 1 cannot span 10 units: it grows to 5, a half circle about (5, 0)
  // in the file; the flags "10" need no separator.
  const std::vector<PathShape> shapes =
      ImportShapes(Document("<path d='M0 0a1 1 0 1010 0'/>"), "arc.svg");
  ASSERT_EQ(shapes.size(), 1u);
  // Half the distance between the ends is 5, so the radius 1 grows to 5 and the centre falls
  // midway at (5, 0). This makes the level distance from (5, 0) over 5.
  ExpectOnEllipse(shapes[0], [](PathPoint p) { return std::hypot(p.x - 5, p.y) / 5; });
  const std::vector<PathSegment> segments = Segments(shapes[0]);
  // The relative end (10, 0) from the start (0, 0) must land exactly at x = 10.
  EXPECT_DOUBLE_EQ(segments.back().to.x, 10);
  EXPECT_DOUBLE_EQ(segments.back().to.y, 0);
  // Sweep 0 runs against the file's angles: through y = +5 in the file,
  // -5 in the document.
  EXPECT_NEAR(CubicAt(segments.front(), 1).y, -5, 1e-6);
}

// One fill case. `fill` is the expected colour text, with any opacity folded into a trailing alpha
// byte.
struct FillCase {
  const char *name;
  const char *body;
  const char *fill;
};

class Fills : public ::testing::TestWithParam<FillCase> {};

// Checks that each case's fill, after inheritance, the cascade and the opacities, becomes one
// colour text.
TEST_P(Fills, AreResolvedAndFoldedIntoOneColour) {
  const std::vector<PathShape> shapes = ImportShapes(Document(GetParam().body), "fills.svg");
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].fill, GetParam().fill);
}

// Worked alphas: fill-opacity 0.5 gives 0.5 × 255 = 127.5, written as 0x80. Opacity 50% times
// fill-opacity .5 gives 0.25, so 63.75 rounds to 0x40. A colour alpha of 0x80 (about 0.502) times
// 0.5 also gives 0x40. "#c33" widens to "#cc3333". The cascade cases expect the order id, then
// class, then type, with the style attribute above any rule. An !important rule beats a plain
// style attribute, and an !important style attribute beats even that.
INSTANTIATE_TEST_SUITE_P(
    SvgImport, Fills,
    ::testing::Values(
        FillCase{"BlackByDefault", "<rect width='1' height='1'/>", "#000000"},
        FillCase{"KeywordsInAnyCase",
                 "<path d='M 0 0 H 1 V 1 Z' fill='RED' stroke='None' marker='NONE'/>", "#ff0000"},
        FillCase{"InheritedFromGroups", "<g fill='#c33'><g><rect width='1' height='1'/></g></g>",
                 "#cc3333"},
        FillCase{"OwnFillWins", "<g fill='red'><rect fill='blue' width='1' height='1'/></g>",
                 "#0000ff"},
        FillCase{
            "StyleWinsOverAttribute",
            "<rect fill='blue' style='fill: rgb(0, 128, 255) !important' width='1' height='1'/>",
            "#0080ff"},
        FillCase{"StyleInherited",
                 "<g style='fill:DarkOliveGreen'><rect width='1' height='1'/></g>", "#556b2f"},
        FillCase{"ExplicitInherit",
                 "<g fill='#123456'><rect fill='inherit' width='1' height='1'/></g>", "#123456"},
        FillCase{"CurrentColour",
                 "<g color='lime'><rect fill='currentColor' width='1' height='1'/></g>", "#00ff00"},
        FillCase{"FillOpacity", "<rect fill='#f00' fill-opacity='0.5' width='1' height='1'/>",
                 "#ff000080"},
        FillCase{
            "GroupOpacityMultiplies",
            "<g opacity='50%'><rect fill='#f00' style='fill-opacity:.5' width='1' height='1'/></g>",
            "#ff000040"},
        FillCase{"ColourAlphaKept", "<rect fill='#ff000080' opacity='0.5' width='1' height='1'/>",
                 "#ff000040"},
        FillCase{"FullyOpaqueWritesNoAlpha", "<rect fill='rgba(1,2,3,1)' width='1' height='1'/>",
                 "#010203"},
        // Style sheets, wherever they stand, and the cascade.
        FillCase{"ClassFromASheetInDefs",
                 "<defs><style type='text/css'><![CDATA[ .a { fill: #f00 } ]]></style></defs>"
                 "<rect class='a' width='1' height='1'/>",
                 "#ff0000"},
        FillCase{"SheetAfterTheShape",
                 "<rect class='a' fill='blue' width='1' height='1'/><style>.a{fill:lime}</style>",
                 "#00ff00"},
        FillCase{"IdOverClassOverType",
                 "<style>#r { fill: #010101 } .a { fill: #020202 } rect { fill: #030303 }</style>"
                 "<rect id='r' class='a' width='1' height='1'/>",
                 "#010101"},
        FillCase{"StyleAttributeOverRule",
                 "<style>#r { fill: red }</style><rect id='r' style='fill: blue' width='1' "
                 "height='1'/>",
                 "#0000ff"},
        FillCase{"ImportantRuleOverStyleAttribute",
                 "<style>rect { fill: red !important }</style><rect style='fill: blue' width='1' "
                 "height='1'/>",
                 "#ff0000"},
        FillCase{"ImportantStyleAttributeOverImportantRule",
                 "<style>#r { fill: red !important }</style><rect id='r' style='fill: blue "
                 "!important' width='1' height='1'/>",
                 "#0000ff"},
        FillCase{"InheritedFromAGroupsClass",
                 "<style>.g { fill: #123 } g rect { fill-opacity: .5 }</style>"
                 "<g class='g'><rect width='1' height='1'/></g>",
                 "#11223380"},
        FillCase{"InheritKeywordFromASheet",
                 "<style>rect { fill: inherit }</style><g fill='#0f0'><rect fill='red' width='1' "
                 "height='1'/></g>",
                 "#00ff00"},
        FillCase{"CurrentColourOfTheShape",
                 "<style>.c { color: #00f }</style><g fill='currentColor' color='red'>"
                 "<rect class='c' width='1' height='1'/></g>",
                 "#0000ff"},
        FillCase{"UnsetInherits",
                 "<g fill='#0f0'><rect fill='red' style='fill: unset' width='1' height='1'/></g>",
                 "#00ff00"},
        FillCase{"InitialIsBlack",
                 "<g fill='#0f0'><rect style='fill: initial' width='1' height='1'/></g>",
                 "#000000"},
        FillCase{"SheetOfAnotherTypeOrMediumIgnored",
                 "<style type='text/x-other'>rect { fill: red }</style><style media='print'>rect "
                 "{ fill: red }</style><rect fill='#0f0' width='1' height='1'/>",
                 "#00ff00"},
        FillCase{"ClassHiddenByASheet",
                 "<style>.off { display: none } .ghost { visibility: hidden }</style>"
                 "<rect class='off' width='1' height='1'/><rect class='ghost' width='1' "
                 "height='1'/><rect fill='#0f0' width='1' height='1'/>",
                 "#00ff00"},
        FillCase{"UseInheritsFromItselfNotFromWhereItsReferenceStands",
                 "<defs><g fill='red'><rect id='r' width='1' height='1'/></g></defs>"
                 "<use href='#r' fill='#0f0'/>",
                 "#00ff00"},
        FillCase{"UseReferenceMatchesSelectorsWhereItStands",
                 "<style>defs rect { fill: #0f0 }</style>"
                 "<defs><rect id='r' width='1' height='1'/></defs><use href='#r' fill='red'/>",
                 "#00ff00"}),
    CaseName<FillCase>);

// Each shape as "path data fill", joined by " | ".
std::string Drawn(const std::string &text) {
  // Builds one comparable string for a whole drawing, keeping paint order. Each shape is written
  // as its path data, a space and its fill colour text.
  std::string drawn;
  for (const PathShape &shape : ImportShapes(text, "leaf.svg")) {
    // Nothing goes before the first shape, and " | " goes between later ones, so a drawing of one
    // shape has no separator.
    drawn += (drawn.empty() ? "" : " | ") + shape.pathData + " " + shape.fill.Colour();
  }
  return drawn;
}

// One structure case. `drawn` is the whole output of Drawn for the body.
struct DrawingCase {
  const char *name;
  const char *body;
  const char *drawn;
};

class Structure : public ::testing::TestWithParam<DrawingCase> {};

// Checks uses, symbols, switches, visibility and transform-origin against what the importer should
// draw.
TEST_P(Structure, DrawsWhatABrowserDraws) {
  EXPECT_EQ(Drawn(Document(GetParam().body)), GetParam().drawn);
}

// UseChain traced: the rect is moved by u1's x of 1, then by u2's x of 10, then scaled by 2,
// giving x = (0 + 1 + 10) × 2 = 22 and width 2. The outer use's y of 1 flips to -1. The meet
// symbol fits 10 into 40 by 20 at scale 2, and xMax places it at x = 20. For transform-origin '2px
// top' with rotate(90), a point (x, y) goes to (2 - y, x - 2), so (0,0) becomes (2,-2), which
// flips to (2, 2).
INSTANTIATE_TEST_SUITE_P(
    SvgImport, Structure,
    ::testing::Values(
        DrawingCase{"UseMovedByItsXAndY",
                    "<defs><rect id='r' width='1' height='1'/></defs><use href='#r' x='2' y='3'/>",
                    "M 2 -3 L 3 -3 L 3 -4 L 2 -4 Z #000000"},
        DrawingCase{"UseChain",
                    "<defs><rect id='r' width='1' height='1'/><use id='u1' href='#r' x='1'/>"
                    "<use id='u2' xmlns:xlink='http://www.w3.org/1999/xlink' xlink:href='#u1' "
                    "x='10' transform='scale(2)'/></defs><use href='#u2' y='1'/>",
                    "M 22 -1 L 24 -1 L 24 -3 L 22 -3 Z #000000"},
        DrawingCase{"UseOfAShapeOutsideDefsDrawsItTwice",
                    "<rect id='r' width='1' height='1'/><use href='#r' x='5' fill='red'/>",
                    "M 0 0 L 1 0 L 1 -1 L 0 -1 Z #000000 | M 5 0 L 6 0 L 6 -1 L 5 -1 Z #ff0000"},
        DrawingCase{"UseOfAMissingElementDrawsNothing",
                    "<use href='#nothing'/><rect width='1' height='1'/>",
                    "M 0 0 L 1 0 L 1 -1 L 0 -1 Z #000000"},
        DrawingCase{"SymbolFitsItsViewBoxIntoTheUse",
                    "<defs><symbol id='s' viewBox='0 0 10 10'><rect width='10' height='10'/>"
                    "</symbol></defs><use href='#s' x='5' width='20' height='20'/>",
                    "M 5 0 L 25 0 L 25 -20 L 5 -20 Z #000000"},
        DrawingCase{
            "SymbolAlignedAsItsAspectRatioAsks",
            "<symbol id='s' viewBox='0 0 10 10' preserveAspectRatio='xMaxYMid meet'>"
            "<rect width='10' height='10'/></symbol><use href='#s' width='40' height='20'/>",
            "M 20 0 L 40 0 L 40 -20 L 20 -20 Z #000000"},
        DrawingCase{"SymbolDrawsOnlyThroughAUse",
                    "<symbol id='s'><rect width='5' height='5'/></symbol>"
                    "<rect fill='#0f0' width='1' height='1'/>",
                    "M 0 0 L 1 0 L 1 -1 L 0 -1 Z #00ff00"},
        DrawingCase{"SwitchDrawsTheFirstChildWhoseConditionsHold",
                    "<switch><title>t</title><rect systemLanguage='fr' fill='red' width='1' "
                    "height='1'/><foreignObject requiredExtensions='http://ns.example/x'/>"
                    "<rect systemLanguage='de, en-US' requiredFeatures='http://www.w3.org/TR/"
                    "SVG11/feature#Shape' fill='#0f0' width='1' height='1'/><rect fill='blue' "
                    "width='1' height='1'/></switch>",
                    "M 0 0 L 1 0 L 1 -1 L 0 -1 Z #00ff00"},
        DrawingCase{"ConditionsHoldOutsideASwitchToo",
                    "<rect systemLanguage='fr' fill='red' width='1' height='1'/><rect "
                    "requiredExtensions='' fill='red' width='1' height='1'/><rect "
                    "systemLanguage='EN' fill='#0f0' width='1' height='1'/>",
                    "M 0 0 L 1 0 L 1 -1 L 0 -1 Z #00ff00"},
        DrawingCase{"DisplayNoneInsideAUse",
                    "<defs><g id='g'><rect width='1' height='1' display='none'/><rect fill='#0f0' "
                    "x='2' width='1' height='1'/></g></defs><use href='#g'/>",
                    "M 2 0 L 3 0 L 3 -1 L 2 -1 Z #00ff00"},
        DrawingCase{"VisibleChildOfAHiddenUse",
                    "<defs><g id='g'><rect width='1' height='1'/><rect visibility='visible' "
                    "fill='#0f0' x='2' width='1' height='1'/></g></defs>"
                    "<use href='#g' visibility='hidden'/>",
                    "M 2 0 L 3 0 L 3 -1 L 2 -1 Z #00ff00"},
        DrawingCase{"TransformAboutItsOrigin",
                    "<rect transform-origin='10 10' transform='scale(2)' x='10' y='10' "
                    "width='1' height='1'/><rect style='transform-origin: 2px top' "
                    "transform='rotate(90)' width='1' height='1'/>",
                    "M 10 -10 L 12 -10 L 12 -12 L 10 -12 Z #000000 | M 2 2 L 2 1 L 1 1 L 1 2 Z "
                    "#000000"}),
    CaseName<DrawingCase>);

// Checks how the root's width, height, viewBox and preserveAspectRatio place a rect at (1,1) of
// size 1.
TEST(SvgImport, RootViewBoxIsFittedOntoTheRootsSize) {
  struct Case {
    const char *attributes;
    const char *drawn;
  };
  // More traces: a 96 by 48 viewBox fitted into 1in square (96 by 96) keeps scale 1 and is centred
  // vertically by (96 - 48) / 2 = 24, so y = 1 lands at 25. With 'none', 40/10 and 20/10 scale x
  // by 4 and y by 2.
  const std::vector<Case> cases{
      // Without a viewBox, user units stay as they are, whatever the size.
      {"", "M 1 -1 L 2 -1 L 2 -2 L 1 -2 Z #000000"},
      {"width='100' height='50mm'", "M 1 -1 L 2 -1 L 2 -2 L 1 -2 Z #000000"},
      // A viewBox scales onto the size; alone, or with a size in
      // percent, it is its own size, moved to its origin.
      {"width='20' height='20' viewBox='0 0 10 10'", "M 2 -2 L 4 -2 L 4 -4 L 2 -4 Z #000000"},
      {"viewBox='1 1 10 10'", "M 0 0 L 1 0 L 1 -1 L 0 -1 Z #000000"},
      {"width='100%' height='100%' viewBox='1 1 10 10'", "M 0 0 L 1 0 L 1 -1 L 0 -1 Z #000000"},
      {"width='20' viewBox='0 0 10 5'", "M 2 -2 L 4 -2 L 4 -4 L 2 -4 Z #000000"},
      // Fitted as preserveAspectRatio asks: centred by default.
      {"width='1in' height='1in' viewBox='0 0 96 48'", "M 1 -25 L 2 -25 L 2 -26 L 1 -26 Z #000000"},
      {"width='40' height='20' viewBox='0 0 10 10' preserveAspectRatio='none'",
       "M 4 -2 L 8 -2 L 8 -4 L 4 -4 Z #000000"},
  };
  for (const Case &c : cases) {
    // The attribute text is streamed into the failure message, so a failing row can be identified.
    EXPECT_EQ(Drawn(std::string("<svg xmlns='http://www.w3.org/2000/svg' ") + c.attributes +
                    "><rect x='1' y='1' width='1' height='1'/></svg>"),
              c.drawn)
        << c.attributes;
  }
}

// Checks that uses which multiply the elements they draw, and long chains of uses, are refused.
TEST(SvgImport, UsesThatMultiplyAreBounded) {
  // Ten uses of ten uses of ... : a few elements that would draw millions.
  std::string body = "<defs><g id='a0'><rect width='1' height='1' fill='none'/></g>";
  // Each level's group uses the level below ten times, so seven levels draw 10^7 rects from fewer
  // than a hundred elements.
  for (int level = 1; level <= 7; ++level) {
    body += "<g id='a" + std::to_string(level) + "'>";
    for (int i = 0; i < 10; ++i) body += "<use href='#a" + std::to_string(level - 1) + "'/>";
    body += "</g>";
  }
  // The rect has fill 'none' and would draw nothing, yet the refusal is still expected. The bound
  // is on the elements that the uses expand to, not on what gets painted.
  EXPECT_EQ(ErrorOf(Document(body + "</defs><use href='#a7'/>")),
            "leaf.svg: <rect> at line 2: the file draws more than " +
                std::to_string(kMaxSvgExpandedElements) + " elements through its uses");

  // A chain of uses, each of the one before.
  std::string chain = "<defs><rect id='u0' width='1' height='1'/>";
  // Forty uses each referring to the one before. Uses are expected to be refused once they refer
  // through more than 32 others, well before the rect at the end of the chain.
  for (int i = 1; i <= 40; ++i) {
    chain += "<use id='u" + std::to_string(i) + "' href='#u" + std::to_string(i - 1) + "'/>";
  }
  EXPECT_EQ(ErrorOf(Document(chain + "</defs><use href='#u40'/>")),
            "leaf.svg: <use> at line 2: uses refer through more than 32 other uses");
}

// Checks that prologue, metadata, editor markup, hidden, empty and foreign-namespace elements are
// all skipped without a refusal, leaving one shape.
TEST(SvgImport, SkipsWhatDrawsNothingWithoutAWord) {
  const std::string text =
      "<?xml version='1.0' encoding='UTF-8'?>\n"
      "<!DOCTYPE svg PUBLIC '-//W3C//DTD SVG 1.1//EN' "
      "'http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd'>\n"
      "<!-- made by hand -->\n"
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:sodipodi='http://sodipodi.sourceforge.net/DTD/"
      "sodipodi-0.dtd' xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape'>\n"
      "<title>Leaf</title><desc>A leaf</desc><metadata><rdf/></metadata>\n"
      "<sodipodi:namedview pagecolor='#ffffff'/><style/>\n"
      "<defs><linearGradient id='g'><stop offset='0'/></linearGradient><text>unused</text></defs>\n"
      "<?inkscape something?>\n"
      "<g inkscape:label='Layer 1' inkscape:groupmode='layer'>\n"
      "<rect width='5' height='5' display='none'/><rect width='5' height='5' "
      "style='display:none'/>\n"
      "<g style='visibility:hidden'><rect width='5' height='5'/><text>hidden</text></g>\n"
      "<rect width='5' height='5' fill='none'/><rect width='0' height='5'/><circle r='0'/>\n"
      "<path d=''/><path d='M 3 3'/>\n"
      "<other xmlns='urn:elsewhere'><text>not ours</text></other>\n"
      "<path d='M 0 0 H 1 V 1 Z' fill='#abc' inkscape:connector-curvature='0'/>\n"
      "</g></svg>\n";
  // Only the last path draws. 'M 3 3' is moves alone, zero width and zero radius enclose nothing,
  // and the <text> elements inside defs, a hidden group or another namespace are skipped rather
  // than refused.
  const std::vector<PathShape> shapes = ImportShapes(text, "leaf.svg");
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].pathData, "M 0 0 L 1 0 L 1 -1 Z");
  // The three-digit "#abc" widens each digit, giving "#aabbcc".
  EXPECT_EQ(shapes[0].fill, "#aabbcc");
}

// visibility='visible' on a child overrides the hidden value it would inherit, so the rect still
// draws.
TEST(SvgImport, VisibleChildOfAHiddenGroupDraws) {
  const std::vector<PathShape> shapes = ImportShapes(
      Document("<g visibility='hidden'><rect width='1' height='1' visibility='visible'/></g>"),
      "leaf.svg");
  EXPECT_EQ(shapes.size(), 1u);
}

// Checks that SVG elements are recognised by namespace, not by prefix, and that shapes keep
// document order, so red comes before blue.
TEST(SvgImport, KeepsPaintOrderAndReadsAPrefixedSvgNamespace) {
  const std::vector<PathShape> shapes = ImportShapes(
      "<s:svg xmlns:s='http://www.w3.org/2000/svg'><s:rect width='1' height='1' fill='red'/>"
      "<s:circle r='1' fill='blue'/></s:svg>",
      "leaf.svg");
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0].fill, "#ff0000");
  EXPECT_EQ(shapes[1].fill, "#0000ff");
}

// The text gtest shows for a paint when a comparison fails. A gradient is written out field by
// field, so a failing comparison shows which field differs.
std::string PaintText(const ArtPaint &paint) {
  if (paint.kind() != ArtPaint::Kind::Gradient) {
    // A colour paint with empty colour text prints as "black", kept apart from an explicit "none".
    return paint.IsNone() ? "none" : paint.Colour().empty() ? "black" : paint.Colour();
  }
  const ArtGradient &g = paint.Gradient();
  std::ostringstream text;
  // Enum fields are cast to int because the stream has no operator for them.
  text << (g.kind == GradientKind::Radial ? "radial" : "linear") << " " << g.x1 << " " << g.y1
       << " " << g.x2 << " " << g.y2 << " " << g.cx << " " << g.cy << " " << g.r << " " << g.fx
       << " " << g.fy << " " << g.fr << " units " << static_cast<int>(g.units) << " spread "
       << static_cast<int>(g.spread) << " [" << g.transform.a << " " << g.transform.b << " "
       << g.transform.c << " " << g.transform.d << " " << g.transform.tx << " " << g.transform.ty
       << "]";
  // Each stop adds its offset and colour after the gradient's fields, in stored order.
  for (const GradientStop &stop : g.stops) text << " " << stop.offset << " " << stop.color;
  return text.str();
}

}  // namespace

// A shape as a failing check shows it.
void PrintTo(const PathShape &shape, std::ostream *out) {
  *out << shape.pathData << " fill " << PaintText(shape.fill) << " rule "
       << static_cast<int>(shape.fillRule) << " stroke " << PaintText(shape.stroke.paint) << " "
       << shape.stroke.width << " cap " << static_cast<int>(shape.stroke.cap) << " join "
       << static_cast<int>(shape.stroke.join) << " miter " << shape.stroke.miterLimit << " dashes";
  // Each dash length is written in turn, so an empty list prints "dashes" followed directly by the
  // offset.
  for (const float dash : shape.stroke.dashes) *out << " " << dash;
  *out << " offset " << shape.stroke.dashOffset;
  // The transform is optional. It is printed only when the shape keeps one instead of having it
  // baked into its path, as under a skew or a non-uniform scale.
  if (const auto &m = shape.transform) {
    *out << " transform " << m->a << " " << m->b << " " << m->c << " " << m->d << " " << m->tx
         << " " << m->ty;
  }
}

namespace {

// One shape's paint as the importer reads it: its path, rule, stroke and
// transform.
struct PaintCase {
  // One paint case. `shape` is the complete expected PathShape. Cases brace-build it from path
  // text and a fill, and optionally a rule, a stroke and a transform.
  const char *name;
  const char *body;
  PathShape shape;
};

// gtest prints a failing case's parameter. Printing just the name keeps that message short, while
// the shapes themselves print through the PrintTo above.
void PrintTo(const PaintCase &c, std::ostream *out) { *out << c.name; }

class Paints : public ::testing::TestWithParam<PaintCase> {};

// Checks whole-shape equality, so the fill, rule, stroke (cap, join, miter limit, dashes, offset)
// and the kept transform must all match.
TEST_P(Paints, BecomeTheShapesFillRuleStrokeAndTransform) {
  const std::vector<PathShape> shapes = ImportShapes(Document(GetParam().body), "paints.svg");
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0], GetParam().shape);
}

// Expected stroke with the given paint, width, dashes and offset. Cap, join and miter limit keep
// whatever ArtStroke starts with.
ArtStroke Stroke(ArtPaint paint, float width, std::vector<float> dashes = {}, float offset = 0) {
  ArtStroke stroke;
  stroke.paint = std::move(paint);
  stroke.width = width;
  stroke.dashes = std::move(dashes);
  stroke.dashOffset = offset;
  return stroke;
}

// Expected stroke with cap Round, join Bevel and the given miter limit, matching the style
// attributes of the cases that use it.
ArtStroke RoundStroke(ArtPaint paint, float width, float miterLimit) {
  ArtStroke stroke = Stroke(std::move(paint), width);
  stroke.cap = LineCap::Round;
  stroke.join = LineJoin::Bevel;
  stroke.miterLimit = miterLimit;
  return stroke;
}

// Worked values: 2mm is 2 × 96 / 25.4 ≈ 7.559 user units, and the opacities .5 × .5 give alpha
// 0x40. The odd dash list '1,2 3' repeats to 1 2 3 1 2 3, and scale 2 doubles it, the width and
// the offset -1. rotate(90) scale(2) sends (1,0) to (0,2), which flips to (0,-2). A kept map
// carries the flip, so translate(5 6) skewX(45) becomes {1, 0, 1, -1, 5, -6}.
INSTANTIATE_TEST_SUITE_P(
    SvgImport, Paints,
    ::testing::Values(
        PaintCase{"EvenOddPath",
                  "<path d='M 0 0 H 9 V 9 Z' fill-rule='evenodd'/>",
                  {"M 0 0 L 9 0 L 9 -9 Z", "#000000", FillRule::EvenOdd}},
        PaintCase{"EvenOddInheritedFromAStyleSheet",
                  "<style>g { fill-rule: evenodd }</style><g><polygon points='0 0 1 0 1 1'/></g>",
                  {"M 0 0 L 1 0 L 1 -1 Z", "#000000", FillRule::EvenOdd}},
        // A rect fills alike by either rule and stays as it was.
        PaintCase{"EvenOddRectStaysPlain",
                  "<rect width='1' height='1' fill-rule='evenodd'/>",
                  {"M 0 0 L 1 0 L 1 -1 L 0 -1 Z", "#000000"}},
        PaintCase{"StrokedLineFillsNothing",
                  "<line x1='1' y1='2' x2='3' y2='4' stroke='red'/>",
                  {"M 1 -2 L 3 -4", ArtPaint::None(), FillRule::Nonzero, Stroke("#ff0000", 1)}},
        PaintCase{
            "StrokeOpacityAndCurrentColour",
            "<g color='#00f' opacity='.5'><path d='M 0 0 L 1 0' fill='none' "
            "stroke='currentColor' stroke-opacity='.5' stroke-width='2mm'/></g>",
            {"M 0 0 L 1 0", ArtPaint::None(), FillRule::Nonzero, Stroke("#0000ff40", 7.5590553f)}},
        PaintCase{"CapJoinAndMiterFromStyle",
                  "<rect width='1' height='1' fill='#123' style='stroke: #fff; stroke-linecap: "
                  "round; stroke-linejoin: bevel; stroke-miterlimit: 9; stroke-width: 3'/>",
                  {"M 0 0 L 1 0 L 1 -1 L 0 -1 Z", "#112233", FillRule::Nonzero,
                   RoundStroke("#ffffff", 3, 9)}},
        // An odd dash array is drawn twice over; a similarity scales width,
        // dashes and offset and is baked into the path.
        PaintCase{"OddDashesUnderASimilarity",
                  "<path d='M 0 0 L 1 0' fill='none' stroke='#000' stroke-dasharray='1,2 3' "
                  "stroke-dashoffset='-1' transform='rotate(90) scale(2)'/>",
                  {"M 0 0 L 0 -2", ArtPaint::None(), FillRule::Nonzero,
                   Stroke("#000000", 2, {2, 4, 6, 2, 4, 6}, -2)}},
        // A limit below 1 bevels every join, as a limit of 1 does.
        PaintCase{"MiterLimitBelowOneIsOne",
                  "<g stroke-miterlimit='9'><rect width='1' height='1' fill='#123' "
                  "style='stroke: #fff; stroke-linecap: round; stroke-linejoin: bevel; "
                  "stroke-miterlimit: 0; stroke-width: 3'/></g>",
                  {"M 0 0 L 1 0 L 1 -1 L 0 -1 Z", "#112233", FillRule::Nonzero,
                   RoundStroke("#ffffff", 3, 1)}},
        PaintCase{"ZeroDashesAreSolid",
                  "<path d='M 0 0 L 1 0' stroke='#000' stroke-dasharray='0 0' fill='none'/>",
                  {"M 0 0 L 1 0", ArtPaint::None(), FillRule::Nonzero, Stroke("#000000", 1)}},
        // Under a skew the stroke keeps the map: its width is measured before.
        PaintCase{"StrokeUnderASkewKeepsTheMap",
                  "<path d='M 0 0 L 1 0' fill='none' stroke='#000' stroke-width='2' "
                  "stroke-dasharray='1' transform='translate(5 6) skewX(45)'/>",
                  {"M 0 0 L 1 0", ArtPaint::None(), FillRule::Nonzero, Stroke("#000000", 2, {1, 1}),
                   KvMatrix{1, 0, 1, -1, 5, -6}}},
        PaintCase{
            "StrokeUnderANonUniformScaleKeepsTheMap",
            "<circle r='1' stroke='#000' fill='#fff' transform='scale(2 1)'/>",
            {"M 1 0 C 1 0.5522848 0.5522848 1 0 1 C -0.5522848 1 -1 0.5522848 -1 0 C "
             "-1 -0.5522848 -0.5522848 -1 0 -1 C 0.5522848 -1 1 -0.5522848 1 0 Z",
             "#ffffff", FillRule::Nonzero, Stroke("#000000", 1), KvMatrix{2, 0, 0, -1, 0, 0}}},
        // A stroke of no width draws nothing and leaves the fill as it was.
        PaintCase{"ZeroWidthStrokeLeavesAPlainFill",
                  "<rect width='1' height='1' stroke='#000' stroke-width='0'/>",
                  {"M 0 0 L 1 0 L 1 -1 L 0 -1 Z", "#000000"}}),
    CaseName<PaintCase>);

// Expected gradient in the shape's own user space. Units are always UserSpaceOnUse here, because
// box fractions are expected to be carried into `transform`.
ArtGradient Gradient(GradientKind kind, KvMatrix transform, std::vector<GradientStop> stops,
                     SpreadMethod spread = SpreadMethod::Pad) {
  ArtGradient gradient;
  gradient.kind = kind;
  gradient.units = GradientUnits::UserSpaceOnUse;
  gradient.transform = transform;
  gradient.stops = std::move(stops);
  gradient.spread = spread;
  return gradient;
}

// Radial expectation with its centre, radius and focus. The focus radius keeps ArtGradient's
// initial value.
ArtGradient Radial(float cx, float cy, float r, float fx, float fy, KvMatrix transform,
                   std::vector<GradientStop> stops) {
  ArtGradient gradient = Gradient(GradientKind::Radial, transform, std::move(stops));
  gradient.cx = cx, gradient.cy = cy, gradient.r = r, gradient.fx = fx, gradient.fy = fy;
  return gradient;
}

// Linear expectation from red to blue with opaque alpha bytes, as TWO_STOPS gives. Only x1 and x2
// are set; the other ends keep their initial values.
ArtGradient Linear(float x1, float x2, KvMatrix transform) {
  ArtGradient gradient =
      Gradient(GradientKind::Linear, transform, {{0, "#ff0000ff"}, {1, "#0000ffff"}});
  gradient.x1 = x1, gradient.x2 = x2;
  return gradient;
}

// Adjacent string literals join, so the macro splices into an attribute string: red at the default
// offset 0 and blue at offset 1.
#define TWO_STOPS "<stop stop-color='#f00'/><stop offset='1' stop-color='#00f'/>"

// Gradients become the shape's own user space: a box's fractions and the
// file's maps are carried into the gradient's transform.
INSTANTIATE_TEST_SUITE_P(
    SvgImportGradients, Paints,
    ::testing::Values(
        // Stops and attributes come through href, the gradient's own
        // attributes first; stops are styled by a sheet; the fill's opacity
        // is folded into them.
        PaintCase{"StopsInheritedThroughHref",
                  "<style>.b { stop-color: #00f }</style>"
                  "<linearGradient id='base' x2='0' spreadMethod='reflect'><stop offset='0' "
                  "stop-color='red'/>"
                  "<stop class='b' offset='50%' stop-opacity='.5'/></linearGradient>"
                  "<linearGradient id='g' xlink:href='#base' x2='1' "
                  "xmlns:xlink='http://www.w3.org/1999/xlink'/>"
                  "<rect x='10' y='20' width='4' height='2' fill='url(#g)' fill-opacity='.5'/>",
                  {"M 10 -20 L 14 -20 L 14 -22 L 10 -22 Z",
                   Gradient(GradientKind::Linear, {4, 0, 0, -2, 10, -20},
                            {{0, "#ff000080"}, {0.5f, "#0000ff40"}}, SpreadMethod::Reflect)}},
        // Under a quarter turn the box's x runs down the document.
        PaintCase{"BoxGradientOnARotatedShape",
                  "<linearGradient id='g'>" TWO_STOPS
                  "</linearGradient><rect width='2' height='1' fill='url(#g)' "
                  "transform='rotate(90)'/>",
                  {"M 0 0 L 0 -2 L -1 -2 L -1 0 Z", Linear(0, 1, {0, -2, -1, 0, 0, 0})}},
        PaintCase{"UserSpaceRadialWithItsTransformAndFocus",
                  "<radialGradient id='r' gradientUnits='userSpaceOnUse' cx='5' cy='5' r='5' "
                  "fx='6' gradientTransform='translate(1 0)'>" TWO_STOPS
                  "</radialGradient><rect width='1' height='1' fill='url(#r)'/>",
                  {"M 0 0 L 1 0 L 1 -1 L 0 -1 Z", Radial(5, 5, 5, 6, 5, {1, 0, 0, -1, 1, 0},
                                                         {{0, "#ff0000ff"}, {1, "#0000ffff"}})}},
        // A stroke under a skew keeps the map: its gradient is in the
        // shape's own coordinates.
        PaintCase{
            "StrokeGradientUnderASkew",
            "<linearGradient id='g' x1='1' x2='0'>" TWO_STOPS
            "</linearGradient><path d='M 0 0 L 2 0 L 2 1' fill='none' stroke='url(#g)' "
            "transform='skewX(45)' stroke-dasharray='1 2'/>",
            {"M 0 0 L 2 0 L 2 1", ArtPaint::None(), FillRule::Nonzero,
             Stroke(Linear(1, 0, {2, 0, 0, 1, 0, 0}), 1, {1, 2}), KvMatrix{1, 0, 1, -1, 0, 0}}},
        PaintCase{"OneStopPaintsItsColour",
                  "<linearGradient id='g'><stop offset='.3' stop-color='#0f0' "
                  "stop-opacity='.5'/></linearGradient><rect width='1' height='1' "
                  "fill='url(#g)'/>",
                  {"M 0 0 L 1 0 L 1 -1 L 0 -1 Z", "#00ff0080"}},
        // No stops paint nothing; a missing gradient its fallback.
        PaintCase{"NoStopsPaintNothingAndAMissingOneItsFallback",
                  "<linearGradient id='g'/><rect width='1' height='1' fill='url(#g)' "
                  "stroke='url(#missing) #123'/>",
                  {"M 0 0 L 1 0 L 1 -1 L 0 -1 Z", ArtPaint::None(), FillRule::Nonzero,
                   Stroke("#112233", 1)}}),
    CaseName<PaintCase>);

#undef TWO_STOPS

// Checks that shapes which neither fill nor stroke are dropped. A line has no area to fill and no
// stroke by default, a stroked line scaled by 0 has no extent, and a zero-width stroke with fill
// 'none' draws nothing.
TEST(SvgImport, WhatNeitherFillsNorStrokesIsLeftOut) {
  const std::vector<PathShape> shapes =
      ImportShapes(Document("<line x2='5' y2='5'/><line x2='5' stroke='red' transform='scale(0)'/>"
                            "<rect width='1' height='1' fill='none' stroke='red' stroke-width='0'/>"
                            "<rect width='2' height='2'/>"),
                   "paints.svg");
  ASSERT_EQ(shapes.size(), 1u);
  // Only the plain rect of size 2 is expected to remain.
  EXPECT_EQ(shapes[0].pathData, "M 0 0 L 2 0 L 2 -2 L 0 -2 Z");
}

// One refusal case. `error` is the whole message, with file, element and line.
struct RefusalCase {
  const char *name;
  const char *body;  // from line 2 of the document
  const char *error;
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

// Checks that each refusal message names the file, the element and its line.
TEST_P(Refusals, NameTheFileAndTheElement) {
  EXPECT_EQ(ErrorOf(Document(GetParam().body)), GetParam().error);
}

// Offsets count within the attribute value: in "M 0 0 X 5" the X is at offset 6. 1e400 is beyond a
// double, while 1e300 fits a double but not the single precision of the document. 'NaN' and 'inf'
// are not numbers in SVG's grammar, so they fail as an unexpected letter. A '\n' inside a body
// moves the reported line to 3.
INSTANTIATE_TEST_SUITE_P(
    SvgImport, Refusals,
    ::testing::Values(
        RefusalCase{"Text", "<g>\n<text>Hi</text></g>",
                    "leaf.svg: <text> at line 3 is not supported (paths, rects, circles, "
                    "ellipses, lines, polygons and polylines are)"},
        RefusalCase{"UseOfAnotherFile", "<use href='other.svg#a'/>",
                    "leaf.svg: <use> at line 2: href: references to other files are not "
                    "supported (other.svg#a)"},
        RefusalCase{"UseOfItself", "<g>\n<use id='u' href='#u'/></g>",
                    "leaf.svg: <use> at line 3: refers to itself or to an element that holds it"},
        RefusalCase{"UseOfItsGroup", "<g id='g'><rect width='1' height='1'/>\n<use href='#g'/></g>",
                    "leaf.svg: <use> at line 3: refers to itself or to an element that holds it"},
        RefusalCase{"UsesInACycle",
                    "<g id='a'><use href='#b'/></g>\n<g id='b'><use href='#a'/></g>",
                    "leaf.svg: <use> at line 2: refers to itself or to an element that holds it"},
        RefusalCase{"GeometryInAStyleSheet",
                    "<style>rect { width: 5px }</style><rect width='1' height='1'/>",
                    "leaf.svg: <rect> at line 2: width: is not supported as a style property "
                    "(give it as an attribute)"},
        RefusalCase{"TransformInStyle",
                    "<rect style='transform: rotate(45deg)' width='1' height='1'/>",
                    "leaf.svg: <rect> at line 2: transform: is not supported as a style property "
                    "(give it as an attribute)"},
        RefusalCase{"TransformOriginInABox",
                    "<rect transform-origin='50% 50%' transform='scale(2)' width='1' height='1'/>",
                    "leaf.svg: <rect> at line 2: transform-origin: only lengths and the keywords "
                    "left and top are supported (the box that '50%' refers to is not at hand)"},
        RefusalCase{"BlendMode", "<rect style='mix-blend-mode: multiply' width='1' height='1'/>",
                    "leaf.svg: <rect> at line 2: mix-blend-mode is not supported (it changes "
                    "what the shapes draw)"},
        RefusalCase{"SelectorNotHonoured",
                    "<style>\n.a { fill: red }\n.a:nth-child(2) { fill: blue }</style>"
                    "<rect class='a' width='1' height='1'/>",
                    "leaf.svg: <style> at line 4: the selector '.a:nth-child(2)' is not supported "
                    "(functional pseudo-classes such as :nth-child() are not read)"},
        RefusalCase{"ImportedStyleSheet",
                    "<style>@import 'x.css';</style><rect width='1' height='1'/>",
                    "leaf.svg: <style> at line 2: @import is not supported (the style sheet it "
                    "names is not read)"},
        RefusalCase{"Image", "<image href='a.png' width='1' height='1'/>",
                    "leaf.svg: <image> at line 2 is not supported (paths, rects, circles, "
                    "ellipses, lines, polygons and polylines are)"},
        RefusalCase{
            "HiddenTextShownAgain",
            "<g visibility='hidden'><text><tspan visibility='visible'>Hi</tspan></text></g>",
            "leaf.svg: <text> at line 2 is not supported (paths, rects, circles, "
            "ellipses, lines, polygons and polylines are)"},
        RefusalCase{
            "NestedViewBoxWithoutSize", "<svg viewBox='0 0 1 1'><rect width='1' height='1'/></svg>",
            "leaf.svg: <svg> at line 2: a viewBox needs the width and height of its viewport, "
            "which nothing gives"},
        RefusalCase{"NonScalingStroke",
                    "<path d='M 0 0 L 1 1' stroke='#000' vector-effect='non-scaling-stroke'/>",
                    "leaf.svg: <path> at line 2: vector-effect non-scaling-stroke is not "
                    "supported (a symbol's strokes scale with it)"},
        RefusalCase{"NegativeStrokeWidth", "<path d='M 0 0 L 1 1' stroke='red' stroke-width='-1'/>",
                    "leaf.svg: <path> at line 2: stroke-width: must not be negative"},
        RefusalCase{"StrokeWidthInPercent", "<path d='M 0 0 L 1 1' style='stroke-width: 5%'/>",
                    "leaf.svg: <path> at line 2: stroke-width: the unit '%' is not supported "
                    "(lengths are numbers, px, pt, pc, mm, cm or in)"},
        RefusalCase{"NegativeDash", "<path d='M 0 0 L 1 1' stroke-dasharray='1 -2'/>",
                    "leaf.svg: <path> at line 2: stroke-dasharray: must not be negative"},
        RefusalCase{"MiterClipJoin", "<path d='M 0 0 L 1 1' stroke-linejoin='miter-clip'/>",
                    "leaf.svg: <path> at line 2: stroke-linejoin: 'miter-clip' is not supported "
                    "(miter, round and bevel are)"},
        RefusalCase{"HugeStrokeWidth",
                    "<path d='M 0 0 L 1 1' stroke='red' stroke-width='1e30' "
                    "transform='scale(1e20)'/>",
                    "leaf.svg: <path> at line 2: the stroke or its transform is too large"},
        RefusalCase{"Pattern", "<pattern id='p'/><rect fill='url(#p)' width='1' height='1'/>",
                    "leaf.svg: <rect> at line 2: patterns are not supported"},
        RefusalCase{"PaintOfNoGradient",
                    "<g id='g'/><rect style='fill:url(\"#g\")' width='1' height='1'/>",
                    "leaf.svg: <rect> at line 2: the paint #g is a <g>, not a gradient"},
        RefusalCase{"GradientOfAnotherFile", "<rect fill='url(a.svg#g)' width='1' height='1'/>",
                    "leaf.svg: <rect> at line 2: fill: references to other files are not "
                    "supported (a.svg#g)"},
        RefusalCase{"GradientPercentageWithoutAViewport",
                    "<radialGradient id='r' gradientUnits='userSpaceOnUse' r='50%'>"
                    "<stop/><stop offset='1'/></radialGradient>\n"
                    "<rect fill='url(#r)' width='1' height='1'/>",
                    "leaf.svg: <radialGradient> at line 2: a percentage needs the size of the "
                    "viewport, which nothing gives"},
        RefusalCase{"GradientInheritingFromItself",
                    "<linearGradient id='a' href='#b'/>\n<linearGradient id='b' href='#a'/>"
                    "<rect fill='url(#a)' width='1' height='1'/>",
                    "leaf.svg: <linearGradient> at line 2: inherits from itself through href"},
        RefusalCase{"NegativeRadius",
                    "<radialGradient id='r' r='-1'><stop/><stop offset='1'/></radialGradient>"
                    "<rect fill='url(#r)' width='1' height='1'/>",
                    "leaf.svg: <rect> at line 2: its gradient's radius is negative"},
        RefusalCase{"Markers", "<polyline points='0 0 1 1 2 0' marker-mid='url(#m)'/>",
                    "leaf.svg: <polyline> at line 2: markers are not supported"},
        RefusalCase{
            "MarkerKeptWhenAnotherIsNone",
            "<g style='marker: url(#m)'><path d='M 0 0 L 1 1 L 2 0' marker-end='none'/></g>",
            "leaf.svg: <path> at line 2: markers are not supported"},
        RefusalCase{"UnknownColour", "<rect fill='reddish' width='1' height='1'/>",
                    "leaf.svg: <rect> at line 2: fill: not a colour"},
        RefusalCase{"BadPathToken", "<path d='M 0 0 X 5'/>",
                    "leaf.svg: <path> at line 2: d: unexpected 'X' at offset 6"},
        RefusalCase{"PathWithoutMove", "<path d='L 1 1'/>",
                    "leaf.svg: <path> at line 2: d: path data must start with M or m, not 'L'"},
        RefusalCase{"MissingNumbers", "<path d='M 0 0 C 1 1 2'/>",
                    "leaf.svg: <path> at line 2: d: command 'C' at offset 6 needs 6 numbers, "
                    "found 3"},
        RefusalCase{"NumberOutOfRange", "<path d='M 0 0 L 1e400 0'/>",
                    "leaf.svg: <path> at line 2: d: the number '1e400' at offset 8 is out of "
                    "range"},
        RefusalCase{"NaN", "<rect x='NaN' width='1' height='1'/>",
                    "leaf.svg: <rect> at line 2: x: unexpected 'N' at offset 0"},
        RefusalCase{"Infinity", "<polygon points='0 0 inf 0 1 1'/>",
                    "leaf.svg: <polygon> at line 2: points: unexpected 'i' at offset 4"},
        RefusalCase{"BeyondSinglePrecision", "<path d='M 0 0 L 1e300 0'/>",
                    "leaf.svg: <path> at line 2: d: a point lies beyond the range of single "
                    "precision in the document"},
        RefusalCase{"TransformOverflows",
                    "<rect width='1' height='1' transform='scale(1e200) scale(1e200)'/>",
                    "leaf.svg: <rect> at line 2: a point lies beyond the range of single precision "
                    "in the document"},
        RefusalCase{"OddPoints", "<polygon points='0 0 1'/>",
                    "leaf.svg: <polygon> at line 2: points: the last point has an x but no y (the "
                    "numbers must come in pairs)"},
        RefusalCase{"BadTransform", "<rect transform='rotate(1 2)' width='1' height='1'/>",
                    "leaf.svg: <rect> at line 2: transform: rotate() at offset 0 takes 1 or 3 "
                    "numbers, not 2"},
        RefusalCase{"UnknownTransform", "<rect transform='spin(1)' width='1' height='1'/>",
                    "leaf.svg: <rect> at line 2: transform: unknown transform 'spin' at offset 0"},
        RefusalCase{"PercentLength", "<rect width='50%' height='1'/>",
                    "leaf.svg: <rect> at line 2: width: the unit '%' is not supported (lengths "
                    "are numbers, px, pt, pc, mm, cm or in)"},
        RefusalCase{"NegativeSize", "<rect width='-1' height='1'/>",
                    "leaf.svg: <rect> at line 2: width must not be negative"},
        RefusalCase{"NoShapes", "<g><title>empty</title></g>", "leaf.svg: has no shapes"},
        RefusalCase{"AttributeTwice", "<rect width='1' width='2' height='1'/>",
                    "leaf.svg: <rect> at line 2: not well-formed XML: the attribute width is "
                    "given twice"},
        RefusalCase{"UnclosedElement", "<g>\n<rect width='1' height='1'/>",
                    "leaf.svg: line 3, column 34: not well-formed XML: invalid closing tag name"},
        RefusalCase{"StrayText", "</g>",
                    "leaf.svg: line 2, column 4: not well-formed XML: invalid closing tag name"}),
    CaseName<RefusalCase>);

// Checks the refusals that come before any SVG is read: empty input, a wrong root, a wrong
// namespace, input that is not XML, a second root and a NUL byte.
TEST(SvgImport, RefusesWhatIsNoSvgDocument) {
  EXPECT_EQ(ErrorOf(""), "leaf.svg: is empty: no root element");
  EXPECT_EQ(ErrorOf("<html><body/></html>"),
            "leaf.svg: the root element is <html>, not <svg>: not an SVG document");
  EXPECT_EQ(ErrorOf("<svg xmlns='urn:other'><rect width='1' height='1'/></svg>"),
            "leaf.svg: the root element <svg> is in the namespace urn:other, not in SVG's: not "
            "an SVG document");
  EXPECT_EQ(ErrorOf("just text"), "leaf.svg: line 1, column 1: not well-formed XML: expected <");
  EXPECT_EQ(ErrorOf(std::string(kOpen) + "</svg>\n<svg/>"),
            "leaf.svg: <svg> at line 2: not well-formed XML: a second root element");
  // Passing an explicit length keeps the embedded NUL, which a plain char pointer would end the
  // string at. kOpen is 40 characters and "<rect width='1'" is 15, so the NUL sits at column 56.
  EXPECT_EQ(ErrorOf(std::string(kOpen) + std::string("<rect width='1'\0 height='1'/></svg>", 33)),
            "leaf.svg: line 1, column 56: not well-formed XML: a NUL byte");
}

// A gradient's stops are copied into each gradient that inherits them and
// each shape it paints: the copies are bounded, as are chains of href.
TEST(SvgImport, GradientsThatMultiplyAreBounded) {
  // One gradient of 1000 stops, with no offsets or colours. Stops that paint nothing still count
  // toward the bound.
  std::string stops = "<linearGradient id='g'>";
  for (int i = 0; i < 1000; ++i) stops += "<stop/>";
  stops += "</linearGradient>";
  std::string paints = stops;
  // 250 shapes painted with it copy its 1000 stops 250 times, and the test expects the bound of
  // 250000 stops to refuse this.
  for (int i = 0; i < 250; ++i) paints += "<rect fill='url(#g)' width='1' height='1'/>";
  EXPECT_EQ(ErrorOf(Document(paints)),
            "leaf.svg: <rect> at line 2: the file's gradients give more than 250000 stops in all");
  std::string heirs = stops;
  // The copies made through href count too. Each of the 250 heirs takes the 1000 stops and paints
  // one rect.
  for (int i = 0; i < 250; ++i) {
    heirs += "<linearGradient id='h" + std::to_string(i) + "' href='#g'/><rect fill='url(#h" +
             std::to_string(i) + ")' width='1' height='1'/>";
  }
  EXPECT_NE(ErrorOf(Document(heirs)).find("stops in all"), std::string::npos);

  std::string chain = "<rect fill='url(#g0)' width='1' height='1'/>\n";
  for (int i = 0; i < 40; ++i) {
    chain +=
        "<linearGradient id='g" + std::to_string(i) + "' href='#g" + std::to_string(i + 1) + "'/>";
  }
  EXPECT_EQ(ErrorOf(Document(chain)),
            "leaf.svg: <linearGradient> at line 3: inherits through more than 32 other gradients");
}

TEST(SvgImport, HostileFilesAreRefusedNotFollowed) {
  // Builds a root followed by `levels` copies of an opening tag, so the nesting depth equals
  // `levels`.
  const auto nested = [](const std::string &open, std::size_t levels) {
    std::string text = kOpen;
    for (std::size_t i = 0; i < levels; ++i) text += open;
    return text;  // unclosed: the limit must come first
  };
  const std::string tooDeep =
      "leaf.svg: elements nest deeper than 128 levels, far more than a drawing needs";
  // A million open groups must be refused at 128 levels of depth.
  EXPECT_EQ(ErrorOf(nested("<g>", 1'000'000)), tooDeep);
  // Attribute names may hold quotes: the scan reads them as the parser does.
  EXPECT_EQ(ErrorOf(nested("<g a\"='x'>", 200'000)), tooDeep);
  // Depth within the limit but nothing closes: the parser's own error.
  EXPECT_NE(ErrorOf(nested("<g>", 100)).find("not well-formed XML"), std::string::npos);

  // 200001 empty groups plus the root exceed the element bound of 200000.
  std::string many = kOpen;
  for (int i = 0; i <= 200'000; ++i) many += "<g/>";
  EXPECT_EQ(ErrorOf(many + "</svg>"), "leaf.svg: has more than 200000 elements");

  std::string attributes = "<g";
  // 1000001 attributes on one group exceed the bound of one million.
  for (int i = 0; i <= 1'000'000; ++i) attributes += " a" + std::to_string(i) + "=''";
  EXPECT_EQ(ErrorOf(Document(attributes + "/>")), "leaf.svg: has more than 1000000 attributes");

  // A prefix bound at the root is found through levels that bind thousands
  // of others, each level's own bindings read once.
  std::string bindings =
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:s='http://www.w3.org/2000/svg'>";
  // A hundred levels each bind 2000 prefixes, 200000 bindings in all, while 's' stays bound only
  // at the root.
  for (int level = 0; level < 100; ++level) {
    bindings += "<g";
    for (int i = 0; i < 2000; ++i) bindings += " xmlns:p" + std::to_string(i) + "='urn:x'";
    bindings += ">";
  }
  // The s:rect elements are in SVG's namespace and draw. The p1:rect elements are in 'urn:x' and
  // are skipped, so the 1000 shapes expected come from s: alone.
  for (int i = 0; i < 1000; ++i)
    bindings += "<s:rect width='1' height='1'/><p1:rect width='1' height='1'/>";
  for (int level = 0; level < 100; ++level) bindings += "</g>";
  EXPECT_EQ(ImportShapes(bindings + "</svg>", "leaf.svg").size(), 1000u);

  // What comments, CDATA and attribute values hold is no element.
  std::string hidden;
  // A thousand '<g>' is far beyond the 128-level bound. The import succeeding shows that the depth
  // scan does not count tags inside comments, CDATA or attribute values.
  for (int i = 0; i < 1000; ++i) hidden += "<g>";
  EXPECT_EQ(ImportShapes(Document("<!--" + hidden + "--><![CDATA[" + hidden + "]]><rect title='" +
                                  hidden + "' width='1' height='1'/>"),
                         "leaf.svg")
                .size(),
            1u);

  std::string shapes;
  // 10001 rects exceed the bound of 10000 shapes.
  for (int i = 0; i <= 10'000; ++i) shapes += "<rect width='1' height='1'/>";
  EXPECT_EQ(ErrorOf(Document(shapes)),
            "leaf.svg: <rect> at line 2: the file has more than 10000 shapes, groups and clip "
            "shapes");

  // Moves count too: a path of moves alone would otherwise grow unbounded.
  std::string segments = "<path d='M 0 0 L 1 1";
  // 250000 moves after one line. The test expects the segment bound to be reached through moves
  // alone.
  for (int i = 0; i < 250'000; ++i) segments += " M 1 1";
  EXPECT_EQ(ErrorOf(Document(segments + "'/>")),
            "leaf.svg: <path> at line 2: d: the file has more path segments than a symbol may "
            "hold");

  // One byte past kMaxSvgBytes is refused before any parsing.
  EXPECT_EQ(ErrorOf(std::string(kMaxSvgBytes + 1, ' ')),
            "leaf.svg: is larger than 16 MiB, more than an SVG file may be");
}

// A leaf drawn by hand, opened and saved by Inkscape 1.2 with its shapes
// turned into paths: the editor's namespaces, its view settings, relative
// commands with repeated arcs, and fills in style attributes.
constexpr const char *kInkscapeLeaf = R"svg(<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<svg
   width="40"
   height="30"
   viewBox="0 0 40 30"
   version="1.1"
   id="svg10"
   sodipodi:docname="in.svg"
   xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape"
   xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd"
   xmlns="http://www.w3.org/2000/svg"
   xmlns:svg="http://www.w3.org/2000/svg">
  <defs
     id="defs14" />
  <sodipodi:namedview
     id="namedview12"
     pagecolor="#ffffff"
     bordercolor="#000000"
     borderopacity="0.25"
     inkscape:showpageshadow="2"
     inkscape:pageopacity="0.0"
     inkscape:pagecheckerboard="0"
     inkscape:deskcolor="#d1d1d1" />
  <g
     transform="translate(5 5)"
     fill="#2a7"
     id="g8">
    <path
       d="M 0 20 C 0 5 15 0 30 0 C 30 15 20 20 0 20 Z"
       id="path2" />
    <path
       id="circle4"
       style="fill:#ffffff;fill-opacity:0.8"
       d="m 25,7 a 3,3 0 0 1 -3,3 3,3 0 0 1 -3,-3 3,3 0 0 1 3,-3 3,3 0 0 1 3,3 z" />
    <path
       id="rect6"
       d="m 1,18 h 2 c 0.554,0 1,0.446 1,1 v 4 c 0,0.554 -0.446,1 -1,1 H 1 C 0.446,24 0,23.554 0,23 v -4 c 0,-0.554 0.446,-1 1,-1 z" />
  </g>
</svg>)svg";

// Checks a file in an editor's saved form, with its fills, alpha, a circle made of arcs, and the
// bounds of a symbol built from the shapes.
TEST(SvgImport, ReadsAFileAsAnEditorSavesIt) {
  const std::vector<PathShape> shapes = ImportShapes(kInkscapeLeaf, "leaf.svg");
  ASSERT_EQ(shapes.size(), 3u);
  // The group's fill "#2a7" is inherited by the paths that have no fill of their own.
  EXPECT_EQ(shapes[0].fill, "#22aa77");
  // A fill-opacity of 0.8 gives 0.8 × 255 = 204, which is 0xcc.
  EXPECT_EQ(shapes[1].fill, "#ffffffcc");
  EXPECT_EQ(shapes[2].fill, "#22aa77");
  // The circle about (22, 7), moved by (5, 5), y turned up.
  ExpectOnEllipse(shapes[1], [](PathPoint p) { return std::hypot(p.x - 27, p.y + 12) / 3; });
  Host host;
  host.AddSymbol("leaf", {shapes.begin(), shapes.end()});
  const KvRect bounds = host.Symbols()[0].bounds;
  // The leaf spans x from 0 to 30 before the translate of 5, so the bounds run from 5 to 35.
  EXPECT_FLOAT_EQ(bounds.left, 5);
  EXPECT_FLOAT_EQ(bounds.right, 35);
  // With y up, top is the larger value. The art runs from file y 0 down to 24 (the rounded rect's
  // bottom), and after the translate of 5 that is -5 to -29.
  EXPECT_FLOAT_EQ(bounds.top, -5);
  EXPECT_FLOAT_EQ(bounds.bottom, -29);
}

// Checks that a translated rect and a circle give a symbol whose bounds cover both after the y
// flip.
TEST(SvgImport, ImportedShapesMakeASymbolWithTheirBounds) {
  // The file's y runs down: the rect from y = 10 to 30 lies from -30 to -10
  // in the document; the circle about (50, 0) spans -5 to 5.
  const std::vector<PathShape> shapes = ImportShapes(
      Document("<g transform='translate(10 10)'><rect x='-10' width='20' height='20'/></g>"
               "<circle cx='50' r='5' fill='#0f0'/>"),
      "leaf.svg");
  Host host;
  host.AddSymbol("leaf", {shapes.begin(), shapes.end()});
  ASSERT_EQ(host.Symbols().size(), 1u);
  const KvRect bounds = host.Symbols()[0].bounds;
  EXPECT_FLOAT_EQ(bounds.left, 0);
  // The rect spans x from -10 + 10 = 0 to 20, and the circle spans 45 to 55, so the bounds run
  // from 0 to 55.
  EXPECT_FLOAT_EQ(bounds.right, 55);
  EXPECT_FLOAT_EQ(bounds.top, 5);
  EXPECT_FLOAT_EQ(bounds.bottom, -30);
}

// The host takes what the importer makes of strokes and gradients, and a
// stroke widens the symbol's bounds by half its width.
TEST(SvgImport, StrokedAndGradientArtMakesASymbol) {
  // A rect with a skew, a gradient fill and a gradient stroke of width 2, and a dashed line along
  // y = 0 with a stroke of width 1.
  const std::vector<PathShape> shapes = ImportShapes(
      Document("<linearGradient id='g'><stop stop-color='red'/><stop offset='1' "
               "stop-opacity='.5'/></linearGradient>"
               "<rect width='10' height='10' fill='url(#g)' stroke='url(#g)' stroke-width='2' "
               "transform='skewX(10)'/><line x2='10' stroke='#000' stroke-dasharray='1'/>"),
      "leaf.svg");
  ASSERT_EQ(shapes.size(), 2u);
  Host host;
  host.AddSymbol("leaf", {shapes.begin(), shapes.end()});
  ASSERT_EQ(host.Symbols().size(), 1u);
  const KvRect bounds = host.Symbols()[0].bounds;
  // Half of the rect's stroke width of 2 reaches past x = 0.
  EXPECT_LT(bounds.left, 0);
  // Half of the line's width of 1 reaches y = 0.5. The bound of 0.49 leaves room for float
  // rounding.
  EXPECT_GT(bounds.top, 0.49f);
  // The rect ends at y = -10, and half its stroke adds 1, giving -11.
  EXPECT_LT(bounds.bottom, -10.9f);
}

}  // namespace
}  // namespace kavro::host
