// The bounds of art as drawn: strokes with their caps and joins, transforms,
// blurs, clips and masks.
#include "host/art_bounds.h"

#include <gtest/gtest.h>

#include <memory>

#include "host/host.h"
#include "host/host_error.h"
#include "host/test_support.h"

namespace kavro::host {
namespace {

using testing::LinkedHostTest;
using testing::Seam;

// The shape has no fill paint, so only its path and stroke count. By default it has butt caps,
// miter joins and a miter limit of 4.
PathShape Stroked(const char *path, float width, LineCap cap = LineCap::Butt,
                  LineJoin join = LineJoin::Miter, float miterLimit = 4) {
  PathShape shape{path, ArtPaint::None()};
  shape.stroke = {"#000", width, cap, join, miterLimit};
  return shape;
}

// A black fill with its stroke left as constructed; the last stroke case expects that stroke to
// add nothing.
PathShape Filled(const char *path) { return {path, "#000"}; }

ArtGroup GroupOf(ArtTree children) {
  ArtGroup group;
  group.children = std::move(children);
  return group;
}

// A clip of one untransformed shape, with no clip of its own.
ArtClip ClipOf(const char *path) { return {{{path}}}; }

struct BoundsCase {
  const char *name;
  ArtTree art;
  // Extent returns {minX, maxY, maxX, minY} with y up, so top is never below bottom for art that
  // shows.
  PathRect bounds;  // left, top, right, bottom
};

// Names each parameterised case by its name in the test output.
void PrintTo(const BoundsCase &c, std::ostream *out) { *out << c.name; }

class ArtBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(ArtBounds, HoldWhatIsDrawnAndNoMore) {
  const BoundsCase &c = GetParam();
  // The tolerance allows for the square roots and hypotenuses in the stroke, join and cap
  // arithmetic.
  const PathRect b = ArtOutline(c.art, "test").Extent(Widened(kIdentityMatrix));
  EXPECT_NEAR(b.left, c.bounds.left, 1e-6);
  EXPECT_NEAR(b.top, c.bounds.top, 1e-6);
  EXPECT_NEAR(b.right, c.bounds.right, 1e-6);
  EXPECT_NEAR(b.bottom, c.bounds.bottom, 1e-6);
}

// A spike at (4, 0) between (0, -3) and (0, 3): its sides meet at an angle
// whose miter is 1 / 0.6 widths long; half a width of 0.6 puts the tip at
// x = 5, and each side's end across the stroke 0.36 and 0.48 off its axis.
constexpr const char *kSpike = "M 0 -3 L 4 0 L 0 3";
// sqrt(5) / 5 and twice it: the quadratic's end directions.
constexpr double kFifth = 0.44721359549995793;

// A 10 by 10 filled square in a blurred group. The blur reaches three deviations through the
// group's matrix, so a 2x scale doubles both the square and the blur's reach.
ArtTree Blurred(float blur, std::optional<KvMatrix> transform = std::nullopt) {
  ArtGroup group = GroupOf({Filled("M 0 0 H 10 V 10 H 0 Z")});
  group.blur = blur;
  group.transform = transform;
  return {group};
}

ArtTree Clipped(ArtClip clip) {
  ArtGroup group = GroupOf({Filled("M 0 0 H 10 V 10 H 0 Z")});
  group.clip = std::move(clip);
  return {group};
}

// The outer clip lets through 5..20 and the inner -5..8, so together they pass x 5..8 and y -5..8.
// On the 0..10 square that leaves x 5..8 and y 0..8.
ArtTree ClipOfClip() {
  ArtClip clip = ClipOf("M 5 -5 H 20 V 20 H 5 Z");
  clip.clip = std::make_shared<const ArtClip>(ClipOf("M -5 -5 H 8 V 8 H -5 Z"));
  return Clipped(clip);
}

// A group clipped to 0..6 holding a group masked to 4..14, whose mask's art
// covers 0..10.
ArtTree MaskInsideClip() {
  // The region {4, 4, 10, 10} is x, y, width, height, so it covers 4..14. Cut by the group's art
  // and the mask's art, both 0..10, it leaves 4..10. The outer clip of 0..6 then cuts that to
  // 4..6.
  ArtGroup masked = GroupOf({Filled("M 0 0 H 10 V 10 H 0 Z")});
  masked.mask = std::make_shared<const ArtMask>(
      ArtMask{MaskType::Luminance, {4, 4, 10, 10}, {Filled("M 0 0 H 10 V 10 H 0 Z")}});
  ArtGroup clipped = GroupOf({masked});
  clipped.clip = ClipOf("M 0 0 H 6 V 6 H 0 Z");
  return {clipped};
}

// Sets the shape's own transform, which applies before any group's.
PathShape Transformed(PathShape shape, KvMatrix matrix) {
  shape.transform = matrix;
  return shape;
}

// Butt case: the half width is 1, added across each end, so y spans -1..1 and x 0..10. Square and
// round caps reach a further half width past each end. For kSpike, the limit of 1.5 is below the
// miter length of 1/0.6, so the join falls back to a bevel at 4 + 0.36. The round join's disc
// reaches 4 + 0.6. The quadratic peaks at y 5, plus 1. At its ends the normal of (1, 2)/sqrt 5,
// times 1, gives x -2kFifth and y -kFifth. The y scale of 3 makes the round caps' reach 1 in x and
// 3 in y.
INSTANTIATE_TEST_SUITE_P(
    Strokes, ArtBounds,
    ::testing::Values(
        BoundsCase{"butt_caps_end_at_the_ends", {Stroked("M 0 0 H 10", 2)}, {0, 1, 10, -1}},
        BoundsCase{"square_caps_reach_past_them",
                   {Stroked("M 0 0 H 10", 2, LineCap::Square)},
                   {-1, 1, 11, -1}},
        BoundsCase{"round_caps_too", {Stroked("M 0 0 H 10", 2, LineCap::Round)}, {-1, 1, 11, -1}},
        BoundsCase{"a_miter_within_the_limit_reaches_its_tip",
                   {Stroked(kSpike, 1.2f)},
                   {-0.36, 3.48, 5, -3.48}},
        BoundsCase{"a_miter_past_the_limit_is_a_bevel",
                   {Stroked(kSpike, 1.2f, LineCap::Butt, LineJoin::Miter, 1.5f)},
                   {-0.36, 3.48, 4.36, -3.48}},
        BoundsCase{"a_bevel_cuts_the_corner",
                   {Stroked(kSpike, 1.2f, LineCap::Butt, LineJoin::Bevel)},
                   {-0.36, 3.48, 4.36, -3.48}},
        BoundsCase{"a_round_join_is_a_disc",
                   {Stroked(kSpike, 1.2f, LineCap::Butt, LineJoin::Round)},
                   {-0.36, 3.48, 4.6, -3.48}},
        // Sides of 5, 6 and 5: the miters at (0, 3) and (0, -3) reach 1.2
        // further out in y.
        BoundsCase{"a_closed_subpath_joins_at_its_start",
                   {Stroked("M 4 0 L 0 3 L 0 -3 Z", 1.2f)},
                   {-0.6, 4.2, 5, -4.2}},
        BoundsCase{"the_same_points_open_end_in_caps_there",
                   {Stroked("M 4 0 L 0 3 L 0 -3 L 4 0", 1.2f)},
                   {-0.6, 4.2, 4.36, -4.2}},
        BoundsCase{"a_curve_widens_where_it_turns",
                   {Stroked("M 0 0 Q 5 10 10 0", 2)},
                   {-2 * kFifth, 6, 10 + 2 * kFifth, -kFifth}},
        BoundsCase{"a_stroke_scales_with_its_shape",
                   {Transformed(Stroked("M 0 0 H 10", 2, LineCap::Round), {1, 0, 0, 3, 0, 0})},
                   {-1, 3, 11, -3}},
        BoundsCase{"a_fill_with_a_stroke_of_no_paint_is_its_path",
                   {Filled("M 0 0 H 10 V 5 Z")},
                   {0, 5, 10, 0}}));

// Blur 1 adds 3 on every side of 0..10. Under the 2x transform the square spans 0..20 and the blur
// reaches 6 more.
INSTANTIATE_TEST_SUITE_P(
    Groups, ArtBounds,
    ::testing::Values(
        BoundsCase{"a_blur_adds_three_deviations", Blurred(1), {-3, 13, 13, -3}},
        BoundsCase{
            "in_the_groups_coordinates", Blurred(1, KvMatrix{2, 0, 0, 2, 0, 0}), {-6, 26, 26, -6}},
        BoundsCase{"a_clip_cuts_them", Clipped(ClipOf("M 5 5 H 20 V 20 H 5 Z")), {5, 10, 10, 5}},
        BoundsCase{"a_clip_of_a_clip_too", ClipOfClip(), {5, 8, 8, 0}},
        BoundsCase{"a_mask_inside_a_clip_cuts_them_both", MaskInsideClip(), {4, 6, 6, 4}}));

// In the quarter turn, a = 0, b = 1, c = -1 and d = 0. The segment along x maps to y 0..10, and
// its half width of 1 maps to x -1..1.
TEST(ArtBoundsUnderAMatrix, TurnTheStrokeWithTheArt) {
  const ArtOutline outline({Stroked("M 0 0 H 10", 2)}, "test");
  // A quarter turn: x' = -y, y' = x.
  const PathRect b = outline.Extent({0, 1, -1, 0, 0, 0});
  EXPECT_DOUBLE_EQ(b.left, -1);
  EXPECT_DOUBLE_EQ(b.right, 1);
  EXPECT_DOUBLE_EQ(b.bottom, 0);
  EXPECT_DOUBLE_EQ(b.top, 10);
}

// The clip triangle lies within 20..30 and misses the 0..10 square, so the extent is empty and the
// symbol is refused. The second case names shape 1.2, the second child of the first group, and the
// 'X' at offset 6. Neither symbol is added.
TEST(ArtBoundsOfASymbol, ArtThatDrawsNothingIsRefused) {
  Host host;
  try {
    host.AddSymbol("gone", Clipped(ClipOf("M 20 20 H 30 V 30 Z")));
    FAIL();
  } catch (const HostError &error) {
    EXPECT_STREQ(error.what(),
                 "symbol 'gone': its art draws nothing: clips or masks hide all of it");
  }
  try {
    host.AddSymbol("bad", {GroupOf({Filled("M 0 0 H 1 V 1 Z"), Filled("M 0 0 X")})});
    FAIL();
  } catch (const HostError &error) {
    EXPECT_STREQ(error.what(), "symbol 'bad', shape 1.2: unexpected 'X' at offset 6");
  }
  EXPECT_TRUE(host.Symbols().empty());
}

// A square of side 20 about the origin with a stroke 4 wide: drawn, it is
// 24 wide, and instances are centred and measured on that.
class StrokedSymbolTest : public LinkedHostTest {
 protected:
  // The stroke's half width of 2 widens the 0..20 square to -2..22 on both axes.
  StrokedSymbolTest() {
    PathShape square = Stroked("M 0 0 H 20 V 20 H 0 Z", 4);
    square.fill = "#36c";
    host.AddSymbol("framed", {square});
  }
};

// The bounds' centre is (10, 10), so placing at (100, 50) needs tx 90 and ty 40. At half scale
// with tx 95, the centre maps to 95 + 5 = 100, and the 24 units halve to 12, giving 94..106 and
// 44..56.
TEST_F(StrokedSymbolTest, InstancesAreCentredAndMeasuredAsDrawn) {
  const KvRect &symbol = host.Symbols()[0].bounds;
  EXPECT_EQ(symbol.left, -2);
  EXPECT_EQ(symbol.top, 22);
  EXPECT_EQ(symbol.right, 22);
  EXPECT_EQ(symbol.bottom, -2);
  Down([](Seam &seam) {
    KvArtHandle art = seam.Place(0, {100, 50});
    KvMatrix m{};
    ASSERT_EQ(seam.Symbol().GetInstanceMatrix(art, &m), kvNoErr);
    EXPECT_EQ(m.tx, 90);
    EXPECT_EQ(m.ty, 40);
    // Scaled by a half: the stroke scales with it.
    const KvMatrix half{0.5f, 0, 0, 0.5f, 95, 45};
    ASSERT_EQ(seam.Symbol().SetInstanceMatrix(art, &half), kvNoErr);
    KvRect bounds{};
    ASSERT_EQ(seam.Art().GetArtBounds(art, &bounds), kvNoErr);
    EXPECT_EQ(bounds.left, 94);
    EXPECT_EQ(bounds.top, 56);
    EXPECT_EQ(bounds.right, 106);
    EXPECT_EQ(bounds.bottom, 44);
  });
}

}  // namespace
}  // namespace kavro::host
