// The Scaledown line, placed by the real host: the running size, the twist,
// skips, the axis lock, the modifier keys and failures.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "plugin/patterns/drag_steps.h"
#include "plugin/testing/pattern_test_support.h"

namespace kavro::testing {
namespace {

// Size comparisons allow only single-precision rounding, so an extra or missing multiplication by
// the percentage would fail them.
constexpr float kSizeTolerance = 1e-6f;

// Every case here drives the Scaledown tool; the copy count set through UseLineOf is both the loop
// bound and the divisor for the gap steps and the twist.
class ScaledownTest : public PatternToolTest {
 protected:
  void UseLineOf(int32_t copies) { Globals().copies[kScaledown] = copies; }
};

// With the defaults (10 instances, 90 %) the first instance already has 0.9
// of its natural size and the last 0.9 to the power 10.
TEST_F(ScaledownTest, EachInstanceIsSmallerThanTheOneBefore) {
  // The drag is (90, 45) over 10 instances, so each step is 90 / 9 = 10 across and 45 / 9 = 5 up,
  // and instance 9 lands on the cursor at (100, 45).
  ASSERT_EQ(Stroke(kScaledown, {10.0f, 0.0f}, {100.0f, 45.0f}), kvNoErr);
  const std::vector<host::ArtView> line = Instances();
  ASSERT_EQ(line.size(), 10u);
  for (std::size_t index = 0; index < line.size(); ++index) {
    SCOPED_TRACE(index);
    // The exponent is index + 1 because the size is multiplied before the first instance is
    // placed.
    ExpectInstanceForm(line[index], std::pow(0.9f, float(index + 1)), 0.0f, kSizeTolerance);
    EXPECT_EQ(Centre(line[index]), (Point{10.0f + 10.0f * float(index), 5.0f * float(index)}));
  }
}

// One percentage and the sizes its first three instances are expected to have.
struct SizeRunCase {
  float percent;
  std::vector<float> sizes;
};

// Names each parameterised case by its percentage in the test output.
std::ostream &operator<<(std::ostream &out, const SizeRunCase &c) {
  return out << c.percent << "%";
}

class ScaledownSizeRun : public ScaledownTest, public ::testing::WithParamInterface<SizeRunCase> {};

// Above 100 the line grows; a negative percentage changes the sign from one
// instance to the next, which turns every second one by half a turn.
TEST_P(ScaledownSizeRun, MultipliesThePercentageInOncePerInstance) {
  // Three instances over a drag of 20 put them 10 apart.
  UseLineOf(3);
  Globals().scale[kScaledown] = GetParam().percent;
  ASSERT_EQ(Stroke(kScaledown, {0.0f, 0.0f}, {20.0f, 0.0f}), kvNoErr);
  const std::vector<host::ArtView> line = Instances();
  ASSERT_EQ(line.size(), 3u);
  for (std::size_t index = 0; index < line.size(); ++index) {
    SCOPED_TRACE(index);
    ExpectInstanceForm(line[index], GetParam().sizes[index], 0.0f, kSizeTolerance);
  }
}

// 100 keeps every size at 1 and 110 compounds to 1.1, 1.21 and 1.331. At 0 the sizes collapse to
// zero, yet all three are still placed, because a zero size is finite and does not end the line.
INSTANTIATE_TEST_SUITE_P(Percentages, ScaledownSizeRun,
                         ::testing::Values(SizeRunCase{100.0f, {1.0f, 1.0f, 1.0f}},
                                           SizeRunCase{110.0f, {1.1f, 1.21f, 1.331f}},
                                           SizeRunCase{-90.0f, {-0.9f, 0.81f, -0.729f}},
                                           SizeRunCase{0.0f, {0.0f, 0.0f, 0.0f}}));

// Skipped instances leave gaps but do not shrink the line: the placed ones
// still run 0.9, 0.81, 0.729.
TEST_F(ScaledownTest, OnlyPlacedInstancesShrinkTheLine) {
  // Five instances over 40 give steps of 10. A draw of 0.1 places and 0.9 skips, so instances 0, 2
  // and 4 are placed at 0, 20 and 40.
  UseLineOf(5);
  TurnOn(&PluginGlobals::randomSkip, kScaledown);
  // The skip draws; a placed instance also draws its two jitter offsets.
  UseDraws({0.1f, 0.0f, 0.0f, 0.9f, 0.1f, 0.0f, 0.0f, 0.9f, 0.1f, 0.0f, 0.0f});
  ASSERT_EQ(Stroke(kScaledown, {0.0f, 0.0f}, {40.0f, 0.0f}), kvNoErr);
  const std::vector<host::ArtView> line = Instances();
  ASSERT_EQ(line.size(), 3u);
  // Three multiplications for three placed instances; had the skips shrunk the line too, the last
  // would be 0.9 to the fifth.
  const std::vector<float> sizes = {0.9f, 0.81f, 0.729f};
  for (std::size_t index = 0; index < line.size(); ++index) {
    SCOPED_TRACE(index);
    ExpectInstanceForm(line[index], sizes[index], 0.0f, kSizeTolerance);
    EXPECT_EQ(Centre(line[index]), (Point{20.0f * float(index), 0.0f}));
  }
  // A placed instance takes three draws and a skipped one takes one: 3 + 1 + 3 + 1 + 3 = 11, all
  // used.
  EXPECT_EQ(host_.RemainingDraws(), 0);
}

// Each message starts again from full size.
TEST_F(ScaledownTest, EveryMessageStartsAgainAtFullSize) {
  // Two messages with two instances each; only the second message's pair is left in the document.
  UseLineOf(2);
  Down(kScaledown, {0.0f, 0.0f});
  ASSERT_EQ(Drag(kScaledown, {10.0f, 0.0f}), kvNoErr);
  ASSERT_EQ(Drag(kScaledown, {20.0f, 0.0f}), kvNoErr);
  const std::vector<host::ArtView> line = Instances();
  ASSERT_EQ(line.size(), 2u);
  // Had the size carried over from the first message, these would be 0.729 and 0.6561.
  ExpectInstanceForm(line[0], 0.9f, 0.0f, kSizeTolerance);
  ExpectInstanceForm(line[1], 0.81f, 0.0f, kSizeTolerance);
}

// A drag of zero length returns before the loop, so no instance is created.
TEST_F(ScaledownTest, ZeroDragPlacesNothing) {
  EXPECT_EQ(Stroke(kScaledown, {5.0f, 5.0f}, {5.0f, 5.0f}), kvNoErr);
  EXPECT_TRUE(Instances().empty());
}

// At 100 % every instance keeps size 1, so the centres show only the step and the jitter.
TEST_F(ScaledownTest, JitterIsOneSidedWithTheVerticalDrawFirst) {
  UseLineOf(2);
  Globals().scale[kScaledown] = 100.0f;
  Globals().jitter[kScaledown] = 8.0f;
  // Instance 0 gets y = 0.25 × 8 = 2 and x = 0.75 × 8 = 6. Instance 1 gets y = 0.5 × 8 = 4 and x =
  // 0, added to its step of 100.
  UseDraws({0.25f, 0.75f, 0.5f, 0.0f});
  ASSERT_EQ(Stroke(kScaledown, {0.0f, 0.0f}, {100.0f, 0.0f}), kvNoErr);
  EXPECT_EQ(Centres(), (std::vector<Point>{{6.0f, 2.0f}, {100.0f, 4.0f}}));
}

// A twist count and whether the line should turn at all with it.
struct TwistCase {
  int32_t count;
  bool twisted;
};

std::ostream &operator<<(std::ostream &out, const TwistCase &c) {
  return out << "count " << c.count;
}

class ScaledownTwist : public ScaledownTest, public ::testing::WithParamInterface<TwistCase> {};

// Five twisted instances turn by 0, 1/4, 2/4, 3/4 and 4/4 of a turn, the last
// matching the first; any count but 0 twists the same way.
TEST_P(ScaledownTwist, TurnsEachInstanceAQuarterFurther) {
  // Five instances twist by 2π × 5 / 4 each, so instance i looks i quarter turns on.
  UseLineOf(5);
  Globals().scale[kScaledown] = 100.0f;
  Globals().count[kScaledown] = GetParam().count;
  ASSERT_EQ(Stroke(kScaledown, {0.0f, 0.0f}, {40.0f, 0.0f}), kvNoErr);
  const std::vector<host::ArtView> line = Instances();
  ASSERT_EQ(line.size(), 5u);
  for (std::size_t index = 0; index < line.size(); ++index) {
    SCOPED_TRACE(index);
    const float turn = GetParam().twisted ? float(index) * kPi / 2 : 0.0f;
    // The looser tolerance covers the whole angle growing to 4 × 2.5π before it is compared as a
    // quarter-turn multiple.
    ExpectInstanceForm(line[index], 1.0f, turn, 1e-5f);
    EXPECT_EQ(Centre(line[index]), (Point{10.0f * float(index), 0.0f}));
  }
}

// The count is only tested against zero, so 1, 7 and even −3 give the same twist. The amount per
// instance comes from the copies alone.
INSTANTIATE_TEST_SUITE_P(Counts, ScaledownTwist,
                         ::testing::Values(TwistCase{0, false}, TwistCase{1, true},
                                           TwistCase{7, true}, TwistCase{-3, true}));

// Instance i turns by i times the whole 2 pi x copies / (copies - 1), not by
// its remainder alone: to the bit, the host's cosine and sine of that angle.
TEST_F(ScaledownTest, TwistTurnsByTheWholeAngleNotItsRemainder) {
  UseLineOf(5);
  Globals().scale[kScaledown] = 100.0f;
  Globals().count[kScaledown] = 1;
  ASSERT_EQ(Stroke(kScaledown, {0.0f, 0.0f}, {40.0f, 0.0f}), kvNoErr);
  ASSERT_EQ(Instances().size(), 5u);
  // Instance 1 turns by one whole twist of 2.5π. Comparing bit for bit shows the angle was never
  // reduced to π/2 before the host took its cosine and sine.
  const double twist = double{kFullTurn * 5.0f / 4.0f};
  EXPECT_EQ(Instances()[1].matrix.a, static_cast<float>(std::cos(twist)));
  EXPECT_EQ(Instances()[1].matrix.b, static_cast<float>(std::sin(twist)));
}

// The drag (10, 20) is locked so that only its vertical part is stepped: 20 / 2 gives steps of 10.
TEST_F(ScaledownTest, AxisLockStillTurnsWithTheTrueCursorDirection) {
  UseLineOf(3);
  Globals().scale[kScaledown] = 100.0f;
  TurnOn(&PluginGlobals::lockHorizontal, kScaledown);
  TurnOn(&PluginGlobals::angleFollowsCursor, kScaledown);
  ASSERT_EQ(Stroke(kScaledown, {0.0f, 0.0f}, {10.0f, 20.0f}), kvNoErr);
  EXPECT_EQ(Centres(), (std::vector<Point>{{0.0f, 0.0f}, {0.0f, 10.0f}, {0.0f, 20.0f}}));
  // The turn is atan2(20, 10), taken from the unlocked points before LockToAxis changes the drag.
  for (const host::ArtView &art : Instances()) ExpectInstanceTurn(art, std::atan2(20.0f, 10.0f));
}

// With flipping on, every odd index is turned by half a turn on top of its other turns.
TEST_F(ScaledownTest, FlipsEverySecondInstance) {
  UseLineOf(3);
  Globals().scale[kScaledown] = 100.0f;
  TurnOn(&PluginGlobals::flipAlternate, kScaledown);
  ASSERT_EQ(Stroke(kScaledown, {0.0f, 0.0f}, {20.0f, 0.0f}), kvNoErr);
  const std::vector<host::ArtView> line = Instances();
  ASSERT_EQ(line.size(), 3u);
  ExpectInstanceTurn(line[0], 0.0f);
  ExpectInstanceTurn(line[1], kPi);
  ExpectInstanceTurn(line[2], 0.0f);
}

// Only the second instance flips.
TEST_F(ScaledownTest, TwistsTurnsAndScalesInOrder) {
  // Every flag is on and the twist is enabled, so each optional step appears in the call list.
  UseLineOf(2);
  Globals().count[kScaledown] = 1;
  for (ToolFlags PluginGlobals::*flag :
       {&PluginGlobals::randomSkip, &PluginGlobals::paletteOrder, &PluginGlobals::flipAlternate,
        &PluginGlobals::randomAngle, &PluginGlobals::angleFollowsCursor,
        &PluginGlobals::lockHorizontal, &PluginGlobals::expandSymbol}) {
    TurnOn(flag, kScaledown);
  }
  // Each instance draws four times: once for the skip, once for the random turn and twice for the
  // jitter.
  UseDraws({0.1f, 0.5f, 0.0f, 0.0f, 0.1f, 0.5f, 0.0f, 0.0f});
  const std::vector<std::string> start = {kDraw,      kNth,    kCreate, kRead,
                                          kTranslate, kRotate, kDraw,   kRotate};
  const std::vector<std::string> ending = {kRotate,    kScale, kDraw,   kDraw,
                                           kTranslate, kWrite, kExpand, kDispose};
  // No modifier is held, so all three key tests run. The second instance alone gets the extra
  // kRotate between start and ending.
  const std::vector<std::string> expected = Joined({
      FrameCalls(),
      {kKeys, kKeys, kKeys, kAngle, kAngle, kRadians},
      start,
      ending,
      start,
      {kRotate},
      ending,
  });
  EXPECT_EQ(CallsOfDrag(kScaledown, {0.0f, 0.0f}, {20.0f, 10.0f}), expected);
  EXPECT_EQ(host_.RemainingDraws(), 0);
}

// --- modifier keys ------------------------------------------------------------

// Scaledown's settings that the keys step.
struct LineSettings {
  // The three settings the keys can step, compared before and after one stroke.
  float scale;
  int32_t copies;
  int32_t count;
};

std::ostream &operator<<(std::ostream &out, const LineSettings &s) {
  return out << "scale " << s.scale << ", copies " << s.copies << ", count " << s.count;
}

// A modifier bitmask together with the settings before and after a single stroke.
struct ScaledownKeyCase {
  int32_t keys;
  LineSettings before;
  LineSettings after;
};

// Prints the keys in hex, then restores decimal so the settings print normally.
std::ostream &operator<<(std::ostream &out, const ScaledownKeyCase &c) {
  return out << "keys 0x" << std::hex << c.keys << std::dec << ", " << c.before;
}

class ScaledownKeys : public ScaledownTest,
                      public ::testing::WithParamInterface<ScaledownKeyCase> {};

// The instance count shows that the keys step the settings before the line is placed in the same
// message.
TEST_P(ScaledownKeys, StepTheScaleTheCountOrTheTwist) {
  const ScaledownKeyCase &c = GetParam();
  Globals().scale[kScaledown] = c.before.scale;
  UseLineOf(c.before.copies);
  Globals().count[kScaledown] = c.before.count;
  host_.SetModifiers(c.keys);
  ASSERT_EQ(Stroke(kScaledown, {0.0f, 0.0f}, {100.0f, 0.0f}), kvNoErr);
  EXPECT_EQ(Globals().scale[kScaledown], c.after.scale);
  EXPECT_EQ(Globals().copies[kScaledown], c.after.copies);
  EXPECT_EQ(Globals().count[kScaledown], c.after.count);
  EXPECT_EQ(Instances().size(), static_cast<std::size_t>(c.after.copies));
}

// Shift with Control is the only pair that steps the percentage.
constexpr int32_t kShiftControl = kShiftKey | kControlKey;

// The percentage wraps from 30 to 100, and anything below 30 also wraps to 100. Copies go from 40
// back to 2 and the count from 20 or more back to 0. When two keys are held, Shift beats Option
// and Control beats Option.
INSTANTIATE_TEST_SUITE_P(
    Keys, ScaledownKeys,
    ::testing::Values(ScaledownKeyCase{kShiftControl, {90.0f, 3, 0}, {89.0f, 3, 0}},
                      ScaledownKeyCase{kShiftControl, {31.0f, 3, 0}, {30.0f, 3, 0}},
                      ScaledownKeyCase{kShiftControl, {30.0f, 3, 0}, {100.0f, 3, 0}},
                      ScaledownKeyCase{kShiftControl, {-50.0f, 3, 0}, {100.0f, 3, 0}},
                      ScaledownKeyCase{kShiftKey, {90.0f, 10, 0}, {90.0f, 11, 0}},
                      ScaledownKeyCase{kShiftKey, {90.0f, 40, 0}, {90.0f, 2, 0}},
                      ScaledownKeyCase{kOptionKey, {90.0f, 3, 0}, {90.0f, 3, 1}},
                      ScaledownKeyCase{kOptionKey, {90.0f, 3, 19}, {90.0f, 3, 20}},
                      ScaledownKeyCase{kOptionKey, {90.0f, 3, 20}, {90.0f, 3, 0}},
                      ScaledownKeyCase{kOptionKey, {90.0f, 3, 35}, {90.0f, 3, 0}},
                      ScaledownKeyCase{kOptionKey | kControlKey, {90.0f, 3, 0}, {90.0f, 3, 0}},
                      ScaledownKeyCase{kShiftKey | kOptionKey, {90.0f, 3, 0}, {90.0f, 4, 0}},
                      ScaledownKeyCase{kControlKey, {90.0f, 3, 5}, {90.0f, 3, 5}}));

// Control pauses painting; Option switches the twist but never moves the
// origin.
TEST_F(ScaledownTest, PausesButNeverMovesTheOriginWhilePainting) {
  // Trailing keeps earlier messages' instances, so any gap in the centres shows where painting
  // paused.
  UseLineOf(2);
  TurnOn(&PluginGlobals::trailCursor, kScaledown);
  Down(kScaledown, {0.0f, 0.0f});
  ASSERT_EQ(Drag(kScaledown, {10.0f, 0.0f}), kvNoErr);
  host_.SetModifiers(kControlKey);
  ASSERT_EQ(Drag(kScaledown, {20.0f, 0.0f}), kvNoErr);
  EXPECT_EQ(Instances().size(), 2u);
  host_.SetModifiers(kOptionKey);
  ASSERT_EQ(Drag(kScaledown, {30.0f, 0.0f}), kvNoErr);
  // The pair drawn while Option was held still starts at the original mouse-down point, 0.
  EXPECT_EQ(Globals().downPoint.x, 0.0f);
  EXPECT_EQ(Globals().count[kScaledown], 1);
  EXPECT_EQ(Centres(),
            (std::vector<Point>{{0.0f, 0.0f}, {10.0f, 0.0f}, {0.0f, 0.0f}, {30.0f, 0.0f}}));
}

// --- failures -------------------------------------------------------------------

// The instance whose write failed is taken back, and nothing follows it.
TEST_F(ScaledownTest, EndsAtAFailedWrite) {
  // With the second matrix write failing, only instance 0 at the mouse-down point remains, and the
  // error code is returned.
  Down(kScaledown, {5.0f, 5.0f});
  FailOn("AI Symbol Suite.SetInstanceMatrix", 2);
  EXPECT_EQ(Drag(kScaledown, {95.0f, 95.0f}), kFailure);
  EXPECT_EQ(Centres(), (std::vector<Point>{{5.0f, 5.0f}}));
}

TEST_F(ScaledownTest, EndsAtAFailedCreation) {
  Down(kScaledown, {5.0f, 5.0f});
  // When the third creation fails, the two instances already written stay in the document.
  FailOn("AI Symbol Suite.NewInstance", 3);
  EXPECT_EQ(Drag(kScaledown, {95.0f, 95.0f}), kFailure);
  EXPECT_EQ(Instances().size(), 2u);
}

}  // namespace
}  // namespace kavro::testing
