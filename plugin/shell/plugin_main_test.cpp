// Routing of the host's messages through the entry point, with a recording
// basic suite: which messages hold the suites, which handler runs, and what
// nesting does.
#include "plugin/shell/plugin_main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "plugin/settings/plugin_globals.h"
#include "plugin/suites/host_suites.h"
#include "plugin/testing/recording_basic_suite.h"

namespace kavro {
namespace {

using testing::RecordingBasicSuite;

// One entry per host suite, `verb` followed by the suite's name, in the table's order.
std::vector<std::string> FullWalk(const std::string &verb) {
  std::vector<std::string> log;
  for (const HostSuiteEntry &entry : kHostSuites) log.push_back(verb + " " + entry.name);
  return log;
}

// The log of a message that holds the suites: the whole acquisition walk, then `inside`, then the
// whole release walk.
std::vector<std::string> Around(const std::vector<std::string> &inside) {
  std::vector<std::string> log = FullWalk("acquire");
  log.insert(log.end(), inside.begin(), inside.end());
  const std::vector<std::string> release = FullWalk("release");
  log.insert(log.end(), release.begin(), release.end());
  return log;
}

class PluginMainTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::ResetPluginState(); }
  void TearDown() override { testing::ResetPluginState(); }

  // Caller and selector go in as fresh copies, so that only a comparison of
  // their text can match them.
  KvError Send(const std::string &caller, const std::string &selector) {
    const std::string callerCopy = caller;
    const std::string selectorCopy = selector;
    return PluginMain(callerCopy.c_str(), selectorCopy.c_str(), &message);
  }

  // Nothing left held: nesting back at 0, every counted hold released, and every suite slot of
  // kHostSuites null again.
  void ExpectNothingHeld() {
    EXPECT_EQ(gSuiteNesting, 0);
    for (const auto &[name, count] : host.held) EXPECT_EQ(count, 0) << name;
    for (const HostSuiteEntry &entry : kHostSuites) EXPECT_EQ(*entry.slot, nullptr) << entry.name;
  }

  RecordingBasicSuite host;
  // The base record carries the recording host's basic suite; every other field starts at zero or
  // null.
  KvToolMessage message{{0, nullptr, nullptr, host.suite()}, 0, 0.0f, 0.0f};
};

// A caller and selector pair for the parameterised test.
struct Message {
  const char *caller;
  const char *selector;
};

// gtest finds this overload by argument lookup and prints a failing case as its two strings in
// quotes.
void PrintTo(const Message &m, std::ostream *out) {
  *out << '"' << m.caller << "\" / \"" << m.selector << '"';
}

class AnsweredWithSuccessTest : public PluginMainTest,
                                public ::testing::WithParamInterface<Message> {};

// Messages that no handler of the plug-in does anything for: each one still
// holds every suite for its length, and leaves the settings as they were.
TEST_P(AnsweredWithSuccessTest, HoldsEverySuiteAndChangesNothing) {
  PluginGlobals block;
  // Every byte gets a known value and a copy is kept, so a byte written by any handler shows up in
  // the memcmp below.
  std::memset(&block, 0xA5, sizeof block);
  const PluginGlobals before = block;
  gGlobals = &block;

  EXPECT_EQ(Send(GetParam().caller, GetParam().selector), kvNoErr);
  EXPECT_EQ(host.log, Around({}));
  EXPECT_EQ(std::memcmp(&block, &before, sizeof block), 0);
  EXPECT_EQ(gGlobals, &block);
  // The globals field stays null, because only an exact Unload from the access caller hands the
  // block to the host.
  EXPECT_EQ(message.base.globals, nullptr);
  ExpectNothingHeld();
}

// Each pair matches no route, or only a route that acknowledges: an unknown name, a selector under
// the wrong caller, a case that differs, or a caller that only resembles "SP Access". All of them
// still go through the full suite walk.
INSTANTIATE_TEST_SUITE_P(
    Messages, AnsweredWithSuccessTest,
    ::testing::Values(Message{"SP Interface", "Restart"}, Message{"SP Interface", "startup"},
                      Message{"SP Interface", "AI Mouse Down"}, Message{"AI Tool", "AI Select"},
                      Message{"AI Tool", "AI Deselect"}, Message{"AI Tool", "AI Mouse Wheel"},
                      Message{"AI Tool", "Startup"}, Message{"AI Notifier", "AI Mouse Down"},
                      Message{"SP Accessor", "Unload"}, Message{"", ""}));

TEST_F(PluginMainTest, StartupRunsWithTheSuitesHeldAndItsCodeGoesBackUnchanged) {
  // Start-up fails at its block allocation, and each code comes back unchanged; silent and cancel
  // codes raise no dialog.
  for (const KvError code : {kvOutOfMemoryErr, kvSilentErr, kvCancelledErr}) {
    host.log.clear();
    host.allocateResult = code;
    EXPECT_EQ(Send("SP Interface", "Startup"), code);
    // Only the failure meant for the user is reported, while the suites are
    // still held.
    const std::vector<std::string> inside = code == kvOutOfMemoryErr
                                                ? std::vector<std::string>{"alloc", "dialog"}
                                                : std::vector<std::string>{"alloc"};
    EXPECT_EQ(host.log, Around(inside)) << code;
    ExpectNothingHeld();
  }
}

TEST_F(PluginMainTest, UnloadHandsTheBlockToTheHostAndTouchesNothingElse) {
  PluginGlobals block{};
  gGlobals = &block;
  // A nonzero nesting level and a recognisable suite pointer, which unloading must leave exactly
  // as they are.
  gSuiteNesting = 3;
  sAIArt = reinterpret_cast<const KvAIArtSuite *>(&block);

  EXPECT_EQ(Send("SP Access", "Unload"), kvNoErr);
  EXPECT_EQ(message.base.globals, &block);
  EXPECT_EQ(gGlobals, &block);
  EXPECT_EQ(gSuiteNesting, 3);
  EXPECT_EQ(sAIArt, reinterpret_cast<const KvAIArtSuite *>(&block));
  EXPECT_TRUE(host.log.empty()) << "no suite is acquired for unloading";
}

TEST_F(PluginMainTest, ReloadTakesTheBlockBackAndStartsNestingAfresh) {
  PluginGlobals block{};
  message.base.globals = &block;
  // Reload sets the nesting level to 0 whatever it was, but leaves the suite slots holding their
  // values.
  gSuiteNesting = 2;
  sAIArt = reinterpret_cast<const KvAIArtSuite *>(&block);

  EXPECT_EQ(Send("SP Access", "Reload"), kvNoErr);
  EXPECT_EQ(gGlobals, &block);
  EXPECT_EQ(gSuiteNesting, 0);
  EXPECT_EQ(sAIArt, reinterpret_cast<const KvAIArtSuite *>(&block)) << "no suite pointer changes";
  EXPECT_EQ(message.base.globals, &block);
  EXPECT_TRUE(host.log.empty()) << "no suite is acquired for reloading";
}

TEST_F(PluginMainTest, OtherAccessSelectorsDoNothing) {
  PluginGlobals block{};
  gGlobals = &block;
  // Sentinel values: a selector that touched the block, the globals field or the nesting level
  // would change one of them.
  message.base.globals = &message;
  gSuiteNesting = 1;

  // None of these is Unload or Reload spelled exactly, so the access table routes none of them,
  // and no suites are acquired.
  for (const char *selector : {"Startup", "unload", "Shutdown", "AI Mouse Down"}) {
    EXPECT_EQ(Send("SP Access", selector), kvNoErr) << selector;
  }
  EXPECT_EQ(gGlobals, &block);
  EXPECT_EQ(message.base.globals, &message);
  EXPECT_EQ(gSuiteNesting, 1);
  EXPECT_TRUE(host.log.empty());
}

// The host sends a second message while it serves the first one's block
// allocation: the inner message uses the outer message's suites.
TEST_F(PluginMainTest, NestedMessageUsesTheOuterSuites) {
  std::vector<int> nestingAtAllocation;
  host.allocateResult = kvOutOfMemoryErr;
  // Runs at each block allocation. The first one sends a second Startup from inside it, while the
  // outer message still holds every suite.
  host.onCall = [&](const std::string &entry) {
    if (entry != "alloc") return;
    nestingAtAllocation.push_back(gSuiteNesting);
    if (nestingAtAllocation.size() == 1) {
      EXPECT_EQ(Send("SP Interface", "Startup"), kvOutOfMemoryErr);
      EXPECT_EQ(gSuiteNesting, 1) << "the inner release only lowers the level";
      EXPECT_EQ(sAITool, host.TableFor("AI Tool Suite")) << "the suites are still held";
    }
  };

  EXPECT_EQ(Send("SP Interface", "Startup"), kvOutOfMemoryErr);
  // Nesting is 1 at the outer allocation and 2 at the inner one.
  EXPECT_EQ(nestingAtAllocation, (std::vector<int>{1, 2}));
  // A single acquisition walk and a single release walk: the inner message only raises and lowers
  // the nesting level, while each failure still gets its own dialog.
  EXPECT_EQ(host.log, Around({"alloc", "dialog", "alloc", "dialog"}))
      << "each message reports its own failure";
  ExpectNothingHeld();
}

// A failed acquisition runs no handler; the release walk still runs.
TEST_F(PluginMainTest, FailedAcquisitionRunsNoHandler) {
  // The first acquisition of the notifier suite fails, so the walk stops and start-up's handler
  // never runs.
  host.acquireFailures = {{"ADM Notifier Suite", 1, kvSuiteNotFoundErr}};

  EXPECT_EQ(Send("SP Interface", "Startup"), kvSuiteNotFoundErr);
  EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "alloc"), 0);
  // The failed acquisition raises an alert of its own that names the suite, its version and the
  // code.
  EXPECT_EQ(host.alerts,
            std::vector<std::string>{"Suite Loading Error: 1394691654, suite: ADM Notifier Suite, "
                                     "version: 1!"});
  // The release walk still runs to its end even though the acquisition walk stopped part way.
  EXPECT_EQ(host.log.back(), "release ADM Entry Suite");
  ExpectNothingHeld();
}

}  // namespace
}  // namespace kavro
