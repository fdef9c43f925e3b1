// The tool options dialog, run by the host's dialog manager with the user's
// actions played into it as a script plays them.
#include "plugin/options/options_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "plugin/testing/stroke_fixture.h"

namespace kavro::testing {
namespace {

using Action = host::DialogAction;
using Kind = host::DialogAction::Kind;
using Ids = std::set<int32_t>;

// Types a number into an item; the host holds it within the item's limits and rounds it on integer
// items, as TypedNumbersStayWithinTheItemsLimits shows.
Action Set(int32_t item, double number) {
  Action action;
  action.kind = Kind::Set;
  action.item = item;
  action.number = number;
  return action;
}

// With no state given the click toggles the box; with one it sets that state.
Action Check(int32_t item, std::optional<bool> checked = std::nullopt) {
  Action action;
  action.kind = Kind::Check;
  action.item = item;
  action.checked = checked;
  return action;
}

// Picks entry `entry` of the popup item `item`.
Action Popup(int32_t item, int32_t entry) {
  Action action;
  action.kind = Kind::Popup;
  action.item = item;
  action.entry = entry;
  return action;
}

Action Press(int32_t item) {
  Action action;
  action.kind = Kind::Press;
  action.item = item;
  return action;
}

// Records every item's state under `name` in the dialog record's snapshots, in script order.
Action Snapshot(std::string name) {
  Action action;
  action.kind = Kind::Snapshot;
  action.name = std::move(name);
  return action;
}

// The Tool and Settings page buttons, OK and Cancel, by the ids option_items.h gives them.
const Action kToolPage = Press(61);
const Action kSettingsPage = Press(62);
const Action kOk = Press(1);
const Action kCancel = Press(2);

class OptionsDialogTest : public StrokeTest {
 protected:
  // Double-clicks the tool with these actions for its dialog; every action
  // must be taken.
  KvError EditOptions(ToolIndex tool, std::vector<Action> actions) {
    // Counted before the move, since the vector is left unspecified once moved into the queue.
    const std::size_t count = actions.size();
    host_.QueueDialogActions(std::move(actions));
    const KvError result = host_.SendTool(kvSelectorEditOptions, Handle(tool), {0, 0});
    // A failed action, or one left untaken (such as one scripted after the dialog has closed),
    // fails the test; the tool message's own result is returned unchanged.
    const host::DialogActionsOutcome outcome = host_.TakeDialogActionsOutcome();
    EXPECT_FALSE(outcome.failedAction) << outcome.failure;
    EXPECT_EQ(outcome.taken, count);
    return result;
  }

  const host::DialogRecord &LastDialog() const {
    EXPECT_FALSE(host_.Dialogs().empty());
    return host_.Dialogs().back();
  }

  // The dialog's snapshots, taken on the Tool page and the Settings page.
  std::vector<host::DialogSnapshot> BothPages(ToolIndex tool) {
    // The script has no OK, so the run ends cancelled.
    EXPECT_EQ(EditOptions(tool, {Snapshot("tool"), kSettingsPage, Snapshot("settings")}),
              kvCancelledErr);
    return LastDialog().snapshots;
  }

  // Hidden items stay in the records, so visibility is filtered here.
  static Ids VisibleIds(const std::vector<host::DialogItemRecord> &items) {
    Ids ids;
    for (const host::DialogItemRecord &item : items) {
      if (item.visible) ids.insert(item.id);
    }
    return ids;
  }

  static const host::DialogItemRecord &Item(const std::vector<host::DialogItemRecord> &items,
                                            int32_t id) {
    const auto found =
        std::find_if(items.begin(), items.end(),
                     [id](const host::DialogItemRecord &item) { return item.id == id; });
    EXPECT_NE(found, items.end()) << "no item " << id;
    return *found;
  }
};

// The buttons and their labels show on both pages.
const Ids kAlwaysShown = {1, 2, 61, 62, 63, 64};
// The check boxes every tool shows.
const Ids kCommonBoxes = {40, 43, 44, 45, 46, 48, 49, 51, 53, 54};

// Union of two id sets; `ids` is taken by value so the shared constants stay unchanged.
Ids With(Ids ids, const Ids &more) {
  ids.insert(more.begin(), more.end());
  return ids;
}

// The ring tool still becomes the active tool, but it lies outside the dialog tools, so no
// recorded suite call is made at all.
TEST_F(OptionsDialogTest, TheRingToolOpensNothing) {
  host_.RecordCalls(true);
  EXPECT_EQ(host_.SendTool(kvSelectorEditOptions, Handle(kRing), {0, 0}), kvNoErr);
  EXPECT_EQ(Globals().activeTool, kRing);
  EXPECT_TRUE(host_.Dialogs().empty());
  EXPECT_EQ(OperationsCalled(), std::vector<std::string>{});
}

TEST_F(OptionsDialogTest, AnUnknownToolKeepsTheActiveToolsDialog) {
  Globals().activeTool = kSpiral;
  // kUnknownTool matches no tool, so Spiral stays active and its dialog opens, then closes
  // cancelled.
  EXPECT_EQ(host_.SendTool(kvSelectorEditOptions, kUnknownTool, {0, 0}), kvCancelledErr);
  EXPECT_EQ(Globals().activeTool, kSpiral);
  EXPECT_EQ(LastDialog().title, "Spiral Options");
}

TEST_F(OptionsDialogTest, AnActiveToolOutsideTheToolSetOpensNothing) {
  // Below zero, at the tool count and far beyond it: each fails the range check and returns
  // kvNoErr without a dialog.
  for (const ToolIndex outside : {-1, kToolCount, 100000}) {
    Globals().activeTool = outside;
    EXPECT_EQ(host_.SendTool(kvSelectorEditOptions, kUnknownTool, {0, 0}), kvNoErr);
  }
  EXPECT_TRUE(host_.Dialogs().empty());
}

struct PageCase {
  ToolIndex tool;
  std::string title;
  Ids toolPage;
  Ids settingsPage;
};

TEST_F(OptionsDialogTest, EachToolShowsItsOwnItemsOnEachPage) {
  // The copies, angle, jitter and scale with their labels, shared by most tools.
  const Ids numbers = {3, 20, 5, 22, 6, 23, 7, 24};
  const PageCase cases[] = {
      {kDuplicate, "Duplication Options", With(numbers, {4, 21}), With(kCommonBoxes, {41, 47, 42})},
      {kFramed, "Framed Options", With(numbers, {4, 21, 60}), With(kCommonBoxes, {41})},
      // Only the copies, the angle and the pair of scales, one label between
      // them; no trail, but the proportions.
      {kRandom, "Random / Brush Options", {3, 20, 5, 22, 8, 9, 25}, With(kCommonBoxes, {50})},
      {kCircular, "Circular Options", With(numbers, {10, 26, 11, 27}),
       With(kCommonBoxes, {41, 47})},
      {kScaledown, "Scaledown/zoom Options", With(numbers, {12, 28}), With(kCommonBoxes, {41})},
      {kBounce, "Bounce Options", With(numbers, {13, 29}), With(kCommonBoxes, {41})},
      // Align symbols stays hidden although the Spiral tool has it on.
      {kSpiral, "Spiral Options", With(numbers, {14, 30, 15, 31}), With(kCommonBoxes, {41, 52})},
      {kCheckerboard, "Checkerboard Options", With(numbers, {4, 21}), With(kCommonBoxes, {41, 42})},
      {kPainter, "Painter Options", numbers, With(kCommonBoxes, {41, 47})},
  };
  for (const PageCase &c : cases) {
    SCOPED_TRACE(c.title);
    const std::vector<host::DialogSnapshot> pages = BothPages(c.tool);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(LastDialog().title, c.title);
    // The buttons and page labels are added to both expected sets, since they show on every page.
    EXPECT_EQ(VisibleIds(pages[0].items), With(c.toolPage, kAlwaysShown));
    EXPECT_EQ(VisibleIds(pages[1].items), With(c.settingsPage, kAlwaysShown));
  }
}

TEST_F(OptionsDialogTest, TheToolPageFocusesTheCopiesWithTheirTextSelected) {
  ASSERT_EQ(EditOptions(kPainter, {Snapshot("opened"), kSettingsPage, Snapshot("settings"),
                                   kToolPage, Snapshot("back")}),
            kvCancelledErr);
  const std::vector<host::DialogSnapshot> &pages = LastDialog().snapshots;
  // Snapshots 0 and 2 are both the Tool page: as opened, and after coming back from Settings.
  for (const std::size_t page : {0u, 2u}) {
    const host::DialogItemRecord &copies = Item(pages[page].items, 3);
    EXPECT_TRUE(copies.active);
    EXPECT_TRUE(copies.textSelected);
    // The Painter tool's default of 1000 copies shows in the item.
    EXPECT_EQ(copies.text, "1000");
  }
  // The Settings page sets no active item: the copies keep the focus, hidden.
  EXPECT_FALSE(Item(pages[1].items, 3).visible);
}

TEST_F(OptionsDialogTest, EveryItemIsMadeInOrderWithTheActiveToolsValues) {
  Globals().count[kSpiral] = 7;
  Globals().rangeLow[kSpiral] = 12.5f;
  Globals().reverseSpiral[kSpiral] = 1;
  Globals().keepProportional[kSpiral] = 1;  // shown by no page of the tool
  ASSERT_EQ(EditOptions(kSpiral, {}), kvCancelledErr);
  const std::vector<host::DialogItemRecord> &items = LastDialog().items;
  std::vector<int32_t> order;
  for (const host::DialogItemRecord &item : items) order.push_back(item.id);
  // The ids follow the creation order: the numeric table, its labels, the check boxes, the page
  // buttons and their labels, OK, Cancel, then the popup.
  EXPECT_EQ(order,
            (std::vector<int32_t>{3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 20, 21, 22,
                                  23, 24, 25, 26, 27, 28, 29, 30, 31, 44, 45, 46, 41, 43, 48, 49,
                                  51, 40, 54, 53, 47, 50, 52, 42, 61, 62, 63, 64, 1,  2,  60}));

  // Item 14 shows count[kSpiral] and item 15 shows rangeLow[kSpiral], the settings that the Spiral
  // arms and decay are bound to.
  const host::DialogItemRecord &arms = Item(items, 14);
  EXPECT_EQ(arms.type, "ADM Spin Edit Type");
  EXPECT_EQ(arms.rect, (std::array<int32_t, 4>{170, 170, 230, 190}));
  EXPECT_EQ(arms.value, host::ItemValue{7});
  EXPECT_EQ(arms.min, host::ItemValue{1});
  EXPECT_EQ(arms.max, host::ItemValue{50});
  const host::DialogItemRecord &decay = Item(items, 15);
  EXPECT_EQ(decay.value, host::ItemValue{12.5f});
  EXPECT_EQ(decay.min, host::ItemValue{3.0f});
  EXPECT_EQ(decay.max, host::ItemValue{200.0f});
  EXPECT_EQ(Item(items, 52).value, host::ItemValue{true});
  EXPECT_EQ(Item(items, 50).value, host::ItemValue{true});
  EXPECT_EQ(Item(items, 27).text, "Symbol decay (%)");
  // The popup is made for Spiral too, but it has no entries.
  EXPECT_EQ(Item(items, 60).type, "ADM Popup List Type");
  EXPECT_TRUE(Item(items, 60).entries.empty());
  EXPECT_EQ(Item(items, 1).text, "OK");
  EXPECT_EQ(Item(items, 62).type, "ADM Picture Push Button Type");
}

TEST_F(OptionsDialogTest, EachSpinEditGetsItsUnitAndLimitsBeforeItsValue) {
  host_.RecordCalls(true);
  ASSERT_EQ(EditOptions(kDuplicate, {}), kvCancelledErr);
  const std::vector<std::string> calls = OperationsCalled();
  // Skips the first recorded call. The slice then covers items 3 and 4, both integer, and stops at
  // the creation of item 5.
  const std::vector<std::string> first(calls.begin() + 1, calls.begin() + 12);
  EXPECT_EQ(first, (std::vector<std::string>{
                       "ADM Dialog Suite.CreateItem", "ADM Item Suite.SetUnits",
                       "ADM Item Suite.SetMinIntValue", "ADM Item Suite.SetMaxIntValue",
                       "ADM Item Suite.SetIntValue", "ADM Dialog Suite.CreateItem",
                       "ADM Item Suite.SetUnits", "ADM Item Suite.SetMinIntValue",
                       "ADM Item Suite.SetMaxIntValue", "ADM Item Suite.SetIntValue",
                       "ADM Dialog Suite.CreateItem"}));
}

TEST_F(OptionsDialogTest, FramedShowsItsEdgeRotationAndStoresTheChoice) {
  Globals().edgeRotation[kFramed] = 3;
  // A stored rotation of 3 selects " Flip" on opening; picking entry 1 and pressing OK stores 1.
  ASSERT_EQ(EditOptions(kFramed, {Snapshot("opened"), Popup(60, 1), kOk}), kvNoErr);
  const host::DialogItemRecord &popup = Item(LastDialog().snapshots[0].items, 60);
  EXPECT_EQ(popup.entries, (std::vector<std::string>{" Edge rotation : unchanged", " Turn 1",
                                                     " Turn 2", " Flip"}));
  EXPECT_EQ(popup.value, host::ItemValue{3});
  EXPECT_EQ(popup.text, " Flip");
  EXPECT_EQ(Globals().edgeRotation[kFramed], 1);
}

TEST_F(OptionsDialogTest, OkFromEitherPageStoresBothPages) {
  // Whichever page is shown at OK, the Tool page's numbers and the Settings page's boxes are all
  // read.
  for (const Action &page : {kToolPage, kSettingsPage}) {
    SCOPED_TRACE(page.item);
    // Reset on each pass so both runs start from the same flags.
    Globals().scaleToBounds[kDuplicate] = 1;
    Globals().flipAlternate[kDuplicate] = 0;
    ASSERT_EQ(
        EditOptions(kDuplicate, {Set(3, 12), Set(5, 45.5), Check(49, true), Check(42), page, kOk}),
        kvNoErr);
    EXPECT_EQ(Globals().copies[kDuplicate], 12);
    EXPECT_EQ(Globals().angle[kDuplicate], 45.5f);
    EXPECT_EQ(Globals().flipAlternate[kDuplicate], 1);
    EXPECT_EQ(Globals().scaleToBounds[kDuplicate], 0);  // a click without a value toggles
  }
}

TEST_F(OptionsDialogTest, TypedNumbersStayWithinTheItemsLimits) {
  // 5000 is held at the copies' maximum of 1000, 2.6 rounds to 3 on the integer count, and -999.5
  // is held at the jitter's minimum of -200.
  ASSERT_EQ(EditOptions(kDuplicate, {Set(3, 5000), Set(4, 2.6), Set(6, -999.5), kOk}), kvNoErr);
  EXPECT_EQ(Globals().copies[kDuplicate], 1000);
  EXPECT_EQ(Globals().count[kDuplicate], 3);
  EXPECT_EQ(Globals().jitter[kDuplicate], -200.0f);
}

TEST_F(OptionsDialogTest, CancelStoresNothingButTheNewLayerBox) {
  Globals().placeBeneath[kDuplicate] = 1;
  // A byte copy of the whole globals block, to show that only the new-layer fields change.
  const std::vector<uint8_t> before(host_.GlobalsBlock(), host_.GlobalsBlock() + kGlobalsSize);
  EXPECT_EQ(EditOptions(kDuplicate, {Set(3, 20), Check(49), Check(53, true), kCancel}),
            kvCancelledErr);
  // Checking box 53 was stored at once through NewLayerChanged, which also cleared place-beneath,
  // even though Cancel closed the dialog.
  EXPECT_EQ(Globals().newLayer[kDuplicate], 1);
  EXPECT_EQ(Globals().placeBeneath[kDuplicate], 0);
  // Undoing those two fields must restore the block byte for byte, so the typed copies and the
  // toggled box 49 were never stored.
  Globals().newLayer[kDuplicate] = 0;
  Globals().placeBeneath[kDuplicate] = 1;
  EXPECT_EQ(std::vector<uint8_t>(host_.GlobalsBlock(), host_.GlobalsBlock() + kGlobalsSize),
            before);
  // A cancelled dialog is no error to show.
  EXPECT_EQ(host_.Dialogs().size(), 1u);
}

TEST_F(OptionsDialogTest, ANewLayerGreysPlaceBeneathAtOnce) {
  Globals().placeBeneath[kPainter] = 1;
  ASSERT_EQ(EditOptions(kPainter, {Snapshot("opened"), Check(53, true), Snapshot("new layer"),
                                   Check(43, true), Check(53, false), Snapshot("back"), kOk}),
            kvNoErr);
  const std::vector<host::DialogSnapshot> &shots = LastDialog().snapshots;
  EXPECT_TRUE(Item(shots[0].items, 43).enabled);
  EXPECT_EQ(Item(shots[0].items, 43).value, host::ItemValue{true});
  // On: the box is cleared and greyed, and a click on it does nothing.
  EXPECT_FALSE(Item(shots[1].items, 43).enabled);
  EXPECT_EQ(Item(shots[1].items, 43).value, host::ItemValue{false});
  // Off again: usable, but still off.
  EXPECT_TRUE(Item(shots[2].items, 43).enabled);
  EXPECT_EQ(Item(shots[2].items, 43).value, host::ItemValue{false});
  // Stored by OK: the new layer is off, and place-beneath is still off after the greyed click.
  EXPECT_EQ(Globals().newLayer[kPainter], 0);
  EXPECT_EQ(Globals().placeBeneath[kPainter], 0);
}

TEST_F(OptionsDialogTest, AToolOnANewLayerKeepsPlaceBeneathUsableUntilTheBoxChanges) {
  Globals().newLayer[kDuplicate] = 1;
  Globals().placeBeneath[kDuplicate] = 1;
  ASSERT_EQ(EditOptions(kDuplicate, {Snapshot("opened"), kOk}), kvNoErr);
  // The box starts enabled because only NewLayerChanged greys it, and that notifier does not run
  // while the dialog is built.
  EXPECT_TRUE(Item(LastDialog().snapshots[0].items, 43).enabled);
  EXPECT_EQ(Globals().newLayer[kDuplicate], 1);
  EXPECT_EQ(Globals().placeBeneath[kDuplicate], 1);
}

TEST_F(OptionsDialogTest, DragStoresItsHiddenCountAsTheDialogHeldIt) {
  Globals().count[kDrag] = 77;
  ASSERT_EQ(EditOptions(kDrag, {kOk}), kvNoErr);
  // Item 4 was made holding 77 although Drag hides it, and OK reads it back unchanged.
  EXPECT_EQ(Globals().count[kDrag], 77);
}

struct OwnItemsCase {
  ToolIndex tool;
  std::vector<Action> typed;
  int32_t count;
  float rangeLow;
  float rangeHigh;
};

TEST_F(OptionsDialogTest, AToolsOwnItemsWinOverTheHiddenCommonOnes) {
  // Circular: items 8 and 9 first write rangeLow and rangeHigh, then items 10 and 11 overwrite
  // them with 1500 and 25. Spiral: item 14 replaces item 4's 30 with 9, and item 15 replaces item
  // 8's 50 with 4.5, while item 9's 60 stands.
  const OwnItemsCase cases[] = {
      // Circular's gap and decay are items 10 and 11, not 8 and 9.
      {kCircular, {Set(8, 50), Set(9, 60), Set(10, 1500), Set(11, 25)}, 0, 1500.0f, 25.0f},
      // Spiral's arms and decay are items 14 and 15; its high range is item 9.
      {kSpiral, {Set(4, 30), Set(8, 50), Set(9, 60), Set(14, 9), Set(15, 4.5)}, 9, 4.5f, 60.0f},
  };
  for (const OwnItemsCase &c : cases) {
    SCOPED_TRACE(c.tool);
    std::vector<Action> actions = c.typed;
    actions.push_back(kOk);
    Globals().count[c.tool] = 0;
    ASSERT_EQ(EditOptions(c.tool, actions), kvNoErr);
    // Only Spiral's count is checked; the Circular case's count of 0 goes unused.
    if (c.tool == kSpiral) {
      EXPECT_EQ(Globals().count[c.tool], c.count);
    }
    EXPECT_EQ(Globals().rangeLow[c.tool], c.rangeLow);
    EXPECT_EQ(Globals().rangeHigh[c.tool], c.rangeHigh);
  }
}

TEST_F(OptionsDialogTest, ThePopupOfOtherToolsStaysEmptyAndEdgeRotationUntouched) {
  Globals().edgeRotation[kDuplicate] = 2;
  // OK stores the rotation only for Framed, so Duplicate's entry keeps 2, and its empty popup
  // stays hidden.
  ASSERT_EQ(EditOptions(kDuplicate, {kOk}), kvNoErr);
  EXPECT_EQ(Globals().edgeRotation[kDuplicate], 2);
  EXPECT_FALSE(Item(LastDialog().items, 60).visible);
}

}  // namespace
}  // namespace kavro::testing
