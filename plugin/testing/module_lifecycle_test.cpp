// The module file loaded into the real host: messages reach their handlers
// with every suite held, the settings block lives through start-up, a real
// unload and reload of the module, and shut-down, and failures leave the
// host holding nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "plugin/suites/host_suites.h"
#include "plugin/testing/module_host.h"
#include "plugin/testing/test_faults.h"
#include "portable/bit_cast.h"

namespace kavro {
namespace {

using testing::FaultOn;

// Word indexes into the globals block, 4 bytes each; the down and drag points each take two words
// in a row, x then y.
constexpr size_t kCopiesSlot = 22;
constexpr size_t kActiveToolSlot = 18;
constexpr size_t kDownPointSlot = 494;
constexpr size_t kDragPointSlot = 496;

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override { host.LoadModule(KAVRO_MODULE_PATH); }

  // Copied with memcpy because the block is plain bytes with no promise of alignment for a 32-bit
  // read.
  uint32_t Slot(size_t slot) const {
    uint32_t value = 0;
    std::memcpy(&value, host.GlobalsBlock() + 4 * slot, sizeof value);
    return value;
  }
  float FloatSlot(size_t slot) const { return portable::BitCast<float>(Slot(slot)); }
  void SetSlot(size_t slot, uint32_t value) {
    std::memcpy(host.MutableGlobalsBlock() + 4 * slot, &value, sizeof value);
  }
  // A copy of the first 2032 bytes, for comparing the block before and after a message.
  std::vector<uint8_t> Block() const { return {host.GlobalsBlock(), host.GlobalsBlock() + 2032}; }

  // The host's log without the string comparisons of the routing.
  std::vector<std::string> SuiteCalls() const {
    std::vector<std::string> calls;
    for (const std::string &call : host.CallLog()) {
      // rfind with position 0 is a starts-with test: every IsEqual call is dropped, whatever
      // follows the prefix.
      if (call.rfind("SP Basic Suite.IsEqual", 0) != 0) calls.push_back(call);
    }
    return calls;
  }

  // Ends the run as the host does: no suite may still be held, nothing may
  // have been released that was not held, and no block may be left over.
  void ShutDownLeavingNothing() {
    // Shutdown must free the block, and FinishRun then has the host report any suite still held,
    // any release without an acquire, or any block left over.
    EXPECT_EQ(host.SendInterface("Shutdown"), kvNoErr);
    EXPECT_EQ(host.GlobalsBlock(), nullptr);
    host.FinishRun();
    EXPECT_EQ(host.HostErrors(), std::vector<std::string>{});
  }

  host::Host host;
};

// Built from kHostSuites itself, so these expectations follow the table's order and only check
// that each message walks it in full.
std::vector<std::string> Walk(const std::string &operation) {
  std::vector<std::string> calls;
  for (const HostSuiteEntry &entry : kHostSuites) {
    calls.push_back("SP Basic Suite." + operation + " " + entry.name);
  }
  return calls;
}

// The shape of every routed message: all acquisitions, then the handler's own calls, then all
// releases in the same order as the acquisitions.
std::vector<std::string> Around(const std::vector<std::string> &inside) {
  std::vector<std::string> calls = Walk("AcquireSuite");
  calls.insert(calls.end(), inside.begin(), inside.end());
  const std::vector<std::string> release = Walk("ReleaseSuite");
  calls.insert(calls.end(), release.begin(), release.end());
  return calls;
}

TEST_F(ModuleTest, SettingsLiveThroughARealUnloadAndReload) {
  ASSERT_EQ(host.SendInterface("Startup"), kvNoErr);
  const uint8_t *const block = host.GlobalsBlock();
  ASSERT_NE(block, nullptr);
  // A value outside the defaults, so seeing it after the reload shows the block was kept rather
  // than refilled.
  SetSlot(kCopiesSlot + 3, 42);

  ASSERT_EQ(host.UnloadModule(), kvNoErr);
  EXPECT_FALSE(host.ModuleLoaded());
  EXPECT_EQ(host.GlobalsField(), block) << "the host keeps the block for the plug-in";

  ASSERT_EQ(host.ReloadModule(), kvNoErr);
  ASSERT_TRUE(host.ModuleLoaded());
  EXPECT_EQ(host.GlobalsBlock(), block) << "no new block and no defaults on reload";
  EXPECT_EQ(Slot(kCopiesSlot + 3), 42u);

  // The reloaded module works on the block it was given back.
  const KvToolHandle framed = host.Tools()[3].handle;
  // Mouse down records tool index 3 and the point's x into the block the reloaded module got back.
  EXPECT_EQ(host.SendTool("AI Mouse Down", framed, {12.5f, -3.0f}), kvNoErr);
  EXPECT_EQ(Slot(kActiveToolSlot), 3u);
  EXPECT_EQ(FloatSlot(kDownPointSlot), 12.5f);

  ShutDownLeavingNothing();
  EXPECT_EQ(host.GlobalsField(), nullptr);
}

TEST_F(ModuleTest, StartupAfterShutdownBeginsFromTheDefaults) {
  ASSERT_EQ(host.SendInterface("Startup"), kvNoErr);
  SetSlot(kCopiesSlot, 999);
  ASSERT_EQ(host.SendInterface("Shutdown"), kvNoErr);
  ASSERT_EQ(host.GlobalsBlock(), nullptr);

  ASSERT_EQ(host.SendInterface("Startup"), kvNoErr);
  ASSERT_NE(host.GlobalsBlock(), nullptr);
  // Startup after Shutdown fills a fresh block, so the 999 written before is gone and the slot
  // reads 6 again.
  EXPECT_EQ(Slot(kCopiesSlot), 6u);
  ShutDownLeavingNothing();
}

TEST_F(ModuleTest, StartupSetsTheOptionBitAndKeepsTheOthers) {
  const int32_t before = host.PluginOptions();
  ASSERT_EQ(host.SendInterface("Startup"), kvNoErr);
  // Startup ORs 2 into the options and leaves every other bit as it was.
  EXPECT_EQ(host.PluginOptions(), before | 2);
}

struct StartupFailure {
  const char *description;
  host::Fault fault;
  // Whether the fault comes after the block is allocated; in both options cases the block exists,
  // and the Shutdown in ShutDownLeavingNothing must still free it.
  bool blockAllocated;
};

void PrintTo(const StartupFailure &failure, std::ostream *out) { *out << failure.description; }

class StartupFailureTest : public ModuleTest,
                           public ::testing::WithParamInterface<StartupFailure> {};

TEST_P(StartupFailureTest, StopsBeforeAnyToolIsAdded) {
  const int32_t optionsBefore = host.PluginOptions();
  host.ArmFault(GetParam().fault);

  EXPECT_EQ(host.SendInterface("Startup"), GetParam().fault.code);
  EXPECT_EQ(host.GlobalsBlock() != nullptr, GetParam().blockAllocated);
  // Even a refused SetPluginOptions leaves the options as they were read before, and no tool is
  // added.
  EXPECT_EQ(host.PluginOptions(), optionsBefore);
  EXPECT_TRUE(host.Tools().empty());
  ShutDownLeavingNothing();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartupFailureTest,
    ::testing::Values(
        StartupFailure{"block refused", FaultOn("SP Blocks Suite.AllocateBlock", kvOutOfMemoryErr),
                       false},
        StartupFailure{"options unreadable", FaultOn("AI Plugin Suite.GetPluginOptions", 7), true},
        StartupFailure{"options refused", FaultOn("AI Plugin Suite.SetPluginOptions", 8), true}));

struct UnavailableSuite {
  const char *suite;
  KvError code;
  const char *alert;
};

void PrintTo(const UnavailableSuite &c, std::ostream *out) { *out << c.suite; }

class UnavailableSuiteTest : public ModuleTest,
                             public ::testing::WithParamInterface<UnavailableSuite> {};

TEST_P(UnavailableSuiteTest, IsNamedAndNoHandlerRuns) {
  host.ArmFault(testing::SuiteUnavailable(GetParam().suite, GetParam().code));

  EXPECT_EQ(host.SendInterface("Startup"), GetParam().code);
  EXPECT_EQ(host.Alerts(), std::vector<std::string>{GetParam().alert});
  // Acquisition fails before routing, so the Startup handler never runs and no block is allocated;
  // FinishRun then shows every suite that was handed out was released.
  EXPECT_EQ(host.GlobalsBlock(), nullptr) << "Startup did not run";
  host.FinishRun();
  EXPECT_EQ(host.HostErrors(), std::vector<std::string>{})
      << "every suite handed out is released, and no other";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnavailableSuiteTest,
    ::testing::Values(
        UnavailableSuite{"ADM Notifier Suite", kvSuiteNotFoundErr,
                         "Suite Loading Error: 1394691654, suite: ADM Notifier Suite, version: 1!"},
        UnavailableSuite{"AI Art Suite", -108,
                         "Suite Loading Error: -108, suite: AI Art Suite, version: 9!"}));

TEST_F(ModuleTest, ShutdownThatCannotHoldTheBlocksSuiteKeepsTheBlock) {
  ASSERT_EQ(host.SendInterface("Startup"), kvNoErr);
  const uint8_t *const block = host.GlobalsBlock();
  host.ArmFault({.operation = "SP Basic Suite.AcquireSuite",
                 .code = kvOutOfMemoryErr,
                 .onCall = 2,
                 .suite = "SP Blocks Suite"});

  // The failed Shutdown returns the code; GlobalsBlock still reports the old block while
  // GlobalsField is null, and once faults are cleared a second Shutdown frees it.
  EXPECT_EQ(host.SendInterface("Shutdown"), kvOutOfMemoryErr);
  EXPECT_EQ(host.GlobalsBlock(), block);
  EXPECT_EQ(host.GlobalsField(), nullptr);
  host.ClearFaults();
  ShutDownLeavingNothing();
}

// A block the host cannot free is not passed off as freed: the code reaches
// the host, and the module, done with the block, no longer uses it.
TEST_F(ModuleTest, ShutdownThatCannotFreeTheBlockReturnsTheCode) {
  ASSERT_EQ(host.SendInterface("Startup"), kvNoErr);
  const KvToolHandle tool = host.Tools().at(0).handle;
  host.ArmFault(FaultOn("SP Blocks Suite.FreeBlock", kvOutOfMemoryErr));
  EXPECT_EQ(host.SendInterface("Shutdown"), kvOutOfMemoryErr);
  EXPECT_EQ(host.GlobalsField(), nullptr);
  // The module no longer uses the block it could not free.
  EXPECT_EQ(host.SendTool("AI Mouse Down", tool, {0.0f, 0.0f}), kvSilentErr);
}

class RoutingTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    ASSERT_EQ(host.SendInterface("Startup"), kvNoErr);
    tool = host.Tools()[5].handle;
    // Recording starts after Startup, so each log holds only the message under test.
    host.RecordCalls(true);
  }

  KvToolHandle tool = 0;
};

TEST_F(RoutingTest, UnknownMessagesHoldEverySuiteAndDoNothing) {
  const std::vector<uint8_t> before = Block();
  // Each pair mixes a known caller with another caller's selector, or names an unknown caller;
  // every one still holds every suite for its duration, returns kvNoErr and leaves the block
  // untouched.
  const std::pair<const char *, const char *> messages[] = {{"SP Interface", "Restart"},
                                                            {"SP Interface", "AI Mouse Down"},
                                                            {"AI Tool", "Startup"},
                                                            {"AI Notifier", "AI Mouse Down"},
                                                            {"Another Caller", "Shutdown"}};
  for (const auto &[caller, selector] : messages) {
    SCOPED_TRACE(std::string(caller) + " / " + selector);
    host.ClearCallLog();
    EXPECT_EQ(host.SendRaw(caller, selector), kvNoErr);
    EXPECT_EQ(SuiteCalls(), Around({}));
  }
  EXPECT_EQ(Block(), before);
  ShutDownLeavingNothing();
}

TEST_F(RoutingTest, SelectAndDeselectChangeNothing) {
  const std::vector<uint8_t> before = Block();
  for (const char *selector : {"AI Select", "AI Deselect"}) {
    host.ClearCallLog();
    EXPECT_EQ(host.SendTool(selector, tool, {1.0f, 2.0f}), kvNoErr) << selector;
    EXPECT_EQ(SuiteCalls(), Around({})) << selector;
  }
  EXPECT_EQ(Block(), before);
}

TEST_F(RoutingTest, ToolMessagesReachTheirHandlers) {
  host.ClearCallLog();
  EXPECT_EQ(host.SendTool("AI Track Cursor", tool, {0.0f, 0.0f}), kvNoErr);
  EXPECT_TRUE(host.Cursor().set);
  // Cursor tracking sets the cursor from resource 16001.
  EXPECT_EQ(host.Cursor().resourceId, 16001);

  EXPECT_EQ(host.SendTool("AI Mouse Down", tool, {30.0f, 40.0f}), kvNoErr);
  EXPECT_EQ(Slot(kActiveToolSlot), 5u);
  EXPECT_EQ(FloatSlot(kDownPointSlot), 30.0f);
  EXPECT_EQ(FloatSlot(kDownPointSlot + 1), 40.0f);

  // With no symbol chosen the drag fails, after it has noted the cursor.
  static_cast<void>(host.SendTool("AI Mouse Drag", tool, {50.0f, 60.0f}));
  // The drag's own result is ignored; it stores its point before it fails for want of a chosen
  // symbol.
  EXPECT_EQ(FloatSlot(kDragPointSlot), 50.0f);
  EXPECT_EQ(FloatSlot(kDragPointSlot + 1), 60.0f);

  host.ClearCallLog();
  EXPECT_EQ(host.SendTool("AI Mouse Up", tool, {50.0f, 60.0f}), kvNoErr);
  // Mouse up makes just one host call between the two walks: UndoChanges.
  EXPECT_EQ(SuiteCalls(), Around({"AI Undo Suite.UndoChanges"}));
  ShutDownLeavingNothing();
}

TEST_F(RoutingTest, NothingIsAcquiredForUnloadAndReload) {
  host.ClearCallLog();
  ASSERT_EQ(host.UnloadModule(), kvNoErr);
  ASSERT_EQ(host.ReloadModule(), kvNoErr);
  // Unload and reload send no message through the routing, so no suite is acquired or released.
  EXPECT_EQ(SuiteCalls(), std::vector<std::string>{});
  ShutDownLeavingNothing();
}

}  // namespace
}  // namespace kavro
