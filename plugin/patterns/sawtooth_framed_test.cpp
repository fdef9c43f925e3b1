// The Sawtooth tooth and the Framed border, placed by the real host:
// positions, turns, sizes, random offsets, the modifier keys and failed
// writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "plugin/testing/pattern_test_support.h"

namespace kavro::testing {
namespace {

// Fixture for the Sawtooth cases; the parameterised key cases further down derive from it and
// share its setup.
class SawtoothTest : public PatternToolTest {};

// --- Sawtooth ------------------------------------------------------------------

// Up from the mouse-down point to one step short of the cursor's height, then
// down from the tip to the cursor.
TEST_F(SawtoothTest, DrawsTheVerticalEdgeThenTheSlantedEdge) {
  // Ten copies and a drag of (90, 45) give steps of 5 up and 10 across. Nine instances climb from
  // (10, 20) to (10, 60). Ten more run from the tip at (10, 65) to (100, 20), which is level again
  // with the mouse-down point.
  ASSERT_EQ(Stroke(kSawtooth, {10.0f, 20.0f}, {100.0f, 65.0f}), kvNoErr);
  std::vector<Point> tooth;
  for (int index = 0; index < 9; ++index) tooth.emplace_back(10.0f, 20.0f + 5.0f * float(index));
  for (int index = 0; index < 10; ++index) {
    tooth.emplace_back(10.0f + 10.0f * float(index), 65.0f - 5.0f * float(index));
  }
  EXPECT_EQ(Centres(), tooth);
}

// The lock turns the drag of (-40, 100) into (-40, -40), so both steps are -20. Two instances go
// down to (0, -20), the tip sits at (0, -40), and the slanted edge comes back to the mouse-down
// height at x = -40.
TEST_F(SawtoothTest, SquareLockTurnsTheToothOverForACursorOnTheLeft) {
  Globals().copies[kSawtooth] = 3;
  TurnOn(&PluginGlobals::lockHorizontal, kSawtooth);
  ASSERT_EQ(Stroke(kSawtooth, {0.0f, 0.0f}, {-40.0f, 100.0f}), kvNoErr);
  EXPECT_EQ(Centres(),
            (std::vector<Point>{
                {0.0f, 0.0f}, {0.0f, -20.0f}, {0.0f, -40.0f}, {-20.0f, -20.0f}, {-40.0f, 0.0f}}));
}

// The tip sits exactly at the cursor's height, not where the vertical
// edge's repeated steps (7 of 10/7) would put it.
TEST_F(SawtoothTest, TipLiesExactlyAtTheCursorsHeight) {
  // Eight copies over a height of 10 give a step of 10/7, and seven float additions of it need not
  // land exactly on 10. The slanted loop starts again from the height itself, so the tip can be
  // checked exactly, and the next centre one x step of 70/7 = 10 along.
  Globals().copies[kSawtooth] = 8;
  ASSERT_EQ(Stroke(kSawtooth, {0.0f, 0.0f}, {70.0f, 10.0f}), kvNoErr);
  const std::vector<Point> tooth = Centres();
  // Seven instances on the vertical edge (copies - 1) and eight on the slanted edge.
  ASSERT_EQ(tooth.size(), 15u);
  EXPECT_EQ(tooth[7], (Point{0.0f, 10.0f}));
  EXPECT_EQ(tooth[8].first, 10.0f);
}

TEST_F(SawtoothTest, ZeroDragPlacesNothing) {
  // DragIsEmpty ends the message before any instance is created, and the stroke still reports no
  // error.
  EXPECT_EQ(Stroke(kSawtooth, {5.0f, 5.0f}, {5.0f, 5.0f}), kvNoErr);
  EXPECT_TRUE(Instances().empty());
}

// The flips count again from the tip, so the tip itself is never flipped.
TEST_F(SawtoothTest, FlipCountStartsAgainAtTheTip) {
  TurnOn(&PluginGlobals::flipAlternate, kSawtooth);
  // With ten copies the vertical edge flips indices 1, 3, 5 and 7 of its 0 to 8. The slanted edge
  // counts from 0 again, so entries 8 and 9 of the list, the last vertical one and the tip, are
  // both unflipped.
  ASSERT_EQ(Stroke(kSawtooth, {0.0f, 0.0f}, {90.0f, 45.0f}), kvNoErr);
  const std::vector<host::ArtView> tooth = Instances();
  ASSERT_EQ(tooth.size(), 19u);
  const std::vector<int> flipped = {0, 1, 0, 1, 0, 1, 0, 1, 0,  // vertical edge
                                    0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
  for (std::size_t index = 0; index < tooth.size(); ++index) {
    SCOPED_TRACE(index);
    // A flipped instance shows a half turn, kPi; an unflipped one shows none.
    ExpectInstanceTurn(tooth[index], flipped[index] == 1 ? kPi : 0.0f);
  }
}

TEST_F(SawtoothTest, JitterIsOneSidedWithTheVerticalDrawFirst) {
  Globals().copies[kSawtooth] = 2;
  Globals().jitter[kSawtooth] = 8.0f;
  // Each placed instance takes two draws after its turns, y first and then x, each multiplied by
  // the jitter of 8 and never negative. 0.25 and 0.75 move the first instance by (6, 2). 0.5 and 0
  // move the tip to (0, 54). 0.125 and 0.375 move the end from (100, 0) to (103, 1).
  UseDraws({0.25f, 0.75f, 0.5f, 0.0f, 0.125f, 0.375f});
  ASSERT_EQ(Stroke(kSawtooth, {0.0f, 0.0f}, {100.0f, 50.0f}), kvNoErr);
  EXPECT_EQ(Centres(), (std::vector<Point>{{6.0f, 2.0f}, {0.0f, 54.0f}, {103.0f, 1.0f}}));
  // All six draws are spent, so no other step drew.
  EXPECT_EQ(host_.RemainingDraws(), 0);
}

TEST_F(SawtoothTest, ScalesByItsPercentageAndTurnsByItsAngle) {
  Globals().copies[kSawtooth] = 2;
  Globals().scale[kSawtooth] = 50.0f;
  Globals().angle[kSawtooth] = 90.0f;
  // Two copies over (10, 10) give one vertical instance and two slanted ones. Each is expected at
  // half size with a turn of the 90 degrees alone.
  ASSERT_EQ(Stroke(kSawtooth, {0.0f, 0.0f}, {10.0f, 10.0f}), kvNoErr);
  ASSERT_EQ(Instances().size(), 3u);
  for (const host::ArtView &art : Instances()) ExpectInstanceForm(art, 0.5f, kPi / 2);
}

// The vertical edge flips before its fixed turn and turns at random last;
// the slanted edge turns at random first. Only the middle three instances are
// placed.
TEST_F(SawtoothTest, TurnsAndDrawsInTheOrderOfEachEdge) {
  Globals().copies[kSawtooth] = 3;
  Globals().scale[kSawtooth] = 50.0f;
  // Turns on every setting that adds a call or a draw for Sawtooth, so the recorded calls show the
  // whole order of steps.
  for (ToolFlags PluginGlobals::*flag :
       {&PluginGlobals::randomSkip, &PluginGlobals::paletteOrder, &PluginGlobals::flipAlternate,
        &PluginGlobals::randomAngle, &PluginGlobals::angleFollowsCursor,
        &PluginGlobals::expandSymbol}) {
    TurnOn(flag, kSawtooth);
  }
  // 0.9 skips the first vertical instance. Each of the three placed instances then takes 0.1 to be
  // kept, 0.5 for its random turn and 0, 0 for its one-sided jitter. The final 0.9 skips the end
  // of the slanted edge.
  UseDraws({0.9f, 0.1f, 0.5f, 0.0f, 0.0f, 0.1f, 0.5f, 0.0f, 0.0f, 0.1f, 0.5f, 0.0f, 0.0f, 0.9f});
  // Each placed instance ends alike: two jitter draws, one translation to its target, then the
  // write, the expansion and the disposal.
  const std::vector<std::string> ending = {kDraw, kDraw, kTranslate, kWrite, kExpand, kDispose};
  // The placed instances are vertical index 1, whose flip precedes the base rotation; the tip at
  // slanted index 0, which has no flip and so one rotation fewer; and slanted index 1, whose flip
  // follows its random turn.
  const std::vector<std::string> expected = Joined({
      FrameCalls(),
      {kKeys, kKeys, kKeys, kAngle, kRadians},
      {kDraw},  // the first instance is skipped
      {kDraw, kNth, kCreate, kRead, kTranslate, kScale, kRotate, kRotate, kDraw, kRotate},
      ending,
      {kDraw, kNth, kCreate, kRead, kTranslate, kScale, kDraw, kRotate, kRotate},  // the tip
      ending,
      {kDraw, kNth, kCreate, kRead, kTranslate, kScale, kDraw, kRotate, kRotate, kRotate},
      ending,
      {kDraw},  // the last instance is skipped
  });
  EXPECT_EQ(CallsOfDrag(kSawtooth, {0.0f, 0.0f}, {20.0f, 20.0f}), expected);
  EXPECT_EQ(host_.RemainingDraws(), 0);
  // Each of the three placed instances is expanded once.
  EXPECT_EQ(ExpandedArt().size(), 3u);
}

// --- Framed ------------------------------------------------------------------

class FramedTest : public PatternToolTest {
 protected:
  // Columns go to the copies setting and rows to the count setting, the two values FramedBranch
  // reads as the frame's size.
  void UseFrame(int32_t columns, int32_t rows) {
    Globals().copies[kFramed] = columns;
    Globals().count[kFramed] = rows;
  }
};

TEST_F(FramedTest, PlacesOnlyTheBorderOfTheGridRowByRow) {
  // The default frame is ten by ten, so the drag of (90, 90) gives steps of 10. The ten cells of
  // each outer row plus the two end cells of each of the eight rows between make 36.
  ASSERT_EQ(Stroke(kFramed, {0.0f, 0.0f}, {90.0f, 90.0f}), kvNoErr);
  std::vector<Point> border;
  for (int column = 0; column < 10; ++column) border.emplace_back(10.0f * float(column), 0.0f);
  for (int row = 1; row < 9; ++row) {
    border.emplace_back(0.0f, 10.0f * float(row));
    border.emplace_back(90.0f, 10.0f * float(row));
  }
  for (int column = 0; column < 10; ++column) border.emplace_back(10.0f * float(column), 90.0f);
  EXPECT_EQ(Centres(), border);
  EXPECT_EQ(Centres().size(), 36u);
}

// The first and last rows each fill the line; the end cells of the rows
// between pile up on its two ends.
TEST_F(FramedTest, DraggedLevelPutsAllRowsOnOneLine) {
  UseFrame(4, 3);
  // A level drag makes the row step 0 and the column step 30/3 = 10, so every row lands on y = 0.
  // Row 1, between the outer rows, adds only its end cells at 0 and 30.
  ASSERT_EQ(Stroke(kFramed, {0.0f, 0.0f}, {30.0f, 0.0f}), kvNoErr);
  EXPECT_EQ(Centres(), (std::vector<Point>{{0.0f, 0.0f},
                                           {10.0f, 0.0f},
                                           {20.0f, 0.0f},
                                           {30.0f, 0.0f},
                                           {0.0f, 0.0f},
                                           {30.0f, 0.0f},
                                           {0.0f, 0.0f},
                                           {10.0f, 0.0f},
                                           {20.0f, 0.0f},
                                           {30.0f, 0.0f}}));
}

// Framed's square lock is checked beside Duplicate's, in duplicate_drag_test.cpp.

TEST_F(FramedTest, ZeroDragPlacesNothing) {
  // As for Sawtooth, an empty drag ends before any instance is created.
  EXPECT_EQ(Stroke(kFramed, {5.0f, 5.0f}, {5.0f, 5.0f}), kvNoErr);
  EXPECT_TRUE(Instances().empty());
}

// One edge-rotation setting with a base angle and the turn expected for each of the twelve border
// cells of a 4 by 4 frame.
struct EdgeCase {
  int32_t setting;
  float angle;                // degrees
  std::vector<int> quarters;  // each border cell's turn in quarter turns, row by row
};

// Lets gtest name a failing case by its setting and angle.
std::ostream &operator<<(std::ostream &out, const EdgeCase &c) {
  return out << "edge rotation " << c.setting << ", angle " << c.angle;
}

class FramedEdgeRotation : public FramedTest, public ::testing::WithParamInterface<EdgeCase> {};

// On a 4 by 4 frame the rows are tested first, so the corners turn with their
// row; under flip the instances along each edge alternate.
TEST_P(FramedEdgeRotation, TurnsEachEdgeByItsQuarterTurn) {
  UseFrame(4, 4);
  Globals().edgeRotation[kFramed] = GetParam().setting;
  Globals().angle[kFramed] = GetParam().angle;
  // The drag of (30, 30) gives steps of 10 across the 4 by 4 frame, so twelve border cells are
  // placed.
  ASSERT_EQ(Stroke(kFramed, {0.0f, 0.0f}, {30.0f, 30.0f}), kvNoErr);
  const std::vector<host::ArtView> border = Instances();
  ASSERT_EQ(border.size(), GetParam().quarters.size());
  // The base angle is converted to radians and each cell's quarters are added on top, so the edge
  // turn is checked relative to whatever angle is set.
  const float base = GetParam().angle * kPi / 180.0f;
  for (std::size_t cell = 0; cell < border.size(); ++cell) {
    SCOPED_TRACE(cell);
    ExpectInstanceTurn(border[cell], base + float(GetParam().quarters[cell]) * kPi / 2);
  }
}

// Setting 1 turns both rows +1 and the columns -1. Setting 2 gives the first row -1 and the first
// column +1, leaving the last column and last row unturned. Setting 3 gives -1 to even positions
// counted along each edge: rows 0 and 3 alternate by column, row 1 is odd and gets 0, row 2 is
// even and gets -1. Settings 4 and -1 fall to the default.
INSTANTIATE_TEST_SUITE_P(Settings, FramedEdgeRotation,
                         ::testing::Values(
                             // first row; first and last column of rows 1 and 2; last row
                             EdgeCase{0, 0.0f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                             EdgeCase{1, 0.0f, {1, 1, 1, 1, -1, -1, -1, -1, 1, 1, 1, 1}},
                             EdgeCase{2, 0.0f, {-1, -1, -1, -1, 1, 0, 1, 0, 0, 0, 0, 0}},
                             EdgeCase{3, 0.0f, {-1, 0, -1, 0, 0, 0, -1, -1, -1, 0, -1, 0}},
                             EdgeCase{1, 30.0f, {1, 1, 1, 1, -1, -1, -1, -1, 1, 1, 1, 1}},
                             EdgeCase{4, 0.0f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                             EdgeCase{-1, 0.0f, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}));

// Odd rows and odd columns each turn half a turn, so a cell odd both ways
// turns twice and looks unturned.
TEST_F(FramedTest, FlipsOddRowsAndOddColumnsEachByHalfATurn) {
  UseFrame(4, 4);
  TurnOn(&PluginGlobals::flipAlternate, kFramed);
  ASSERT_EQ(Stroke(kFramed, {0.0f, 0.0f}, {30.0f, 30.0f}), kvNoErr);
  const std::vector<host::ArtView> border = Instances();
  ASSERT_EQ(border.size(), 12u);
  // A cell's half turns are its row parity plus its column parity. Row 0 gives 0, 1, 0, 1 over
  // columns 0 to 3. Odd row 1 adds one to columns 0 and 3, giving 1 and 2, and odd row 3 gives 1,
  // 2, 1, 2.
  const std::vector<int> halfTurns = {0, 1, 0, 1,  // row 0
                                      1, 2,        // row 1, columns 0 and 3
                                      0, 1,        // row 2
                                      1, 2, 1, 2};
  for (std::size_t cell = 0; cell < border.size(); ++cell) {
    SCOPED_TRACE(cell);
    // A cell odd both ways is expected at 2 * kPi, a full turn, which matches an unturned
    // instance.
    ExpectInstanceTurn(border[cell], float(halfTurns[cell]) * kPi);
  }
}

// A scale percentage, the factor each instance should carry, and whether any scale call is
// expected.
struct FrameScaleCase {
  float percent;
  float factor;
  bool appended;
};

std::ostream &operator<<(std::ostream &out, const FrameScaleCase &c) {
  return out << c.percent << "%";
}

class FramedScale : public FramedTest, public ::testing::WithParamInterface<FrameScaleCase> {};

// Unlike the other tools' percentages, 0 collapses every instance.
TEST_P(FramedScale, ScalesByItsFactorUnlessItIsOne) {
  UseFrame(2, 2);
  Globals().scale[kFramed] = GetParam().percent;
  // The mouse-down comes before RecordCalls, so only the drag's calls are counted.
  Down(kFramed, {0.0f, 0.0f});
  host_.RecordCalls(true);
  ASSERT_EQ(Drag(kFramed, {10.0f, 10.0f}), kvNoErr);
  ASSERT_EQ(Instances().size(), 4u);
  for (const host::ArtView &art : Instances()) ExpectInstanceForm(art, GetParam().factor, 0.0f);
  const std::vector<std::string> calls = OperationsCalled();
  // Each of the four instances makes one scale call unless its factor is exactly 1; at 100 percent
  // none is made.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), kScale), GetParam().appended ? 4 : 0);
}

// 0 and -100 are kept as factors 0 and -1; -1 mirrors each instance.
INSTANTIATE_TEST_SUITE_P(Percentages, FramedScale,
                         ::testing::Values(FrameScaleCase{100.0f, 1.0f, false},
                                           FrameScaleCase{0.0f, 0.0f, true},
                                           FrameScaleCase{50.0f, 0.5f, true},
                                           FrameScaleCase{-100.0f, -1.0f, true}));

// Framed's signed jitter is checked beside Duplicate's, in duplicate_drag_test.cpp.

TEST_F(FramedTest, WithoutJitterDrawsNothing) {
  UseFrame(2, 2);
  // The single draw offered stays unused: with zero jitter the random offset is passed over, and
  // nothing else here draws.
  UseDraws({0.3f});
  ASSERT_EQ(Stroke(kFramed, {0.0f, 0.0f}, {10.0f, 10.0f}), kvNoErr);
  EXPECT_EQ(Instances().size(), 4u);
  EXPECT_EQ(host_.RemainingDraws(), 1);
}

// The inner cell draws its skip too, before the border test leaves it out.
TEST_F(FramedTest, InnerCellsDrawTheirSkipToo) {
  UseFrame(3, 3);
  TurnOn(&PluginGlobals::randomSkip, kFramed);
  // There is one draw per cell, the inner cell included, because SkipsInstance is tested before
  // OnBorder. 0.6 leaves out the corner (0, 0). 0.9 falls on the inner cell (1, 1), which is left
  // out anyway. 0.7 leaves out the corner (2, 2).
  UseDraws({0.6f, 0.0f, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 0.7f});
  ASSERT_EQ(Stroke(kFramed, {0.0f, 0.0f}, {20.0f, 20.0f}), kvNoErr);
  EXPECT_EQ(Centres(), (std::vector<Point>{{10.0f, 0.0f},
                                           {20.0f, 0.0f},
                                           {0.0f, 10.0f},
                                           {20.0f, 10.0f},
                                           {0.0f, 20.0f},
                                           {10.0f, 20.0f}}));
  // All nine draws are spent, which shows that the inner cell drew.
  EXPECT_EQ(host_.RemainingDraws(), 0);
}

// Only the last row is placed: its first cell flips once for its odd row,
// its second twice.
TEST_F(FramedTest, TurnsScalesAndDrawsInOrder) {
  UseFrame(2, 2);
  Globals().scale[kFramed] = 50.0f;
  Globals().jitter[kFramed] = 4.0f;
  Globals().edgeRotation[kFramed] = 1;
  for (ToolFlags PluginGlobals::*flag :
       {&PluginGlobals::randomSkip, &PluginGlobals::paletteOrder, &PluginGlobals::flipAlternate,
        &PluginGlobals::randomAngle, &PluginGlobals::angleFollowsCursor,
        &PluginGlobals::expandSymbol}) {
    TurnOn(flag, kFramed);
  }
  // 0.9 and 0.9 skip both cells of row 0. Each cell of row 1 then takes 0.1 to be kept, 0.5 for
  // its random turn and four more draws for its signed jitter.
  UseDraws({0.9f, 0.9f, 0.1f, 0.5f, 0.6f, 0.5f, 0.4f, 0.5f, 0.1f, 0.5f, 0.6f, 0.5f, 0.4f, 0.5f});
  // After the scale, each instance draws and applies its random turn and draws four times for the
  // jitter. It then translates twice, first by the jitter and then to its cell, before the write,
  // expansion and disposal.
  const std::vector<std::string> ending = {kDraw,      kRotate,    kDraw,  kDraw,   kDraw,   kDraw,
                                           kTranslate, kTranslate, kWrite, kExpand, kDispose};
  // Cell (0, 1) rotates three times: for the base angle, for the quarter turn that setting 1 gives
  // the last row, and for its odd row. Cell (1, 1) adds a fourth rotation for its odd column.
  const std::vector<std::string> expected = Joined({
      FrameCalls(),
      {kKeys, kKeys, kAngle, kRadians},
      {kDraw, kDraw},  // the first row is skipped
      {kDraw, kNth, kCreate, kRead, kTranslate, kRotate, kRotate, kRotate, kScale},
      ending,
      {kDraw, kNth, kCreate, kRead, kTranslate, kRotate, kRotate, kRotate, kRotate, kScale},
      ending,
  });
  EXPECT_EQ(CallsOfDrag(kFramed, {0.0f, 0.0f}, {20.0f, 20.0f}), expected);
  EXPECT_EQ(host_.RemainingDraws(), 0);
}

// --- modifier keys -------------------------------------------------------------

struct SawtoothKeyCase {
  // Modifier keys held during the whole stroke.
  int32_t keys;
  // Copies before the stroke, and after Shift has stepped them.
  int32_t copies, copiesAfter;
  // Instances expected: twice copiesAfter less one, because the vertical edge is one short.
  std::size_t instances;
};

std::ostream &operator<<(std::ostream &out, const SawtoothKeyCase &c) {
  // Prints the keys in hex together with the starting copies, so failing cases can be told apart.
  return out << "keys 0x" << std::hex << c.keys << std::dec << ", copies " << c.copies;
}

class SawtoothKeys : public SawtoothTest, public ::testing::WithParamInterface<SawtoothKeyCase> {};

TEST_P(SawtoothKeys, ShiftAddsAnInstanceUpToForty) {
  Globals().copies[kSawtooth] = GetParam().copies;
  host_.SetModifiers(GetParam().keys);
  ASSERT_EQ(Stroke(kSawtooth, {0.0f, 0.0f}, {100.0f, 50.0f}), kvNoErr);
  EXPECT_EQ(Globals().copies[kSawtooth], GetParam().copiesAfter);
  // The stepped count already applies to the stroke that stepped it.
  EXPECT_EQ(Instances().size(), GetParam().instances);
}

// Shift adds one copy; stepping on from 40, or from 500, wraps to 2. Shift with Control still
// steps the copies. Control or Option alone leave them at 5, and the stroke still places 9
// instances.
INSTANTIATE_TEST_SUITE_P(Keys, SawtoothKeys,
                         ::testing::Values(SawtoothKeyCase{kShiftKey, 10, 11, 21},
                                           SawtoothKeyCase{kShiftKey, 40, 2, 3},
                                           SawtoothKeyCase{kShiftKey, 500, 2, 3},
                                           SawtoothKeyCase{kShiftKey | kControlKey, 5, 6, 11},
                                           SawtoothKeyCase{kControlKey, 5, 5, 9},
                                           SawtoothKeyCase{kOptionKey, 5, 5, 9},
                                           SawtoothKeyCase{0, 5, 5, 9}));

// With a trail, Control pauses painting and Option moves the origin, so that
// the teeth chain into a zigzag.
TEST_F(SawtoothTest, PaintsAZigzagWithTheTrailAndTheMoveKey) {
  Globals().copies[kSawtooth] = 2;
  TurnOn(&PluginGlobals::trailCursor, kSawtooth);
  Down(kSawtooth, {0.0f, 0.0f});
  // With two copies the first drag paints (0, 0), (0, 10) and (10, 0).
  ASSERT_EQ(Drag(kSawtooth, {10.0f, 10.0f}), kvNoErr);
  host_.SetModifiers(kControlKey);
  // Control holds back painting, so the drag to (30, 30) adds nothing.
  ASSERT_EQ(Drag(kSawtooth, {30.0f, 30.0f}), kvNoErr);
  EXPECT_EQ(Instances().size(), 3u);
  host_.SetModifiers(kOptionKey);
  // Option moves the mouse-down point to the cursor at (10, 0) and paints nothing.
  ASSERT_EQ(Drag(kSawtooth, {10.0f, 0.0f}), kvNoErr);
  EXPECT_EQ(Globals().downPoint.x, 10.0f);
  EXPECT_EQ(Instances().size(), 3u);
  host_.SetModifiers(0);
  // From the new origin, the drag of (10, 10) paints (10, 0), (10, 10) and (20, 0), and the trail
  // keeps the first three beside them.
  ASSERT_EQ(Drag(kSawtooth, {20.0f, 10.0f}), kvNoErr);
  EXPECT_EQ(Centres(), (std::vector<Point>{{0.0f, 0.0f},
                                           {0.0f, 10.0f},
                                           {10.0f, 0.0f},
                                           {10.0f, 0.0f},
                                           {10.0f, 10.0f},
                                           {20.0f, 0.0f}}));
}

// Framed's settings that the keys step.
struct FrameSettings {
  // The four per-tool globals that Framed's keys can change, compared before and after one stroke.
  float angle;
  int32_t copies;
  int32_t count;
  float jitter;
};

std::ostream &operator<<(std::ostream &out, const FrameSettings &s) {
  return out << "angle " << s.angle << ", copies " << s.copies << ", count " << s.count
             << ", jitter " << s.jitter;
}

struct FramedKeyCase {
  int32_t keys;
  FrameSettings before;
  FrameSettings after;
};

std::ostream &operator<<(std::ostream &out, const FramedKeyCase &c) {
  return out << "keys 0x" << std::hex << c.keys << std::dec << ", " << c.before;
}

class FramedKeys : public FramedTest, public ::testing::WithParamInterface<FramedKeyCase> {};

TEST_P(FramedKeys, StepTheAngleTheSizeOrTheJitter) {
  const FramedKeyCase &c = GetParam();
  Globals().angle[kFramed] = c.before.angle;
  UseFrame(c.before.copies, c.before.count);
  Globals().jitter[kFramed] = c.before.jitter;
  host_.SetModifiers(c.keys);
  ASSERT_EQ(Stroke(kFramed, {0.0f, 0.0f}, {100.0f, 50.0f}), kvNoErr);
  EXPECT_EQ(Globals().angle[kFramed], c.after.angle);
  EXPECT_EQ(Globals().copies[kFramed], c.after.copies);
  EXPECT_EQ(Globals().count[kFramed], c.after.count);
  EXPECT_EQ(Globals().jitter[kFramed], c.after.jitter);
  // With the stepped size, a border of c columns and r rows holds 2(c + r) - 4 cells: 3 by 3 gives
  // 8, and 11 by 5 gives 28.
  const auto border = static_cast<std::size_t>(2 * (c.after.copies + c.after.count) - 4);
  EXPECT_EQ(Instances().size(), border);
}

constexpr int32_t kShiftControl = kShiftKey | kControlKey;

// Angle and jitter step by 5 and go back to 0 only when they would pass their limit. 355 reaches
// 360 and stays there; 358 and 360 wrap to 0. Jitter 200 wraps to 0, while -200 steps to -195.
// Shift grows both sizes, and each wraps from 40 to 2 on its own. Option with Control still steps
// the jitter, Shift with Option takes the Shift branch, and Control alone changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Keys, FramedKeys,
    ::testing::Values(FramedKeyCase{kShiftControl, {355.0f, 3, 3, 0.0f}, {360.0f, 3, 3, 0.0f}},
                      FramedKeyCase{kShiftControl, {358.0f, 3, 3, 0.0f}, {0.0f, 3, 3, 0.0f}},
                      FramedKeyCase{kShiftControl, {360.0f, 3, 3, 0.0f}, {0.0f, 3, 3, 0.0f}},
                      FramedKeyCase{kShiftKey, {0.0f, 10, 4, 0.0f}, {0.0f, 11, 5, 0.0f}},
                      FramedKeyCase{kShiftKey, {0.0f, 40, 5, 0.0f}, {0.0f, 2, 6, 0.0f}},
                      FramedKeyCase{kShiftKey, {0.0f, 7, 40, 0.0f}, {0.0f, 8, 2, 0.0f}},
                      FramedKeyCase{kOptionKey, {0.0f, 3, 3, 195.0f}, {0.0f, 3, 3, 200.0f}},
                      FramedKeyCase{kOptionKey, {0.0f, 3, 3, 200.0f}, {0.0f, 3, 3, 0.0f}},
                      FramedKeyCase{kOptionKey, {0.0f, 3, 3, -200.0f}, {0.0f, 3, 3, -195.0f}},
                      FramedKeyCase{
                          kOptionKey | kControlKey, {0.0f, 3, 3, 10.0f}, {0.0f, 3, 3, 15.0f}},
                      FramedKeyCase{kShiftKey | kOptionKey, {0.0f, 3, 3, 0.0f}, {0.0f, 4, 4, 0.0f}},
                      FramedKeyCase{kControlKey, {10.0f, 3, 3, 0.0f}, {10.0f, 3, 3, 0.0f}}));

// The frame neither pauses nor moves its origin: with a trail every message
// paints, whatever the keys.
TEST_F(FramedTest, ControlAndOptionNeitherPauseNorMoveTheOrigin) {
  UseFrame(2, 2);
  TurnOn(&PluginGlobals::trailCursor, kFramed);
  Down(kFramed, {0.0f, 0.0f});
  host_.SetModifiers(kControlKey);
  ASSERT_EQ(Drag(kFramed, {10.0f, 10.0f}), kvNoErr);
  host_.SetModifiers(kOptionKey);
  ASSERT_EQ(Drag(kFramed, {20.0f, 20.0f}), kvNoErr);
  // The mouse-down point stays at (0, 0) after the Option drag.
  EXPECT_EQ(Globals().downPoint.x, 0.0f);
  EXPECT_EQ(Globals().downPoint.y, 0.0f);
  // Each of the two drags paints the four cells of the 2 by 2 frame, and the trail keeps both
  // sets.
  EXPECT_EQ(Instances().size(), 8u);
}

// --- failures -------------------------------------------------------------------

struct FailureCase {
  // The tool whose figure is drawn; the figure is expected to hold the given number of instances.
  ToolIndex tool;
  std::size_t instances;  // of the whole figure
  Point last;             // where its last instance lies
};

std::ostream &operator<<(std::ostream &out, const FailureCase &c) {
  return out << "tool " << c.tool;
}

class ToothAndFrameFailures : public PatternToolTest,
                              public ::testing::WithParamInterface<FailureCase> {};

// The instance whose write failed is taken back and the figure ends there
// with the code, whichever instance it was.
TEST_P(ToothAndFrameFailures, EndAtAFailedWrite) {
  // The write is made to fail at the second instance and again at the figure's last, so both an
  // early failure and a failure at the very end are checked.
  for (const int failing : {2, static_cast<int>(GetParam().instances)}) {
    const std::size_t before = Instances().size();
    Down(GetParam().tool, {5.0f, 5.0f});
    FailOn("AI Symbol Suite.SetInstanceMatrix", failing);
    EXPECT_EQ(Drag(GetParam().tool, {95.0f, 95.0f}), kFailure) << failing;
    // Only the failing - 1 instances written before the failed one remain.
    EXPECT_EQ(Instances().size() - before, static_cast<std::size_t>(failing - 1)) << failing;
    // The next message draws the whole figure again.
    EXPECT_EQ(Drag(GetParam().tool, {95.0f, 95.0f}), kvNoErr);
    // The next drag replaces what the failed one left with the whole figure.
    EXPECT_EQ(Instances().size() - before, GetParam().instances);
    EXPECT_EQ(Centres().back(), GetParam().last);
    // Mouse-up ends the stroke, so the next round's count starts from the figure kept here.
    EXPECT_EQ(Up(GetParam().tool, {95.0f, 95.0f}), kvNoErr);
  }
}

TEST_P(ToothAndFrameFailures, EndsAtAFailedCreation) {
  Down(GetParam().tool, {5.0f, 5.0f});
  FailOn("AI Symbol Suite.NewInstance", 3);
  EXPECT_EQ(Drag(GetParam().tool, {95.0f, 95.0f}), kFailure);
  // The third creation fails, so only the two instances created before it remain, and the drag
  // reports kFailure.
  EXPECT_EQ(Instances().size(), 2u);
}

// From (5, 5) to (95, 95) with the default sizes, Sawtooth places 9 + 10 = 19 instances and ends
// at (95, 5), level with the mouse-down point. Framed places the 36 border cells of a ten by ten
// frame and ends at its far corner.
INSTANTIATE_TEST_SUITE_P(Tools, ToothAndFrameFailures,
                         ::testing::Values(FailureCase{kSawtooth, 19, {95.0f, 5.0f}},
                                           FailureCase{kFramed, 36, {95.0f, 95.0f}}));

}  // namespace
}  // namespace kavro::testing
