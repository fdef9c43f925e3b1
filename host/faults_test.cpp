// Planned failures of host operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "host/dialog_manager.h"
#include "host/test_support.h"
#include "hostapi/adm_basic_suite.h"
#include "hostapi/adm_icon_suite.h"
#include "hostapi/adm_notifier_suite.h"
#include "hostapi/adm_tracker_suite.h"

namespace kavro::host {
namespace {

using testing::LinkedHostTest;
using testing::Seam;

// A nonzero code, because Arm refuses kvNoErr as a fault's code.
constexpr KvError kTestErr = KV_FOUR_CHAR('T', 'E', 'S', 'T');

// Fields follow Fault's member order: operation, code, onCall, every, suite. The defaults give a
// one-shot fault on the first call, for any suite.
Fault Plan(std::string operation, KvError code, int onCall = 1, bool every = false,
           std::string suite = {}) {
  return {std::move(operation), code, onCall, every, std::move(suite)};
}

class FaultsTest : public LinkedHostTest {
 protected:
  FaultsTest() { host.AddBuiltinSymbol("square"); }

  // Tries to place `count` instances; the results in call order.
  std::vector<KvError> PlaceMany(int count) {
    std::vector<KvError> results;
    Down([&](Seam &seam) {
      // The first symbol of the document, the one the constructor adds.
      KvSymbolHandle symbol = seam.NthSymbol(0);
      for (int i = 0; i < count; ++i) {
        // Each attempt gets a fresh null art pointer, and only the returned code is kept.
        KvArtHandle art = nullptr;
        results.push_back(
            seam.Symbol().NewInstance(symbol, {0, 0}, kvPlaceAboveAll, nullptr, &art));
      }
    });
    return results;
  }
  // Counts the art that Layers reports on the layer at index 0.
  size_t ArtCount() const { return host.Layers()[0].art.size(); }
};

TEST_F(FaultsTest, FailsTheNthCallOnly) {
  host.ArmFault(Plan("AI Symbol Suite.NewInstance", kTestErr, 3));
  // onCall 3 fails the third of five placements only, so four make art.
  EXPECT_EQ(PlaceMany(5), (std::vector<KvError>{0, 0, kTestErr, 0, 0}));
  // A failed call changes nothing.
  EXPECT_EQ(ArtCount(), 4u);
  // The one-shot fault was erased when it fired, so three more placements all pass.
  EXPECT_EQ(PlaceMany(3), (std::vector<KvError>{0, 0, 0}));
}

TEST_F(FaultsTest, FailsEveryCallFromTheNthOn) {
  host.ArmFault(Plan("AI Symbol Suite.NewInstance", kvOutOfMemoryErr, 2, true));
  // From onCall 2 with `every`, call 1 passes and calls 2, 3 and 4 fail, so only one instance is
  // made.
  EXPECT_EQ(PlaceMany(4),
            (std::vector<KvError>{0, kvOutOfMemoryErr, kvOutOfMemoryErr, kvOutOfMemoryErr}));
  EXPECT_EQ(ArtCount(), 1u);
  host.ClearFaults();
  // After ClearFaults nothing is armed and the fast path is back.
  EXPECT_EQ(PlaceMany(1), (std::vector<KvError>{0}));
}

TEST_F(FaultsTest, CountsFromWhenArmed) {
  EXPECT_EQ(PlaceMany(2), (std::vector<KvError>{0, 0}));
  host.ArmFault(Plan("AI Symbol Suite.NewInstance", kTestErr, 1));
  // The two earlier calls were not counted, so onCall 1 hits the first call after arming.
  EXPECT_EQ(PlaceMany(2), (std::vector<KvError>{kTestErr, 0}));
}

TEST_F(FaultsTest, AcquisitionFaultsCanAimAtOneSuite) {
  host.ArmFault(Plan("SP Basic Suite.AcquireSuite", kTestErr, 1, false, "AI Art Suite"));
  Down([](Seam &seam) {
    const KvBasicSuite &basic = *seam.Message().basic;
    const void *suite = &basic;
    // An acquisition of a different suite neither fails nor counts toward the fault.
    EXPECT_EQ(basic.AcquireSuite("AI Undo Suite", 4, &suite), kvNoErr);
    EXPECT_EQ(basic.AcquireSuite("AI Art Suite", 9, &suite), kTestErr);
    // The failed acquisition leaves the out pointer null instead of the earlier value.
    EXPECT_EQ(suite, nullptr);
    // The fault fired once and is spent, so the same acquisition now succeeds.
    EXPECT_EQ(basic.AcquireSuite("AI Art Suite", 9, &suite), kvNoErr);
    // Each successful acquisition is released, so no suite is still held after the message.
    EXPECT_EQ(basic.ReleaseSuite("AI Art Suite", 9), kvNoErr);
    EXPECT_EQ(basic.ReleaseSuite("AI Undo Suite", 4), kvNoErr);
  });
  // A suite left held would have added a line to HostErrors.
  EXPECT_TRUE(host.HostErrors().empty());
}

TEST_F(FaultsTest, TheFaultComesBeforeTheArgumentChecks) {
  host.ArmFault(Plan("AI Document Suite.GetDocument", kTestErr, 1));
  Down([](Seam &seam) {
    const auto &documents =
        seam.Get<KvAIDocumentSuite>(kvAIDocumentSuiteName, kvAIDocumentSuiteVersion);
    // The first call fails with the planned code even with a null argument. The spent fault then
    // lets the argument check refuse the second call.
    EXPECT_EQ(documents.GetDocument(nullptr), kTestErr);
    EXPECT_EQ(documents.GetDocument(nullptr), kvBadParameterErr);
  });
}

TEST_F(FaultsTest, AFailedIconLoadGivesAnUnknownIcon) {
  host.ArmFault(Plan("ADM Icon Suite.GetFromResource", kTestErr, 2));
  Down([](Seam &seam) {
    const auto &icons = seam.Get<KvADMIconSuite>(kvADMIconSuiteName, kvADMIconSuiteVersion);
    KvPluginRef self = seam.Message().plugin;
    // Call 1 of GetFromResource passes, call 2 fails, call 3 passes again. The failed call still
    // returns a nonzero reference, but its type is unknown.
    EXPECT_NE(icons.GetType(icons.GetFromResource(self, 200, 1)), kvUnknownIconType);
    const KvIconRef failed = icons.GetFromResource(self, 200, 1);
    EXPECT_NE(failed, 0u);
    EXPECT_EQ(icons.GetType(failed), kvUnknownIconType);
    EXPECT_NE(icons.GetType(icons.GetFromResource(self, 200, 1)), kvUnknownIconType);
  });
}

TEST_F(FaultsTest, DialogManagerOperationsWithoutACodeFailWithoutEffect) {
  struct Case {
    const char *operation;
    // Calls the operation once; true when it answered or acted as without
    // a fault.
    std::function<bool(Seam &)> call;
  };
  // The modifiers that the GetModifiers case expects back when no fault is armed.
  host.SetModifiers(4);
  const Case cases[] = {
      {"ADM Basic Suite.ErrorAlert",
       [this](Seam &seam) {
         const size_t before = host.Alerts().size();
         seam.Get<KvADMBasicSuite>(kvADMBasicSuiteName, 2).ErrorAlert("alert");
         return host.Alerts().size() == before + 1;
       }},
      {"ADM Icon Suite.GetType",
       [](Seam &seam) {
         const auto &icons = seam.Get<KvADMIconSuite>(kvADMIconSuiteName, kvADMIconSuiteVersion);
         const KvIconRef icon = icons.GetFromResource(seam.Message().plugin, 200, 1);
         return icons.GetType(icon) != kvUnknownIconType;
       }},
      {"ADM Tracker Suite.GetModifiers",
       [](Seam &seam) {
         return seam.Get<KvADMTrackerSuite>(kvADMTrackerSuiteName, 1).GetModifiers(nullptr) == 4;
       }},
      {"ADM Notifier Suite.IsNotifierType",
       [](Seam &seam) {
         KvNotifierOpaque notifier{"type"};
         return seam.Get<KvADMNotifierSuite>(kvADMNotifierSuiteName, 1)
                    .IsNotifierType(&notifier, "type") != 0;
       }},
  };
  for (const Case &c : cases) {
    // Each case runs once with nothing armed and once with a one-shot fault on its operation. The
    // faulted run fires that fault, so the next case starts with nothing armed.
    for (const bool faulted : {false, true}) {
      if (faulted) host.ArmFault(Plan(c.operation, kTestErr));
      Down([&](Seam &seam) { EXPECT_EQ(c.call(seam), !faulted) << c.operation; });
    }
  }
}

TEST_F(FaultsTest, EveryListedOperationCanBeArmed) {
  // The names FaultableOperationNames gives, which are the ones Arm accepts.
  const std::vector<std::string> names = Host::OperationNames();
  auto listed = [&](const char *name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  EXPECT_TRUE(listed("SP Basic Suite.AcquireSuite"));
  EXPECT_TRUE(listed("AI Symbol Suite.NewInstance"));
  EXPECT_TRUE(listed("AI Undo Suite.UndoChanges"));
  EXPECT_TRUE(listed("ADM Icon Suite.GetFromResource"));
  // Every operation of the dialog manager, whatever it returns.
  EXPECT_TRUE(listed("ADM Dialog Suite.Modal"));
  EXPECT_TRUE(listed("ADM Tracker Suite.GetModifiers"));
  EXPECT_TRUE(listed("ADM Notifier Suite.IsNotifierType"));
  // Arithmetic, random numbers and comparing names cannot fail.
  EXPECT_FALSE(listed("AI Random Suite.FloatRnd"));
  EXPECT_FALSE(listed("AI Real Math Suite.Sqrt"));
  EXPECT_FALSE(listed("SP Basic Suite.IsEqual"));
  // Arming every listed name must not throw. These faults stay armed to the end of the test.
  for (const std::string &name : names)
    EXPECT_NO_THROW(host.ArmFault(Plan(name, kTestErr))) << name;
}

TEST_F(FaultsTest, BadFaultsAreRefused) {
  // In order: an unknown operation, an unfaultable one, a zero code, call number 0, a suite filter
  // on an operation that takes none, and an unknown suite.
  const Fault bad[] = {
      Plan("AI Symbol Suite.NoSuchOperation", kTestErr),
      Plan("AI Real Math Suite.Sqrt", kTestErr),
      Plan("AI Symbol Suite.NewInstance", kvNoErr),
      Plan("AI Symbol Suite.NewInstance", kTestErr, 0),
      Plan("AI Symbol Suite.NewInstance", kTestErr, 1, false, "AI Art Suite"),
      Plan("SP Basic Suite.AcquireSuite", kTestErr, 1, false, "AI Nothing Suite"),
  };
  for (const Fault &fault : bad) EXPECT_THROW(host.ArmFault(fault), HostError) << fault.operation;
  // Refused faults leave nothing armed, so a placement still succeeds.
  EXPECT_EQ(PlaceMany(1), (std::vector<KvError>{0}));
}

}  // namespace
}  // namespace kavro::host
