// The shared drag steps that the Duplicate and Drag patterns do not reach:
// run one at a time inside a message of their own, with the real host's
// suites held as in any drag message.
#include "plugin/patterns/drag_steps.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "plugin/suites/host_suites.h"
#include "plugin/testing/pattern_test_support.h"
#include "plugin/testing/stroke_fixture.h"

namespace kavro::testing {
namespace {

constexpr const char *kStepsCaller = "Kavro Steps";

// What the next "Kavro Steps" message runs.
std::function<void()> gStepsUnderTest;

// The plug-in's entry point, plus one caller that runs the steps under test
// between acquiring and releasing the suites.
extern "C" KvError KV_CALL StepsEntry(const char *caller, const char *selector, void *message) {
  if (std::strcmp(caller, kStepsCaller) != 0) return PluginMain(caller, selector, message);
  const KvBasicSuite *basic = static_cast<KvMessage *>(message)->basic;
  const KvError acquired = AcquireSuites(basic);
  if (acquired == kvNoErr) gStepsUnderTest();
  ReleaseSuites(basic);
  return acquired;
}

class DragStepsTest : public StrokeTest {
 protected:
  void LoadPlugin() override { host_.UseLinkedModule(&StepsEntry, ModuleResources()); }

  void RunSteps(std::function<void()> steps) {
    gStepsUnderTest = std::move(steps);
    ASSERT_EQ(host_.SendRaw(kStepsCaller, "Run"), kvNoErr);
  }

  DragWork work_{.tool = kDrag, .matrix = KvMatrix{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}};
};

struct FactorCase {
  float factor;
  bool appended;
};

class ScaleByFactorTest : public DragStepsTest, public ::testing::WithParamInterface<FactorCase> {};

// Unlike a percentage, a factor of 0 is applied and collapses the instance.
TEST_P(ScaleByFactorTest, AppliesEveryFactorButOne) {
  host_.RecordCalls(true);
  RunSteps([&] { ScaleByFactor(work_, GetParam().factor); });
  EXPECT_EQ(work_.matrix.a, GetParam().factor);
  EXPECT_EQ(work_.matrix.d, GetParam().factor);
  const std::vector<std::string> scaled = {"AI Real Math Suite.MatrixConcatScale"};
  EXPECT_EQ(OperationsCalled(), GetParam().appended ? scaled : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Factors, ScaleByFactorTest,
                         ::testing::Values(FactorCase{0.0f, true}, FactorCase{0.5f, true},
                                           FactorCase{1.0f, false}, FactorCase{-1.0f, true}));

TEST_F(DragStepsTest, SignedJitterCanTakeItsNegativeSignFromTheLowerHalf) {
  work_.jitter = 10.0f;
  UseDraws({0.75f, 0.5f, 0.5f, 0.25f});
  Offset offset;
  RunSteps([&] { offset = SignedJitter(work_, NegativeHalf::kUpToHalf); });
  EXPECT_EQ(offset.x, 5.0f);
  EXPECT_EQ(offset.y, -2.5f);
}

TEST_F(DragStepsTest, SignedJitterOfZeroDrawsNothing) {
  UseDraws({0.75f});
  Offset offset{1.0f, 1.0f};
  RunSteps([&] { offset = SignedJitter(work_, NegativeHalf::kUpToHalf); });
  EXPECT_EQ(offset.x, 0.0f);
  EXPECT_EQ(offset.y, 0.0f);
  EXPECT_EQ(host_.RemainingDraws(), 1);
}

TEST_F(DragStepsTest, RandomTurnCanRunOverAFullCircle) {
  work_.choices.randomAngle = true;
  UseDraws({0.5f});
  RunSteps([&] { RotateRandomly(work_, kFullTurn); });
  EXPECT_NEAR(work_.matrix.b, std::sin(std::numbers::pi_v<float>), 1e-7f);
  EXPECT_NEAR(work_.matrix.a, -1.0f, 1e-7f);
}

TEST_F(DragStepsTest, AlignmentTakesTheDirectionBetweenTheGivenPoints) {
  work_.choices.alignSymbols = true;
  RunSteps([&] { AlignAlong(work_, KvPoint{5.0f, 5.0f}, KvPoint{5.0f, -20.0f}); });
  EXPECT_NEAR(work_.matrix.a, 0.0f, 1e-6f);
  EXPECT_NEAR(work_.matrix.b, -1.0f, 1e-6f);
}

struct WrapCase {
  int32_t before;
  int32_t after;
};

class IncrementWrappingTest : public ::testing::TestWithParam<WrapCase> {};

// Up by one to the limit itself; past it, back to the reset value, without
// overflowing for any stored value.
TEST_P(IncrementWrappingTest, StepsUpToTheLimitThenResets) {
  int32_t setting = GetParam().before;
  IncrementWrapping(setting, 40, 2);
  EXPECT_EQ(setting, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Values, IncrementWrappingTest,
                         ::testing::Values(WrapCase{2, 3}, WrapCase{39, 40}, WrapCase{40, 2},
                                           WrapCase{1000, 2}, WrapCase{INT32_MAX, 2},
                                           WrapCase{-5, -4}));

// The last guard of every figure: whatever the steps before made of the
// matrix, one that is not finite never reaches the host. Its instance is taken
// back and the figure ends without a failure of its own. Any finite value of
// any entry, however large, small or signed, is handed to the host.
struct MatrixEntry {
  float KvMatrix::*field;
  const char *name;
};

struct EntryValue {
  float value;
  bool finite;
};

void PrintTo(const MatrixEntry &entry, std::ostream *out) { *out << entry.name; }
void PrintTo(const EntryValue &value, std::ostream *out) { *out << value.value; }

constexpr MatrixEntry kMatrixEntries[] = {{&KvMatrix::a, "a"},   {&KvMatrix::b, "b"},
                                          {&KvMatrix::c, "c"},   {&KvMatrix::d, "d"},
                                          {&KvMatrix::tx, "tx"}, {&KvMatrix::ty, "ty"}};

using Limits = std::numeric_limits<float>;
const EntryValue kEntryValues[] = {
    {Limits::infinity(), false},
    {-Limits::infinity(), false},
    {Limits::quiet_NaN(), false},
    {-Limits::quiet_NaN(), false},
    {Limits::signaling_NaN(), false},
    {Limits::max(), true},
    {Limits::lowest(), true},
    {Limits::min(), true},
    {Limits::denorm_min(), true},
    {-Limits::denorm_min(), true},
    {-0.0f, true},
    {0.0f, true},
};

class MatrixWriteTest : public DragStepsTest,
                        public ::testing::WithParamInterface<std::tuple<MatrixEntry, EntryValue>> {
};

std::string MatrixWriteCaseName(const ::testing::TestParamInfo<MatrixWriteTest::ParamType> &info) {
  return std::string(std::get<0>(info.param).name) + "_" + std::to_string(info.index);
}

TEST_P(MatrixWriteTest, OnlyAFiniteMatrixReachesTheHost) {
  const auto [entry, entryValue] = GetParam();
  Flow written = Flow::kGoOn;
  RunSteps([&] {
    sAISymbolPalette->GetSelectedSymbol(&work_.symbol);
    ASSERT_EQ(CreateInstance(work_, {5.0f, 5.0f}, kvPlaceAboveAll), Flow::kGoOn);
    ASSERT_EQ(ReadMatrix(work_), Flow::kGoOn);
    work_.matrix.*entry.field = entryValue.value;
    host_.RecordCalls(true);
    written = WriteMatrix(work_);
  });
  const std::vector<std::string> handedOver = {"AI Symbol Suite.SetInstanceMatrix"};
  const std::vector<std::string> takenBack = {"AI Art Suite.DisposeArt"};
  const std::vector<std::string> calls = OperationsCalled();
  if (entryValue.finite) {
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), handedOver.front());
  } else {
    EXPECT_EQ(calls, takenBack);
    EXPECT_EQ(written, Flow::kEnd);
    EXPECT_TRUE(Instances().empty());
  }
  EXPECT_EQ(work_.result, kvNoErr);
}

INSTANTIATE_TEST_SUITE_P(EveryEntry, MatrixWriteTest,
                         ::testing::Combine(::testing::ValuesIn(kMatrixEntries),
                                            ::testing::ValuesIn(kEntryValues)),
                         MatrixWriteCaseName);

// A figure reads the tool's scale and jitter once, after its modifier keys
// have stepped them: the message whose keys step a setting already places
// its figure with the new value, exactly as a message without keys does once
// the setting holds that value.
struct SteppedSettingCase {
  const char *name;
  ToolIndex tool;
  int32_t keys;
  ToolFloats PluginGlobals::*setting;
  float before;
  float after;
};

void PrintTo(const SteppedSettingCase &c, std::ostream *out) { *out << c.name; }

class SteppedSettingTest : public PatternToolTest,
                           public ::testing::WithParamInterface<SteppedSettingCase> {
 protected:
  float &Setting() { return (Globals().*GetParam().setting)[GetParam().tool]; }

  // The matrices of the instances one stroke adds, with the same draws for
  // every stroke.
  std::vector<std::array<float, 6>> StrokeMatrices(int32_t keys) {
    const std::size_t before = Instances().size();
    host::RandomSetup draws;
    draws.seed = 7;
    host_.SetRandom(draws);
    host_.SetModifiers(keys);
    EXPECT_EQ(Stroke(GetParam().tool, {0.0f, 0.0f}, {60.0f, 40.0f}), kvNoErr);
    std::vector<std::array<float, 6>> added;
    const std::vector<host::ArtView> instances = Instances();
    for (std::size_t i = before; i < instances.size(); ++i) {
      const KvMatrix &m = instances[i].matrix;
      added.push_back({m.a, m.b, m.c, m.d, m.tx, m.ty});
    }
    return added;
  }
};

TEST_P(SteppedSettingTest, TheMessageThatStepsASettingDrawsWithTheNewValue) {
  Setting() = GetParam().before;
  const auto stepped = StrokeMatrices(GetParam().keys);
  ASSERT_EQ(Setting(), GetParam().after);
  ASSERT_FALSE(stepped.empty());
  EXPECT_EQ(stepped, StrokeMatrices(0));
}

INSTANTIATE_TEST_SUITE_P(
    Tools, SteppedSettingTest,
    ::testing::Values(SteppedSettingCase{"BounceScale", kBounce, kShiftKey | kControlKey,
                                         &PluginGlobals::scale, 80.0f, 79.0f},
                      SteppedSettingCase{"ScaledownScale", kScaledown, kShiftKey | kControlKey,
                                         &PluginGlobals::scale, 80.0f, 79.0f},
                      SteppedSettingCase{"PainterJitter", kPainter, kOptionKey,
                                         &PluginGlobals::jitter, 3.0f, 4.0f},
                      SteppedSettingCase{"FramedJitter", kFramed, kOptionKey,
                                         &PluginGlobals::jitter, 0.0f, 5.0f},
                      SteppedSettingCase{"CircularJitter", kCircular, kOptionKey,
                                         &PluginGlobals::jitter, 5.0f, 10.0f}),
    [](const ::testing::TestParamInfo<SteppedSettingCase> &tested) {
      return std::string(tested.param.name);
    });

}  // namespace
}  // namespace kavro::testing
