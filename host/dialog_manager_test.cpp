// The host's dialog manager on its own: dialogs opened from the test frames,
// items made by the test's init procedures, the user's actions played in.
#include "host/dialog_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "host/host_error.h"
#include "host/test_support.h"
#include "hostapi/adm_dialog_suite.h"
#include "hostapi/adm_entry_suite.h"
#include "hostapi/adm_item_suite.h"
#include "hostapi/adm_list_suite.h"

namespace kavro::host {
namespace {

using testing::LinkedHostTest;
using testing::Seam;

// Frame ids in the test module: the first test shows that 900 closes by Cancel (2) and 901 by OK
// (1), titled "Only OK".
constexpr int32_t kBothButtons = 900;
constexpr int32_t kOnlyOk = 901;

// The suites the init procedures and notify procedures call; set by each
// message before it opens a dialog.
const KvADMDialogSuite *gDialogs = nullptr;
// Plain globals, because the init and notify procedures are function pointers and can capture
// nothing.
const KvADMItemSuite *gItems = nullptr;
const KvADMListSuite *gLists = nullptr;
const KvADMEntrySuite *gEntries = nullptr;
// One entry per notification Remember receives; cleared in SetUp and before each fault case.
std::vector<std::string> gNotified;

// Left, top, right, bottom: a place 50 wide and 20 high.
constexpr KvItemRect kPlace = {10, 10, 60, 30};

// Records whether the item's dialog is still found open, then hands the notification to the
// default handling so the check box still toggles.
void KV_CALL Remember(KvItemHandle item, KvNotifierHandle notifier) {
  gNotified.push_back(gItems->GetDialog(item) != nullptr ? "clicked" : "not open");
  gItems->DefaultNotify(item, notifier);
}

// A spin edit 10 (integer, 2 to 50), a float spin edit 11 (-1 to 1), a check
// box 12 that reports to Remember, and a popup 13 with three entries.
KvError KV_CALL MakeItems(KvDialogHandle dialog) {
  // The limits are set before the value, so 7 already lies within 2..50 when it is set.
  KvItemHandle count =
      gDialogs->CreateItem(dialog, 10, kvADMSpinEditType, &kPlace, nullptr, nullptr);
  gItems->SetMinIntValue(count, 2);
  gItems->SetMaxIntValue(count, 50);
  gItems->SetIntValue(count, 7);
  KvItemHandle ratio =
      gDialogs->CreateItem(dialog, 11, kvADMSpinEditType, &kPlace, nullptr, nullptr);
  gItems->SetMinFloatValue(ratio, -1.0f);
  gItems->SetMaxFloatValue(ratio, 1.0f);
  gItems->SetFloatValue(ratio, 0.5f);
  gDialogs->CreateItem(dialog, 12, kvADMTextCheckBoxType, &kPlace, Remember, nullptr);
  KvListHandle list = gItems->GetList(
      gDialogs->CreateItem(dialog, 13, kvADMPopupListType, &kPlace, nullptr, nullptr));
  // Inserting c and then a at index 0 gives a, c; b inserted at index 1 then gives a, b, c.
  for (const char *text : {"c", "a"}) gEntries->SetText(gLists->InsertEntry(list, 0), text);
  gEntries->SetText(gLists->InsertEntry(list, 1), "b");
  return kvNoErr;
}

// Runs each dialog inside a message of its own on the linked host, so the dialogs go through the
// suites as a plug-in's would.
class DialogManagerTest : public LinkedHostTest {
 protected:
  // Opens `frame` in a message of its own, with `init`, and plays `actions`.
  int32_t Open(int32_t frame, KvDialogInitProc init, std::vector<DialogAction> actions = {}) {
    // Actions are queued before the message runs, so the dialog the message opens takes them.
    host.QueueDialogActions(std::move(actions));
    // Stays -1 when the message never returns from Modal.
    int32_t closedBy = -1;
    Interface("Test", [&](const char *, const char *, Seam &seam) {
      gDialogs = &seam.Get<KvADMDialogSuite>(kvADMDialogSuiteName, kvADMDialogSuiteVersion);
      gItems = &seam.Get<KvADMItemSuite>(kvADMItemSuiteName, kvADMItemSuiteVersion);
      gLists = &seam.Get<KvADMListSuite>(kvADMListSuiteName, kvADMListSuiteVersion);
      gEntries = &seam.Get<KvADMEntrySuite>(kvADMEntrySuiteName, kvADMEntrySuiteVersion);
      // gNotified's address is passed as the dialog's user data, so GetUserData finds something
      // other than null.
      closedBy = gDialogs->Modal(seam.Message().plugin, "Test", frame, 0, init, &gNotified);
      return kvNoErr;
    });
    // The outcome is taken right after the message, so each Open reads only its own dialog's
    // actions.
    outcome_ = host.TakeDialogActionsOutcome();
    return closedBy;
  }

  static DialogAction Act(DialogAction::Kind kind, int32_t item) {
    DialogAction action;
    action.kind = kind;
    action.item = item;
    return action;
  }
  // A Set action stands for the user typing a number into the item.
  static DialogAction Type(int32_t item, double number) {
    DialogAction action = Act(DialogAction::Kind::Set, item);
    action.number = number;
    return action;
  }
  // A snapshot records every item's state at that point of the actions, under the name "now".
  static DialogAction Snapshot() {
    DialogAction action = Act(DialogAction::Kind::Snapshot, 0);
    action.name = "now";
    return action;
  }

  // Looks in the latest record and throws when the item is missing, so a test fails instead of
  // reading a wrong item.
  const DialogItemRecord &Closed(int32_t id) const {
    for (const DialogItemRecord &item : host.Dialogs().back().items) {
      if (item.id == id) return item;
    }
    throw std::runtime_error("no item " + std::to_string(id));
  }

  // Clears what an earlier test left in gNotified.
  void SetUp() override { gNotified.clear(); }

  DialogActionsOutcome outcome_;
};

TEST_F(DialogManagerTest, ActionsRunningOutPressCancelElseOk) {
  // With no actions, a dialog closes with Cancel (2) when it has one and with OK (1) otherwise.
  EXPECT_EQ(Open(kBothButtons, nullptr), 2);
  EXPECT_EQ(Open(kOnlyOk, nullptr), 1);
  EXPECT_EQ(host.Dialogs().back().title, "Only OK");
  // Running out of actions is not a host error.
  EXPECT_EQ(host.HostErrors(), std::vector<std::string>{});
}

TEST_F(DialogManagerTest, TypedNumbersAreHeldWithinTheLimitsInTheItemsForm) {
  struct Case {
    int32_t item;
    double typed;
    ItemValue held;
  };
  // 7.5 rounds to 8, 1 is raised to the minimum 2, and 1e9 is lowered to the maximum 50. The float
  // item keeps 0.1 as a float, and -3 is raised to -1.
  const Case cases[] = {
      {10, 7.5, int32_t{8}},  {10, 1, int32_t{2}},      {10, 1e9, int32_t{50}},
      {11, 0.1, float{0.1f}}, {11, -3.0, float{-1.0f}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    Open(kBothButtons, MakeItems, {Type(c.item, c.typed), Snapshot()});
    // The frame's two buttons come first, so item 10 is the third record and item 11 the fourth.
    const DialogItemRecord &typed =
        host.Dialogs().back().snapshots.at(0).items.at(c.item == 10 ? 2 : 3);
    EXPECT_EQ(typed.value, c.held);
    // Typing into an item makes it the active one.
    EXPECT_TRUE(typed.active);
  }
}

TEST_F(DialogManagerTest, ANumberTheItemsFormCannotHoldIsAFailedAction) {
  struct Case {
    int32_t item;
    double typed;
    const char *failure;  // empty: taken
  };
  // An integer item 14 and a float item 15 without limits; item 10 is held
  // to 2..50.
  static constexpr auto kUnlimited = [](KvDialogHandle dialog) {
    MakeItems(dialog);
    gItems->SetIntValue(
        gDialogs->CreateItem(dialog, 14, kvADMSpinEditType, &kPlace, nullptr, nullptr), 0);
    KvItemHandle ratio =
        gDialogs->CreateItem(dialog, 15, kvADMSpinEditType, &kPlace, nullptr, nullptr);
    gItems->SetFloatValue(ratio, 0);
    gItems->SetMaxFloatValue(ratio, std::numeric_limits<float>::infinity());
    return kvNoErr;
  };
  // 3e9 and -3e9 lie past 32 bits, and 1e300 and -1e39 lie past the float range, while 3e38 fits.
  // Item 10 clamps 3e9 to 50 before the range check, so it is taken.
  const Case cases[] = {
      {14, 3e9, "item 14 (ADM Spin Edit Type) cannot hold 3e+09"},
      {14, -3e9, "item 14 (ADM Spin Edit Type) cannot hold -3e+09"},
      {15, 1e300, "item 15 (ADM Spin Edit Type) cannot hold 1e+300"},
      {15, -1e39, "item 15 (ADM Spin Edit Type) cannot hold -1e+39"},
      {15, 3e38, ""},
      {10, 3e9, ""},  // held within its limits first
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    Open(kBothButtons, kUnlimited, {Type(c.item, c.typed)});
    // An empty failure string marks a case whose action must be taken.
    const bool fails = *c.failure != '\0';
    EXPECT_EQ(outcome_.failedAction, fails ? std::optional<std::size_t>(0) : std::nullopt);
    EXPECT_EQ(outcome_.failure, c.failure);
    // Whether the action fails or not, the dialog still closes with Cancel once the actions run
    // out.
    EXPECT_EQ(host.Dialogs().back().closedBy, 2);
  }
  // The infinite limit was the plug-in's misuse, and set no limit.
  EXPECT_EQ(host.HostErrors().at(0),
            "ADM Item Suite.SetMaxFloatValue: a number that is not finite");
  EXPECT_EQ(Closed(15).max, ItemValue{});
}

TEST_F(DialogManagerTest, AFloatLeftInAnIntegerItemShowsTheNearestInteger) {
  // Static so the captureless lambda, which has to convert to the init procedure pointer, can
  // write to it.
  static int32_t read = 0;
  Open(kBothButtons, [](KvDialogHandle dialog) {
    KvItemHandle item =
        gDialogs->CreateItem(dialog, 10, kvADMSpinEditType, &kPlace, nullptr, nullptr);
    // The item takes 3e9 in float form. The integer limit then switches its form, and the value
    // past 32 bits reads, records and prints as the clamped INT32_MAX.
    gItems->SetFloatValue(item, 3e9f);
    gItems->SetMinIntValue(item, -3);  // the item now takes integers
    read = gItems->GetIntValue(item);
    return kvNoErr;
  });
  EXPECT_EQ(read, INT32_MAX);
  EXPECT_EQ(Closed(10).value, ItemValue{INT32_MAX});
  EXPECT_EQ(Closed(10).text, "2147483647");
}

TEST_F(DialogManagerTest, ACheckBoxAlreadyInTheWantedStateIsNotClicked) {
  // A check action that names a state clicks only when the box is not already in it.
  DialogAction on = Act(DialogAction::Kind::Check, 12);
  on.checked = true;
  Open(kBothButtons, MakeItems, {on, on, Act(DialogAction::Kind::Check, 12)});
  // One click to turn it on, none for the second, one toggling it off again:
  // each through the item's procedure, which hands it to the default handling.
  EXPECT_EQ(gNotified, (std::vector<std::string>{"clicked", "clicked"}));
  // Two toggles starting from off leave the box off.
  EXPECT_EQ(Closed(12).value, ItemValue{false});
}

TEST_F(DialogManagerTest, PopupEntriesKeepTheirInsertionPlaces) {
  DialogAction choose = Act(DialogAction::Kind::Popup, 13);
  // Entry 2 is c once the list reads a, b, c, so the record shows index 2 and text c.
  choose.entry = 2;
  Open(kBothButtons, MakeItems, {choose});
  EXPECT_EQ(Closed(13).entries, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Closed(13).value, ItemValue{int32_t{2}});
  EXPECT_EQ(Closed(13).text, "c");
}

TEST_F(DialogManagerTest, AGreyedItemIgnoresTheUser) {
  Open(kBothButtons,
       [](KvDialogHandle dialog) {
         MakeItems(dialog);
         // Disabling item 10 makes it ignore the typed 20, so it keeps the 7 MakeItems set.
         gItems->Enable(gDialogs->GetItem(dialog, 10), 0);
         return kvNoErr;
       },
       {Type(10, 20)});
  EXPECT_EQ(Closed(10).value, ItemValue{int32_t{7}});
  EXPECT_FALSE(Closed(10).enabled);
}

TEST_F(DialogManagerTest, OnlyTheActiveItemShowsItsTextSelected) {
  Open(kBothButtons, [](KvDialogHandle dialog) {
    MakeItems(dialog);
    // Each Activate of another item clears every selection. So activating 11 clears 10's, and
    // activating 10 again at the end clears 11's, leaving neither selected.
    for (const int32_t id : {10, 11}) {
      gItems->Activate(gDialogs->GetItem(dialog, id), 1);
      gItems->SelectAll(gDialogs->GetItem(dialog, id));
    }
    gItems->Activate(gDialogs->GetItem(dialog, 10), 1);
    return kvNoErr;
  });
  EXPECT_TRUE(Closed(10).active);
  EXPECT_FALSE(Closed(10).textSelected);
  EXPECT_FALSE(Closed(11).active);
  EXPECT_FALSE(Closed(11).textSelected);
}

TEST_F(DialogManagerTest, ActionsGoToTheNextDialogOnceOneCloses) {
  // Both actions belong to the first dialog until it closes. Pressing 1 closes it with OK, so the
  // snapshot goes to the second dialog, which then runs out of actions and cancels.
  host.QueueDialogActions({Act(DialogAction::Kind::Press, 1), Snapshot()});
  Interface("Test", [&](const char *, const char *, Seam &seam) {
    const auto &dialogs = seam.Get<KvADMDialogSuite>(kvADMDialogSuiteName, kvADMDialogSuiteVersion);
    EXPECT_EQ(dialogs.Modal(seam.Message().plugin, "first", kBothButtons, 0, nullptr, nullptr), 1);
    EXPECT_EQ(dialogs.Modal(seam.Message().plugin, "second", kBothButtons, 0, nullptr, nullptr), 2);
    return kvNoErr;
  });
  EXPECT_EQ(host.TakeDialogActionsOutcome().taken, 2u);
  EXPECT_TRUE(host.Dialogs().at(0).snapshots.empty());
  EXPECT_EQ(host.Dialogs().at(1).snapshots.size(), 1u);
}

TEST_F(DialogManagerTest, SnapshotsAndDialogsPastTheRecordBoundFailAndRepeatsAreStillShown) {
  // A dialog of MakeItems has 6 items: it counts 7, and 6 more per snapshot.
  host.SetDialogItemLimit(13);
  const std::string full =
      "dialog \"Test\": the run's dialog records are full (the dialogs that differ keep at "
      "most 13 items)";
  EXPECT_EQ(Open(kBothButtons, MakeItems, {Snapshot()}), 2);
  EXPECT_EQ(outcome_.failedAction, std::nullopt);
  ASSERT_EQ(host.Dialogs().size(), 1u);

  // The room is used up: a snapshot is a failed action, and the dialog,
  // which differs from the one kept, fails the message that opened it.
  try {
    // ItemRoom is 0, so the snapshot is refused. The dialog's record then lacks the snapshot the
    // kept one has, differs from it, and adding it throws.
    Open(kBothButtons, MakeItems, {Snapshot()});
    ADD_FAILURE() << "a dialog past the bound was kept";
  } catch (const HostError &error) {
    // The error reaches the test prefixed with the message that opened the dialog.
    EXPECT_EQ(std::string(error.what()), "SP Interface/Test: " + full);
  }
  const DialogActionsOutcome outcome = host.TakeDialogActionsOutcome();
  EXPECT_EQ(outcome.failedAction, std::optional<std::size_t>(0));
  EXPECT_EQ(outcome.failure, full);
  EXPECT_EQ(host.Dialogs().size(), 1u);

  // The same dialog as the one kept is shown again at no cost.
  host.SetDialogItemLimit(13 + 6);  // room for its snapshot, not for a new record
  EXPECT_EQ(Open(kBothButtons, MakeItems, {Snapshot()}), 2);
  EXPECT_EQ(host.Dialogs().size(), 2u);
  // Both entries are the same record object.
  EXPECT_EQ(&host.Dialogs()[0], &host.Dialogs()[1]);
}

TEST_F(DialogManagerTest, MisusesOfTheItemOperationsAreHostErrors) {
  Open(kBothButtons, [](KvDialogHandle dialog) {
    // A slider is not a type the manager makes, so CreateItem returns null and reports a host
    // error.
    EXPECT_EQ(gDialogs->CreateItem(dialog, 5, "ADM Slider Type", &kPlace, nullptr, nullptr),
              nullptr);
    KvItemHandle label =
        gDialogs->CreateItem(dialog, 6, kvADMTextStaticType, &kPlace, nullptr, nullptr);
    // A static text holds no number, so this call is a host error.
    gItems->SetIntValue(label, 3);
    EXPECT_EQ(gItems->GetList(label), nullptr);
    KvListHandle list = gItems->GetList(
        gDialogs->CreateItem(dialog, 7, kvADMPopupListType, &kPlace, nullptr, nullptr));
    // An empty list takes only index 0; index 1 is past its end.
    EXPECT_EQ(gLists->InsertEntry(list, 1), nullptr);
    // Indexing an empty list and asking for its active entry give null without a host error, as
    // the expected list below shows.
    EXPECT_EQ(gLists->IndexEntry(list, 0), nullptr);
    EXPECT_EQ(gLists->GetActiveEntry(list), nullptr);
    return kvNoErr;
  });
  EXPECT_EQ(host.HostErrors(),
            (std::vector<std::string>{
                "ADM Dialog Suite.CreateItem: an item of no known type, or without a place",
                "ADM Item Suite.SetIntValue: a number for an item that is not a spin edit",
                "ADM List Suite.InsertEntry: an index past the end of the list"}));
}

TEST_F(DialogManagerTest, HandlesOfAClosedDialogAreRefused) {
  // Static so the captureless init lambda can keep the handle after the dialog closes.
  static KvItemHandle kept = nullptr;
  Open(kBothButtons, [](KvDialogHandle dialog) {
    // Item 1 is the frame's OK button.
    kept = gDialogs->GetItem(dialog, 1);
    return kvNoErr;
  });
  Interface("Test", [&](const char *, const char *, Seam &seam) {
    const auto &items = seam.Get<KvADMItemSuite>(kvADMItemSuiteName, kvADMItemSuiteVersion);
    // The handle's dialog has closed, so the suites find no object behind it and report it as not
    // open.
    EXPECT_EQ(items.GetDialog(kept), nullptr);
    items.Show(kept, 0);
    return kvNoErr;
  });
  EXPECT_EQ(host.HostErrors(),
            (std::vector<std::string>{"ADM Item Suite.GetDialog: a dialog object that is not open",
                                      "ADM Item Suite.Show: a dialog object that is not open"}));
}

// One operation of the dialog manager called once in a dialog made by
// MakeItems; true when the call answered or changed what it does without a
// fault.
struct DialogOperationCase {
  const char *operation;
  std::function<bool(OpenDialog &)> call;
};

// Lets gtest name each parameter by its operation.
void PrintTo(const DialogOperationCase &c, std::ostream *out) { *out << c.operation; }

// These globals carry the case into CallUnderFault, which is an init procedure pointer and can
// take no captures.
Host *gFaultHost = nullptr;
const DialogOperationCase *gCase = nullptr;
bool gTookEffect = false;

DialogItem &ItemOf(OpenDialog &dialog, int32_t id) { return *dialog.Item(id); }
ListEntry &FirstEntry(OpenDialog &dialog) { return *ItemOf(dialog, 13).list->entries.at(0); }

// Makes the items, arms the case's fault (if any), and calls.
KvError KV_CALL CallUnderFault(KvDialogHandle dialog) {
  MakeItems(dialog);
  // The dialog handle is the OpenDialog itself, since OpenDialog derives from the opaque dialog
  // type.
  gTookEffect = gCase->call(*static_cast<OpenDialog *>(dialog));
  return kvNoErr;
}

class DialogOperationFaults : public DialogManagerTest,
                              public ::testing::WithParamInterface<DialogOperationCase> {};

TEST_P(DialogOperationFaults, FailWithoutAnyEffect) {
  // Each operation runs once without a fault, where it must take effect, and once with its fault
  // armed, where it must not.
  for (const bool faulted : {false, true}) {
    SCOPED_TRACE(faulted ? "faulted" : "clean");
    const DialogOperationCase armed{
        GetParam().operation, [&](OpenDialog &dialog) {
          if (faulted) {
            // The fault is armed inside the init procedure, so the Modal that opened the dialog
            // never meets it, only the operation's own call.
            gFaultHost->ArmFault({GetParam().operation, 1, 1, false, {}});
          }
          const bool effect = GetParam().call(dialog);
          // Cleared at once so the rest of the run, the actions, the record and the close, meets
          // no fault.
          gFaultHost->ClearFaults();
          return effect;
        }};
    gFaultHost = &host;
    gCase = &armed;
    // Cleared so the Notify case sees only its own notification.
    gNotified.clear();
    Open(kBothButtons, CallUnderFault);
    EXPECT_EQ(gTookEffect, !faulted);
  }
  // Under a fault the operations report no host error in any case.
  EXPECT_EQ(host.HostErrors(), std::vector<std::string>{});
}

// A user-changed notifier object for the DefaultNotify case.
KvNotifierOpaque gUserChanged{kvADMUserChangedNotifier};

INSTANTIATE_TEST_SUITE_P(Operations, DialogOperationFaults,
                         ::
                             testing::
                                 Values(
                                     DialogOperationCase{"ADM Dialog Suite.GetItem",
                                                         [](OpenDialog &d) {
                                                           return gDialogs->GetItem(&d, 10) !=
                                                                  nullptr;
                                                         }},
                                     DialogOperationCase{"ADM Dialog Suite.GetUserData",
                                                         [](OpenDialog &d) {
                                                           return gDialogs->GetUserData(&d) !=
                                                                  nullptr;
                                                         }},
                                     DialogOperationCase{"ADM Dialog Suite.CreateItem",
                                                         [](OpenDialog &d) {
                                                           return gDialogs->CreateItem(
                                                                      &d, 20, kvADMTextStaticType,
                                                                      &kPlace, nullptr,
                                                                      nullptr) != nullptr;
                                                         }},
                                     DialogOperationCase{"ADM Dialog Suite.SetText",
                                                         [](OpenDialog &d) {
                                                           gDialogs->SetText(&d, "New");
                                                           return d.title == "New";
                                                         }},
                                     DialogOperationCase{"ADM Item Suite.SetText",
                                                         [](OpenDialog &d) {
                                                           gItems->SetText(&ItemOf(d, 12), "x");
                                                           return ItemOf(d, 12).frame.text == "x";
                                                         }},
                                     DialogOperationCase{"ADM Item Suite.SetNotifyProc",
                                                         [](OpenDialog &d) {
                                                           gItems->SetNotifyProc(&ItemOf(d, 10),
                                                                                 Remember);
                                                           return ItemOf(d, 10).notify == Remember;
                                                         }},
                                     DialogOperationCase{"ADM Item Suite.DefaultNotify",
                                                         [](OpenDialog &d) {
                                                           gItems->DefaultNotify(&ItemOf(d, 12),
                                                                                 &gUserChanged);
                                                           // The box starts off, so a default user-changed
                                                           // notification turns it on.
                                                           return ItemOf(d, 12).checked;
                                                         }},
                                     DialogOperationCase{"ADM Item Suite.Notify",
                                                         [](OpenDialog &d) {
                                                           gItems->Notify(&ItemOf(d, 12),
                                                                          kvADMUserChangedNotifier);
                                                           // Item 12's procedure is Remember, which appends to
                                                           // gNotified.
                                                           return !gNotified.empty();
                                                         }},
                                     DialogOperationCase{"ADM Item Suite.GetDialog",
                                                         [](OpenDialog &d) {
                                                           return gItems->GetDialog(
                                                                      &ItemOf(d, 10)) == &d;
                                                         }},
                                     DialogOperationCase{"ADM Item Suite.GetList",
                                                         [](OpenDialog &d) {
                                                           return gItems->GetList(&ItemOf(d, 13)) !=
                                                                  nullptr;
                                                         }},
                                     DialogOperationCase{"ADM Item Suite.Show",
                                                         [](OpenDialog &d) {
                                                           gItems->Show(&ItemOf(d, 10), 0);
                                                           return !ItemOf(d, 10).visible;
                                                         }},
                                     DialogOperationCase{"ADM Item Suite.Enable",
                                                         [](OpenDialog &d) {
                                                           gItems->Enable(&ItemOf(d, 10), 0);
                                                           return !ItemOf(d, 10).enabled;
                                                         }},
                                     DialogOperationCase{"ADM Item Suite.Activate",
                                                         [](OpenDialog &d) {
                                                           gItems->Activate(&ItemOf(d, 10), 1);
                                                           return d.active == &ItemOf(d, 10);
                                                         }},
                                     DialogOperationCase{"ADM Item Suite.SelectAll",
                                                         [](OpenDialog &d) {
                                                           gItems->SelectAll(&ItemOf(d, 10));
                                                           return ItemOf(d, 10).textSelected;
                                                         }},
                                     DialogOperationCase{"ADM Item Suite.SetUnits",
                                                         [](OpenDialog &d) {
                                                           gItems->SetUnits(&ItemOf(d, 10), 3);
                                                           return ItemOf(d, 10).units == 3;
                                                         }},
                                     DialogOperationCase{"ADM Item Suite.SetBooleanValue",
                                                         [](OpenDialog &d) {
                                                           gItems->SetBooleanValue(&ItemOf(d, 12),
                                                                                   1);
                                                           return ItemOf(d, 12).checked;
                                                         }},
                                     DialogOperationCase{"ADM Item Suite.GetBooleanValue",
                                                         [](OpenDialog &d) {
                                                           // Set directly so only the getter is under test.
                                                           ItemOf(d, 12).checked = true;
                                                           return gItems->GetBooleanValue(
                                                                      &ItemOf(d, 12)) != 0;
                                                         }},
                                     DialogOperationCase{"ADM Item Suite.SetIntValue",
                                                         [](OpenDialog &d) {
                                                           gItems->SetIntValue(&ItemOf(d, 10), 9);
                                                           return ItemOf(d, 10).value == 9;
                                                         }},
                                     DialogOperationCase{"ADM Item Suite.GetIntValue",
                                                         [](OpenDialog &d) {
                                                           // 7 is the value MakeItems set.
                                                           return gItems->GetIntValue(
                                                                      &ItemOf(d, 10)) == 7;
                                                         }},
                                     DialogOperationCase{"ADM Item Suite.SetFloatValue",
                                                         [](OpenDialog &d) {
                                                           gItems->SetFloatValue(&ItemOf(d, 11),
                                                                                 0.25f);
                                                           return ItemOf(d, 11).value == 0.25;
                                                         }},
                                     DialogOperationCase{"ADM Item Suite.GetFloatValue",
                                                         [](OpenDialog &d) {
                                                           // 0.5 is the value MakeItems set.
                                                           return gItems->GetFloatValue(
                                                                      &ItemOf(d, 11)) == 0.5f;
                                                         }},
                                     DialogOperationCase{"ADM Item Suite.SetMinIntValue",
                                                         [](OpenDialog &d) {
                                                           gItems->SetMinIntValue(&ItemOf(d, 10),
                                                                                  5);
                                                           // The limit is kept as a double, so the int 5
                                                           // compares equal to 5.0.
                                                           return ItemOf(d, 10).minimum == 5.0;
                                                         }},
                                     DialogOperationCase{"ADM Item Suite.SetMaxIntValue",
                                                         [](OpenDialog &d) {
                                                           gItems->SetMaxIntValue(&ItemOf(d, 10),
                                                                                  40);
                                                           return ItemOf(d, 10).maximum == 40.0;
                                                         }},
                                     DialogOperationCase{"ADM Item Suite.SetMinFloatValue",
                                                         [](OpenDialog &d) {
                                                           gItems->SetMinFloatValue(&ItemOf(d, 11),
                                                                                    -0.5f);
                                                           return ItemOf(d, 11).minimum == -0.5;
                                                         }},
                                     DialogOperationCase{"ADM Item Suite.SetMaxFloatValue",
                                                         [](OpenDialog &d) {
                                                           gItems->SetMaxFloatValue(&ItemOf(d, 11),
                                                                                    0.75f);
                                                           return ItemOf(d, 11).maximum == 0.75;
                                                         }},
                                     DialogOperationCase{"ADM List Suite.InsertEntry",
                                                         [](OpenDialog &d) {
                                                           // Index 0 is in range for any list, empty or not.
                                                           return gLists->InsertEntry(
                                                                      ItemOf(d, 13).list.get(),
                                                                      0) != nullptr;
                                                         }},
                                     DialogOperationCase{"ADM List Suite.IndexEntry",
                                                         [](OpenDialog &d) {
                                                           return gLists->IndexEntry(
                                                                      ItemOf(d, 13).list.get(),
                                                                      0) == &FirstEntry(d);
                                                         }},
                                     DialogOperationCase{"ADM List Suite.GetActiveEntry",
                                                         [](OpenDialog &d) {
                                                           // MakeItems selects nothing, so the case selects the
                                                           // first entry itself before asking.
                                                           ItemOf(d, 13).list->selected =
                                                               &FirstEntry(d);
                                                           return gLists->GetActiveEntry(
                                                                      ItemOf(d, 13).list.get()) !=
                                                                  nullptr;
                                                         }},
                                     DialogOperationCase{"ADM Entry Suite.SetText",
                                                         [](OpenDialog &d) {
                                                           gEntries->SetText(&FirstEntry(d), "z");
                                                           return FirstEntry(d).text == "z";
                                                         }},
                                     DialogOperationCase{"ADM Entry Suite.SetID",
                                                         [](OpenDialog &d) {
                                                           gEntries->SetID(&FirstEntry(d), 42);
                                                           return FirstEntry(d).id == 42;
                                                         }},
                                     DialogOperationCase{"ADM Entry Suite.GetID",
                                                         [](OpenDialog &d) {
                                                           // Set directly so only the getter is under test.
                                                           FirstEntry(d).id = 5;
                                                           return gEntries->GetID(&FirstEntry(d)) ==
                                                                  5;
                                                         }},
                                     DialogOperationCase{
                                         "ADM Entry Suite.Select", [](OpenDialog &d) {
                                           gEntries->Select(&FirstEntry(d), 1);
                                           return ItemOf(d, 13).list->selected == &FirstEntry(d);
                                         }}));

TEST_F(DialogManagerTest, AFaultedModalOpensNoDialog) {
  // A faulted Modal opens nothing: it returns 0, records no dialog and takes no action.
  host.ArmFault({"ADM Dialog Suite.Modal", 1, 1, false, {}});
  EXPECT_EQ(Open(kBothButtons, MakeItems, {Snapshot()}), 0);
  EXPECT_TRUE(host.Dialogs().empty());
  EXPECT_EQ(outcome_.taken, 0u);
  EXPECT_TRUE(outcome_.faulted);
  // The next Open runs the dialog normally and takes its queued snapshot, so the fault did not
  // fire again.
  EXPECT_EQ(Open(kBothButtons, MakeItems, {Snapshot()}), 2);
  EXPECT_EQ(host.Dialogs().size(), 1u);
  EXPECT_FALSE(outcome_.faulted);
}

}  // namespace
}  // namespace kavro::host
