// Freeing the settings block at shut-down, where the blocks suite is held a
// second time on top of the table's own hold: the order of acquisitions and
// releases must leave the host holding nothing.
#include "plugin/shell/globals_lifecycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/settings/plugin_globals.h"
#include "plugin/shell/plugin_main.h"
#include "plugin/suites/host_suites.h"
#include "plugin/testing/recording_basic_suite.h"

namespace kavro {
namespace {

using testing::RecordingBasicSuite;

// The log of a message that holds the suites: every entry of kHostSuites acquired in table order,
// then `inside`, then every entry released in that same order.
std::vector<std::string> Around(const std::vector<std::string> &inside) {
  std::vector<std::string> log;
  for (const HostSuiteEntry &entry : kHostSuites)
    log.push_back(std::string("acquire ") + entry.name);
  log.insert(log.end(), inside.begin(), inside.end());
  for (const HostSuiteEntry &entry : kHostSuites)
    log.push_back(std::string("release ") + entry.name);
  return log;
}

class ShutdownTest : public ::testing::Test {
 protected:
  // Each test starts from a reset state, with one zeroed block serving as both the module's
  // settings and the message's globals, as after a start-up.
  void SetUp() override {
    testing::ResetPluginState();
    gGlobals = &block;
    message.globals = &block;
  }
  void TearDown() override { testing::ResetPluginState(); }

  // Goes through the entry point rather than HandleShutdown, so the suites are acquired and
  // released around the handler as the host would see it.
  KvError Shutdown() { return PluginMain("SP Interface", "Shutdown", &message); }

  // Nesting back at 0, every hold the recording host counted released, and the blocks-suite slot
  // null once the release walk is done.
  void ExpectNothingHeld() {
    EXPECT_EQ(gSuiteNesting, 0);
    for (const auto &[name, count] : host.held) EXPECT_EQ(count, 0) << name;
    EXPECT_EQ(sSPBlocks, nullptr);
  }

  RecordingBasicSuite host;
  PluginGlobals block{};
  // Everything but the basic suite starts at zero or null; the basic suite is the recording
  // host's.
  KvMessage message{0, nullptr, nullptr, host.suite()};
};

TEST_F(ShutdownTest, FreesTheBlockUnderItsOwnHoldOfTheBlocksSuite) {
  EXPECT_EQ(Shutdown(), kvNoErr);
  EXPECT_EQ(host.log, Around({"acquire SP Blocks Suite", "free", "release SP Blocks Suite"}))
      << "the table's release walk still releases the blocks suite once more";
  EXPECT_EQ(host.freedBlocks, std::vector<void *>{&block});
  EXPECT_EQ(gGlobals, nullptr);
  EXPECT_EQ(message.globals, nullptr);
  ExpectNothingHeld();
}

TEST_F(ShutdownTest, FailedHoldKeepsTheBlockAndStillReleasesTheTablesHold) {
  // The blocks suite's second acquisition fails with out of memory; the table's acquisition before
  // it succeeds, so FreeGlobals' extra hold is the one that fails.
  host.acquireFailures = {{"SP Blocks Suite", 2, kvOutOfMemoryErr}};

  EXPECT_EQ(Shutdown(), kvOutOfMemoryErr);
  // The failed acquisition is logged, then the error dialog, and no free comes between them.
  EXPECT_EQ(host.log, Around({"acquire SP Blocks Suite", "dialog"}))
      << "the failure is reported before the suites are released";
  EXPECT_TRUE(host.freedBlocks.empty());
  EXPECT_EQ(gGlobals, &block) << "the block is not freed";
  EXPECT_EQ(message.globals, nullptr) << "the globals field is cleared in every case";
  ExpectNothingHeld();
}

TEST_F(ShutdownTest, WithoutABlockNothingIsFreed) {
  // A start-up that never got its block: the blocks suite is still acquired and released once
  // more, but the host is asked to free nothing.
  gGlobals = nullptr;

  EXPECT_EQ(Shutdown(), kvNoErr);
  EXPECT_EQ(host.log, Around({"acquire SP Blocks Suite", "release SP Blocks Suite"}));
  EXPECT_TRUE(host.freedBlocks.empty());
  EXPECT_EQ(message.globals, nullptr);
  ExpectNothingHeld();
}

}  // namespace
}  // namespace kavro
