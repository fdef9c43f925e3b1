// The suites the host serves besides the document: acquiring and releasing,
// memory, options, tools, icons, strings, alerts, input, the call log.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "host/suite_tables.h"
#include "host/test_support.h"
#include "hostapi/adm_basic_suite.h"
#include "hostapi/adm_dialog_suite.h"
#include "hostapi/adm_icon_suite.h"
#include "hostapi/adm_tracker_suite.h"
#include "hostapi/ai_md_memory_suite.h"
#include "hostapi/ai_plugin_suite.h"
#include "hostapi/ai_random_suite.h"
#include "hostapi/ai_tool_suite.h"
#include "hostapi/ai_user_suite.h"
#include "hostapi/sp_access_suite.h"
#include "hostapi/sp_blocks_suite.h"

namespace kavro::host {
namespace {

using testing::LinkedHostTest;
using testing::Seam;

// Runs `body` in a message of its own and returns the message's result.
class SuitesTest : public LinkedHostTest {
 protected:
  // The handler ignores the caller and selector it is given and passes only the seam to `body`, so
  // every test message goes out under the selector "Test" and host errors name it "SP
  // Interface/Test".
  KvError Run(std::function<KvError(Seam &)> body) {
    return Interface("Test", [body = std::move(body)](const char *, const char *, Seam &seam) {
      return body(seam);
    });
  }
  // Forwards to the seam's typed look-up, so a body that holds only a seam can name the suite
  // type, its name and its version in one call.
  template <class Suite>
  static const Suite &Get(Seam &seam, const char *name, int32_t version) {
    return seam.Get<Suite>(name, version);
  }
};

// Each listed name must be served at exactly its version: acquiring there gives a non-null suite
// and releases cleanly, and asking for the next version up is refused as not found.
TEST_F(SuitesTest, EverySuiteIsServedAtItsVersionOnly) {
  const std::pair<const char *, int32_t> suites[] = {
      {"SP Blocks Suite", 2},   {"SP Access Suite", 3},         {"AI Plugin Suite", 3},
      {"AI MdMemory Suite", 1}, {"AI Real Math Suite", 1},      {"AI Art Suite", 9},
      {"AI User Suite", 5},     {"AI Undo Suite", 4},           {"AI Random Suite", 3},
      {"AI Symbol Suite", 1},   {"AI Symbol Palette Suite", 1}, {"AI Document Suite", 7},
      {"AI Layer Suite", 9},    {"AI Tool Suite", 9},           {"ADM Basic Suite", 2},
      {"ADM Dialog Suite", 3},  {"ADM Item Suite", 4},          {"ADM Icon Suite", 1},
      {"ADM Tracker Suite", 1}, {"ADM List Suite", 1},          {"ADM Entry Suite", 2},
      {"ADM Notifier Suite", 1}};
  Run([&](Seam &seam) {
    const KvBasicSuite &basic = *seam.Message().basic;
    for (const auto &[name, version] : suites) {
      const void *suite = nullptr;
      EXPECT_EQ(basic.AcquireSuite(name, version, &suite), kvNoErr) << name;
      EXPECT_NE(suite, nullptr) << name;
      EXPECT_EQ(basic.ReleaseSuite(name, version), kvNoErr) << name;
      // The out pointer is set to something non-null first, so the null check below proves that a
      // refused acquire clears it rather than leaving it as it was.
      suite = &basic;
      EXPECT_EQ(basic.AcquireSuite(name, version + 1, &suite), kvSuiteNotFoundErr) << name;
      EXPECT_EQ(suite, nullptr) << name;
    }
    // An unknown name gets the same treatment as a wrong version: not found, and the out pointer
    // is cleared from a non-null start.
    const void *suite = &basic;
    EXPECT_EQ(basic.AcquireSuite("AI Nothing Suite", 1, &suite), kvSuiteNotFoundErr);
    EXPECT_EQ(suite, nullptr);
    // A null name or a null out pointer is a bad parameter, which is a different error from a name
    // that is merely unknown.
    EXPECT_EQ(basic.AcquireSuite(nullptr, 1, &suite), kvBadParameterErr);
    EXPECT_EQ(basic.AcquireSuite("AI Art Suite", 9, nullptr), kvBadParameterErr);
    return kvNoErr;
  });
  // Every acquire above was matched by a release, so no suite is left held and nothing is reported
  // after the message.
  EXPECT_TRUE(host.HostErrors().empty());
}

// Texts compare alike whether the call takes the common path or is recorded,
// and each recorded comparison is in the call log.
TEST_F(SuitesTest, TextsCompareAlikeWhetherRecordedOrNot) {
  // The cases differ only in length ("AI Tool" against "AI Tools"), only in the last byte ("AI
  // Tool" against "AI Toom"), or are empty; a null on either side is unequal, even null against
  // null.
  const struct {
    const char *a;
    const char *b;
    bool equal;
  } texts[] = {{"AI Tool", "AI Tool", true},
               {"AI Tool", "AI Tools", false},
               {"AI Tools", "AI Tool", false},
               {"SP Access", "AI Tool", false},
               {"AI Tool", "AI Toom", false},
               {"", "", true},
               {"", "A", false},
               {"A", "", false},
               {"A", "A", true},
               {nullptr, "AI Tool", false},
               {"AI Tool", nullptr, false},
               {nullptr, nullptr, false}};
  // The same table runs twice, first with recording off and then with it on. The log is checked
  // once at the end, so the unrecorded pass must add nothing to it.
  for (const bool recorded : {false, true}) {
    host.RecordCalls(recorded);
    Run([&](Seam &seam) {
      const KvBasicSuite &basic = *seam.Message().basic;
      for (const auto &t : texts) {
        EXPECT_EQ(basic.IsEqual(t.a, t.b) != 0, t.equal)
            << (t.a ? t.a : "null") << " / " << (t.b ? t.b : "null") << " recorded " << recorded;
      }
      return kvNoErr;
    });
  }
  // One log entry per text in the table, and only from the recorded pass.
  EXPECT_EQ(host.CallLog(), std::vector<std::string>(std::size(texts), "SP Basic Suite.IsEqual"));
}

// The look-up hashes a name's first eight bytes and its length, then compares
// it a word at a time: each suite is found by its text wherever it lies, and
// a name that differs from a suite's in any one byte, or in length, is none.
TEST(FindSuiteTest, FindsEachSuiteByItsTextAndNothingElse) {
  // Each name is copied into a std::string so that it is found at an address other than the
  // table's own.
  for (const SuiteEntry &suite : kSuites) {
    const std::string copy = suite.name;
    EXPECT_EQ(FindSuite(copy.c_str()), &suite) << copy;
    for (std::size_t at = 0; at < copy.size(); ++at) {
      std::string changed = copy;
      // XOR with 0x20 flips the case of a letter. On a space it gives NUL, which cuts the name
      // short: "AI Art Suite" changed at its first space reads as "AI", and that must not match
      // either.
      changed[at] ^= 0x20;
      EXPECT_EQ(FindSuite(changed.c_str()), nullptr) << changed;
    }
    // One byte longer and one byte shorter than a real name must both miss.
    EXPECT_EQ(FindSuite((copy + " ").c_str()), nullptr) << copy;
    EXPECT_EQ(FindSuite(copy.substr(0, copy.size() - 1).c_str()), nullptr) << copy;
  }
  // "AI Symbo" is exactly eight bytes and shares them with longer names. "AI Symbol Palette Suitf"
  // matches a real name in length and in all but its last byte. The others differ only in case or
  // by a trailing tab.
  for (const char *name : {"", "A", "AI Art", "AI Symbo", "AI Symbol Palette Suitf", "ai art suite",
                           "AI Art Suite\t"}) {
    EXPECT_EQ(FindSuite(name), nullptr) << name;
  }
}

// The remembered look-up answers at once for an address that named a suite
// before and lies in read-only memory, such as a string literal; a name in
// writable memory is looked up by its text every time.
class RememberedFindSuiteTest : public ::testing::Test {
 protected:
  // The remembered addresses live outside the fixture, so they are cleared before each test to
  // start it with nothing remembered, and after it so no test leaves entries behind for the next.
  void SetUp() override { ForgetSuiteNameAddresses(); }
  void TearDown() override { ForgetSuiteNameAddresses(); }
  // Looks `name` up twice, the second time with its address remembered if it
  // can be; both answers must be the same.
  static const SuiteEntry *FindTwice(const char *name) {
    // The first call may store the address. The second may then answer from it, and must agree
    // with the first answer.
    const SuiteEntry *first = FindSuiteRemembering(name);
    EXPECT_EQ(FindSuiteRemembering(name), first) << name;
    return first;
  }
};

// Copies of every suite's name in read-only memory, more of them than the
// memo holds at once.
struct ReadOnlyNames {
  // Three copies of every name give three distinct addresses per suite.
  static constexpr int kCopies = 3;
  // Each name gets 32 bytes, and the whole object is zero-initialised, so any name shorter than 32
  // bytes ends in NUL.
  char names[kCopies][kSuiteCount][32];
};

// Builds the copies at compile time so that the result can be a constant object with static
// storage.
constexpr ReadOnlyNames MakeReadOnlyNames() {
// The macro list expands to the suite names in the table's order, so kNames[suite] lines up with
// kSuites[suite], as the test below relies on.
#define KAVRO_SUITE_NAME(type, name, version, shortName) name,
  constexpr const char *kNames[] = {KV_SUITES(KAVRO_SUITE_NAME)};
#undef KAVRO_SUITE_NAME
  // `{}` zeroes every byte, which supplies each name's terminating NUL without writing one.
  ReadOnlyNames copies{};
  for (int copy = 0; copy < ReadOnlyNames::kCopies; ++copy) {
    for (int suite = 0; suite < kSuiteCount; ++suite) {
      const std::string_view name = kNames[suite];
      for (std::size_t at = 0; at < name.size(); ++at) copies.names[copy][suite][at] = name[at];
    }
  }
  return copies;
}

// A constexpr object is const. The test counts on these copies lying in read-only memory, where
// addresses may be remembered.
constexpr ReadOnlyNames kReadOnlyNames = MakeReadOnlyNames();

TEST_F(RememberedFindSuiteTest, FindsEverySuiteInAndOutOfTheTablesOrder) {
  // The first round fills the memo with the table's own literals. The later rounds can be answered
  // from it.
  for (int round = 0; round < 3; ++round) {
    for (const SuiteEntry &suite : kSuites) EXPECT_EQ(FindSuiteRemembering(suite.name), &suite);
  }
  // Steps down from the last entry three at a time, so the suites are asked for in an order the
  // table does not have. With ten suites, for example, the indices would be 9, 6, 3, 0.
  for (int round = 0; round < 2; ++round) {
    for (int i = kSuiteCount - 1; i >= 0; i -= 3) {
      EXPECT_EQ(FindSuiteRemembering(kSuites[i].name), &kSuites[i]) << kSuites[i].name;
    }
  }
  // An unknown name, an empty name and a null pointer all find nothing, and none of them may be
  // remembered as a suite.
  EXPECT_EQ(FindSuiteRemembering("AI Nothing Suite"), nullptr);
  EXPECT_EQ(FindSuiteRemembering(""), nullptr);
  EXPECT_EQ(FindSuiteRemembering(nullptr), nullptr);
}

// The loop visits more distinct read-only addresses than the memo holds, so entries must give way
// to others. Each address must still give its own suite, both times it is asked.
TEST_F(RememberedFindSuiteTest, ManyReadOnlyAddressesEachFindTheirSuite) {
  for (int round = 0; round < 3; ++round) {
    for (int copy = 0; copy < ReadOnlyNames::kCopies; ++copy) {
      for (int suite = 0; suite < kSuiteCount; ++suite) {
        EXPECT_EQ(FindTwice(kReadOnlyNames.names[copy][suite]), &kSuites[suite])
            << kSuites[suite].name << " copy " << copy;
      }
    }
  }
}

// For each suite, every case is first set up so that the buffer's address has just named the
// suite. The text at that same address is then changed, and the answer must follow the new text.
TEST_F(RememberedFindSuiteTest, TheSameAddressWithChangedTextIsNotTheOldSuite) {
  for (const SuiteEntry &suite : kSuites) {
    const std::string name = suite.name;
    // `other` is always a different suite: the first entry, or the second when the suite under
    // test is the first.
    const SuiteEntry &other = &suite == &kSuites[0] ? kSuites[1] : kSuites[0];
    const struct {
      const char *what;
      std::string text;
      const SuiteEntry *found;
    } cases[] = {
        {"the same text", name, &suite},
        {"last byte different", name.substr(0, name.size() - 1) + '!', nullptr},
        {"first byte different", '!' + name.substr(1), nullptr},
        {"shorter", name.substr(0, name.size() - 1), nullptr},
        {"much shorter", "A", nullptr},
        {"empty", "", nullptr},
        {"longer", name + " ", nullptr},
        {"another suite's name", other.name, &other},
    };
    // One buffer, so that every text is at the address that named the suite
    // before.
    std::array<char, 64> buffer{};
    for (const auto &c : cases) {
      // The copy includes the NUL, so nothing left over from a longer earlier case can trail the
      // name.
      std::memcpy(buffer.data(), name.c_str(), name.size() + 1);
      // ASSERT stops the suite's cases here, because each later check assumes this address was
      // just found as the suite.
      ASSERT_EQ(FindTwice(buffer.data()), &suite) << name;
      // The same bytes of the buffer now hold the case's text, with its NUL.
      std::memcpy(buffer.data(), c.text.c_str(), c.text.size() + 1);
      EXPECT_EQ(FindTwice(buffer.data()), c.found) << name << ": " << c.what;
      // A copy at another address is found by its text.
      const std::string copy = c.text;
      // A fresh copy at another address gives the answer the text alone calls for.
      EXPECT_EQ(FindTwice(copy.c_str()), c.found) << name << ": " << c.what;
    }
  }
}

// A name on the heap holds exactly its text and its NUL: under
// AddressSanitizer, a look-up that read a byte more would fail here.
TEST_F(RememberedFindSuiteTest, ReadsNoBytePastTheNamesEnd) {
  // For each suite, every prefix of its name is tried, from empty up to the full name.
  for (const SuiteEntry &suite : kSuites) {
    const std::size_t size = std::strlen(suite.name) + 1;
    for (std::size_t length = 0; length < size; ++length) {
      // Each buffer is exactly length + 1 bytes, so any read beyond the NUL runs off the
      // allocation.
      const auto text = std::make_unique<char[]>(length + 1);
      std::memcpy(text.get(), suite.name, length);
      text[length] = '\0';
      // Only the full name matches. For "AI Art Suite", for example, strlen is 12 and size is 13,
      // so lengths 0 to 12 are tried and only 12 expects the suite.
      const SuiteEntry *expected = length + 1 == size ? &suite : nullptr;
      EXPECT_EQ(FindTwice(text.get()), expected) << suite.name << " " << length;
    }
  }
}

// With nothing remembered yet, and again once every suite is, a null name is
// refused whichever suite is expected next.
TEST_F(SuitesTest, ANullNameIsRefusedWhateverSuiteIsExpected) {
  // This fixture does not clear the memo itself, so it is cleared here to start with nothing
  // remembered.
  ForgetSuiteNameAddresses();
  Run([](Seam &seam) {
    const KvBasicSuite &basic = *seam.Message().basic;
    // During round 0 the valid acquires remember the suites one by one. By round 1 every suite's
    // literal has been seen.
    for (int round = 0; round < 2; ++round) {
      for (const SuiteEntry &expected : kSuites) {
        // The out pointer starts non-null so the test can see that the refusal clears it.
        const void *suite = &basic;
        EXPECT_EQ(basic.AcquireSuite(nullptr, expected.version, &suite), kvBadParameterErr);
        EXPECT_EQ(suite, nullptr);
        // Releasing with a null name is refused as a bad parameter, rather than being reported as
        // a suite not held.
        EXPECT_EQ(basic.ReleaseSuite(nullptr, expected.version), kvBadParameterErr);
        // A valid acquire and release between the null attempts moves the memo on to the next
        // suite, so the null name is tried with each suite expected next.
        EXPECT_EQ(basic.AcquireSuite(expected.name, expected.version, &suite), kvNoErr);
        EXPECT_EQ(basic.ReleaseSuite(expected.name, expected.version), kvNoErr);
      }
    }
    return kvNoErr;
  });
  // The refused null names are return codes only, not host errors, and every valid acquire was
  // released.
  EXPECT_TRUE(host.HostErrors().empty());
}

TEST_F(SuitesTest, ReleasingASuiteNotHeldIsAHostError) {
  Run([](Seam &seam) {
    const KvBasicSuite &basic = *seam.Message().basic;
    const void *suite = nullptr;
    // Acquired twice, the suite has two holds, so two releases of version 9 succeed below.
    EXPECT_EQ(basic.AcquireSuite("AI Art Suite", 9, &suite), kvNoErr);
    EXPECT_EQ(basic.AcquireSuite("AI Art Suite", 9, &suite), kvNoErr);
    // The name is known by now; another version of it is still not held, and
    // takes nothing from the holds of the version served.
    EXPECT_EQ(basic.ReleaseSuite("AI Art Suite", 8), kvSuiteNotHeldErr);
    EXPECT_EQ(basic.ReleaseSuite("AI Art Suite", 9), kvNoErr);
    EXPECT_EQ(basic.ReleaseSuite("AI Art Suite", 9), kvNoErr);
    // The third release finds no hold left.
    EXPECT_EQ(basic.ReleaseSuite("AI Art Suite", 9), kvSuiteNotHeldErr);
    // A name the host does not serve is also not held.
    EXPECT_EQ(basic.ReleaseSuite("AI Nothing Suite", 1), kvSuiteNotHeldErr);
    return kvNoErr;
  });
  // Every refused release is also recorded as a host error, in call order, with the name and
  // version it was given.
  EXPECT_EQ(host.HostErrors(),
            (std::vector<std::string>{
                "released suite \"AI Art Suite\" version 8, which is not held",
                "released suite \"AI Art Suite\" version 9, which is not held",
                "released suite \"AI Nothing Suite\" version 1, which is not held"}));
}

TEST_F(SuitesTest, SuitesStillHeldAfterAMessageAreReportedOnce) {
  Run([](Seam &seam) {
    const void *suite = nullptr;
    // The acquire's result is ignored. What matters is that the suite stays held when the message
    // returns.
    seam.Message().basic->AcquireSuite("AI Undo Suite", 4, &suite);
    return kvNoErr;
  });
  // A second message that acquires nothing, and the end of the run, must not report the same hold
  // again.
  Run([](Seam &) { return kvNoErr; });
  host.FinishRun();
  EXPECT_EQ(
      host.HostErrors(),
      (std::vector<std::string>{"suite \"AI Undo Suite\" still held (1) after SP Interface/Test"}));
}

// Whichever suite is left held, the check after the message sees it.
TEST_F(SuitesTest, AnySuiteStillHeldAfterAMessageIsReported) {
  // Each message leaves a different suite held, and the message's result is that acquire's result.
  std::vector<std::string> expected;
  for (const SuiteEntry &held : kSuites) {
    Run([&](Seam &seam) {
      const void *suite = nullptr;
      return seam.Message().basic->AcquireSuite(held.name, held.version, &suite);
    });
    // One report per suite, in table order, each with a count of 1: a hold reported after one
    // message is not reported again after later ones.
    expected.push_back(std::string("suite \"") + held.name +
                       "\" still held (1) after SP Interface/Test");
  }
  EXPECT_EQ(host.HostErrors(), expected);
}

// No block has been allocated yet, so the globals size starts at 0.
TEST_F(SuitesTest, TheGlobalsBlockIsTheNewestOfItsNameAtItsOwnSize) {
  EXPECT_EQ(host.GlobalsBlockSize(), 0u);
  void *older = nullptr;
  void *newer = nullptr;
  Run([&](Seam &seam) {
    const auto &blocks = Get<KvSPBlocksSuite>(seam, kvSPBlocksSuiteName, 2);
    // Both blocks are named "globals"; the 12-byte one is newer and becomes the globals block. The
    // "other" block is newer still but does not count, because its name differs.
    EXPECT_EQ(blocks.AllocateBlock(2032, "globals", &older), kvNoErr);
    EXPECT_EQ(blocks.AllocateBlock(12, "globals", &newer), kvNoErr);
    EXPECT_EQ(blocks.AllocateBlock(4000, "other", &older), kvNoErr);
    return kvNoErr;
  });
  EXPECT_EQ(host.GlobalsBlock(), newer);
  EXPECT_EQ(host.GlobalsBlockSize(), 12u);
}

TEST_F(SuitesTest, BlocksAreZeroedNamedAndOutliveTheModule) {
  void *block = nullptr;
  Interface("Startup", [&](const char *, const char *selector, Seam &seam) {
    // The handler is used for every later message to the module, so it allocates only on Startup.
    if (std::strcmp(selector, "Startup") != 0) return kvNoErr;  // Unload, Reload
    const auto &blocks = Get<KvSPBlocksSuite>(seam, kvSPBlocksSuiteName, 2);
    EXPECT_EQ(blocks.AllocateBlock(2032, "globals", &block), kvNoErr);
    return kvNoErr;
  });
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(host.GlobalsBlock(), block);
  // Every one of the 2032 bytes must start at zero.
  for (int i = 0; i < 2032; ++i) ASSERT_EQ(host.GlobalsBlock()[i], 0) << i;
  // The host writes into the block directly, so the check after unloading proves the bytes
  // themselves survive and not just the pointer.
  host.MutableGlobalsBlock()[100] = 42;
  EXPECT_EQ(host.UnloadModule(), kvNoErr);
  EXPECT_FALSE(host.ModuleLoaded());
  EXPECT_EQ(host.GlobalsBlock()[100], 42);
  EXPECT_EQ(host.ReloadModule(), kvNoErr);
  // The block is still allocated at the end of the run, so it is reported with its name and size.
  host.FinishRun();
  EXPECT_EQ(host.HostErrors(),
            (std::vector<std::string>{"block \"globals\" of 2032 bytes never freed"}));
  Run([&](Seam &seam) {
    const auto &blocks = Get<KvSPBlocksSuite>(seam, kvSPBlocksSuiteName, 2);
    // The first free succeeds. Freeing it again, freeing null, and allocating with a null name are
    // all bad parameters.
    EXPECT_EQ(blocks.FreeBlock(block), kvNoErr);
    EXPECT_EQ(blocks.FreeBlock(block), kvBadParameterErr);
    EXPECT_EQ(blocks.FreeBlock(nullptr), kvBadParameterErr);
    EXPECT_EQ(blocks.AllocateBlock(4, nullptr, &block), kvBadParameterErr);
    return kvNoErr;
  });
  // Once freed, the newest "globals" block is gone, so there is no globals block.
  EXPECT_EQ(host.GlobalsBlock(), nullptr);
  // The double free is also recorded as a host error, which is the latest one.
  EXPECT_EQ(host.HostErrors().back(), "SP Blocks Suite.FreeBlock: freed a block it does not own");
}

TEST_F(SuitesTest, MovableMemoryIsZeroedAndOwnedUntilDisposed) {
  Run([](Seam &seam) {
    const auto &memory = Get<KvAIMdMemorySuite>(seam, kvAIMdMemorySuiteName, 1);
    void *bytes = nullptr;
    EXPECT_EQ(memory.NewMemory(64, &bytes), kvNoErr);
    // The 64 bytes are compared with 64 NULs.
    EXPECT_EQ(std::memcmp(bytes, std::string(64, '\0').data(), 64), 0);
    EXPECT_EQ(memory.DisposeMemory(bytes), kvNoErr);
    // Disposing of the same memory twice is refused.
    EXPECT_EQ(memory.DisposeMemory(bytes), kvBadParameterErr);
    // A request of 0x7FFFFFFF bytes comes back as out of memory, a return code rather than a host
    // error.
    EXPECT_EQ(memory.NewMemory(0x7FFFFFFF, &bytes), kvOutOfMemoryErr);
    return kvNoErr;
  });
  host.FinishRun();
  // The disposed block raises no leak report at the end of the run.
  EXPECT_EQ(host.HostErrors().size(), 1u);  // the second disposal
}

TEST_F(SuitesTest, PluginOptionsAndAccessBelongToThePlugin) {
  Run([](Seam &seam) {
    const auto &plugin = Get<KvAIPluginSuite>(seam, kvAIPluginSuiteName, 3);
    KvPluginRef self = seam.Message().plugin;
    // Starting from -1 shows that the get really writes: a new plug-in's options are 0.
    int32_t options = -1;
    EXPECT_EQ(plugin.GetPluginOptions(self, &options), kvNoErr);
    EXPECT_EQ(options, 0);
    // The options set here outlive the message, and the host reports them after it.
    EXPECT_EQ(plugin.SetPluginOptions(self, options | 2), kvNoErr);
    EXPECT_EQ(plugin.SetPluginOptions(nullptr, 7), kvBadParameterErr);
    const auto &access = Get<KvSPAccessSuite>(seam, kvSPAccessSuiteName, 3);
    KvAccessRef ref = nullptr;
    KvAccessInfo info{};
    // The access record for the plug-in must carry a non-null instance, and a null access ref is
    // refused.
    EXPECT_EQ(access.GetPluginAccess(self, &ref), kvNoErr);
    EXPECT_EQ(access.GetAccessInfo(ref, &info), kvNoErr);
    EXPECT_NE(info.instance, nullptr);
    EXPECT_EQ(access.GetAccessInfo(nullptr, &info), kvBadParameterErr);
    return kvNoErr;
  });
  EXPECT_EQ(host.PluginOptions(), 2);
}

TEST_F(SuitesTest, ToolsJoinTheFirstToolsGroup) {
  Run([](Seam &seam) {
    const auto &icons = Get<KvADMIconSuite>(seam, kvADMIconSuiteName, 1);
    const auto &tools = Get<KvAIToolSuite>(seam, kvAIToolSuiteName, 9);
    KvPluginRef self = seam.Message().plugin;
    // Group and toolset are both kvNewToolGroup, so the first tool starts a group and a toolset of
    // its own.
    KvAddToolData data{" One",         " One tip",    0, icons.GetFromResource(self, 200, 1),
                       kvNewToolGroup, kvNewToolGroup};
    KvToolHandle handle = 0;
    EXPECT_EQ(tools.AddTool(self, " One", &data, 1, &handle), kvNoErr);
    // Handles are given out in the order tools are added, starting at 0x7001.
    EXPECT_EQ(handle, 0x7001u);
    // Writing the first tool's number into group and toolset makes the second tool join the
    // first's group and toolset, as the checks after the message confirm.
    EXPECT_EQ(tools.GetToolNumberFromName(" One", &data.group), kvNoErr);
    EXPECT_EQ(tools.GetToolNumberFromName(" One", &data.toolset), kvNoErr);
    data.title = " Two";
    data.icon = icons.GetFromResource(self, 200, 2);
    EXPECT_EQ(tools.AddTool(self, " Two", &data, 1, &handle), kvNoErr);
    EXPECT_EQ(handle, 0x7002u);
    int16_t number = 0;
    EXPECT_EQ(tools.GetToolNumberFromName(" Two", &number), kvNoErr);
    EXPECT_EQ(tools.GetToolNumberFromName(" Three", &number), kvBadParameterErr);
    // A group that no tool has, an icon the host never gave, no handle.
    data.group = 99;
    EXPECT_EQ(tools.AddTool(self, " Bad", &data, 1, &handle), kvBadParameterErr);
    // The group is made valid again, so that only the icon is wrong in the next call.
    data.group = data.toolset;
    data.icon = 12345;
    EXPECT_EQ(tools.AddTool(self, " Bad", &data, 1, &handle), kvBadParameterErr);
    data.icon = icons.GetFromResource(self, 200, 2);
    // A null handle pointer is refused even when everything else is valid.
    EXPECT_EQ(tools.AddTool(self, " Bad", &data, 1, nullptr), kvBadParameterErr);
    return kvNoErr;
  });
  // None of the refused adds left a tool behind.
  const auto &tools = host.Tools();
  ASSERT_EQ(tools.size(), 2u);
  EXPECT_EQ(tools[0].title, " One");
  EXPECT_EQ(tools[0].tooltip, " One tip");
  EXPECT_EQ(tools[0].group, kvNewToolGroup);
  EXPECT_EQ(tools[0].options, 1);
  EXPECT_EQ(tools[1].group, tools[0].number);
  EXPECT_EQ(tools[1].toolset, tools[0].number);
  EXPECT_NE(tools[1].number, tools[0].number);
  // Entries 1 and 2 of resource 200 give different icons.
  EXPECT_NE(tools[0].icon, tools[1].icon);
}

// A startup handler that adds one tool titled `title`.
testing::Handler AddsTool(const char *title) {
  // Ignores caller and selector, adds one tool with an empty tooltip and option 0 in a new group,
  // and returns AddTool's result as the message's.
  return [title](const char *, const char *, Seam &seam) {
    const auto &icons = seam.Get<KvADMIconSuite>(kvADMIconSuiteName, 1);
    const auto &tools = seam.Get<KvAIToolSuite>(kvAIToolSuiteName, 9);
    KvPluginRef self = seam.Message().plugin;
    KvAddToolData data{title,         "", 0, icons.GetFromResource(self, 200, 1), kvNewToolGroup,
                       kvNewToolGroup};
    KvToolHandle handle = 0;
    return tools.AddTool(self, title, &data, 0, &handle);
  };
}

TEST_F(SuitesTest, ToolsGoAtShutdownAndAStartedModuleIsNotStartedAgain) {
  const testing::Handler nothing = [](const char *, const char *, Seam &) { return kvNoErr; };
  ASSERT_EQ(Interface("Startup", AddsTool(" Old")), kvNoErr);
  ASSERT_EQ(host.Tools().size(), 1u);
  // A module that has started may not be started again: the host throws, and no second tool is
  // added.
  EXPECT_THROW(Interface("Startup", AddsTool(" Twice")), HostError);
  EXPECT_EQ(host.Tools().size(), 1u);

  // Shutdown removes the module's tools.
  ASSERT_EQ(Interface("Shutdown", nothing), kvNoErr);
  EXPECT_TRUE(host.Tools().empty());

  // The restarted module's tools are the only ones its names find.
  ASSERT_EQ(Interface("Startup", AddsTool(" New")), kvNoErr);
  ASSERT_EQ(host.Tools().size(), 1u);
  EXPECT_EQ(host.Tools()[0].title, " New");
  // Handle numbering starts again at 0x7001 after a shutdown.
  EXPECT_EQ(host.Tools()[0].handle, 0x7001u);
  Run([](Seam &seam) {
    const auto &tools = Get<KvAIToolSuite>(seam, kvAIToolSuiteName, 9);
    int16_t number = 0;
    // The old tool's name no longer finds anything, and the new tool's number is 1.
    EXPECT_EQ(tools.GetToolNumberFromName(" Old", &number), kvBadParameterErr);
    EXPECT_EQ(tools.GetToolNumberFromName(" New", &number), kvNoErr);
    EXPECT_EQ(number, 1);
    return kvNoErr;
  });
  // Unloading and reloading keep the module started with its tools.
  ASSERT_EQ(host.UnloadModule(), kvNoErr);
  ASSERT_EQ(host.ReloadModule(), kvNoErr);
  EXPECT_EQ(host.Tools().size(), 1u);
  // The reloaded module is still started, so a second Startup throws.
  EXPECT_THROW(Interface("Startup", nothing), HostError);
  // A shutdown that fails still ends the module's session.
  ASSERT_EQ(Interface("Shutdown", [](const char *, const char *,
                                     Seam &) { return KvError{kvBadParameterErr}; }),
            kvBadParameterErr);
  EXPECT_TRUE(host.Tools().empty());
  // After the failed shutdown, the module may be started again.
  EXPECT_EQ(Interface("Startup", nothing), kvNoErr);
  // The refused startups surface only as thrown HostError, never in the host's error list.
  EXPECT_TRUE(host.HostErrors().empty());
}

TEST_F(SuitesTest, IconsLoadFromTheModulesIconGroups) {
  Run([](Seam &seam) {
    const auto &icons = Get<KvADMIconSuite>(seam, kvADMIconSuiteName, 1);
    KvPluginRef self = seam.Message().plugin;
    // An icon the host could not load is reported through its type: an index past the group, a
    // cursor resource, a null plug-in, or handle 0 all give kvUnknownIconType.
    EXPECT_NE(icons.GetType(icons.GetFromResource(self, 200, 1)), kvUnknownIconType);
    EXPECT_NE(icons.GetType(icons.GetFromResource(self, 202, 0)), kvUnknownIconType);
    EXPECT_EQ(icons.GetType(icons.GetFromResource(self, 200, 3)), kvUnknownIconType);
    EXPECT_EQ(icons.GetType(icons.GetFromResource(self, 300, 1)), kvUnknownIconType);  // cursor
    EXPECT_EQ(icons.GetType(icons.GetFromResource(nullptr, 200, 1)), kvUnknownIconType);
    EXPECT_EQ(icons.GetType(0), kvUnknownIconType);
    return kvNoErr;
  });
}

TEST_F(SuitesTest, StringListsReadEntriesByIndex) {
  Run([](Seam &seam) {
    const auto &basic = Get<KvADMBasicSuite>(seam, kvADMBasicSuiteName, 2);
    KvPluginRef self = seam.Message().plugin;
    char buffer[32];
    const struct {
      int32_t index;
      int32_t maxLength;
      const char *text;
    } cases[] = {{0, 32, "first"},
                 {1, 32, "second entry"},
                 {2, 32, "caf\xC3\xA9"},
                 {1, 7, "second"},
                 {1, 1, ""},
                 {3, 32, ""},
                 {-101, 32, ""}};
    for (const auto &c : cases) {
      // Filling the buffer with 'x' first means that a result which was not written, or not
      // terminated, cannot pass on left-over text.
      std::memset(buffer, 'x', sizeof buffer);
      // maxLength counts the NUL: with 7, "second entry" comes back as "second" (6 bytes plus
      // NUL), and with 1 only the NUL fits. The third entry's bytes above 0x7F come back
      // unchanged. An index past the end, or a negative one, still succeeds and gives an empty
      // string.
      EXPECT_EQ(basic.GetIndexString(self, 100, c.index, buffer, c.maxLength), kvNoErr);
      EXPECT_STREQ(buffer, c.text) << c.index;
    }
    // A null buffer, a maxLength of 0 or a null plug-in is refused.
    EXPECT_EQ(basic.GetIndexString(self, 100, 0, nullptr, 32), kvBadParameterErr);
    EXPECT_EQ(basic.GetIndexString(self, 100, 0, buffer, 0), kvBadParameterErr);
    EXPECT_EQ(basic.GetIndexString(nullptr, 100, 0, buffer, 32), kvBadParameterErr);
    // The alert text is kept as given, and is read back after the message.
    basic.ErrorAlert("Suite Loading Error: 1, suite: X, version: 2!");
    return kvNoErr;
  });
  EXPECT_EQ(host.Alerts(),
            (std::vector<std::string>{"Suite Loading Error: 1, suite: X, version: 2!"}));
}

TEST_F(SuitesTest, NumbersConvertToAndFromLengthPrefixedText) {
  Run([](Seam &seam) {
    const auto &user = Get<KvAIUserSuite>(seam, kvAIUserSuiteName, 5);
    unsigned char text[256];
    // The result has a length byte followed by that many characters and no NUL, so it is rebuilt
    // from text + 1 with text[0] as the length: 4 for "-108".
    EXPECT_EQ(user.NumberToText(-108, 0, text), kvNoErr);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(text + 1), text[0]), "-108");
    float value = 0;
    EXPECT_EQ(user.TextToNumber(text, &value), kvNoErr);
    EXPECT_EQ(value, -108);
    const unsigned char word[] = {4, 'S', 'E', 'G', 'M'};
    // Four letters are not a number: the call is refused and `value` keeps -108 from before.
    EXPECT_EQ(user.TextToNumber(word, &value), kvBadParameterErr);
    EXPECT_EQ(value, -108);
    EXPECT_EQ(user.NumberToText(1, 0, nullptr), kvBadParameterErr);
    return kvNoErr;
  });
}

TEST_F(SuitesTest, InputComesFromTheHostsSettings) {
  // 0x20 | 0x200 is 0x220, which GetModifiers returns unchanged.
  host.SetModifiers(0x20 | 0x200);
  // The given list is handed out in order, one value per FloatRnd call, and RemainingDraws counts
  // what is left.
  host.SetRandom({std::nullopt, std::vector<float>{0.5f, 0.25f}});
  EXPECT_EQ(host.RemainingDraws(), 2);
  Run([](Seam &seam) {
    const auto &tracker = Get<KvADMTrackerSuite>(seam, kvADMTrackerSuiteName, 1);
    EXPECT_EQ(tracker.GetModifiers(nullptr), 0x220);
    const auto &random = Get<KvAIRandomSuite>(seam, kvAIRandomSuiteName, 3);
    EXPECT_EQ(random.FloatRnd(), 0.5f);
    EXPECT_EQ(random.FloatRnd(), 0.25f);
    return kvNoErr;
  });
  EXPECT_EQ(host.RemainingDraws(), 0);
  // Running out of draws is the test's mistake: the message fails loudly.
  try {
    Run([](Seam &seam) {
      Get<KvAIRandomSuite>(seam, kvAIRandomSuiteName, 3).FloatRnd();
      return kvNoErr;
    });
    // Reached only if the third draw did not throw.
    FAIL();
  } catch (const HostError &error) {
    EXPECT_STREQ(error.what(),
                 "SP Interface/Test: the plug-in asked for more random draws than the 2 given");
  }
  // A number and no list leave no fixed count of draws, which RemainingDraws shows as -1.
  host.SetRandom({7, std::nullopt});
  EXPECT_EQ(host.RemainingDraws(), -1);
  // Neither a number nor a list is refused.
  EXPECT_THROW(host.SetRandom({}), HostError);
}

TEST_F(SuitesTest, TheCallLogNamesEveryOperationWhileOn) {
  Run([](Seam &seam) {
    seam.Undo().UndoChanges();
    return kvNoErr;
  });
  // With recording off, the Undo call leaves nothing in the log.
  EXPECT_TRUE(host.CallLog().empty());
  host.RecordCalls(true);
  KvMatrix m{1, 0, 0, 1, 0, 0};
  Run([&m](Seam &seam) {
    // The seam acquires each suite through the basic suite on first use and releases them when the
    // message ends, in the order they were acquired, as the expected log shows.
    seam.Undo().UndoChanges();
    const KvAIRealMathSuite &math = seam.Math();
    // The result is ignored; the call is logged all the same.
    math.Sqrt(4);
    math.MatrixConcatTranslate(&m, 3, 4);
    return kvNoErr;
  });
  EXPECT_EQ(host.CallLog(), (std::vector<std::string>{
                                "SP Basic Suite.AcquireSuite AI Undo Suite",
                                "AI Undo Suite.UndoChanges",
                                "SP Basic Suite.AcquireSuite AI Real Math Suite",
                                "AI Real Math Suite.Sqrt",
                                "AI Real Math Suite.MatrixConcatTranslate",
                                "SP Basic Suite.ReleaseSuite AI Undo Suite",
                                "SP Basic Suite.ReleaseSuite AI Real Math Suite",
                            }));
  // Recorded, a call still does its work.
  EXPECT_EQ(m.tx, 3);
  EXPECT_EQ(m.ty, 4);
  // Clearing empties the log; it is not shown here whether recording stays on.
  host.ClearCallLog();
  EXPECT_TRUE(host.CallLog().empty());
}

// Acquiring and releasing every suite in the table's order, with string
// literals for names, is answered from what the host remembers; a call that
// is recorded or faulted must still be recorded and faulted.
TEST_F(SuitesTest, RememberedSuitesAreStillRecordedAndFaulted) {
  // Acquires every suite in table order and then releases every one. A refused acquire must clear
  // the out pointer, which starts as non-null.
  const auto walk = [](Seam &seam, std::vector<KvError> &codes) {
    const KvBasicSuite &basic = *seam.Message().basic;
    for (const SuiteEntry &entry : kSuites) {
      const void *suite = &basic;
      codes.push_back(basic.AcquireSuite(entry.name, entry.version, &suite));
      if (codes.back() != kvNoErr) {
        EXPECT_EQ(suite, nullptr) << entry.name;
      }
    }
    for (const SuiteEntry &entry : kSuites) {
      codes.push_back(basic.ReleaseSuite(entry.name, entry.version));
    }
    return kvNoErr;
  };
  std::vector<KvError> codes;
  // The first run fills the memo and the second is answered from it: 2 runs times (acquire +
  // release) times kSuiteCount codes, all succeeding.
  for (int warm = 0; warm < 2; ++warm) Run([&](Seam &seam) { return walk(seam, codes); });
  EXPECT_EQ(codes, std::vector<KvError>(4 * kSuiteCount, kvNoErr));

  constexpr KvError kTestErr = KV_FOUR_CHAR('T', 'E', 'S', 'T');
  host.RecordCalls(true);
  // Judging by the expected codes below, the acquire fault lands on the Art Suite's acquire and
  // the release fault on the second release of the walk.
  host.ArmFault({"SP Basic Suite.AcquireSuite", kTestErr, 1, false, "AI Art Suite"});
  host.ArmFault({"SP Basic Suite.ReleaseSuite", kTestErr, 2, false, ""});
  codes.clear();
  Run([&](Seam &seam) { return walk(seam, codes); });
  // This covers one run's acquires followed by its releases.
  std::vector<KvError> expected(2 * kSuiteCount, kvNoErr);
  const std::size_t art = static_cast<std::size_t>(FindSuite("AI Art Suite") - kSuites);
  // The faulted acquire returns the armed code.
  expected[art] = kTestErr;
  // The second release, that of a suite held, fails; the Art Suite's release
  // then finds it not held.
  expected[kSuiteCount + 1] = kTestErr;
  expected[kSuiteCount + art] = kvSuiteNotHeldErr;
  EXPECT_EQ(codes, expected);
  // Every call is logged, faulted ones included, each with the suite's name.
  std::vector<std::string> log;
  for (const char *op : {"AcquireSuite", "ReleaseSuite"}) {
    for (const SuiteEntry &entry : kSuites) {
      log.push_back(std::string("SP Basic Suite.") + op + " " + entry.name);
    }
  }
  EXPECT_EQ(host.CallLog(), log);
  host.RecordCalls(false);
  host.FinishRun();
  // The faulted acquire and release raise no host error of their own. Their effects do: the Art
  // Suite is released without being held, and the suite whose release was faulted is still held.
  EXPECT_EQ(host.HostErrors(), (std::vector<std::string>{
                                   "released suite \"AI Art Suite\" version 9, which is not held",
                                   std::string("suite \"") + kSuites[1].name +
                                       "\" still held (1) after SP Interface/Test"}));
}

TEST_F(SuitesTest, MessagesCarryTheRecordTheModuleExpects) {
  KvToolMessage seen{};
  Tool(
      kvSelectorMouseDrag,
      [&](const char *caller, const char *selector, Seam &seam) {
        EXPECT_STREQ(caller, "AI Tool");
        EXPECT_STREQ(selector, "AI Mouse Drag");
        // The message is read as a tool record whose base is the common record. It carries the
        // tool handle and cursor passed to Tool.
        seen = *reinterpret_cast<KvToolMessage *>(&seam.Message());
        // Setting the globals field in the message makes the host keep it once the message
        // returns.
        seam.Message().globals = &seen;
        return kvNoErr;
      },
      {1.5f, -2.5f}, 0x7003);
  EXPECT_EQ(seen.tool, 0x7003u);
  EXPECT_EQ(seen.cursorX, 1.5f);
  EXPECT_EQ(seen.cursorY, -2.5f);
  EXPECT_NE(seen.base.plugin, nullptr);
  EXPECT_NE(seen.base.basic, nullptr);
  EXPECT_EQ(host.GlobalsField(), &seen);
  // The host keeps the globals field and hands it back with every message;
  // any caller gets a record as large as a tool message.
  Tool(kvSelectorMouseUp, [&](const char *, const char *, Seam &seam) {
    EXPECT_EQ(seam.Message().globals, &seen);
    // Setting the field to null clears what the host keeps.
    seam.Message().globals = nullptr;
    return kvNoErr;
  });
  EXPECT_EQ(host.GlobalsField(), nullptr);
  // Raw sends this caller and selector with no tool data. The record is still large enough to read
  // as a tool message, and its tool fields are zero.
  Raw("AI Tool", "AI Mouse Drag", [&](const char *, const char *, Seam &seam) {
    seen = *reinterpret_cast<KvToolMessage *>(&seam.Message());
    return kvNoErr;
  });
  EXPECT_EQ(seen.tool, 0u);
  EXPECT_EQ(seen.cursorX, 0);
}

TEST_F(SuitesTest, DialogHandlesOutsideAnOpenDialogAreRefused) {
  Run([](Seam &seam) {
    const auto &dialogs = Get<KvADMDialogSuite>(seam, kvADMDialogSuiteName, 3);
    // Given a null dialog handle, GetItem and GetUserData return null.
    EXPECT_EQ(dialogs.GetItem(nullptr, 1), nullptr);
    EXPECT_EQ(dialogs.GetUserData(nullptr), nullptr);
    return kvNoErr;
  });
}

}  // namespace
}  // namespace kavro::host
