// The Random brush and the Circular ring, placed by the real host: sizes,
// places, turns, the ring's gap and decay, the modifier keys and failures.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "plugin/testing/pattern_test_support.h"

namespace kavro::testing {
namespace {

// --- Random ----------------------------------------------------------------------

class RandomTest : public PatternToolTest {
 protected:
  void SetUp() override {
    PatternToolTest::SetUp();
    Globals().copies[kRandom] = 2;
    // On by default; the size tests draw no turn.
    TurnOff(&PluginGlobals::randomAngle, kRandom);
  }
};

// The two size draws, low to high, and the matrix scales the test expects on the a and d entries,
// where 100 percent reads as 1.0.
struct SizeCase {
  float low, high;
  bool proportional;
  float across, up;  // the two size draws
  float sx, sy;
};

// gtest prints each parameter with this, so a failing case names its range and draws rather than
// raw bytes.
std::ostream &operator<<(std::ostream &out, const SizeCase &c) {
  return out << "range " << c.low << " to " << c.high << (c.proportional ? ", kept" : "")
             << ", draws " << c.across << ", " << c.up;
}

class RandomSize : public RandomTest, public ::testing::WithParamInterface<SizeCase> {};

// Each axis is the draw times the top of the range, never below its floor;
// kept in proportion both take the vertical size. The place is drawn after
// the size, the vertical draw first.
TEST_P(RandomSize, DrawsEachAxisUpToTheTopWithAFloor) {
  // The parameter is held by reference for the whole test body, so every check below reads the
  // same case.
  const SizeCase &c = GetParam();
  Globals().rangeLow[kRandom] = c.low;
  Globals().rangeHigh[kRandom] = c.high;
  Globals().keepProportional[kRandom] = c.proportional ? 1 : 0;
  // Each instance uses two size draws, across then up, and then two place draws, up then across.
  // With the drag vector (100, 40) the first instance lands at (10 + 0.75 × 100, 10 + 0.25 × 40) =
  // (85, 20), and the second at (10 + 0.125 × 100, 10 + 0.5 × 40) = (22.5, 30).
  UseDraws({c.across, c.up, 0.25f, 0.75f, c.across, c.up, 0.5f, 0.125f});
  ASSERT_EQ(Stroke(kRandom, {10.0f, 10.0f}, {110.0f, 50.0f}), kvNoErr);
  const std::vector<host::ArtView> scatter = Instances();
  ASSERT_EQ(scatter.size(), 2u);
  for (const host::ArtView &art : scatter) {
    // With the random turn off, b and c stay 0, so a and d hold the two stretches alone.
    EXPECT_FLOAT_EQ(art.matrix.a, c.sx);
    EXPECT_FLOAT_EQ(art.matrix.d, c.sy);
    EXPECT_EQ(art.matrix.b, 0.0f);
    EXPECT_EQ(art.matrix.c, 0.0f);
  }
  EXPECT_EQ(Centres(), (std::vector<Point>{{85.0f, 20.0f}, {22.5f, 30.0f}}));
  // All eight draws being used up shows that no other step drew along the way, and that no step
  // drew out of order.
  EXPECT_EQ(host_.RemainingDraws(), 0);
}

// Second case: 0.5 × 200 = 100 gives 1.0, while 0.125 × 200 = 25 falls under the floor of 50 and
// gives 0.5. In the fourth case the vertical 0.75 × 200 = 150 is copied to x, so both axes read
// 1.5.
INSTANTIATE_TEST_SUITE_P(
    Ranges, RandomSize,
    ::testing::Values(SizeCase{100.0f, 100.0f, false, 0.25f, 0.875f, 1.0f, 1.0f},
                      SizeCase{50.0f, 200.0f, false, 0.5f, 0.125f, 1.0f, 0.5f},
                      SizeCase{50.0f, 200.0f, false, 0.125f, 0.75f, 0.5f, 1.5f},
                      SizeCase{50.0f, 200.0f, true, 0.125f, 0.75f, 1.5f, 1.5f},
                      SizeCase{50.0f, 200.0f, true, 0.75f, 0.125f, 0.5f, 0.5f},
                      // a floor above the top wins on both axes
                      SizeCase{150.0f, 100.0f, false, 0.99f, 0.5f, 1.5f, 1.5f}));

// The random turn runs up to 6.283 and is drawn between the size and the
// place.
TEST_F(RandomTest, TurnsAtRandomBetweenSizeAndPlace) {
  TurnOn(&PluginGlobals::randomAngle, kRandom);
  // Each instance draws two sizes, then the turn of 0.25, then the place: 0.5 up and 0.25 across.
  // That puts both instances at (25, 50) and uses all ten draws.
  UseDraws({0.5f, 0.5f, 0.25f, 0.5f, 0.25f, 0.5f, 0.5f, 0.25f, 0.5f, 0.25f});
  ASSERT_EQ(Stroke(kRandom, {0.0f, 0.0f}, {100.0f, 100.0f}), kvNoErr);
  ASSERT_EQ(Instances().size(), 2u);
  for (const host::ArtView &art : Instances()) {
    // Far enough from a quarter turn to tell 6.283 from 2 pi.
    EXPECT_NEAR(art.matrix.a, std::cos(0.25f * 6.283f), 1e-6f);
    EXPECT_NEAR(art.matrix.b, std::sin(0.25f * 6.283f), 1e-6f);
  }
  EXPECT_EQ(Centres(), (std::vector<Point>{{25.0f, 50.0f}, {25.0f, 50.0f}}));
}

TEST_F(RandomTest, FlipsEverySecondInstance) {
  Globals().copies[kRandom] = 3;
  TurnOn(&PluginGlobals::flipAlternate, kRandom);
  ASSERT_EQ(Stroke(kRandom, {0.0f, 0.0f}, {100.0f, 100.0f}), kvNoErr);
  const std::vector<host::ArtView> scatter = Instances();
  ASSERT_EQ(scatter.size(), 3u);
  // FlipAlternate flips the odd indices, and a flip shows as a half turn of the instance.
  ExpectInstanceTurn(scatter[0], 0.0f);
  ExpectInstanceTurn(scatter[1], kPi);
  ExpectInstanceTurn(scatter[2], 0.0f);
}

TEST_F(RandomTest, ZeroDragPlacesNothing) {
  // RandomBranch returns before its loop when the drag vector is exactly (0, 0), so no instance is
  // made and no draw is used.
  EXPECT_EQ(Stroke(kRandom, {5.0f, 5.0f}, {5.0f, 5.0f}), kvNoErr);
  EXPECT_TRUE(Instances().empty());
}

TEST_F(RandomTest, LevelDragPutsEveryInstanceOnTheLine) {
  Globals().copies[kRandom] = 20;
  ASSERT_EQ(Stroke(kRandom, {0.0f, 7.0f}, {-50.0f, 7.0f}), kvNoErr);
  ASSERT_EQ(Instances().size(), 20u);
  // Across draws fall in [0, 1), so x runs from 0 towards -50 without reaching it. The zero
  // vertical offset keeps every y at the mouse-down height of 7.
  for (const auto &[x, y] : Centres()) {
    EXPECT_EQ(y, 7.0f);
    EXPECT_GT(x, -50.0f);
    EXPECT_LE(x, 0.0f);
  }
}

// The brush has no skip test, whatever the setting says.
TEST_F(RandomTest, NeverSkips) {
  TurnOn(&PluginGlobals::randomSkip, kRandom);
  // Size and place take four draws per instance, which accounts for all eight. A skip test would
  // have needed a ninth and a tenth draw.
  UseDraws({0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f});
  ASSERT_EQ(Stroke(kRandom, {0.0f, 0.0f}, {10.0f, 10.0f}), kvNoErr);
  EXPECT_EQ(Instances().size(), 2u);
  EXPECT_EQ(host_.RemainingDraws(), 0);
}

// Only the second instance flips.
TEST_F(RandomTest, SizesTurnsAndPlacesInOrder) {
  for (ToolFlags PluginGlobals::*flag :
       {&PluginGlobals::randomSymbol, &PluginGlobals::flipAlternate, &PluginGlobals::randomAngle,
        &PluginGlobals::angleFollowsCursor, &PluginGlobals::keepProportional,
        &PluginGlobals::randomSkip, &PluginGlobals::expandSymbol}) {
    TurnOn(flag, kRandom);
  }
  // Twelve draws: for each of the two instances, one for the symbol, two for the size, one for the
  // turn and two for the place.
  UseDraws(std::vector<float>(12, 0.5f));
  // The symbol draw and its lookup, creation, the two size draws, the matrix read and the move to
  // the origin, then the turn's draw and rotation, then the rotation by the base angle.
  const std::vector<std::string> placed = {kDraw, kNth,       kCreate, kDraw,   kDraw,
                                           kRead, kTranslate, kDraw,   kRotate, kRotate};
  const std::vector<std::string> ending = {kScale, kDraw,   kDraw,   kTranslate,
                                           kWrite, kExpand, kDispose};
  // Before any instance come three modifier-key queries, the cursor angle, and one conversion of
  // the set angle to radians. The lone rotation between the second instance's parts is its flip,
  // which follows both turns in Random.
  const std::vector<std::string> expected = Joined({
      FrameCalls(),
      {kKeys, kKeys, kKeys, kAngle, kRadians},
      placed,
      ending,
      placed,
      {kRotate},
      ending,
  });
  EXPECT_EQ(CallsOfDrag(kRandom, {0.0f, 0.0f}, {20.0f, 10.0f}), expected);
  EXPECT_EQ(host_.RemainingDraws(), 0);
}

struct RandomKeyCase {
  int32_t keys;
  int32_t copies, copiesAfter;
};

std::ostream &operator<<(std::ostream &out, const RandomKeyCase &c) {
  return out << "keys 0x" << std::hex << c.keys << std::dec << ", copies " << c.copies;
}

class RandomKeys : public RandomTest, public ::testing::WithParamInterface<RandomKeyCase> {};

TEST_P(RandomKeys, ShiftAddsAnInstanceUpToForty) {
  Globals().copies[kRandom] = GetParam().copies;
  host_.SetModifiers(GetParam().keys);
  ASSERT_EQ(Stroke(kRandom, {0.0f, 0.0f}, {100.0f, 50.0f}), kvNoErr);
  EXPECT_EQ(Globals().copies[kRandom], GetParam().copiesAfter);
  EXPECT_EQ(Instances().size(), static_cast<std::size_t>(GetParam().copiesAfter));
}

// Random steps only its count. Shift adds one, with or without Control, and wraps from 40 back to
// 2. Control or Option alone leave the count as it is.
INSTANTIATE_TEST_SUITE_P(Keys, RandomKeys,
                         ::testing::Values(RandomKeyCase{kShiftKey, 10, 11},
                                           RandomKeyCase{kShiftKey, 40, 2},
                                           RandomKeyCase{kShiftKey | kControlKey, 5, 6},
                                           RandomKeyCase{kControlKey, 5, 5},
                                           RandomKeyCase{kOptionKey, 5, 5}));

// With a trail the brush pauses under Control and jumps to the cursor under
// Option, painting on from there.
TEST_F(RandomTest, PausesAndMovesWhilePainting) {
  // The first drag paints 2 instances and the paused Control drag adds none. Option moves the
  // mouse-down point to the cursor and paints nothing. The last drag's vector of (10, 10) from
  // (100, 100) places both new instances within [100, 110].
  TurnOn(&PluginGlobals::trailCursor, kRandom);
  Down(kRandom, {0.0f, 0.0f});
  ASSERT_EQ(Drag(kRandom, {10.0f, 10.0f}), kvNoErr);
  host_.SetModifiers(kControlKey);
  ASSERT_EQ(Drag(kRandom, {20.0f, 20.0f}), kvNoErr);
  EXPECT_EQ(Instances().size(), 2u);
  host_.SetModifiers(kOptionKey);
  ASSERT_EQ(Drag(kRandom, {100.0f, 100.0f}), kvNoErr);
  EXPECT_EQ(Globals().downPoint.x, 100.0f);
  EXPECT_EQ(Instances().size(), 2u);
  host_.SetModifiers(0);
  ASSERT_EQ(Drag(kRandom, {110.0f, 110.0f}), kvNoErr);
  const std::vector<Point> centres = Centres();
  ASSERT_EQ(centres.size(), 4u);
  // Indices 2 and 3 are the two instances of the final drag.
  for (std::size_t index = 2; index < 4; ++index) {
    EXPECT_GE(centres[index].first, 100.0f);
    EXPECT_GE(centres[index].second, 100.0f);
  }
}

// --- Circular -----------------------------------------------------------------------

class CircularTest : public PatternToolTest {
 protected:
  void UseRingOf(int32_t copies) { Globals().copies[kCircular] = copies; }
};

// Aligned by default: each instance turns with its place on the ring, on top
// of the set angle.
TEST_F(CircularTest, SetsTheInstancesEvenlyOnTheRing) {
  // Around (10, 10), the ring through (60, 10) has a radius of 50. Its four places step a quarter
  // turn apart from +x, and each instance turns by 30 degrees (π/6) plus the angle of its place.
  UseRingOf(4);
  Globals().angle[kCircular] = 30.0f;
  ASSERT_EQ(Stroke(kCircular, {10.0f, 10.0f}, {60.0f, 10.0f}), kvNoErr);
  const std::vector<host::ArtView> ring = Instances();
  ASSERT_EQ(ring.size(), 4u);
  const std::vector<Point> places = {
      {60.0f, 10.0f}, {10.0f, 60.0f}, {-40.0f, 10.0f}, {10.0f, -40.0f}};
  for (std::size_t index = 0; index < ring.size(); ++index) {
    SCOPED_TRACE(index);
    ExpectCentreNear(ring[index], places[index]);
    ExpectInstanceTurn(ring[index], kPi / 6 + float(index) * kPi / 2);
  }
}

TEST_F(CircularTest, UnalignedInstancesTurnOnlyByTheAngle) {
  UseRingOf(3);
  Globals().angle[kCircular] = 45.0f;
  TurnOff(&PluginGlobals::alignSymbols, kCircular);
  // The cursor lies straight below, yet the first place is still on +x, because the cursor's
  // direction is off for this tool.
  ASSERT_EQ(Stroke(kCircular, {0.0f, 0.0f}, {0.0f, -20.0f}), kvNoErr);
  ASSERT_EQ(Instances().size(), 3u);
  for (const host::ArtView &art : Instances()) ExpectInstanceTurn(art, kPi / 4);
  ExpectCentreNear(Instances()[0], {20.0f, 0.0f});
}

// The cursor's direction moves the places round the ring; the instances turn
// by their place alone.
TEST_F(CircularTest, CursorDirectionTurnsThePlacesNotTheInstances) {
  UseRingOf(4);
  TurnOn(&PluginGlobals::angleFollowsCursor, kCircular);
  // A cursor straight up gives a cursor angle of π/2, so place 0 sits at (0, 50). The turns add
  // only the place angle, because Circular's base angle leaves out the cursor angle, unlike
  // Random's.
  ASSERT_EQ(Stroke(kCircular, {0.0f, 0.0f}, {0.0f, 50.0f}), kvNoErr);
  const std::vector<host::ArtView> ring = Instances();
  ASSERT_EQ(ring.size(), 4u);
  const std::vector<Point> places = {{0.0f, 50.0f}, {-50.0f, 0.0f}, {0.0f, -50.0f}, {50.0f, 0.0f}};
  for (std::size_t index = 0; index < ring.size(); ++index) {
    SCOPED_TRACE(index);
    ExpectCentreNear(ring[index], places[index]);
    ExpectInstanceTurn(ring[index], float(index) * kPi / 2);
  }
}

TEST_F(CircularTest, SquareLockTakesTheRadiusFromTheHorizontalDistance) {
  UseRingOf(4);
  TurnOn(&PluginGlobals::lockHorizontal, kCircular);
  // The radius matches a square offset of 30 on each axis, √2 × 30 ≈ 42.4, not the true distance
  // of about 76.2.
  ASSERT_EQ(Stroke(kCircular, {0.0f, 0.0f}, {-30.0f, 70.0f}), kvNoErr);
  ASSERT_EQ(Instances().size(), 4u);
  const float radius = std::sqrt(2.0f) * 30.0f;
  ExpectCentreNear(Instances()[0], {radius, 0.0f});
  ExpectCentreNear(Instances()[1], {0.0f, radius});
}

// Inside the gap the ring is not drawn, the previous one is taken back, and
// the running scale waits for the next ring.
TEST_F(CircularTest, GapLeavesTheDocumentEmptyAndKeepsTheScale) {
  // rangeLow is the gap and rangeHigh the decay percentage. At radius 100 the ring is full size
  // and runScale becomes 100 × 50% = 50. Just under radius 50 the cursor is inside the gap. At
  // radius 60 the size is 50 × 1 × 0.01 = 0.5, and runScale becomes 25.
  Globals().rangeLow[kCircular] = 50.0f;
  Globals().rangeHigh[kCircular] = 50.0f;
  Down(kCircular, {0.0f, 0.0f});
  ASSERT_EQ(Drag(kCircular, {100.0f, 0.0f}), kvNoErr);
  EXPECT_EQ(Instances().size(), 10u);
  EXPECT_EQ(Globals().runScale, 50.0f);
  ASSERT_EQ(Drag(kCircular, {30.0f, 40.0f - 1e-3f}), kvNoErr);
  EXPECT_TRUE(Instances().empty());
  EXPECT_EQ(Globals().runScale, 50.0f);
  ASSERT_EQ(Drag(kCircular, {0.0f, 60.0f}), kvNoErr);
  ASSERT_EQ(Instances().size(), 10u);
  ExpectInstanceForm(Instances()[0], 0.5f, 0.0f);
  EXPECT_EQ(Globals().runScale, 25.0f);
}

TEST_F(CircularTest, ZeroDragPlacesNothingAndKeepsTheScale) {
  // A radius of 0 returns before the decay line, so runScale keeps the 100 that mouse down set,
  // even though the decay is 50.
  Globals().rangeHigh[kCircular] = 50.0f;
  EXPECT_EQ(Stroke(kCircular, {5.0f, 5.0f}, {5.0f, 5.0f}), kvNoErr);
  EXPECT_TRUE(Instances().empty());
  EXPECT_EQ(Globals().runScale, 100.0f);
}

// Painted with a trail, each ring is half the size of the one before; a
// paused message neither paints nor shrinks the next ring.
TEST_F(CircularTest, DecaysFromOnePaintedRingToTheNext) {
  // The painted rings have sizes 1.0 and then 0.5, which leaves runScale at 25. The Control drag
  // returns before the decay line, so the next ring is 0.25 and runScale ends at 12.5. With two
  // places, each ring's second instance turns by π.
  UseRingOf(2);
  Globals().rangeHigh[kCircular] = 50.0f;
  TurnOn(&PluginGlobals::trailCursor, kCircular);
  Down(kCircular, {0.0f, 0.0f});
  ASSERT_EQ(Drag(kCircular, {40.0f, 0.0f}), kvNoErr);
  ASSERT_EQ(Drag(kCircular, {50.0f, 0.0f}), kvNoErr);
  host_.SetModifiers(kControlKey);
  ASSERT_EQ(Drag(kCircular, {55.0f, 0.0f}), kvNoErr);
  EXPECT_EQ(Globals().runScale, 25.0f);
  host_.SetModifiers(0);
  ASSERT_EQ(Drag(kCircular, {60.0f, 0.0f}), kvNoErr);
  const std::vector<host::ArtView> rings = Instances();
  ASSERT_EQ(rings.size(), 6u);
  const std::vector<float> sizes = {1.0f, 1.0f, 0.5f, 0.5f, 0.25f, 0.25f};
  for (std::size_t index = 0; index < rings.size(); ++index) {
    SCOPED_TRACE(index);
    ExpectInstanceForm(rings[index], sizes[index], float(index % 2) * kPi);
  }
  EXPECT_EQ(Globals().runScale, 12.5f);
}

// Without a trail the one ring on screen shrinks as the mouse moves.
TEST_F(CircularTest, DecaysTheRingOnScreenWithoutATrail) {
  UseRingOf(2);
  Globals().rangeHigh[kCircular] = 50.0f;
  // A scale of 50 halves every size. The first ring is 100 × 0.5 × 0.01 = 0.5 and leaves runScale
  // at 50. The second is 50 × 0.5 × 0.01 = 0.25, and it replaces the first on screen.
  Globals().scale[kCircular] = 50.0f;
  Down(kCircular, {0.0f, 0.0f});
  ASSERT_EQ(Drag(kCircular, {40.0f, 0.0f}), kvNoErr);
  ASSERT_EQ(Drag(kCircular, {50.0f, 0.0f}), kvNoErr);
  const std::vector<host::ArtView> ring = Instances();
  ASSERT_EQ(ring.size(), 2u);
  ExpectInstanceForm(ring[0], 0.25f, 0.0f);
  ExpectCentreNear(ring[0], {50.0f, 0.0f});
}

struct RingJitterCase {
  float jitter;
  std::vector<float> draws;  // one per instance
  std::vector<Point> places;
};

std::ostream &operator<<(std::ostream &out, const RingJitterCase &c) {
  return out << "jitter " << c.jitter;
}

class CircularJitter : public CircularTest, public ::testing::WithParamInterface<RingJitterCase> {};

// Every instance draws how much of the jitter to add to the radius, also when
// the jitter is 0; a negative jitter pulls inwards.
TEST_P(CircularJitter, AddsADrawnPartOfTheJitterToTheRadius) {
  UseRingOf(2);
  Globals().jitter[kCircular] = GetParam().jitter;
  UseDraws(GetParam().draws);
  ASSERT_EQ(Stroke(kCircular, {0.0f, 0.0f}, {0.0f, 40.0f}), kvNoErr);
  const std::vector<host::ArtView> ring = Instances();
  ASSERT_EQ(ring.size(), 2u);
  ExpectCentreNear(ring[0], GetParam().places[0]);
  ExpectCentreNear(ring[1], GetParam().places[1]);
  EXPECT_EQ(host_.RemainingDraws(), 0);
}

// With a jitter of 10, place 0 reaches 40 + 0.5 × 10 = 45, and place 1, at π, reaches 40 + 0.25 ×
// 10 = 42.5. The cursor straight up does not turn the places, since the cursor's direction is off.
INSTANTIATE_TEST_SUITE_P(
    Jitters, CircularJitter,
    ::testing::Values(RingJitterCase{0.0f, {0.5f, 0.9f}, {{40.0f, 0.0f}, {-40.0f, 0.0f}}},
                      RingJitterCase{10.0f, {0.5f, 0.25f}, {{45.0f, 0.0f}, {-42.5f, 0.0f}}},
                      RingJitterCase{-10.0f, {0.5f, 0.25f}, {{35.0f, 0.0f}, {-37.5f, 0.0f}}}));

// A skipped place stays empty; the others keep their angles.
TEST_F(CircularTest, SkippedPlacesStayEmpty) {
  UseRingOf(4);
  TurnOn(&PluginGlobals::randomSkip, kCircular);
  // A skipped place uses one draw, and a kept place uses two: the skip test and the jitter. The
  // traced result shows that 0.9 skips and 0.1 keeps, so places 1 and 3 survive, at π/2 and 3π/2
  // on the radius of 30.
  UseDraws({0.9f, 0.1f, 0.0f, 0.9f, 0.1f, 0.0f});
  ASSERT_EQ(Stroke(kCircular, {0.0f, 0.0f}, {30.0f, 0.0f}), kvNoErr);
  const std::vector<host::ArtView> ring = Instances();
  ASSERT_EQ(ring.size(), 2u);
  ExpectCentreNear(ring[0], {0.0f, 30.0f});
  ExpectCentreNear(ring[1], {0.0f, -30.0f});
  EXPECT_EQ(host_.RemainingDraws(), 0);
}

// Only the second instance flips.
TEST_F(CircularTest, TurnsScalesAndPlacesInOrder) {
  UseRingOf(2);
  for (ToolFlags PluginGlobals::*flag :
       {&PluginGlobals::randomSkip, &PluginGlobals::paletteOrder, &PluginGlobals::flipAlternate,
        &PluginGlobals::randomAngle, &PluginGlobals::angleFollowsCursor,
        &PluginGlobals::lockHorizontal, &PluginGlobals::expandSymbol}) {
    TurnOn(flag, kCircular);
  }
  // Each instance uses three draws: the skip test of 0.1 keeps it, the turn takes 0.5, and the
  // jitter takes 0. Palette order picks the symbol without a draw.
  UseDraws({0.1f, 0.5f, 0.0f, 0.1f, 0.5f, 0.0f});
  const std::vector<std::string> start = {kDraw, kNth, kCreate, kRead, kTranslate};
  const std::vector<std::string> ending = {kDraw,      kRotate, kRotate, kScale,
                                           kTranslate, kDraw,   kCos,    kSin,
                                           kTranslate, kWrite,  kExpand, kDispose};
  // The square root is the ring's radius. Circular flips right after the move to the origin,
  // before either turn, so the second instance's extra rotation comes before its ending calls.
  const std::vector<std::string> expected = Joined({
      FrameCalls(),
      {kKeys, kKeys, kKeys, kSqrt, kAngle, kRadians},
      start,
      ending,
      start,
      {kRotate},
      ending,
  });
  EXPECT_EQ(CallsOfDrag(kCircular, {0.0f, 0.0f}, {20.0f, 10.0f}), expected);
  EXPECT_EQ(host_.RemainingDraws(), 0);
}

// Circular's settings that the keys step.
struct RingSettings {
  float angle;
  int32_t copies;
  float jitter;
};

// Printed as part of a case, so a failing key case shows the settings it started from.
std::ostream &operator<<(std::ostream &out, const RingSettings &s) {
  return out << "angle " << s.angle << ", copies " << s.copies << ", jitter " << s.jitter;
}

struct CircularKeyCase {
  int32_t keys;
  RingSettings before;
  RingSettings after;
};

std::ostream &operator<<(std::ostream &out, const CircularKeyCase &c) {
  return out << "keys 0x" << std::hex << c.keys << std::dec << ", " << c.before;
}

class CircularKeys : public CircularTest, public ::testing::WithParamInterface<CircularKeyCase> {};

TEST_P(CircularKeys, StepTheAngleTheCountOrTheJitter) {
  const CircularKeyCase &c = GetParam();
  Globals().angle[kCircular] = c.before.angle;
  UseRingOf(c.before.copies);
  Globals().jitter[kCircular] = c.before.jitter;
  host_.SetModifiers(c.keys);
  ASSERT_EQ(Stroke(kCircular, {0.0f, 0.0f}, {300.0f, 0.0f}), kvNoErr);
  EXPECT_EQ(Globals().angle[kCircular], c.after.angle);
  EXPECT_EQ(Globals().copies[kCircular], c.after.copies);
  EXPECT_EQ(Globals().jitter[kCircular], c.after.jitter);
  EXPECT_EQ(Instances().size(), static_cast<std::size_t>(c.after.copies));
}

// In Circular, Shift with Control turns the angle, whereas Random treats the same keys as Shift
// alone and adds an instance.
constexpr int32_t kShiftControl = kShiftKey | kControlKey;

// StepWrapping moves by 5 and wraps past the top to the bottom: an angle of 360 becomes 0, and a
// jitter of 100 becomes -100. A jitter of 150, already above the top, also lands on -100. Shift
// takes precedence over Option. Control alone, without a trail, changes nothing and still draws
// the full ring.
INSTANTIATE_TEST_SUITE_P(
    Keys, CircularKeys,
    ::testing::Values(CircularKeyCase{kShiftControl, {355.0f, 3, 0.0f}, {360.0f, 3, 0.0f}},
                      CircularKeyCase{kShiftControl, {360.0f, 3, 0.0f}, {0.0f, 3, 0.0f}},
                      CircularKeyCase{kShiftKey, {0.0f, 10, 0.0f}, {0.0f, 11, 0.0f}},
                      CircularKeyCase{kShiftKey, {0.0f, 40, 0.0f}, {0.0f, 2, 0.0f}},
                      CircularKeyCase{kOptionKey, {0.0f, 3, 95.0f}, {0.0f, 3, 100.0f}},
                      CircularKeyCase{kOptionKey, {0.0f, 3, 100.0f}, {0.0f, 3, -100.0f}},
                      CircularKeyCase{kOptionKey, {0.0f, 3, -100.0f}, {0.0f, 3, -95.0f}},
                      CircularKeyCase{kOptionKey, {0.0f, 3, 150.0f}, {0.0f, 3, -100.0f}},
                      CircularKeyCase{kShiftKey | kOptionKey, {0.0f, 3, 0.0f}, {0.0f, 4, 0.0f}},
                      CircularKeyCase{kControlKey, {10.0f, 3, 5.0f}, {10.0f, 3, 5.0f}}));

// Option widens the jitter but never moves the ring's centre, even while
// painting.
TEST_F(CircularTest, OptionKeepsTheCentreWhilePainting) {
  // Unlike Random's Option, Circular's Option only steps the jitter, here from 0 to 5. It keeps
  // painting and leaves the mouse-down point where it was.
  UseRingOf(2);
  TurnOn(&PluginGlobals::trailCursor, kCircular);
  Down(kCircular, {0.0f, 0.0f});
  host_.SetModifiers(kOptionKey);
  ASSERT_EQ(Drag(kCircular, {50.0f, 0.0f}), kvNoErr);
  EXPECT_EQ(Globals().downPoint.x, 0.0f);
  EXPECT_EQ(Globals().jitter[kCircular], 5.0f);
  EXPECT_EQ(Instances().size(), 2u);
}

// --- failures -------------------------------------------------------------------------

class BrushAndRingFailures : public PatternToolTest,
                             public ::testing::WithParamInterface<ToolIndex> {};

// The instance whose write failed is taken back, and nothing follows it; the
// ring keeps its running scale.
TEST_P(BrushAndRingFailures, ReturnsTheCodeAtOnce) {
  // With a decay of 50, a ring that ran to the end would leave runScale at 50. A value of 100
  // shows that the failed message returned before the decay step.
  Globals().rangeHigh[kCircular] = 50.0f;
  Down(GetParam(), {5.0f, 5.0f});
  // The second matrix write fails, so the first instance stays, the second is taken back, and no
  // third instance is created.
  FailOn("AI Symbol Suite.SetInstanceMatrix", 2);
  EXPECT_EQ(Drag(GetParam(), {95.0f, 95.0f}), kFailure);
  EXPECT_EQ(Instances().size(), 1u);
  EXPECT_EQ(Globals().runScale, 100.0f);
}

TEST_P(BrushAndRingFailures, EndsAtAFailedCreationToo) {
  Down(GetParam(), {5.0f, 5.0f});
  // The third creation fails, so only the two instances already finished remain.
  FailOn("AI Symbol Suite.NewInstance", 3);
  EXPECT_EQ(Drag(GetParam(), {95.0f, 95.0f}), kFailure);
  EXPECT_EQ(Instances().size(), 2u);
  EXPECT_EQ(Globals().runScale, 100.0f);
}

// Both branches place each instance through CreateInstance and FinishInstance and stop at the
// first Flow::kEnd, so each failure case ends the same way for either tool.
INSTANTIATE_TEST_SUITE_P(Tools, BrushAndRingFailures, ::testing::Values(kRandom, kCircular));

}  // namespace
}  // namespace kavro::testing
