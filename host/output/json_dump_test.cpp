/*
 * Checks the JSON dump writer against the content and layout it promises. Each test builds a
 * DumpState by hand, with layers replayed from copied LayerViews rather than read from a host.
 * Some tests parse the text back with nlohmann and compare fields; others compare exact substrings
 * to pin the layout, cutting the text at a following key so only the members under test are
 * compared. The dialog tests use WriteDialogJson, indented, as the expected form of each dump
 * entry.
 */
#include "host/output/json_dump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "portable/bit_cast.h"

namespace kavro::host {
namespace {

using Json = nlohmann::json;

// Slots of four bytes in every sample settings block; the globals test expects exactly this many
// entries in each of the int and float views.
constexpr std::size_t kSlots = 508;

// A zeroed block with `bits` copied into slot `slot` in the machine's byte order, so that slot
// reads back as those bits both as an int and as a float; `slot` must be below kSlots, as nothing
// here checks it.
std::vector<uint8_t> GlobalsWith(std::size_t slot, uint32_t bits) {
  std::vector<uint8_t> bytes(kSlots * 4, 0);
  std::memcpy(bytes.data() + slot * 4, &bits, 4);
  return bytes;
}

// Two layers of one entry each, both naming symbol 0; returned by value so a test can change a
// copy and make a fresh walk from it.
std::vector<LayerView> SampleLayers() {
  return {{"Layer 1", {{ArtKind::Instance, 0, {0.1f, 0, 0, 1, 100, -50.5f}}}},
          {" Kavro*", {{ArtKind::Expanded, 0, {1, 0, 0, 1, 0, 0}}}}};
}

// Sets every field the dump reads except the dialogs and the error form, so its "errors" and
// "dialogs" lists come out empty.
DumpState SampleState() {
  DumpState state;
  state.results = {{"startup", 0}, {"mouse_down", 0}, {"drag", -108}, {"mouse_up", 0}};
  state.symbols = {{"sq", {{"M -5 -5 L 5 -5 L 5 5 Z", "#c33"}}, {-5, 5, 5, -5}}};
  state.art = WalkOf(SampleLayers());
  state.currentLayer = 1;
  state.history = {3, 1};
  // Slot 19 holds the bits of 100.0f, so the same four bytes read as the integer those bits make
  // and as the float 100.
  state.globals = GlobalsWith(19, portable::BitCast<uint32_t>(100.0f));
  state.tools = {{" Vrol Duplicate", " Vrol Duplicate (select symbol to use)", 7, 1, -2, -2, 3, 1}};
  state.pluginOptions = 2;
  state.cursor = {true, 16001};
  state.alerts = {"Error -- possible solution"};
  state.unplayedActions = {{"messages[2].dialog[0]", "no dialog was open"}};
  state.hostErrors = {"suite still held: AI Art Suite"};
  return state;
}

// Parses the text back, so only content is checked here; the exact-text tests further down pin the
// layout.
TEST(JsonDump, HoldsEveryFieldOfTheState) {
  const Json dump = Json::parse(WriteJsonDump(SampleState()));
  EXPECT_EQ(dump["results"], Json::parse(R"([{"message": "startup", "result": 0},
      {"message": "mouse_down", "result": 0}, {"message": "drag", "result": -108},
      {"message": "mouse_up", "result": 0}])"));
  ASSERT_EQ(dump["layers"].size(), 2u);
  EXPECT_EQ(dump["layers"][0]["title"], "Layer 1");
  EXPECT_EQ(dump["layers"][0]["art"][0]["kind"], "instance");
  EXPECT_EQ(dump["layers"][0]["art"][0]["symbol"], "sq");
  // Index 5 is ty in MatrixJson's order a, b, c, d, tx, ty; it is compared as a float because it
  // was printed from one.
  EXPECT_EQ(dump["layers"][0]["art"][0]["matrix"][5].get<float>(), -50.5f);
  EXPECT_EQ(dump["layers"][1]["art"][0]["kind"], "expanded");
  EXPECT_EQ(dump["current_layer"], 1);
  EXPECT_EQ(dump["history"], Json::parse(R"({"undo": 3, "redo": 1})"));
  EXPECT_EQ(dump["tools"][0]["title"], " Vrol Duplicate");
  EXPECT_EQ(dump["tools"][0]["tooltip"], " Vrol Duplicate (select symbol to use)");
  EXPECT_EQ(dump["tools"][0]["handle"], 7);
  EXPECT_EQ(dump["tools"][0]["group"], -2);
  EXPECT_EQ(dump["plugin_options"], 2);
  EXPECT_EQ(dump["symbols"][0]["name"], "sq");
  EXPECT_EQ(dump["symbols"][0]["bounds"], Json::parse("[-5, 5, 5, -5]"));
  EXPECT_EQ(dump["cursor"], Json::parse(R"({"set": true, "resource": 16001})"));
  EXPECT_EQ(dump["alerts"], Json::parse(R"(["Error -- possible solution"])"));
  EXPECT_EQ(
      dump["unplayed_dialog_actions"],
      Json::parse(R"([{"action": "messages[2].dialog[0]", "reason": "no dialog was open"}])"));
  EXPECT_EQ(dump["host_errors"], Json::parse(R"(["suite still held: AI Art Suite"])"));
}

TEST(JsonDump, ReadsEverySettingsSlotBothWays) {
  DumpState state = SampleState();
  const Json dump = Json::parse(WriteJsonDump(state));
  // 508 slots of four bytes give 508 entries in each view, since the writer reads whole slots
  // only.
  ASSERT_EQ(dump["globals"]["int"].size(), kSlots);
  ASSERT_EQ(dump["globals"]["float"].size(), kSlots);
  EXPECT_EQ(dump["globals"]["int"][19], portable::BitCast<int32_t>(100.0f));
  EXPECT_EQ(dump["globals"]["float"][19], 100.0);
  EXPECT_EQ(dump["globals"]["int"][18], 0);

  // Integer bits that are no finite float: null in the float view only.
  state.globals = GlobalsWith(3, 0xFFFFFFFFu);
  const Json nan = Json::parse(WriteJsonDump(state));
  // All bits set read as int32 -1 in two's complement; as a float they make an all-ones exponent
  // with a nonzero fraction, which is a NaN.
  EXPECT_EQ(nan["globals"]["int"][3], -1);
  EXPECT_TRUE(nan["globals"]["float"][3].is_null());

  // With no block, the whole "globals" member is null rather than two empty lists.
  state.globals.reset();
  EXPECT_TRUE(Json::parse(WriteJsonDump(state))["globals"].is_null());
}

TEST(JsonDump, PrintsFloatsAsTheirShortestText) {
  const std::string text = WriteJsonDump(SampleState());
  // 0.1f through double would print as 0.10000000149011612.
  EXPECT_NE(
      text.find(R"({"kind": "instance", "symbol": "sq", "matrix": [0.1, 0, 0, 1, 100, -50.5]})"),
      std::string::npos)
      << text;
  // This guards the whole text: any float printed through double would show this run of zeros
  // after 0.1.
  EXPECT_EQ(text.find("0.1000000"), std::string::npos);
}

// A hidden or locked layer says so after its title, with art or without;
// a layer that is neither carries no such field.
TEST(JsonDump, NamesAHiddenOrLockedLayerOnlyWhenItIs) {
  DumpState state;
  state.symbols = {{"sq", {{"M 0 0 L 1 0 Z", "#c33"}}, {0, 1, 1, 0}}};
  // The four members here are title, art, hidden and locked; layers built from a title and art
  // alone leave both flags false.
  LayerView hidden{"hidden", {{ArtKind::Instance, 0, {1, 0, 0, 1, 0, 0}}}, true, false};
  // A layer without art is written by EndLayer as a small object that AppendText puts on one line
  // when it fits, whereas a layer with art is opened by its first entry and always spans lines.
  LayerView both{"both", {}, true, true};
  LayerView locked{"locked", {}, false, true};
  state.art = WalkOf({{"plain", {}}, hidden, both, locked});
  const std::string text = WriteJsonDump(state);
  // Cutting at "current_layer" keeps only "results" and "layers", the members written before
  // MembersAfterLayers.
  EXPECT_EQ(text.substr(0, text.find("\"current_layer\"")),
            "{\n"
            "  \"results\": [],\n"
            "  \"layers\": [\n"
            "    {\"title\": \"plain\", \"art\": []},\n"
            "    {\n"
            "      \"title\": \"hidden\",\n"
            "      \"hidden\": true,\n"
            "      \"art\": [\n"
            "        {\"kind\": \"instance\", \"symbol\": \"sq\", \"matrix\": [1, 0, 0, 1, 0, 0]}\n"
            "      ]\n"
            "    },\n"
            "    {\"title\": \"both\", \"hidden\": true, \"locked\": true, \"art\": []},\n"
            "    {\"title\": \"locked\", \"locked\": true, \"art\": []}\n"
            "  ],\n"
            "  ");
}

// The layers are written as the document is walked, entry by entry, in the
// layout the rest of the dump has: an entry on one line when it fits the
// width, a layer without art on one line when it fits.
TEST(JsonDump, LaysOutTheLayersAsEveryOtherList) {
  DumpState state;
  const std::string longName(70, 'n');  // its entry passes the width
  // This title alone pushes its artless layer onto several lines: at depth 4, the brace, the key,
  // ": " and the quoted title take 4 + 1 + 7 + 2 + 97 = 111 columns, over the width of 100.
  const std::string longTitle(95, 't');
  state.symbols = {{"sq", {{"M 0 0 L 1 0 Z", "#c33"}}, {0, 1, 1, 0}},
                   {longName, {{"M 0 0 L 1 0 Z", ""}}, {0, 1, 1, 0}}};
  state.art = WalkOf({{"Layer 1",
                       {{ArtKind::Instance, 0, {0.1f, 0, 0, 1, 100, -50.5f}},
                        {ArtKind::Expanded, 0, {1, 0, 0, 1, 0, 0}},
                        {ArtKind::Instance, 1, {1.17549435e-38f, -0.0f, 3.4e38f, 1, 1e-45f, 2}},
                        {ArtKind::Instance, 7, {1, 0, 0, 1, 0, 0}}}},
                      {"empty", {}},
                      {longTitle, {}},
                      {"last", {{ArtKind::Instance, 0, {1, 0, 0, 1, 0, 0}}}}});
  const std::string text = WriteJsonDump(state);
  EXPECT_EQ(
      text.substr(0, text.find("\"current_layer\"")),
      "{\n"
      "  \"results\": [],\n"
      "  \"layers\": [\n"
      "    {\n"
      "      \"title\": \"Layer 1\",\n"
      "      \"art\": [\n"
      "        {\"kind\": \"instance\", \"symbol\": \"sq\", \"matrix\": [0.1, 0, 0, 1, 100, "
      "-50.5]},\n"
      "        {\"kind\": \"expanded\", \"symbol\": \"sq\", \"matrix\": [1, 0, 0, 1, 0, 0]},\n"
      "        {\n"
      "          \"kind\": \"instance\",\n"
      "          \"symbol\": \"" +
          longName +
          "\",\n"
          "          \"matrix\": [1.1754944e-38, -0, 3.4e+38, 1, 1e-45, 2]\n"
          "        },\n"
          "        {\"kind\": \"instance\", \"symbol\": null, \"matrix\": [1, 0, 0, 1, 0, 0]}\n"
          "      ]\n"
          "    },\n"
          "    {\"title\": \"empty\", \"art\": []},\n"
          "    {\n"
          "      \"title\": \"" +
          longTitle +
          "\",\n"
          "      \"art\": []\n"
          "    },\n"
          "    {\n"
          "      \"title\": \"last\",\n"
          "      \"art\": [\n"
          "        {\"kind\": \"instance\", \"symbol\": \"sq\", \"matrix\": [1, 0, 0, 1, 0, 0]}\n"
          "      ]\n"
          "    }\n"
          "  ],\n"
          "  ");

  // An empty walk: Walk calls nothing, so no layer is begun and Finish writes "[]".
  state.art = nullptr;
  EXPECT_NE(WriteJsonDump(state).find("  \"layers\": [],\n"), std::string::npos);
}

// `text` with every line moved right by `spaces`.
std::string Indented(const std::string &text, std::size_t spaces) {
  std::string out(spaces, ' ');
  for (const char c : text) {
    out += c;
    if (c == '\n') out.append(spaces, ' ');
  }
  return out;
}

// The error dialog of some module, as its front end describes it.
constexpr ErrorDialogForm kErrorForm{700, 5, 6};

// An error dialog at kErrorForm's frame whose two static text items carry the form's message and
// code ids, so ErrorJson finds "Message" and `code`; an empty `code` gives an empty code text.
DialogRecord ErrorDialogRecord(const std::string &code) {
  DialogRecord record;
  record.name = "Error Dialog";
  record.frame = kErrorForm.frame;
  record.closedBy = 1;
  for (const auto &[id, text] : {std::pair{kErrorForm.messageItem, std::string("Message")},
                                 std::pair{kErrorForm.codeItem, code}}) {
    DialogItemRecord item;
    item.id = id;
    item.type = "ADM Text Static Type";
    item.text = text;
    record.items.push_back(item);
  }
  return record;
}

TEST(JsonDump, LaysOutTheListsThatGrowWithTheMessagesAsEveryOtherList) {
  DumpState state;
  state.results = {{"startup", 0}, {"drag", -108}};
  state.alerts = {"one", "two \"quoted\""};
  // About copies the error dialog's items but takes frame 701, so it never matches kErrorForm and
  // adds nothing to "errors"; its one snapshot makes its text differ from the error dialog's.
  DialogRecord about = ErrorDialogRecord("");
  about.name = "About";
  about.frame = 701;
  about.snapshots.push_back({"now", about.items});
  // A dialog shown twice is kept once and written each time.
  for (const DialogRecord &record : {ErrorDialogRecord("-108"), about, ErrorDialogRecord("-108")}) {
    state.dialogs.Add(record);
  }
  state.unplayedActions = {{"messages[2].dialog[0]", "no dialog was open"}};
  state.hostErrors = {"suite still held: AI Art Suite"};
  state.errorDialog = kErrorForm;
  const std::string text = WriteJsonDump(state);
  // Results come first, and each result object fits on one line at depth 4.
  EXPECT_EQ(text.substr(0, text.find("  \"layers\"")),
            "{\n"
            "  \"results\": [\n"
            "    {\"message\": \"startup\", \"result\": 0},\n"
            "    {\"message\": \"drag\", \"result\": -108}\n"
            "  ],\n");
  // The error dialog as WriteDialogJson writes it at depth 0, moved to depth 4, is what each of
  // its two entries in "dialogs" must read.
  const std::string error = Indented(WriteDialogJson(ErrorDialogRecord("-108")), 4);
  // "errors" gets one entry for each time a dialog at the form's frame was shown, here twice, and
  // the quotes in an alert come out escaped.
  EXPECT_EQ(text.substr(text.find("  \"alerts\"")),
            "  \"alerts\": [\"one\", \"two \\\"quoted\\\"\"],\n"
            "  \"errors\": [\n"
            "    {\"message\": \"Message\", \"code_text\": \"-108\"},\n"
            "    {\"message\": \"Message\", \"code_text\": \"-108\"}\n"
            "  ],\n"
            "  \"dialogs\": [\n" +
                error + ",\n" + Indented(WriteDialogJson(about), 4) + ",\n" + error +
                "\n"
                "  ],\n"
                "  \"unplayed_dialog_actions\": [\n"
                "    {\"action\": \"messages[2].dialog[0]\", \"reason\": \"no dialog was open\"}\n"
                "  ],\n"
                "  \"host_errors\": [\"suite still held: AI Art Suite\"]\n"
                "}\n");

  // In a default state, every growing list has no entries and closes as "[]" on its key's line.
  const std::string empty = WriteJsonDump(DumpState{});
  EXPECT_EQ(empty.substr(empty.find("  \"alerts\"")),
            "  \"alerts\": [],\n  \"errors\": [],\n  \"dialogs\": [],\n"
            "  \"unplayed_dialog_actions\": [],\n  \"host_errors\": []\n}\n");
}

// The host knows no module's dialogs: its errors are those of the dialog
// the front end names, and none without one.
TEST(JsonDump, ListsTheErrorsOfTheDialogTheFrontEndNames) {
  DumpState state;
  state.dialogs.Add(ErrorDialogRecord("-108"));
  // Without an error form the dialog is still recorded, but "errors" stays empty.
  EXPECT_EQ(Json::parse(WriteJsonDump(state))["errors"], Json::array());
  // A form whose frame is one past the dialog's matches nothing.
  state.errorDialog = ErrorDialogForm{kErrorForm.frame + 1, 5, 6};
  EXPECT_EQ(Json::parse(WriteJsonDump(state))["errors"], Json::array());
  // With a matching frame, the one entry is read from the items whose ids are 5 and 6.
  state.errorDialog = kErrorForm;
  EXPECT_EQ(Json::parse(WriteJsonDump(state))["errors"],
            Json::parse(R"([{"message": "Message", "code_text": "-108"}])"));
}

// A dialog spans lines, a member on each, even without items: its keys
// alone pass the width. So does an item; a snapshot without items is one
// line.
TEST(JsonDump, LaysOutADialogAsItsJson) {
  DialogRecord bare;
  // A dialog with only a name and a frame still writes every member: empty lists as [], and a size
  // of [0, 0].
  bare.name = "Empty";
  bare.frame = 3;
  DialogRecord full = ErrorDialogRecord("-108");
  full.title = "Oops";
  full.width = 200;
  full.height = 80;
  full.font = "8 MS Sans Serif";
  DialogItemRecord popup;
  popup.id = 7;
  popup.type = "ADM Popup List Type";
  popup.rect = {1, -2, 30, 40};
  popup.inDialogUnits = true;
  // value, min and max hold an integer, a float and a boolean, covering those branches of
  // AppendItemValue; the static text items set none, so they write null.
  popup.value = 1;
  popup.min = 0.5f;
  popup.max = true;
  // "entries" is written only when it is not empty, which is why the static text items have no
  // such member; the quote in an entry takes the escaping path.
  popup.entries = {"one", "t\"wo"};
  full.items.push_back(popup);
  // A snapshot without items may go on one line, and it fits; one with items spans lines, as each
  // item does, because an item's members together pass the width.
  full.snapshots = {{"none", {}}, {"one", {popup}}};
  const std::string popupLines = R"({
  "id": 7,
  "type": "ADM Popup List Type",
  "rect": [1, -2, 30, 40],
  "rect_units": "dialog",
  "text": "",
  "value": 1,
  "min": 0.5,
  "max": true,
  "visible": true,
  "enabled": true,
  "active": false,
  "text_selected": false,
  "entries": ["one", "t\"wo"]
})";
  const std::pair<const DialogRecord *, std::string> cases[] = {{&bare, R"({
  "name": "Empty",
  "frame": 3,
  "title": "",
  "size": [0, 0],
  "font": "",
  "closed_by": 0,
  "snapshots": [],
  "items": []
})"},
                                                                {&full, R"({
  "name": "Error Dialog",
  "frame": 700,
  "title": "Oops",
  "size": [200, 80],
  "font": "8 MS Sans Serif",
  "closed_by": 1,
  "snapshots": [
    {"name": "none", "items": []},
    {
      "name": "one",
      "items": [
        )" + Indented(popupLines, 8).substr(8) + R"(
      ]
    }
  ],
  "items": [
    {
      "id": 5,
      "type": "ADM Text Static Type",
      "rect": [0, 0, 0, 0],
      "rect_units": "item",
      "text": "Message",
      "value": null,
      "min": null,
      "max": null,
      "visible": true,
      "enabled": true,
      "active": false,
      "text_selected": false
    },
    {
      "id": 6,
      "type": "ADM Text Static Type",
      "rect": [0, 0, 0, 0],
      "rect_units": "item",
      "text": "-108",
      "value": null,
      "min": null,
      "max": null,
      "visible": true,
      "enabled": true,
      "active": false,
      "text_selected": false
    },
    )" + Indented(popupLines, 4).substr(4) + R"(
  ]
})"}};
  // Each dialog must read the same on its own and, moved to depth 4, as the only entry of a dump's
  // "dialogs".
  for (const auto &[dialog, expected] : cases) {
    EXPECT_EQ(WriteDialogJson(*dialog), expected) << dialog->name;
    DumpState state;
    state.dialogs.Add(*dialog);
    EXPECT_NE(WriteJsonDump(state).find("  \"dialogs\": [\n" + Indented(expected, 4) + "\n  ]"),
              std::string::npos)
        << dialog->name;
  }
}

TEST(JsonDump, CannotWriteANonFiniteItemValue) {
  DialogRecord dialog = ErrorDialogRecord("");
  // The NaN value reaches AppendFloatText, which throws instead of writing text that JSON cannot
  // hold.
  dialog.items[0].value = std::numeric_limits<float>::quiet_NaN();
  EXPECT_THROW(WriteDialogJson(dialog), HostError);
}

TEST(JsonDump, SameStateSameBytes) {
  // Two dumps of equal states must match byte for byte, and the text ends with a newline.
  EXPECT_EQ(WriteJsonDump(SampleState()), WriteJsonDump(SampleState()));
  EXPECT_EQ(WriteJsonDump(SampleState()).back(), '\n');
}

TEST(JsonDump, TextsWithAnyBytesStayValidJson) {
  DumpState state = SampleState();
  std::vector<LayerView> layers = SampleLayers();
  // The invalid byte, the quote and the newline send this title through nlohmann's printer, which
  // replaces the byte with U+FFFD (EF BF BD) and escapes the rest.
  layers[1].title = "bad \xFF byte \"quoted\"\n";
  state.art = WalkOf(layers);
  const Json dump = Json::parse(WriteJsonDump(state));
  EXPECT_EQ(dump["layers"][1]["title"], "bad \xEF\xBF\xBD byte \"quoted\"\n");
}

// Plain texts are copied as they stand, the others escaped: either way each
// text reads exactly as nlohmann's printer writes it.
TEST(JsonDump, WritesEachTextAsTheJsonPrinterDoes) {
  // The empty text and "Layer 1" hold only printable ASCII without a quote or backslash, so they
  // are copied as they stand. "a/b <c> & 'd'" is copied too. The rest each hold a quote, a
  // backslash, a control byte, DEL, multibyte UTF-8 or an invalid byte, and take the escaping
  // path.
  const std::string texts[] = {
      "",          "Layer 1",  "a/b <c> & 'd'", "say \"hi\"",  "back\\slash",  "line\nbreak",
      "tab\there", "\x01\x1f", "del\x7f",       "caf\xC3\xA9", "bad \xFF byte"};
  for (const std::string &text : texts) {
    DumpState state = SampleState();
    state.alerts = {text};
    // The expected text comes from the same nlohmann call that AppendQuoted makes for escaped
    // text, so both paths must agree with it.
    const std::string written =
        "\"alerts\": [" + Json(text).dump(-1, ' ', false, Json::error_handler_t::replace) + "]";
    EXPECT_NE(WriteJsonDump(state).find(written), std::string::npos) << written;
  }
}

TEST(JsonDump, CannotWriteANonFiniteNumber) {
  // Infinity, written negated in the matrix, and NaN must throw wherever a float is written: in an
  // art matrix through LayersWriter, and in a symbol's bounds through SymbolsJson.
  for (const float bad :
       {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    DumpState matrix = SampleState();
    std::vector<LayerView> layers = SampleLayers();
    layers[0].art[0].matrix.tx = -bad;
    matrix.art = WalkOf(layers);
    EXPECT_THROW(WriteJsonDump(matrix), HostError);
    DumpState bounds = SampleState();
    bounds.symbols[0].bounds.right = bad;
    EXPECT_THROW(WriteJsonDump(bounds), HostError);
  }
}

TEST(JsonDump, KeepsTheFieldOrder) {
  const std::string text = WriteJsonDump(SampleState());
  std::size_t last = 0;
  for (const char *key :
       {"\"results\"", "\"layers\"", "\"current_layer\"", "\"history\"", "\"globals\"", "\"tools\"",
        "\"plugin_options\"", "\"symbols\"", "\"cursor\"", "\"alerts\"", "\"errors\"",
        "\"dialogs\"", "\"unplayed_dialog_actions\"", "\"host_errors\""}) {
    // Only the first place each key appears is checked, and it must come after the previous key's.
    const std::size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos) << key;
    EXPECT_GT(at, last) << key;
    last = at;
  }
}

}  // namespace
}  // namespace kavro::host
