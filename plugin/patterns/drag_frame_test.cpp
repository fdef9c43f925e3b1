// What every drag message does around the tool's pattern: taking back the
// previous figure, the stroke's layer, the document look-ups, the choice of
// symbols and the failure rules of the placement step. Against the real host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <tuple>

#include "plugin/patterns/pattern_branches.h"
#include "plugin/patterns/tool_handlers.h"
#include "plugin/testing/stroke_fixture.h"

namespace kavro::testing {
namespace {

// A line of `copies` instances from the origin to (10 * (copies - 1), 0).
class DragFrameTest : public StrokeTest {
 protected:
  void UseLineOf(int32_t copies) { Globals().copies[kDrag] = copies; }
  static KvPoint LineEnd(int32_t copies) { return KvPoint{10.0f * float(copies - 1), 0.0f}; }
};

TEST_F(DragFrameTest, WithoutTrailOnlyTheLastMessagesFigureStays) {
  UseLineOf(3);
  Down(kDrag, {0.0f, 0.0f});
  for (float x : {5.0f, 50.0f, 20.0f}) EXPECT_EQ(Drag(kDrag, {x, 0.0f}), kvNoErr);
  EXPECT_EQ(Centres(), (std::vector<Point>{{0.0f, 0.0f}, {10.0f, 0.0f}, {20.0f, 0.0f}}));
}

TEST_F(DragFrameTest, WithTrailEveryMessageAddsAFigure) {
  UseLineOf(2);
  Globals().trailCursor[kDrag] = 1;
  Down(kDrag, {0.0f, 0.0f});
  Drag(kDrag, {10.0f, 0.0f});
  Drag(kDrag, {30.0f, 0.0f});
  EXPECT_EQ(Centres(),
            (std::vector<Point>{{0.0f, 0.0f}, {10.0f, 0.0f}, {0.0f, 0.0f}, {30.0f, 0.0f}}));
}

// The trail belongs to the tool of the stroke: a message for another tool
// takes the previous figure back whatever the trail setting says.
TEST_F(DragFrameTest, MessageForAnotherToolAlwaysTakesTheFigureBack) {
  UseLineOf(2);
  Globals().trailCursor[kDrag] = 1;
  Globals().trailCursor[kDuplicate] = 1;
  Globals().copies[kDuplicate] = 2;
  Globals().count[kDuplicate] = 2;
  Down(kDrag, {0.0f, 0.0f});
  Drag(kDrag, {10.0f, 0.0f});
  EXPECT_EQ(Drag(kDuplicate, {20.0f, 20.0f}), kvNoErr);
  EXPECT_EQ(Centres(),
            (std::vector<Point>{{0.0f, 0.0f}, {20.0f, 0.0f}, {0.0f, 20.0f}, {20.0f, 20.0f}}));
}

TEST_F(DragFrameTest, RecordsTheCursorAndRestartsThePaletteOrder) {
  Down(kDrag, {0.0f, 0.0f});
  Globals().paletteIndex = 2;
  Drag(kDrag, {45.0f, -3.5f});
  EXPECT_EQ(Globals().dragPoint.x, 45.0f);
  EXPECT_EQ(Globals().dragPoint.y, -3.5f);
  EXPECT_EQ(Globals().paletteIndex, 0);
}

TEST_F(DragFrameTest, NewLayerWithoutTrailLeavesOneLayerWithTheLastFigure) {
  UseLineOf(2);
  Globals().newLayer[kDrag] = 1;
  const std::size_t layersBefore = host_.Layers().size();
  Down(kDrag, {0.0f, 0.0f});
  for (float x : {10.0f, 20.0f, 30.0f}) EXPECT_EQ(Drag(kDrag, {x, 0.0f}), kvNoErr);
  Up(kDrag, {30.0f, 0.0f});
  const std::vector<host::LayerView> layers = host_.Layers();
  ASSERT_EQ(layers.size(), layersBefore + 1);
  EXPECT_EQ(layers.back().title, kNewLayerTitle);
  EXPECT_EQ(layers.back().art.size(), 2u);
  EXPECT_EQ(Centres(), (std::vector<Point>{{0.0f, 0.0f}, {30.0f, 0.0f}}));
}

TEST_F(DragFrameTest, NewLayerWithTrailHoldsTheWholeStroke) {
  UseLineOf(2);
  Globals().newLayer[kDrag] = 1;
  Globals().trailCursor[kDrag] = 1;
  const std::size_t layersBefore = host_.Layers().size();
  Down(kDrag, {0.0f, 0.0f});
  for (float x : {10.0f, 20.0f, 30.0f}) EXPECT_EQ(Drag(kDrag, {x, 0.0f}), kvNoErr);
  Up(kDrag, {30.0f, 0.0f});
  const std::vector<host::LayerView> layers = host_.Layers();
  ASSERT_EQ(layers.size(), layersBefore + 1);
  EXPECT_EQ(layers.back().title, kNewLayerTitle);
  EXPECT_EQ(layers.back().art.size(), 6u);
}

class FailedMessageLayer : public DragFrameTest,
                           public ::testing::WithParamInterface<const char *> {};

// Either layer call ends the message before the cursor is recorded.
TEST_P(FailedMessageLayer, EndsTheMessageWithTheCursorUnrecorded) {
  Globals().newLayer[kDrag] = 1;
  Down(kDrag, {0.0f, 0.0f});
  Drag(kDrag, {10.0f, 10.0f});
  FailOn(GetParam());
  EXPECT_EQ(Drag(kDrag, {50.0f, 60.0f}), kFailure);
  EXPECT_EQ(Globals().dragPoint.x, 10.0f);
  EXPECT_EQ(Globals().dragPoint.y, 10.0f);
  EXPECT_TRUE(Instances().empty());
}

INSTANTIATE_TEST_SUITE_P(LayerCalls, FailedMessageLayer,
                         ::testing::Values("AI Layer Suite.InsertLayer",
                                           "AI Layer Suite.SetLayerTitle"));

TEST_F(DragFrameTest, UnknownToolPlacesNothing) {
  Down(kDrag, {0.0f, 0.0f});
  EXPECT_EQ(DragWith(kUnknownTool, {50.0f, 50.0f}), kvNoErr);
  EXPECT_TRUE(Instances().empty());
  EXPECT_EQ(Globals().dragPoint.x, 50.0f);
}

// The count of the document's symbols is the result of a message that places
// nothing.
TEST_F(DragFrameTest, FailedSymbolCountIsTheResultOfAnEmptyMessage) {
  Down(kDrag, {0.0f, 0.0f});
  FailOn("AI Symbol Suite.CountSymbols");
  EXPECT_EQ(DragWith(kUnknownTool, {50.0f, 50.0f}), kFailure);
}

TEST_F(DragFrameTest, WithoutASymbolTheCreationErrorIsReturned) {
  host_.SelectSymbol("");
  UseLineOf(3);
  Down(kDrag, {0.0f, 0.0f});
  EXPECT_EQ(Drag(kDrag, {20.0f, 0.0f}), kvBadParameterErr);
  EXPECT_TRUE(Instances().empty());
}

// A palette look-up that fails leaves no symbol behind, not even the one the
// palette had selected before.
TEST_F(DragFrameTest, FailedPaletteLookUpLeavesNoSymbol) {
  UseLineOf(2);
  Down(kDrag, {0.0f, 0.0f});
  ASSERT_EQ(Drag(kDrag, {10.0f, 0.0f}), kvNoErr);
  FailOn("AI Symbol Palette Suite.GetSelectedSymbol");
  EXPECT_EQ(Drag(kDrag, {20.0f, 0.0f}), kvBadParameterErr);
  EXPECT_TRUE(Instances().empty());
}

class SymbolChoiceTest : public DragFrameTest {
 protected:
  void SetUp() override {
    DragFrameTest::SetUp();
    host_.AddSymbol("b", CentredSquare());
    host_.AddSymbol("c", CentredSquare());
  }
};

TEST_F(SymbolChoiceTest, PaletteOrderStartsAgainWithEveryMessage) {
  UseLineOf(7);
  Globals().paletteOrder[kDrag] = 1;
  Globals().trailCursor[kDrag] = 1;
  Down(kDrag, {0.0f, 0.0f});
  Drag(kDrag, LineEnd(7));
  Drag(kDrag, LineEnd(7));
  EXPECT_EQ(SymbolsUsed(), (std::vector<int>{0, 1, 2, 0, 1, 2, 0, 0, 1, 2, 0, 1, 2, 0}));
  EXPECT_EQ(Globals().paletteIndex, 1);
}

// Only instances that are placed take a symbol from the palette.
TEST_F(SymbolChoiceTest, PaletteOrderCountsOnlyPlacedInstances) {
  UseLineOf(4);
  Globals().paletteOrder[kDrag] = 1;
  Globals().randomSkip[kDrag] = 1;
  // Every placed instance of the line also draws its two jitter offsets.
  UseDraws({0.9f, 0.1f, 0.0f, 0.0f, 0.9f, 0.1f, 0.0f, 0.0f});
  Down(kDrag, {0.0f, 0.0f});
  Drag(kDrag, LineEnd(4));
  EXPECT_EQ(SymbolsUsed(), (std::vector<int>{0, 1}));
}

TEST_F(SymbolChoiceTest, RandomSymbolTakesTheDrawTimesTheSymbolCount) {
  UseLineOf(4);
  Globals().randomSymbol[kDrag] = 1;
  // The symbol's draw, then the two jitter draws of the line.
  UseDraws({0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.99f, 0.0f, 0.0f, 0.34f, 0.0f, 0.0f});
  Down(kDrag, {0.0f, 0.0f});
  Drag(kDrag, LineEnd(4));
  EXPECT_EQ(SymbolsUsed(), (std::vector<int>{0, 1, 2, 1}));
}

TEST_F(SymbolChoiceTest, RandomSymbolWinsOverPaletteOrder) {
  UseLineOf(3);
  Globals().randomSymbol[kDrag] = 1;
  Globals().paletteOrder[kDrag] = 1;
  UseDraws({0.9f, 0.0f, 0.0f, 0.9f, 0.0f, 0.0f, 0.1f, 0.0f, 0.0f});
  Down(kDrag, {0.0f, 0.0f});
  Drag(kDrag, LineEnd(3));
  EXPECT_EQ(SymbolsUsed(), (std::vector<int>{2, 2, 0}));
  EXPECT_EQ(Globals().paletteIndex, 0);
}

// A symbol look-up that fails leaves the previous choice in place.
TEST_F(SymbolChoiceTest, FailedLookUpKeepsThePreviousSymbol) {
  UseLineOf(3);
  Globals().paletteOrder[kDrag] = 1;
  Down(kDrag, {0.0f, 0.0f});
  FailOn("AI Symbol Suite.GetNthSymbol", 2);
  EXPECT_EQ(Drag(kDrag, LineEnd(3)), kvNoErr);
  EXPECT_EQ(SymbolsUsed(), (std::vector<int>{0, 0, 2}));
}

// --- failures of the placement step ---------------------------------------

TEST_F(DragFrameTest, FailedCreationEndsTheMessageAndKeepsEarlierInstancesTillTheNext) {
  UseLineOf(5);
  Down(kDrag, {0.0f, 0.0f});
  FailOn("AI Symbol Suite.NewInstance", 3);
  EXPECT_EQ(Drag(kDrag, LineEnd(5)), kFailure);
  EXPECT_EQ(Centres(), (std::vector<Point>{{0.0f, 0.0f}, {10.0f, 0.0f}}));
  EXPECT_EQ(Drag(kDrag, LineEnd(5)), kvNoErr);
  EXPECT_EQ(Instances().size(), 5u);
}

// --- failures that must not leave the document inconsistent ---------------------

// An instance whose matrix cannot be read or written is taken back, the line
// ends there, and the message returns the code: no instance stays at the
// matrix it was created with, or at one the module did not build for it.
struct MatrixFailure {
  const char *operation;
  int onCall;  // which instance's matrix fails, from 1
};

std::ostream &operator<<(std::ostream &out, const MatrixFailure &c) {
  return out << c.operation << " on call " << c.onCall;
}

class FailedMatrix : public DragFrameTest, public ::testing::WithParamInterface<MatrixFailure> {};

TEST_P(FailedMatrix, TakesTheInstanceBackAndEndsTheLine) {
  UseLineOf(3);
  Down(kDrag, {5.0f, 5.0f});
  FailOn(GetParam().operation, GetParam().onCall);
  EXPECT_EQ(Drag(kDrag, {25.0f, 5.0f}), kFailure);
  const std::vector<Point> line = {{5.0f, 5.0f}, {15.0f, 5.0f}, {25.0f, 5.0f}};
  EXPECT_EQ(Centres(), std::vector<Point>(line.begin(), line.begin() + (GetParam().onCall - 1)));
}

INSTANTIATE_TEST_SUITE_P(Operations, FailedMatrix,
                         ::testing::Values(MatrixFailure{"AI Symbol Suite.SetInstanceMatrix", 2},
                                           MatrixFailure{"AI Symbol Suite.SetInstanceMatrix", 3},
                                           MatrixFailure{"AI Symbol Suite.GetInstanceMatrix", 1},
                                           MatrixFailure{"AI Symbol Suite.GetInstanceMatrix", 3}));

TEST_F(DragFrameTest, ExpandingReplacesEveryInstanceByPlainArt) {
  UseLineOf(3);
  Globals().expandSymbol[kDrag] = 1;
  EXPECT_EQ(Stroke(kDrag, {0.0f, 0.0f}, LineEnd(3)), kvNoErr);
  EXPECT_TRUE(Instances().empty());
  EXPECT_EQ(ExpandedArt().size(), 3u);
}

// A failed expansion keeps the instance, so nothing is lost; an instance that
// cannot be deleted after its expansion has its plain copy taken back, so
// nothing is doubled. Either ends the line with the code.
struct ExpansionFailure {
  const char *operation;
  int onCall;
  std::size_t expanded;  // plain copies left: those of the instances before
};

std::ostream &operator<<(std::ostream &out, const ExpansionFailure &c) {
  return out << c.operation << " on call " << c.onCall;
}

class FailedExpansion : public DragFrameTest,
                        public ::testing::WithParamInterface<ExpansionFailure> {};

TEST_P(FailedExpansion, KeepsExactlyOneFormOfTheInstance) {
  UseLineOf(3);
  Globals().expandSymbol[kDrag] = 1;
  Down(kDrag, {0.0f, 0.0f});
  FailOn(GetParam().operation, GetParam().onCall);
  EXPECT_EQ(Drag(kDrag, LineEnd(3)), kFailure);
  EXPECT_EQ(Centres(), (std::vector<Point>{{20.0f, 0.0f}}));
  EXPECT_EQ(ExpandedArt().size(), GetParam().expanded);
}

INSTANTIATE_TEST_SUITE_P(Operations, FailedExpansion,
                         ::testing::Values(ExpansionFailure{"AI Symbol Suite.ExpandInstance", 3, 2},
                                           ExpansionFailure{"AI Art Suite.DisposeArt", 3, 2}));

// The previous figure cannot be taken back: the message ends with the code
// before it draws anything, and the stroke halts with that figure, which can
// never be taken back any more. The figure is never doubled; the next stroke
// draws as usual.
TEST_F(DragFrameTest, FailedUndoHaltsTheStrokeWithItsLastFigure) {
  UseLineOf(3);
  const std::vector<Point> line = {{0.0f, 0.0f}, {10.0f, 0.0f}, {20.0f, 0.0f}};
  Down(kDrag, {0.0f, 0.0f});
  ASSERT_EQ(Drag(kDrag, LineEnd(3)), kvNoErr);
  FailOn("AI Undo Suite.UndoChanges");
  EXPECT_EQ(Drag(kDrag, {40.0f, 0.0f}), kFailure);
  EXPECT_EQ(Centres(), line);
  EXPECT_EQ(Drag(kDrag, {40.0f, 0.0f}), kvNoErr);
  EXPECT_EQ(Up(kDrag, {40.0f, 0.0f}), kvNoErr);
  EXPECT_EQ(Centres(), line);
  EXPECT_EQ(Stroke(kDrag, {0.0f, 10.0f}, {20.0f, 10.0f}), kvNoErr);
  EXPECT_EQ(Instances().size(), 6u);
}

// The count of symbols is the first running result; the successful writes
// after it do not hide its failure.
TEST_F(DragFrameTest, AFailedCountIsNotHiddenByTheWritesAfterIt) {
  UseLineOf(3);
  Down(kDrag, {0.0f, 0.0f});
  FailOn("AI Symbol Suite.CountSymbols");
  EXPECT_EQ(Drag(kDrag, LineEnd(3)), kFailure);
  EXPECT_EQ(Instances().size(), 3u);
}

// Every tool places its instances through the same steps, so a failure at
// the first instance ends every figure alike: with the code, and with the
// document holding exactly what the failure leaves, never an instance at the
// matrix it was created with, never an instance beside its own plain copy.
struct FirstInstanceFault {
  const char *operation;
  std::size_t instances;  // left in the document
  std::size_t expanded;
};

std::ostream &operator<<(std::ostream &out, const FirstInstanceFault &c) {
  return out << c.operation;
}

class EveryToolFailure
    : public DragFrameTest,
      public ::testing::WithParamInterface<std::tuple<ToolIndex, FirstInstanceFault>> {};

TEST_P(EveryToolFailure, EndsTheFigureAtTheFirstInstance) {
  const auto &[tool, fault] = GetParam();
  Globals().expandSymbol[tool] = 1;
  ASSERT_EQ(Down(tool, {0.0f, 0.0f}), kvNoErr);
  FailOn(fault.operation);
  EXPECT_EQ(Drag(tool, {200.0f, 150.0f}), kFailure);
  EXPECT_EQ(Instances().size(), fault.instances);
  EXPECT_EQ(ExpandedArt().size(), fault.expanded);
}

// The matrix is read and written by all sixteen tools.
INSTANTIATE_TEST_SUITE_P(
    Matrices, EveryToolFailure,
    ::testing::Combine(
        ::testing::Range<ToolIndex>(0, kToolCount),
        ::testing::Values(FirstInstanceFault{"AI Symbol Suite.GetInstanceMatrix", 0, 0},
                          FirstInstanceFault{"AI Symbol Suite.SetInstanceMatrix", 0, 0})));

// The tools with an options dialog can expand their instances: one of the
// instance and its plain copy stays.
INSTANTIATE_TEST_SUITE_P(
    Expansions, EveryToolFailure,
    ::testing::Combine(::testing::Range<ToolIndex>(0, kDialogToolCount),
                       ::testing::Values(FirstInstanceFault{"AI Symbol Suite.ExpandInstance", 1, 0},
                                         FirstInstanceFault{"AI Art Suite.DisposeArt", 1, 0})));

// --- figures that grow without bound ---------------------------------------------

// Settings the options dialog allows, with which a running size grows past
// what a float holds. The figure is drawn as far as the numbers go: every
// message succeeds and shows nothing, no matrix that is not finite reaches
// the document, and no instance stays at the matrix it was created with.
struct EndlessCase {
  const char *name;
  ToolIndex tool;
  // The tool's settings, as the options dialog allows them.
  float scale, rangeLow, rangeHigh;
  int32_t copies, count, trailCursor;
  int drags;  // messages of the stroke, the cursor moving right
};

std::ostream &operator<<(std::ostream &out, const EndlessCase &c) { return out << c.name; }

class EndlessFigure : public DragFrameTest, public ::testing::WithParamInterface<EndlessCase> {
 protected:
  static constexpr KvPoint kFrom{-50.0f, 20.0f};

  void UseSettings(const EndlessCase &c) {
    PluginGlobals &globals = Globals();
    globals.scale[c.tool] = c.scale;
    globals.rangeLow[c.tool] = c.rangeLow;
    globals.rangeHigh[c.tool] = c.rangeHigh;
    globals.copies[c.tool] = c.copies;
    globals.count[c.tool] = c.count;
    globals.trailCursor[c.tool] = c.trailCursor;
  }

  static bool IsFinite(const KvMatrix &m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
  }

  static bool IsCreationMatrix(const KvMatrix &m) {
    return m.a == 1.0f && m.b == 0.0f && m.c == 0.0f && m.d == 1.0f && m.tx == kFrom.x &&
           m.ty == kFrom.y;
  }
};

TEST_P(EndlessFigure, IsDrawnAsFarAsNumbersGo) {
  const EndlessCase &c = GetParam();
  UseSettings(c);
  host_.RecordCalls(true);
  ASSERT_EQ(Down(c.tool, kFrom), kvNoErr);
  for (int drag = 1; drag <= c.drags; ++drag) {
    ASSERT_EQ(Drag(c.tool, {kFrom.x + 100.0f + static_cast<float>(drag), kFrom.y}), kvNoErr)
        << "message " << drag;
  }
  EXPECT_EQ(Up(c.tool, kFrom), kvNoErr);
  EXPECT_TRUE(host_.Dialogs().empty());
  // A size that is no longer finite is caught before the instance is made.
  // One that is still finite can carry the art past the document's range;
  // the host refuses that matrix and the instance is taken back, which ends
  // the figure: at most once a message.
  const std::vector<std::string> calls = OperationsCalled();
  EXPECT_LE(std::count(calls.begin(), calls.end(), "AI Art Suite.DisposeArt"), c.drags);
  const std::vector<host::ArtView> instances = Instances();
  EXPECT_FALSE(instances.empty());
  for (const host::ArtView &art : instances) {
    EXPECT_TRUE(IsFinite(art.matrix));
    EXPECT_FALSE(IsCreationMatrix(art.matrix));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, EndlessFigure,
    ::testing::Values(
        EndlessCase{"Scaledown at 1000 percent over 60 copies", kScaledown, 1000.0f, 0.0f, 0.0f, 60,
                    0, 0, 1},
        EndlessCase{"Circular decaying by 200 percent over 130 trail messages", kCircular, 100.0f,
                    0.0f, 200.0f, 4, 0, 1, 130},
        EndlessCase{"Painter at 1000 percent", kPainter, 1000.0f, 0.0f, 0.0f, 1000, 0, 1, 60},
        EndlessCase{"Bounce at 1000 percent", kBounce, 1000.0f, 0.0f, 0.0f, 100, 1, 0, 1},
        EndlessCase{"Spiral growing by 1000 and reaching out by 200 percent", kSpiral, 1000.0f,
                    200.0f, 0.0f, 50, 2, 0, 1}));

// A symbol without width cannot be fitted to a cell: nothing is made for it,
// and nothing is reported.
TEST_F(DragFrameTest, ASymbolWithoutWidthIsNotFittedToCells) {
  host_.AddSymbol("line", {host::PathShape{"M 0 -10 V 10", "#000000"}});
  host_.SelectSymbol("line");
  Globals().scaleToBounds[kDuplicate] = 1;
  Globals().copies[kDuplicate] = 3;
  Globals().count[kDuplicate] = 3;
  EXPECT_EQ(Stroke(kDuplicate, {0.0f, 0.0f}, {40.0f, 40.0f}), kvNoErr);
  EXPECT_TRUE(Instances().empty());
  EXPECT_TRUE(host_.Dialogs().empty());
}

}  // namespace
}  // namespace kavro::testing
