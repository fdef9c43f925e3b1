// The error dialog and the About box, shown by the plug-in through the host's
// dialog manager from the module's own frames and error list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostapi/adm_item_suite.h"
#include "hostapi/adm_notifier_suite.h"
#include "plugin/settings/tool_index.h"
#include "plugin/testing/stroke_fixture.h"

namespace kavro::testing {
namespace {

const std::string kMemoryMessage =
    "The filter cannot complete because there isn't enough memory (RAM) available.";
const std::string kAdvice =
    "Error -- possible solution - select a symbol from the symbols palette and then apply "
    "toolbox plugin OR select random symbols or ordered symbols settings.";
const std::string kOutOfRange =
    "The tool cannot complete because the figure would reach past the range of document "
    "coordinates. Draw nearer the middle of the document or use a smaller symbol.";

class DialogTest : public StrokeTest {
 protected:
  // Sends a message that fails with `code`: the last suite of the message
  // cannot be acquired, so every other one is held when the failure is
  // reported.
  KvError MessageFailingWith(KvError code) {
    host_.ArmFault(SuiteUnavailable(kvADMNotifierSuiteName, code));
    return host_.SendInterface("Other");
  }

  std::vector<host::DialogRecord> ErrorDialogs() const {
    std::vector<host::DialogRecord> shown;
    for (const host::DialogRecord &dialog : host_.Dialogs()) {
      if (dialog.name == "Error Dialog") shown.push_back(dialog);
    }
    return shown;
  }

  static std::string TextOf(const host::DialogRecord &dialog, int32_t id) {
    for (const host::DialogItemRecord &item : dialog.items) {
      if (item.id == id) return item.text;
    }
    ADD_FAILURE() << "no item " << id << " in " << dialog.name;
    return {};
  }
};

struct ErrorCase {
  KvError code;
  std::string message;
  std::string codeText;
};

TEST_F(DialogTest, ShowsTheListedMessageAndTheCodeOfAFailure) {
  const ErrorCase cases[] = {
      {-108, kMemoryMessage, "-108"},
      {271, kMemoryMessage, "271"},
      // Four-character codes compare and show their highest byte first.
      {KV_FOUR_CHAR('S', 'E', 'G', 'M'),
       "The filter cannot complete because a layer is locked or invisible.", "SEGM"},
      {KV_FOUR_CHAR('!', 's', 'e', 'l'), "The selection is not valid for this filter.", "!sel"},
      {kvOutOfRangeErr, kOutOfRange, "RNGE"},
      {kvBadParameterErr, kAdvice, "PARM"},
      {kvIconErr, kAdvice, "!ico"},
      // An upper half of 1 is no sign extension: four characters, the first
      // of them a zero byte, so nothing of it shows.
      {70000, kAdvice, ""},
      {KV_FOUR_CHAR('F', 'A', 'I', 'L'), kAdvice, "FAIL"},
      {-109, kAdvice, "-109"},
  };
  for (const ErrorCase &c : cases) {
    SCOPED_TRACE(c.codeText);
    const std::size_t before = ErrorDialogs().size();
    EXPECT_EQ(MessageFailingWith(c.code), c.code);
    const std::vector<host::DialogRecord> shown = ErrorDialogs();
    ASSERT_EQ(shown.size(), before + 1);
    const host::DialogRecord &dialog = shown.back();
    EXPECT_EQ(TextOf(dialog, 2), c.message);
    EXPECT_EQ(TextOf(dialog, 3), c.codeText);
    EXPECT_EQ(dialog.closedBy, 1);
  }
}

// An error list the host cannot read, at any entry of the look-up or at the
// message itself, still shows the code with a plain message: never the
// list's placeholder entry 0, never the message of another entry, never
// nothing.
struct UnreadableListCase {
  KvError code;
  int failingRead;  // from 1; -108 is found at the first read, FAIL at none
  std::string codeText;
};

TEST_F(DialogTest, AnUnreadableErrorListFallsBackToAPlainMessageWithTheCode) {
  const UnreadableListCase cases[] = {
      {-108, 1, "-108"},
      {-108, 2, "-108"},
      {KV_FOUR_CHAR('F', 'A', 'I', 'L'), 1, "FAIL"},
      {KV_FOUR_CHAR('F', 'A', 'I', 'L'), 3, "FAIL"},
      {KV_FOUR_CHAR('F', 'A', 'I', 'L'), 8, "FAIL"},
      {KV_FOUR_CHAR('F', 'A', 'I', 'L'), 9, "FAIL"},
  };
  for (const UnreadableListCase &c : cases) {
    SCOPED_TRACE(c.codeText + " read " + std::to_string(c.failingRead));
    const std::size_t before = ErrorDialogs().size();
    host_.ArmFault(FaultOn("ADM Basic Suite.GetIndexString", kFailure, c.failingRead));
    EXPECT_EQ(MessageFailingWith(c.code), c.code);
    host_.ClearFaults();
    const std::vector<host::DialogRecord> shown = ErrorDialogs();
    ASSERT_EQ(shown.size(), before + 1);
    EXPECT_EQ(TextOf(shown.back(), 2),
              "The operation could not be completed (error " + c.codeText + ").");
    EXPECT_EQ(TextOf(shown.back(), 3), c.codeText);
  }
}

TEST_F(DialogTest, NeverShowsACancelOrASilentCode) {
  for (const KvError code : {kvCancelledErr, kvSilentErr}) {
    EXPECT_EQ(MessageFailingWith(code), code);
  }
  EXPECT_TRUE(host_.Dialogs().empty());
}

TEST_F(DialogTest, ErrorDialogIsTheModulesFrame) {
  MessageFailingWith(-108);
  ASSERT_EQ(host_.Dialogs().size(), 1u);
  const host::DialogRecord &dialog = host_.Dialogs()[0];
  EXPECT_EQ(dialog.frame, 16051);
  EXPECT_EQ(dialog.title, "Plug-in Error - Zorbin software ltd");
  EXPECT_EQ(dialog.width, 185);
  EXPECT_EQ(dialog.height, 92);
  EXPECT_EQ(dialog.font, "8 MS Sans Serif");
  ASSERT_EQ(dialog.items.size(), 4u);
  EXPECT_EQ(dialog.items[0].type, "ADM Text Push Button Type");
  EXPECT_EQ(dialog.items[0].text, "OK");
  EXPECT_EQ(dialog.items[3].type, "ADM Frame Type");
}

TEST_F(DialogTest, WithoutTheItemSuiteTheFrameShowsAsItIs) {
  host_.ArmFault(SuiteUnavailable(kvADMItemSuiteName, -108));
  EXPECT_EQ(host_.SendInterface("Other"), -108);
  ASSERT_EQ(ErrorDialogs().size(), 1u);
  EXPECT_EQ(TextOf(ErrorDialogs()[0], 2), "Message");
  EXPECT_EQ(TextOf(ErrorDialogs()[0], 3), "Code");
  EXPECT_EQ(ErrorDialogs()[0].closedBy, 1);
}

TEST_F(DialogTest, AboutBoxShowsItsFrameAndClosesWithOk) {
  EXPECT_EQ(host_.SendInterface(kvSelectorAbout), kvNoErr);
  ASSERT_EQ(host_.Dialogs().size(), 1u);
  const host::DialogRecord &about = host_.Dialogs()[0];
  EXPECT_EQ(about.name, "About Dialog");
  EXPECT_EQ(about.title, "Tool set etc. Tool Plugin About");
  EXPECT_EQ(about.width, 277);
  EXPECT_EQ(about.height, 169);
  ASSERT_EQ(about.items.size(), 10u);
  EXPECT_EQ(about.items[0].text, "&OK");
  EXPECT_EQ(about.closedBy, 1);
}

// The real module file, loaded by the host.
class ModuleDialogTest : public DialogTest {
 protected:
  void LoadPlugin() override { host_.LoadModule(KAVRO_MODULE_PATH); }

  // Strokes with every tool from `from` to `to`; each ends in one error
  // dialog that shows `message` and `codeText`, and places nothing.
  void ExpectEveryToolToReport(KvPoint from, KvPoint to, KvError code, const std::string &message,
                               const std::string &codeText) {
    for (ToolIndex tool = 0; tool < kToolCount; ++tool) {
      SCOPED_TRACE("tool " + std::to_string(tool));
      const std::size_t before = ErrorDialogs().size();
      EXPECT_EQ(Stroke(tool, from, to), code);
      const std::vector<host::DialogRecord> shown = ErrorDialogs();
      ASSERT_EQ(shown.size(), before + 1);
      EXPECT_EQ(TextOf(shown.back(), 2), message);
      EXPECT_EQ(TextOf(shown.back(), 3), codeText);
      EXPECT_TRUE(Instances().empty());
    }
  }

  // A symbol whose art reaches from the origin to 3e38: centred anywhere,
  // it reaches past half the float range.
  void AddFarReachingSymbol() {
    host_.AddSymbol("wide", {host::PathShape{"M 0 0 H 3e38 V 1 Z", "#000000"}});
  }
};

TEST_F(ModuleDialogTest, DragWithoutASymbolAdvisesChoosingOne) {
  host_.SelectSymbol("");
  ExpectEveryToolToReport({0, 0}, {40, 40}, kvBadParameterErr, kAdvice, "PARM");
}

// A figure whose instances cannot be made where they start, since they would
// reach past the range of document coordinates: every tool says so, rather
// than advising to select the symbol that is selected.
struct OutOfRangeCase {
  const char *name;
  const char *symbol;
  KvPoint from;
  KvPoint to;
};

TEST_F(ModuleDialogTest, AFigureBeyondTheCoordinateRangeSaysSo) {
  AddFarReachingSymbol();
  const OutOfRangeCase cases[] = {
      {"a stroke across the whole float range", "a", {-3.4e38f, -3.4e38f}, {3.4e38f, 3.4e38f}},
      {"a short stroke past half the range", "a", {2e38f, -2e38f}, {1.9e38f, -1.9e38f}},
      {"a symbol 3e38 wide", "wide", {0, 0}, {100, 60}},
  };
  for (const OutOfRangeCase &c : cases) {
    SCOPED_TRACE(c.name);
    host_.SelectSymbol(c.symbol);
    ExpectEveryToolToReport(c.from, c.to, kvOutOfRangeErr, kOutOfRange, "RNGE");
  }
}

// Met part way, in the palette's order, the far-reaching symbol ends the
// figure with the same message; what was placed before it stays.
TEST_F(ModuleDialogTest, AFarSymbolMetPartWayKeepsTheFigureBeforeIt) {
  AddFarReachingSymbol();
  Globals().paletteOrder[kDrag] = 1;
  Globals().copies[kDrag] = 4;
  EXPECT_EQ(Stroke(kDrag, {0, 0}, {30, 0}), kvOutOfRangeErr);
  EXPECT_EQ(Centres(), std::vector<Point>{Point(0.0f, 0.0f)});
  EXPECT_EQ(SymbolsUsed(), std::vector<int>{0});
  ASSERT_EQ(ErrorDialogs().size(), 1u);
  EXPECT_EQ(TextOf(ErrorDialogs()[0], 2), kOutOfRange);
}

}  // namespace
}  // namespace kavro::testing
