// The sixteen tools as the host sees them after start-up, the handles kept in
// the settings block, and the way back from a handle to its tool.
#include "plugin/settings/tool_registry.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "plugin/testing/module_host.h"
#include "plugin/testing/test_faults.h"

namespace kavro {
namespace {

using testing::FaultOn;

struct ExpectedTool {
  const char *title;
  const char *tooltip;
};

// Index k is the tool of ToolIndex k, in registration order; tools 8 and 9 have a tooltip equal to
// their title.
const std::vector<ExpectedTool> kExpectedTools = {
    {" Vrol Duplicate", " Vrol Duplicate (select symbol to use)"},
    {" Vrol Drag", " Vrol Drag (Double click to see options)"},
    {" Vrol Sawtooth", " Vrol Sawtooth (Zigzag path)"},
    {" Vrol Framed", " Vrol Framed (Symbol edges)"},
    {" Vrol Random", " Vrol Random (Brush/noise)"},
    {" Vrol Circular", " Vrol Circular (Rotate symbols)"},
    {" Vrol Scaledown", " Vrol Scaledown (Zoom symbols)"},
    {" Vrol Bounce", " Vrol Bounce (Zoom / Twist)"},
    {" Vrol Spiral", " Vrol Spiral"},
    {" Vrol Checkerboard", " Vrol Checkerboard"},
    {" Vrol Painter", " Vrol Painter symbols"},
    {" Vrol Starburst", " Vrol Starburst singleshot"},
    {" Vrol Singleshot", " Vrol Singleshot (Placement)"},
    {" Vrol Cross", " Vrol Cross (Singleshot)"},
    {" Vrol Diagonal", " Vrol Diagonal (Singleshot)"},
    {" Vrol Ring", " Vrol Ring (Singleshot)"},
};

// Points the linked plug-in's block pointer at a block for one test.
class BlockInUse {
 public:
  // FindToolIndex reads gGlobals, so the pointer is aimed at the test's block while the guard
  // lives and reset to null afterwards. Copying is deleted so that only one guard resets it.
  explicit BlockInUse(void *block) { gGlobals = static_cast<PluginGlobals *>(block); }
  ~BlockInUse() { gGlobals = nullptr; }
  BlockInUse(const BlockInUse &) = delete;
  BlockInUse &operator=(const BlockInUse &) = delete;
};

// Handles are 0x100 + 7k. Copying tool 4's handle into slot 9 leaves tool 9's own handle in no
// slot, so it maps to none. Tool 4's handle then sits in two slots, and the search stops at slot
// 4. Neither 0xFF nor 0x100 + 7 * 16 matches any slot.
TEST(FindToolIndex, GivesTheFirstSlotHoldingTheHandleOrNone) {
  PluginGlobals globals{};
  for (int k = 0; k < kToolCount; ++k) globals.toolHandles[k] = 0x100u + 7u * k;
  globals.toolHandles[9] = globals.toolHandles[4];
  const BlockInUse inUse(&globals);

  for (int k = 0; k < kToolCount; ++k) {
    EXPECT_EQ(FindToolIndex(0x100u + 7u * k), k == 9 ? std::nullopt : std::optional<int>(k)) << k;
  }
  EXPECT_EQ(FindToolIndex(globals.toolHandles[9]), 4) << "the first equal slot wins";
  EXPECT_EQ(FindToolIndex(0xFFu), std::nullopt);
  EXPECT_EQ(FindToolIndex(0x100u + 7u * kToolCount), std::nullopt);
}

class ToolRegistrationTest : public ::testing::Test {
 protected:
  // Each test starts from a newly loaded module in a fresh host.
  void SetUp() override { host.LoadModule(KAVRO_MODULE_PATH); }

  std::array<uint32_t, 508> Slots() const {
    std::array<uint32_t, 508> slots{};
    std::memcpy(slots.data(), host.GlobalsBlock(), sizeof slots);
    return slots;
  }

  host::Host host;
};

TEST_F(ToolRegistrationTest, StartupAddsTheSixteenToolsInOneGroupAndKeepsTheirHandles) {
  ASSERT_EQ(host.SendInterface("Startup"), kvNoErr);

  const std::vector<host::RegisteredTool> &tools = host.Tools();
  ASSERT_EQ(tools.size(), kExpectedTools.size());
  const std::array<uint32_t, 508> slots = Slots();
  for (size_t k = 0; k < tools.size(); ++k) {
    SCOPED_TRACE(kExpectedTools[k].title);
    EXPECT_EQ(tools[k].title, kExpectedTools[k].title);
    EXPECT_EQ(tools[k].tooltip, kExpectedTools[k].tooltip);
    EXPECT_EQ(tools[k].options, 1);
    EXPECT_EQ(slots[k], tools[k].handle) << "slot k keeps the handle of tool k";
    // Tool 0 is added with kvNewToolGroup as both of its numbers, and the host records that as -2.
    // Every later tool carries tool 0's number, which RegisterTools reads back through
    // GetToolNumberFromName right after adding tool 0.
    const int16_t group = k == 0 ? int16_t{-2} : tools[0].number;
    EXPECT_EQ(tools[k].group, group);
    EXPECT_EQ(tools[k].toolset, group);
    // RegisterTools loads each tool's icon with resource index tool + 1, so no two tools share
    // one.
    for (size_t earlier = 0; earlier < k; ++earlier) {
      EXPECT_NE(tools[k].icon, tools[earlier].icon) << "each tool shows its own icon";
    }
  }
  EXPECT_EQ(tools[8].tooltip, tools[8].title);
  EXPECT_EQ(tools[9].tooltip, tools[9].title);

  // Handles are mapped back through the module's own block, the one its Startup wrote.
  const BlockInUse inUse(host.MutableGlobalsBlock());
  for (int k = 0; k < kToolCount; ++k) EXPECT_EQ(FindToolIndex(tools[k].handle), k);
  EXPECT_TRUE(host.HostErrors().empty());
}

struct RegistrationFailure {
  const char *description;
  host::Fault fault;
  KvError expectedResult;
  size_t toolsAdded;
};

// Lets gtest print each case by its description in failure messages.
void PrintTo(const RegistrationFailure &failure, std::ostream *out) { *out << failure.description; }

class RegistrationFailureTest : public ToolRegistrationTest,
                                public ::testing::WithParamInterface<RegistrationFailure> {};

// A failure stops registration where it happens. Tools added before it keep their handles in slots
// 0 to toolsAdded - 1. Because WriteDefaultSettings runs only after the loop, every later slot of
// the fresh block still reads 0, the default slots included.
TEST_P(RegistrationFailureTest, EarlierToolsStayAndNoDefaultIsWritten) {
  host.ArmFault(GetParam().fault);

  EXPECT_EQ(host.SendInterface("Startup"), GetParam().expectedResult);
  const std::vector<host::RegisteredTool> &tools = host.Tools();
  ASSERT_EQ(tools.size(), GetParam().toolsAdded);
  const std::array<uint32_t, 508> slots = Slots();
  for (size_t k = 0; k < tools.size(); ++k) {
    EXPECT_EQ(tools[k].title, kExpectedTools[k].title);
    EXPECT_EQ(slots[k], tools[k].handle);
  }
  for (size_t slot = tools.size(); slot < slots.size(); ++slot) {
    EXPECT_EQ(slots[slot], 0u) << "slot " << slot << " of the fresh block was written";
  }
  EXPECT_TRUE(host.HostErrors().empty());
}

// The last FaultOn argument picks which call fails, as the counts show: the sixth icon load
// belongs to tool 5, which leaves tools 0 to 4. There RegisterTools returns kvIconErr rather than
// the injected code, because it judges the icon only by its type. A failure in either look-up
// after tool 0 leaves only tool 0 registered.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistrationFailureTest,
    ::testing::Values(
        RegistrationFailure{"icon of tool 5 cannot be loaded",
                            FaultOn("ADM Icon Suite.GetFromResource", kvBadParameterErr, 6),
                            kvIconErr, 5},
        RegistrationFailure{"first tool refused",
                            FaultOn("AI Tool Suite.AddTool", kvOutOfMemoryErr), kvOutOfMemoryErr,
                            0},
        // Without tool 0's numbers the others would make a
        // group of their own.
        RegistrationFailure{"group of tool 0 unknown",
                            FaultOn("AI Tool Suite.GetToolNumberFromName", kvBadParameterErr),
                            kvBadParameterErr, 1},
        RegistrationFailure{"toolset of tool 0 unknown",
                            FaultOn("AI Tool Suite.GetToolNumberFromName", kvBadParameterErr, 2),
                            kvBadParameterErr, 1},
        RegistrationFailure{"last tool refused",
                            FaultOn("AI Tool Suite.AddTool", kvBadParameterErr, 16),
                            kvBadParameterErr, 15}));

}  // namespace
}  // namespace kavro
