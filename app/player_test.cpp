// Scripts played end to end by the kavro program through the real host and
// the real tool module.
#include "app/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/demo_script.h"
#include "app/kavro_runner.h"
#include "app/script.h"
#include "host/output/parsed_svg.h"
#include "plugin/settings/plugin_globals.h"

namespace kavro::app {
namespace {

using host::testing::ParsedSvg;
using Json = nlohmann::json;
using testing::KavroFolder;
using testing::KavroRun;

// Slot of a tool's entry of a per-tool field, or of a plain field.
constexpr std::size_t Slot(std::size_t fieldOffset, ToolIndex tool = kDuplicate) {
  // Globals are dumped as arrays of 4-byte slots, so a byte offset divided by 4 gives a field's
  // first slot, and the tool index steps through a per-tool field's entries. For example, a field
  // at byte 40 read for the tool of index 2 is slot 10 + 2 = 12. A plain field passes no tool and
  // gets the kDuplicate entry.
  return fieldOffset / 4 + static_cast<std::size_t>(tool);
}

// gtest makes a new fixture for every test, so folder_ holds only that test's files. Cases that
// need an empty folder for each case build a local KavroFolder instead.
class PlayerTest : public ::testing::Test {
 protected:
  // Plays `script` and returns its dump; the run must succeed.
  Json Play(const std::string &script, const std::string &arguments = "") {
    // The run goes through the program's command line, so the dump read back has passed through
    // argument parsing and the file writers. Extra arguments follow the fixed ones.
    folder_.Write("script.json", script);
    const KavroRun run = folder_.Run("run script.json --json dump.json " + arguments);
    // These are EXPECT checks, not ASSERT, so a failed run is reported together with its standard
    // error text.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return Json::parse(folder_.Read("dump.json"));
  }

  // One name per message the host sent, in order, implied startup and shutdown included. Messages
  // that only change the host, such as settings, fault or undo, do not appear, as the counts below
  // show.
  static std::vector<std::string> MessagesOf(const Json &dump) {
    std::vector<std::string> names;
    for (const Json &entry : dump["results"]) names.push_back(entry["message"]);
    return names;
  }

  // Same order and length as MessagesOf, so index k of both describes the same sent message.
  static std::vector<int32_t> ResultsOf(const Json &dump) {
    std::vector<int32_t> codes;
    for (const Json &entry : dump["results"]) codes.push_back(entry["result"]);
    return codes;
  }

  // Sums the art of every layer, whichever layer a tool drew on.
  static std::size_t ArtCount(const Json &dump) {
    std::size_t count = 0;
    for (const Json &layer : dump["layers"]) count += layer["art"].size();
    return count;
  }

  KavroFolder folder_;
};

// Two symbols: "arrow", given by name alone, and "sq", a 10 by 10 square centred on the origin.
// "sq" is selected, and the random draws start from seed 7, the seed that --seed 7 reproduces
// further down.
const char *const kSquareDocument =
    R"("symbols": ["arrow", {"name": "sq", "path": "M -5 -5 L 5 -5 L 5 5 L -5 5 Z", "fill": "#c33"}],
       "selected": "sq", "random": {"seed": 7})";

// The messages are spliced into the array as they are. An empty string gives a script with no
// messages, which still runs between the implied startup and shutdown.
std::string WithSquares(const std::string &messages) {
  return std::string("{") + kSquareDocument + R"(, "messages": [)" + messages + "]}";
}

TEST_F(PlayerTest, DuplicateStrokeFillsTheGridBetweenTheTwoPoints) {
  const Json dump =
      Play(WithSquares(R"({"message": "mouse_down", "tool": "Duplicate", "at": [0, 0]},
                                   {"message": "drag", "tool": "Duplicate", "at": [100, 50]},
                                   {"message": "mouse_up", "tool": "Duplicate", "at": [100, 50]})"));
  // All 36 instances land on the one layer the document starts with.
  ASSERT_EQ(dump["layers"].size(), 1u);
  const Json &art = dump["layers"][0]["art"];
  // Six columns 20 apart, six rows 10 apart, row by row from the
  // mouse-down point; each instance of "sq", which is centred on the origin.
  ASSERT_EQ(art.size(), 36u);
  // Instance k sits in column k % 6 and row k / 6. For example, k = 13 is column 1, row 2,
  // translated to (20, 20).
  for (std::size_t k = 0; k < art.size(); ++k) {
    EXPECT_EQ(art[k]["kind"], "instance");
    EXPECT_EQ(art[k]["symbol"], "sq");
    const std::vector<float> expected{
        1, 0, 0, 1, static_cast<float>(k % 6) * 20.0f, static_cast<float>(k / 6) * 10.0f};
    EXPECT_EQ(art[k]["matrix"].get<std::vector<float>>(), expected) << "instance " << k;
  }
}

// The second stroke draws the added symbol, so add_symbol and select_symbol take effect in script
// order, between the strokes around them.
TEST_F(PlayerTest, AnAddedSymbolCanBeSelectedAndDrawnByTheMessagesAfterIt) {
  const Json dump = Play(R"({"symbols": ["arrow"], "selected": "arrow", "messages": [
    {"message": "stroke", "tool": "Duplicate", "path": [[0, 0], [30, 10]]},
    {"message": "add_symbol", "symbol": {"name": "sq", "path": "M -5 -5 L 5 -5 L 5 5 L -5 5 Z"}},
    {"message": "select_symbol", "symbol": "sq"},
    {"message": "stroke", "tool": "Duplicate", "path": [[0, 100], [30, 110]]}]})");
  ASSERT_EQ(dump["symbols"].size(), 2u);
  EXPECT_EQ(dump["symbols"][1]["name"], "sq");
  std::vector<std::string> drawn;
  for (const Json &art : dump["layers"][0]["art"]) drawn.push_back(art["symbol"]);
  // Whatever the count, the first instance comes from the first stroke and the last from the
  // second.
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.front(), "arrow");
  EXPECT_EQ(drawn.back(), "sq");
  // A two-point stroke sends mouse_down, drag and mouse_up, so two strokes send 6. add_symbol and
  // select_symbol send nothing to the module.
  EXPECT_EQ(MessagesOf(dump).size(), 2u * 3u + 2u);  // the strokes and the implied start and end

  // A symbol the host refuses stops the script before it runs.
  folder_.Write("bad.json", R"({"messages": [
    {"message": "add_symbol", "symbol": {"name": "bad", "path": "M 0 0 X"}}]})");
  // The path is refused by CheckAgainstModule in its own host, which appends ".symbol" to the
  // message label. Exit code 2 marks a script error, and no dump is left behind.
  const KavroRun run = folder_.Run("run bad.json --json bad-dump.json");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("messages[0] (add_symbol).symbol: "), std::string::npos) << run.err;
  EXPECT_FALSE(folder_.Exists("bad-dump.json"));
}

TEST_F(PlayerTest, UndoAndRedoTakeWholeStrokesBackAndPutThemAgain) {
  const std::string grid =
      R"({"message": "stroke", "tool": "Duplicate", "path": [[0, 0], [30, 10], [100, 50]]})";
  const std::string onNewLayer =
      R"({"message": "settings", "tool": "Drag", "values": {"newLayer": true}},
         {"message": "stroke", "tool": "Drag", "path": [[0, 0], [40, 10], [80, 20]]})";
  // With nothing to take back or put again, they do nothing.
  const std::string idle = R"({"message": "undo"}, {"message": "redo"}, )";
  // Writes and runs one named script and returns the dump text, so two runs can be compared byte
  // for byte.
  const auto dumpOf = [&](const std::string &name, const std::string &messages) {
    folder_.Write(name + ".json", WithSquares(messages));
    // The drawings are compared: the scripts they came of differ.
    const KavroRun run = folder_.Run("run " + name + ".json --json " + name + ".dump --svg " +
                                     name + ".svg --svg-without-script");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return folder_.Read(name + ".dump");
  };
  // The reference run: both strokes played straight.
  const std::string both = dumpOf("both", grid + ", " + onNewLayer);
  // An undo and a redo before any stroke do nothing. After the strokes, two undos take both back
  // and three redos put them again; the third finds nothing left to redo.
  const std::string backAndForth =
      dumpOf("back_and_forth", idle + grid + ", " + onNewLayer +
                                   R"(, {"message": "undo"}, {"message": "undo"},
                                   {"message": "redo"}, {"message": "redo"}, {"message": "redo"})");
  // The dump and the drawing carry no trace of the undone and redone steps.
  EXPECT_EQ(backAndForth, both);
  EXPECT_EQ(folder_.Read("back_and_forth.svg"), folder_.Read("both.svg"));
  // The settings message between the strokes is no history step: two strokes give two undo steps.
  EXPECT_EQ(Json::parse(both)["history"], Json::parse(R"({"undo": 2, "redo": 0})"));

  // Taken back, the second stroke leaves the document of the first alone,
  // its layer gone and the first layer current again.
  const Json first = Json::parse(dumpOf("first", grid));
  // Undoing the Drag stroke also takes back the layer newLayer made for it.
  const Json undone =
      Json::parse(dumpOf("undone", grid + ", " + onNewLayer + R"(, {"message": "undo"})"));
  EXPECT_EQ(Json::parse(both)["layers"].size(), 2u);
  EXPECT_EQ(undone["layers"], first["layers"]);
  EXPECT_EQ(undone["current_layer"], 0);
  // After one undo, one step is left to undo and one to redo.
  EXPECT_EQ(undone["history"], Json::parse(R"({"undo": 1, "redo": 1})"));
  // The same results: undo and redo send the module nothing.
  EXPECT_EQ(MessagesOf(undone), MessagesOf(Json::parse(both)));
}

TEST_F(PlayerTest, LayerMessagesEditTheLayersAsStepsOfTheHistory) {
  const std::string grid =
      R"({"message": "stroke", "tool": "Duplicate", "path": [[0, 0], [30, 10]]})";
  const std::string edits = grid + R"(,
    {"message": "add_layer", "title": "Sky"},
    {"message": "stroke", "tool": "Duplicate", "path": [[0, 50], [30, 60]]},
    {"message": "add_layer"},
    {"message": "rename_layer", "layer": 2, "title": "Top & <more>"},
    {"message": "move_layer", "layer": 2, "to": 0},
    {"message": "hide_layer", "layer": 2},
    {"message": "lock_layer", "layer": 1, "locked": true},
    {"message": "add_layer", "title": "Doomed"},
    {"message": "delete_layer", "layer": 1},
    {"message": "select_layer", "layer": 0})";
  // Starting from Layer 1, "Sky" is added and takes the second stroke. An untitled layer is added,
  // renamed and moved to the bottom. Then Sky is hidden and Layer 1 locked. "Doomed" is added and
  // deleted again, as the final titles show.
  folder_.Write("edits.json", WithSquares(edits));
  ASSERT_EQ(folder_.Run("run edits.json --json edits.dump --svg edits.svg").exitCode, 0);
  const Json dump = Json::parse(folder_.Read("edits.dump"));
  std::vector<std::string> titles;
  for (const Json &layer : dump["layers"]) titles.push_back(layer["title"]);
  // Position 0 is the bottom layer: the renamed layer, then Layer 1, then Sky.
  EXPECT_EQ(titles, (std::vector<std::string>{"Top & <more>", "Layer 1", "Sky"}));
  // The state fields are there only when they are true.
  EXPECT_FALSE(dump["layers"][0].contains("hidden"));
  EXPECT_FALSE(dump["layers"][0].contains("locked"));
  EXPECT_EQ(dump["layers"][1]["locked"], true);
  EXPECT_FALSE(dump["layers"][1].contains("hidden"));
  EXPECT_EQ(dump["layers"][2]["hidden"], true);
  // Both two-point Duplicate strokes have the same shape, so Layer 1 and Sky hold the same number
  // of instances.
  EXPECT_EQ(dump["layers"][1]["art"].size(), dump["layers"][2]["art"].size());
  // select_layer 0 leaves the renamed bottom layer current.
  EXPECT_EQ(dump["current_layer"], 0);
  // Two strokes and seven edits that changed the document; choosing a layer
  // is no step.
  EXPECT_EQ(dump["history"], Json::parse(R"({"undo": 10, "redo": 0})"));
  const ParsedSvg svg(folder_.Read("edits.svg"));
  ASSERT_TRUE(svg.Parsed());
  // Each layer is an Inkscape layer group labelled with its title, in the same order. The title
  // with & and < reads back unchanged, so the XML is well formed.
  EXPECT_EQ(svg.Values("//svg:g[@inkscape:groupmode='layer']/@inkscape:label"), titles);
  // Only the hidden layer carries a style, and only the locked one is marked insensitive.
  EXPECT_EQ(svg.Values("//svg:g[@inkscape:groupmode='layer']/@style"),
            std::vector<std::string>{"display:none"});
  EXPECT_EQ(svg.Values("//svg:g[@style='display:none']/@inkscape:label"),
            std::vector<std::string>{"Sky"});
  EXPECT_EQ(svg.Count("//svg:g[@inkscape:groupmode='layer']/@sodipodi:insensitive"), 1u);

  // Taken back one by one to the first stroke, and put again, the document
  // is each time what the script up to there makes.
  folder_.Write("first.json", WithSquares(grid));
  ASSERT_EQ(folder_.Run("run first.json --json first.dump").exitCode, 0);
  std::string undos;
  // Nine undos of the ten steps leave only the first stroke. Nine redos then rebuild the whole
  // document.
  for (int i = 0; i < 9; ++i) undos += R"(, {"message": "undo"})";
  folder_.Write("undone.json", WithSquares(edits + undos));
  ASSERT_EQ(folder_.Run("run undone.json --json undone.dump").exitCode, 0);
  const Json undone = Json::parse(folder_.Read("undone.dump"));
  EXPECT_EQ(undone["layers"], Json::parse(folder_.Read("first.dump"))["layers"]);
  std::string redos;
  for (int i = 0; i < 9; ++i) redos += R"(, {"message": "redo"})";
  folder_.Write("redone.json", WithSquares(edits + undos + redos));
  ASSERT_EQ(folder_.Run("run redone.json --json redone.dump").exitCode, 0);
  const Json redone = Json::parse(folder_.Read("redone.dump"));
  EXPECT_EQ(redone["layers"], dump["layers"]);
}

TEST_F(PlayerTest, AHiddenOrLockedCurrentLayerTakesNoArtAndTheRunSaysSo) {
  // For each state, messages[0] makes the only layer unusable. The Duplicate stroke and the first
  // Drag stroke are refused, while Drag with newLayer makes its own layer and draws there.
  for (const std::string state : {"hide", "lock"}) {
    SCOPED_TRACE(state);
    KavroFolder folder;
    folder.Write("script.json", WithSquares(R"({"message": ")" + state + R"(_layer", "layer": 0},
      {"message": "stroke", "tool": "Duplicate", "path": [[0, 0], [30, 10], [60, 20]]},
      {"message": "stroke", "tool": "Drag", "path": [[0, 0], [30, 10]]},
      {"message": "settings", "tool": "Drag", "values": {"newLayer": true}},
      {"message": "stroke", "tool": "Drag", "path": [[0, 0], [30, 10]]})"));
    const KavroRun run = folder.Run("run script.json --json dump.json");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string word = state == "hide" ? "hidden" : "locked";
    // Standard error holds exactly one note, naming messages[1], although the Drag stroke after it
    // is refused as well.
    EXPECT_EQ(run.err, "kavro: note: messages[1] (stroke): the current layer \"Layer 1\" is " +
                           word + ": the tool cannot draw on it, and made no art there\n");
    const Json dump = Json::parse(folder.Read("dump.json"));
    // The refused strokes left nothing; the tool that makes its own layer
    // drew there.
    ASSERT_EQ(dump["layers"].size(), 2u);
    // Layer 0 stays empty; layer 1 is the one newLayer made.
    EXPECT_TRUE(dump["layers"][0]["art"].empty());
    EXPECT_FALSE(dump["layers"][1]["art"].empty());
    // Each refused drag came back with the code the module reports, and
    // the module showed its error dialog for it.
    const int32_t refused = KV_FOUR_CHAR('S', 'E', 'G', 'M');
    const std::vector<int32_t> codes = ResultsOf(dump);
    // Duplicate's three-point stroke sends two drags and Drag's two-point stroke sends one: three
    // refused drags.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), refused), 3);
    ASSERT_FALSE(dump["dialogs"].empty());
    EXPECT_NE(dump["dialogs"][0].dump().find("a layer is locked or invisible"), std::string::npos);
  }
}

TEST_F(PlayerTest, LayerMessagesThatCannotBeCarriedOutStopTheRun) {
  struct Case {
    std::string messages;
    const char *error;
  };
  // Each case fails before any output: exit code 2, the error prefixed with the script's file
  // name, and no file besides the script.
  const Case cases[] = {
      {R"({"message": "delete_layer", "layer": 0})",
       "messages[0] (delete_layer): the only layer of the document cannot be deleted"},
      {R"({"message": "add_layer"}, {"message": "move_layer", "layer": 1, "to": 2})",
       "messages[1] (move_layer): no layer 2: the document has 2 (0 is the bottom one)"},
      {R"({"message": "select_layer", "layer": 1})",
       "messages[0] (select_layer): no layer 1: the document has 1 (0 is the bottom one)"},
      {R"({"message": "mouse_down", "tool": "Drag", "at": [0, 0]},
          {"message": "hide_layer", "layer": 0})",
       "messages[1] (hide_layer): a stroke is running here (messages[0] (mouse_down) has no "
       "mouse_up before it): the layers change between strokes only"},
      {R"({"message": "rename_layer", "layer": 0, "title": ""})",
       "messages[0] (rename_layer): \"title\" must not be empty"},
      {R"({"message": "hide_layer", "layer": -1})",
       "messages[0] (hide_layer): \"layer\" must be a layer's position: an integer from 0 (the "
       "bottom layer)"},
      {R"({"message": "lock_layer", "layer": 0, "locked": 1})",
       "messages[0] (lock_layer): \"locked\" must be true or false"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.error);
    KavroFolder folder;
    folder.Write("script.json", WithSquares(c.messages));
    const KavroRun run = folder.Run("run script.json --json dump.json");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, std::string("kavro: script.json: ") + c.error + "\n");
    // Nothing is written, not even a dump of the messages played before the failing one.
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"script.json"});
  }
}

TEST_F(PlayerTest, ScriptWithoutStartupRunsBetweenImpliedStartupAndShutdown) {
  const Json dump = Play(WithSquares(
      R"({"message": "stroke", "tool": "Drag", "path": [[0, 0], [40, 10], [80, 20]]})"));
  // A three-point path sends one drag for each point after the first.
  EXPECT_EQ(MessagesOf(dump), (std::vector<std::string>{"startup", "mouse_down", "drag", "drag",
                                                        "mouse_up", "shutdown"}));
  EXPECT_EQ(ResultsOf(dump), std::vector<int32_t>(6, 0));
  // Drag lays its 10 instances from the first point to the last.
  ASSERT_EQ(ArtCount(dump), 10u);
  EXPECT_EQ(dump["layers"][0]["art"][9]["matrix"][4], 80.0);
  EXPECT_EQ(dump["layers"][0]["art"][9]["matrix"][5], 20.0);
  // The block as it was before the implied shut-down freed it.
  ASSERT_FALSE(dump["globals"].is_null());
  const Json &ints = dump["globals"]["int"];
  const Json &floats = dump["globals"]["float"];
  // Each array has one entry per slot of the block.
  ASSERT_EQ(ints.size(), kGlobalsSlots);
  ASSERT_EQ(floats.size(), kGlobalsSlots);
  EXPECT_EQ(ints[Slot(offsetof(PluginGlobals, activeTool))], kDrag);
  EXPECT_EQ(ints[Slot(offsetof(PluginGlobals, copies), kDrag)], 10);
  // The slot after dragPoint's first holds 20, the y of the last point.
  EXPECT_EQ(floats[Slot(offsetof(PluginGlobals, dragPoint)) + 1], 20.0);
  // Drag is the tool at position 1 in the dump's tools, and the block stores its handle.
  EXPECT_EQ(ints[Slot(offsetof(PluginGlobals, toolHandles), kDrag)], dump["tools"][1]["handle"]);
}

TEST_F(PlayerTest, ScriptWithItsOwnStartupGetsExactlyItsMessages) {
  const Json dump = Play(WithSquares(R"({"message": "startup"}, {"message": "about"},
                                   {"message": "select", "tool": "Drag"},
                                   {"message": "deselect", "tool": "Drag"},
                                   {"message": "raw", "caller": "AI Tool", "selector": "AI Other"},
                                   {"message": "shutdown"})"));
  // No implied messages are added when the script starts the module itself.
  EXPECT_EQ(MessagesOf(dump), (std::vector<std::string>{"startup", "about", "select", "deselect",
                                                        "raw", "shutdown"}));
  // Read after the script's own shut-down: the block and the tools are gone.
  EXPECT_TRUE(dump["globals"].is_null());
  EXPECT_EQ(dump["tools"], Json::array());
}

TEST_F(PlayerTest, SettingSurvivesUnloadAndReload) {
  const Json dump = Play(WithSquares(
      R"({"message": "settings", "tool": "Drag", "values": {"copies": 12, "angle": 90}},
         {"message": "unload"}, {"message": "reload"},
         {"message": "stroke", "tool": "Drag", "path": [[0, 0], [110, 0]]})"));
  // settings sends nothing to the module; unload and reload are sent and listed.
  EXPECT_EQ(MessagesOf(dump), (std::vector<std::string>{"startup", "unload", "reload", "mouse_down",
                                                        "drag", "mouse_up", "shutdown"}));
  EXPECT_EQ(ResultsOf(dump), std::vector<int32_t>(7, 0));
  // The settings written before the unload are still in the block after the reload.
  EXPECT_EQ(dump["globals"]["int"][Slot(offsetof(PluginGlobals, copies), kDrag)], 12);
  EXPECT_EQ(dump["globals"]["float"][Slot(offsetof(PluginGlobals, angle), kDrag)], 90.0);
  // The reloaded module drew with the setting: 12 instances 10 apart.
  const Json &art = dump["layers"][0]["art"];
  ASSERT_EQ(art.size(), 12u);
  // 12 instances over 110 units leave 11 gaps of 10, so the last instance sits at x = 110.
  EXPECT_EQ(art[11]["matrix"][4], 110.0);
}

TEST_F(PlayerTest, OptionsSetInTheDialogDrawLikeSettingsAndSurviveAReload) {
  const std::string afterwards = R"({"message": "unload"}, {"message": "reload"},
      {"message": "stroke", "tool": "Drag", "path": [[0, 0], [110, 0]]})";
  // The dialog actions must leave the block and the drawing exactly as the settings message below
  // does.
  const Json typed = Play(WithSquares(R"({"message": "edit_options", "tool": "Drag", "dialog": [
      {"set": 3, "value": 12}, {"set": 5, "value": 90}, {"press": 62},
      {"check": 49, "value": true}, {"press": 1}]}, )" +
                                      afterwards));
  const Json written = Play(WithSquares(R"({"message": "settings", "tool": "Drag", "values":
      {"copies": 12, "angle": 90, "flipAlternate": true}}, )" +
                                        afterwards));
  // results[0] is the implied startup, so results[1] is the edit_options message.
  EXPECT_EQ(typed["results"][1], Json::parse(R"({"message": "edit_options", "result": 0})"));
  EXPECT_EQ(typed["globals"], written["globals"]);
  EXPECT_EQ(typed["layers"], written["layers"]);
  // The stroke after the reload draws the 12 copies the dialog set.
  EXPECT_EQ(typed["layers"][0]["art"].size(), 12u);
}

TEST_F(PlayerTest, ActionsAFaultLeftAreRecordedAsNotPlayed) {
  struct Case {
    const char *fault;
    Json unplayed;
    std::size_t dialogs;
    int exitCode;
  };
  // Both faults end with exit code 0. The actions a fault left undone are listed in
  // unplayed_dialog_actions rather than treated as a bad script.
  const Case cases[] = {
      // The dialog never opens: every action is left.
      {"ADM Dialog Suite.Modal", Json::parse(R"json([
         {"action": "messages[1] (edit_options).dialog[0]",
          "reason": "no dialog was open for this action (a fault fired in the message)"},
         {"action": "messages[1] (edit_options).dialog[1]",
          "reason": "no dialog was open for this action (a fault fired in the message)"}])json"),
       0, 0},
      // The dialog opens without the item the first action is for; the
      // module leaves alone the items it could not make.
      {"ADM Dialog Suite.CreateItem", Json::parse(R"json([
         {"action": "messages[1] (edit_options).dialog[0]",
          "reason": "dialog \"Tool Dialog 0\" has no item 3"},
         {"action": "messages[1] (edit_options).dialog[1]",
          "reason": "no dialog was open for this action (a fault fired in the message)"}])json"),
       1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.fault);
    // folder_ is reused, so each case overwrites script.json and dump.json.
    folder_.Write("script.json",
                  WithSquares(std::string(R"({"message": "fault", "operation": ")") + c.fault +
                              R"(", "code": 1},
        {"message": "edit_options", "tool": "Drag", "dialog": [{"set": 3, "value": 12},
                                                                {"press": 1}]})"));
    const KavroRun run = folder_.Run("run script.json --json dump.json");
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    const Json dump = Json::parse(folder_.Read("dump.json"));
    EXPECT_EQ(dump["unplayed_dialog_actions"], c.unplayed);
    EXPECT_EQ(dump["dialogs"].size(), c.dialogs);
  }
  // Without a fault, an action no dialog takes is still a bad script.
  folder_.Write("script.json",
                WithSquares(R"({"message": "about", "dialog": [{"press": 1}, {"press": 1}]})"));
  const KavroRun run = folder_.Run("run script.json --json dump.json");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("messages[0] (about).dialog[1]: no dialog was open for this action"),
            std::string::npos)
      << run.err;
}

TEST_F(PlayerTest, DumpShowsEachDialogWithItsSnapshots) {
  // Framed's options dialog: the snapshot is taken after item 3 is set and a popup entry is
  // chosen, and press 2 closes the dialog.
  const Json dump = Play(WithSquares(R"({"message": "edit_options", "tool": "Framed", "dialog": [
      {"set": 3, "value": 1200}, {"popup": 60, "entry": 2}, {"snapshot": "tool page"},
      {"press": 2}]},
      {"message": "fault", "operation": "AI Symbol Suite.NewInstance", "code": "!sel"},
      {"message": "stroke", "tool": "Drag", "path": [[0, 0], [50, 0]]})"));
  // Cancel is no error; the failed drag is.
  EXPECT_EQ(dump["results"][1]["result"], 0x53544F50);
  EXPECT_EQ(dump["errors"],
            Json::parse(R"([{"message": "The selection is not valid for this filter.",
                             "code_text": "!sel"}])"));
  const Json &options = dump["dialogs"][0];
  EXPECT_EQ(options["name"], "Tool Dialog 0");
  EXPECT_EQ(options["title"], "Framed Options");
  EXPECT_EQ(options["closed_by"], 2);
  ASSERT_EQ(options["snapshots"].size(), 1u);
  EXPECT_EQ(options["snapshots"][0]["name"], "tool page");
  const Json &copies = options["snapshots"][0]["items"][0];
  // Item 3 was set to 1200 but holds 1000, its max, as both text and value.
  EXPECT_EQ(copies, Json::parse(R"({"id": 3, "type": "ADM Spin Edit Type",
      "rect": [170, 60, 230, 80], "rect_units": "item", "text": "1000", "value": 1000,
      "min": 2, "max": 1000, "visible": true, "enabled": true, "active": true,
      "text_selected": false})"));
  // The second dialog is the module's error dialog for the failed drag, closed by item 1.
  EXPECT_EQ(dump["dialogs"][1]["name"], "Error Dialog");
  EXPECT_EQ(dump["dialogs"][1]["closed_by"], 1);
}

TEST_F(PlayerTest, DrawsEveryDialogSnapshotIntoTheFolderGiven) {
  // The folder must exist before the run. --dialogs writes one SVG per snapshot and one per closed
  // dialog into it.
  std::filesystem::create_directory(folder_.Path("dialogs"));
  Play(WithSquares(R"({"message": "edit_options", "tool": "Framed", "dialog": [
      {"snapshot": "Tool page"}, {"press": 62}, {"snapshot": "Settings page"},
      {"snapshot": "Settings page"}]}, {"message": "about"})"),
       "--dialogs dialogs");
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(folder_.Path("dialogs"))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  // Names are numbered by dialog and built from the snapshot name in lower case with hyphens. The
  // repeated "Settings page" gets -2. about opens dialog 2, which has only its closed picture.
  EXPECT_EQ(names, (std::vector<std::string>{"dialog-1-closed.svg", "dialog-1-settings-page-2.svg",
                                             "dialog-1-settings-page.svg", "dialog-1-tool-page.svg",
                                             "dialog-2-closed.svg"}));
  const ParsedSvg settings(folder_.Read("dialogs/dialog-1-settings-page.svg"));
  ASSERT_TRUE(settings.Parsed());
  EXPECT_EQ(settings.Value("/svg:svg/svg:title"), "Framed Options");
  // The pictures differ by what was on show: item 41 is drawn in the settings-page picture, and
  // item 3 is not.
  EXPECT_EQ(settings.Count("//svg:g[@id='item-41']"), 1u);
  EXPECT_EQ(settings.Count("//svg:g[@id='item-3']"), 0u);
}

// A name of 300 letters would make a file name past the 255 bytes a file
// system takes: the pictures' names are cut, and still unique.
TEST_F(PlayerTest, LongSnapshotNamesMakeFilesTheFileSystemTakes) {
  std::filesystem::create_directory(folder_.Path("dialogs"));
  const std::string name(300, 'n');
  Play(WithSquares(R"({"message": "edit_options", "tool": "Framed", "dialog": [
      {"snapshot": ")" +
                   name + R"("}, {"press": 62}, {"snapshot": ")" + name + R"("}]})"),
       "--dialogs dialogs");
  std::vector<std::string> names;
  for (const auto &entry : std::filesystem::directory_iterator(folder_.Path("dialogs"))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  // Each name fills 255 bytes exactly. "dialog-1-" is 9 and ".svg" is 4, so 9 + 242 + 4 = 255. The
  // second gives up two letters for "-2": 9 + 240 + 2 + 4 = 255.
  EXPECT_EQ(names, (std::vector<std::string>{"dialog-1-closed.svg",
                                             "dialog-1-" + std::string(240, 'n') + "-2.svg",
                                             "dialog-1-" + std::string(242, 'n') + ".svg"}));
  // The cut name still opens as a readable picture of the settings page.
  const ParsedSvg settings(folder_.Read("dialogs/dialog-1-" + std::string(240, 'n') + "-2.svg"));
  ASSERT_TRUE(settings.Parsed());
  EXPECT_EQ(settings.Count("//svg:g[@id='item-41']"), 1u);
}

TEST_F(PlayerTest, FaultMakesTheMessageReturnItsCode) {
  const Json dump = Play(WithSquares(
      R"({"message": "fault", "operation": "AI Symbol Suite.NewInstance", "code": -108},
         {"message": "stroke", "tool": "Duplicate", "path": [[0, 0], [50, 50]]},
         {"message": "stroke", "tool": "Duplicate", "path": [[0, 0], [50, 50]]},
         {"message": "fault", "operation": "AI Symbol Suite.NewInstance", "code": "FAIL",
          "every": true},
         {"message": "stroke", "tool": "Duplicate", "path": [[0, 0], [50, 50]]},
         {"message": "clear_faults"},
         {"message": "stroke", "tool": "Drag", "path": [[0, 0], [50, 50]]})"));
  // The fault fires once, on the first creation; "FAIL" on every creation
  // until cleared. Fault messages themselves send nothing.
  EXPECT_EQ(ResultsOf(dump),
            (std::vector<int32_t>{0, 0, -108, 0, 0, 0, 0, 0, 0x4641494C, 0, 0, 0, 0, 0}));
  // 46 is 36 from the clean Duplicate stroke plus 10 from Drag, so the strokes whose drag failed
  // left no art.
  EXPECT_EQ(ArtCount(dump), 36u + 10u);
}

TEST_F(PlayerTest, TrackCursorMakesTheToolCursorCurrent) {
  // A one-point stroke leaves the cursor unset; the track_cursor below makes the tool's cursor
  // current.
  EXPECT_EQ(
      Play(WithSquares(R"({"message": "stroke", "tool": "Drag", "path": [[0, 0]]})"))["cursor"],
      Json::parse(R"({"set": false, "resource": 0})"));
  EXPECT_EQ(
      Play(WithSquares(R"({"message": "track_cursor", "tool": "Drag", "at": [3, 4]})"))["cursor"],
      Json::parse(R"({"set": true, "resource": 16001})"));
}

TEST_F(PlayerTest, ModifiersReachTheTool) {
  // Holding 0x20, each drag message adds one instance to Drag's line.
  const Json dump = Play(WithSquares(R"({"message": "stroke", "tool": "Drag", "modifiers": 32,
                                    "path": [[0, 0], [30, 0], [60, 0], [90, 0]]})"));
  // Drag starts from 10 copies. The four-point path sends three drags, each adding one, giving 13,
  // and the block's copies field holds that number.
  EXPECT_EQ(dump["globals"]["int"][Slot(offsetof(PluginGlobals, copies), kDrag)], 13);
  EXPECT_EQ(ArtCount(dump), 13u);
}

TEST_F(PlayerTest, ToolByPositionTitleOrLastWordIsTheSameTool) {
  // Position 1, "vrol drag" and "DRAG" all select Drag, as the 30 instances (three strokes of 10)
  // and the active tool show.
  const Json dump = Play(WithSquares(R"({"message": "stroke", "tool": 1, "path": [[0, 0], [9, 0]]},
                                   {"message": "stroke", "tool": "vrol drag", "path": [[0, 9], [9, 9]]},
                                   {"message": "stroke", "tool": "DRAG", "path": [[0, 18], [9, 18]]})"));
  EXPECT_EQ(ArtCount(dump), 30u);
  EXPECT_EQ(dump["globals"]["int"][Slot(offsetof(PluginGlobals, activeTool))], kDrag);
}

// Draws with random rotation, jitter and skipping.
std::string RandomScript() {
  // Random angle, jitter and skipping make the instances depend on the draws, so another seed
  // changes the drawing.
  return WithSquares(R"({"message": "settings", "tool": "Drag",
                    "values": {"randomAngle": true, "jitter": 15, "randomSkip": true}},
                   {"message": "stroke", "tool": "Drag", "path": [[0, 0], [50, 20], [200, 60]]})");
}

TEST_F(PlayerTest, SameScriptAndSeedGiveTheSameBytes) {
  folder_.Write("script.json", RandomScript());
  ASSERT_EQ(folder_.Run("run script.json --json a.json --svg a.svg").exitCode, 0);
  ASSERT_EQ(folder_.Run("run script.json --json b.json --svg b.svg").exitCode, 0);
  // Two runs of one script write the same bytes, for the dump and for the SVG.
  EXPECT_EQ(folder_.Read("a.json"), folder_.Read("b.json"));
  EXPECT_EQ(folder_.Read("a.svg"), folder_.Read("b.svg"));
  // The seed decides: another one draws another figure.
  ASSERT_EQ(folder_.Run("run script.json --json c.json --seed 8").exitCode, 0);
  EXPECT_NE(Json::parse(folder_.Read("a.json"))["layers"],
            Json::parse(folder_.Read("c.json"))["layers"]);
  // --seed 7 matches the seed the script gives, so its dump equals the first run's.
  ASSERT_EQ(folder_.Run("run script.json --json d.json --seed 7").exitCode, 0);
  EXPECT_EQ(folder_.Read("a.json"), folder_.Read("d.json"));
}

TEST_F(PlayerTest, SvgHasASymbolPerUsedSymbolAUsePerInstanceAndAGroupPerLayer) {
  // Three strokes of 3 copies: sq on Layer 1, arrow on a layer newLayer makes, then arrow expanded
  // into plain paths once newLayer is off.
  const std::string script = WithSquares(
      R"({"message": "settings", "tool": "Drag", "values": {"copies": 3}},
         {"message": "stroke", "tool": "Drag", "path": [[0, 0], [60, 0]]},
         {"message": "select_symbol", "symbol": "arrow"},
         {"message": "settings", "tool": "Drag", "values": {"newLayer": true}},
         {"message": "stroke", "tool": "Drag", "path": [[0, 40], [60, 40]]},
         {"message": "settings", "tool": "Drag", "values": {"newLayer": false, "expandSymbol": true}},
         {"message": "stroke", "tool": "Drag", "path": [[0, 80], [60, 80]]})");
  folder_.Write("script.json", script);
  ASSERT_EQ(folder_.Run("run script.json --json dump.json --svg out.svg").exitCode, 0);
  const Json dump = Json::parse(folder_.Read("dump.json"));
  const ParsedSvg svg(folder_.Read("out.svg"));
  ASSERT_TRUE(svg.Parsed());

  std::set<std::string> used;
  std::size_t instances = 0, expanded = 0;
  std::vector<std::string> titles;
  for (const Json &layer : dump["layers"]) {
    titles.push_back(layer["title"]);
    for (const Json &art : layer["art"]) {
      if (art["kind"] == "instance") {
        used.insert(art["symbol"].get<std::string>());
        ++instances;
      } else {
        ++expanded;
      }
    }
  }
  // The new layer's title is " Kavro*", leading space included.
  EXPECT_EQ(titles, (std::vector<std::string>{"Layer 1", " Kavro*"}));
  EXPECT_EQ(used, (std::set<std::string>{"sq", "arrow"}));
  EXPECT_EQ(instances, 6u);
  EXPECT_EQ(expanded, 3u);

  // Each used symbol becomes one symbol element titled with its name, and each instance one use
  // element.
  EXPECT_EQ(svg.Values("//svg:symbol/svg:title"), (std::vector<std::string>{"arrow", "sq"}));
  EXPECT_EQ(svg.Count("//svg:use"), instances);
  EXPECT_EQ(svg.Values("//svg:g[@inkscape:groupmode='layer']/@inkscape:label"), titles);
  // Expanded art is plain paths, each arrow one path.
  EXPECT_EQ(svg.Count("//svg:g[@inkscape:groupmode='layer']/svg:path"), expanded);
}

TEST_F(PlayerTest, HostErrorsAreWrittenPrintedAndExitThree) {
  // A start-up without a shut-down: the block is never freed.
  folder_.Write("script.json", WithSquares(R"({"message": "startup"})"));
  const KavroRun run = folder_.Run("run script.json --json dump.json --svg out.svg");
  EXPECT_EQ(run.exitCode, 3);
  // The unfreed block is a host error: exit code 3, yet the SVG and the dump are still written,
  // the dump with the block's last contents.
  EXPECT_EQ(run.err, "kavro: host error: block \"globals\" of 2032 bytes never freed\n");
  ASSERT_TRUE(folder_.Exists("out.svg"));
  const Json dump = Json::parse(folder_.Read("dump.json"));
  EXPECT_EQ(dump["host_errors"], Json::parse(R"(["block \"globals\" of 2032 bytes never freed"])"));
  EXPECT_FALSE(dump["globals"].is_null());
}

TEST_F(PlayerTest, RunsTheHostCannotCarryOutEndWithOneLineAndNoFiles) {
  struct Case {
    const char *what;
    std::string script;
    int exitCode;
    const char *error;
  };
  // The first two cases are script errors with exit code 2. In the third, the captions span 6e38
  // units, past the largest single-precision float. The SVG writer throws, and Written turns that
  // into the "cannot write the SVG" OutputError with exit code 1.
  const Case cases[] = {
      {"a tool message after shutdown",
       R"({"symbols":["square"],"selected":"square","messages":[{"message":"startup"},
          {"message":"shutdown"},{"message":"stroke","tool":"Drag","path":[[0,0],[50,0]]}]})",
       2,
       "kavro: script.json: messages[2] (stroke): the tool \"Drag\" is not registered at this "
       "point (the host has 0 tools)\n"},
      {"a symbol no float can measure",
       R"({"symbols":[{"name":"far","path":"M 3e38 0 l 3e38 0"}],"messages":[]})", 2,
       "kavro: script.json: symbols[0]: symbol 'far': its extent is beyond the range of single "
       "precision\n"},
      {"a page no float can measure",
       R"({"messages":[],"captions":[{"at":[0,-3e38],"text":"a"},{"at":[0,3e38],"text":"b"}]})", 1,
       "kavro: out.svg: cannot write the SVG: the drawing is too large to write as SVG (its page "
       "spans more than 3.4028235e+38 units)\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    KavroFolder folder;
    folder.Write("script.json", c.script);
    const KavroRun run = folder.Run("run script.json --json dump.json --svg out.svg");
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.err, c.error);
    // In every case neither the dump nor the SVG is left behind, so a failing writer also keeps
    // the other output from being written.
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"script.json"});
  }
}

// The SVG writer fails: neither the earlier drawing nor the standard output,
// which was to carry the dump, is touched.
TEST_F(PlayerTest, AWriterThatFailsAfterAnotherLeavesEveryOutputAsItWas) {
  KavroFolder folder;
  folder.Write(
      "script.json",
      R"({"messages":[],"captions":[{"at":[0,-3e38],"text":"a"},{"at":[0,3e38],"text":"b"}]})");
  folder.Write("out.svg", "the user's drawing");
  // --json - sends the dump to standard output. It stays empty because the SVG writer fails, and
  // out.svg keeps its old contents.
  const KavroRun run = folder.Run("run script.json --json - --svg out.svg");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(folder.Read("out.svg"), "the user's drawing");
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"out.svg", "script.json"}));
}

TEST_F(PlayerTest, ARestartedModuleDrawsWithItsNewTools) {
  // The second startup registers the tools anew and the stroke draws with them. After the last
  // shutdown no tool is left.
  const Json dump = Play(WithSquares(
      R"({"message": "startup"}, {"message": "shutdown"}, {"message": "startup"},
         {"message": "stroke", "tool": "Duplicate", "path": [[0, 0], [50, 50]]},
         {"message": "shutdown"})"));
  EXPECT_EQ(dump["tools"], Json::array());
  EXPECT_EQ(ArtCount(dump), 36u);
}

TEST_F(PlayerTest, ArtPastTheBudgetFailsAsOutOfMemory) {
  const std::string script =
      WithSquares(R"({"message": "stroke", "tool": "Duplicate", "path": [[0, 0], [50, 50]]})");
  // Duplicate's 36 instances fit the default budget, not one of 20.
  EXPECT_EQ(ArtCount(Play(script)), 36u);
  // --max-art 20 caps the art: the drag stops at 20 instances and returns kvOutOfMemoryErr, which
  // the dump's single error shows as -108.
  const Json dump = Play(script, "--max-art 20");
  EXPECT_EQ(ResultsOf(dump), (std::vector<int32_t>{0, 0, kvOutOfMemoryErr, 0, 0}));
  EXPECT_EQ(ArtCount(dump), 20u);
  ASSERT_EQ(dump["errors"].size(), 1u);
  EXPECT_EQ(dump["errors"][0]["code_text"], "-108");
}

TEST_F(PlayerTest, AnErrorDialogOfEveryStrokeIsInTheDumpEachTime) {
  // Forty strokes whose paths differ only in their end point.
  std::string messages;
  constexpr std::size_t kStrokes = 40;
  for (std::size_t i = 0; i < kStrokes; ++i) {
    messages += std::string(i == 0 ? "" : ",") +
                R"({"message": "stroke", "tool": "Duplicate", "path": [[0, 0], [)" +
                std::to_string(i + 1) + ", 10]]}";
  }
  // No symbol selected: every stroke shows the same error dialog.
  const Json dump = Play(R"({"symbols": ["square"], "messages": [)" + messages + "]}");
  // All forty dialogs and errors are kept, each equal to the first.
  ASSERT_EQ(dump["dialogs"].size(), kStrokes);
  ASSERT_EQ(dump["errors"].size(), kStrokes);
  for (std::size_t i = 0; i < kStrokes; ++i) {
    EXPECT_EQ(dump["dialogs"][i], dump["dialogs"][0]);
    EXPECT_EQ(dump["errors"][i], dump["errors"][0]);
  }
  EXPECT_EQ(dump["dialogs"][0]["name"], "Error Dialog");
}

TEST_F(PlayerTest, SnapshotsPastTheDialogRecordBoundStopTheRunNamingTheAction) {
  std::string actions;
  for (int i = 0; i < 50; ++i) actions += R"({"snapshot": "page"},)";
  // Fifty snapshots of the options dialog, then press 2.
  Script script =
      ParseScript(WithSquares(R"({"message": "edit_options", "tool": "Framed", "dialog": [)" +
                              actions + R"({"press": 2}]})"));
  // This must run before PlayScript, because it fills in each message's tool position.
  CheckAgainstModule(script, KAVRO_MODULE_PATH);
  PlayOptions options;
  options.module = KAVRO_MODULE_PATH;
  // With the default bound the fifty snapshots fit without a host error. No write function is
  // given, so nothing is written.
  EXPECT_EQ(PlayScript(script, options).hostErrors, std::vector<std::string>{});
  // With a bound of 200 items a snapshot past it throws ScriptError, whose text starts with the
  // label of the dialog action.
  options.maxDialogItems = 200;  // room for a few snapshots of the options dialog
  try {
    PlayScript(script, options);
    ADD_FAILURE() << "the snapshots past the bound were taken";
  } catch (const ScriptError &error) {
    const std::string text = error.what();
    EXPECT_EQ(text.find("messages[0] (edit_options).dialog["), 0u) << text;
    EXPECT_NE(text.find("the run's dialog records are full (the dialogs that differ keep at most "
                        "200 items)"),
              std::string::npos)
        << text;
  }
}

TEST_F(PlayerTest, ASecondStartupIsAHostError) {
  folder_.Write("script.json", WithSquares(R"({"message": "startup"}, {"message": "startup"},
                                              {"message": "shutdown"})"));
  const KavroRun run = folder_.Run("run script.json --json dump.json");
  EXPECT_EQ(run.exitCode, 3);
  // A second startup without a shutdown is a host error of the run: exit code 3 and a message
  // naming the message and the interface operation.
  EXPECT_EQ(run.err,
            "kavro: host error: messages[1] (startup): SP Interface/Startup: the module is already "
            "started (no shutdown since its last startup)\n");
  // The refused second startup has no entry in results; the first startup and the shutdown do.
  EXPECT_EQ(MessagesOf(Json::parse(folder_.Read("dump.json"))),
            (std::vector<std::string>{"startup", "shutdown"}));
}

TEST_F(PlayerTest, DumpGoesToStandardOutputForADash) {
  // No messages: only the implied startup and shutdown are sent, and the dump goes to standard
  // output instead of a file.
  folder_.Write("script.json", WithSquares(""));
  const KavroRun run = folder_.Run("run script.json --json -");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(MessagesOf(Json::parse(run.out)), (std::vector<std::string>{"startup", "shutdown"}));
  EXPECT_EQ(folder_.Files(), std::vector<std::string>{"script.json"});
}

TEST_F(PlayerTest, DemoDrawsEveryPanelWithoutErrors) {
  // The demo command writes the gallery SVG and a dump, and must finish with no host error, alert
  // or failing result.
  const KavroRun run = folder_.Run("demo gallery.svg --json gallery.json");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Json dump = Json::parse(folder_.Read("gallery.json"));
  EXPECT_EQ(dump["host_errors"], Json::array());
  EXPECT_EQ(dump["alerts"], Json::array());
  for (const Json &entry : dump["results"]) EXPECT_EQ(entry["result"], 0) << entry;

  // One caption per stroke, and every stroke drew.
  const Script demo = ParseScript(DemoScript());
  std::size_t strokes = 0;
  for (const ScriptMessage &message : demo.messages) {
    strokes += message.kind == MessageKind::Stroke ? 1 : 0;
  }
  // The demo has at least 14 strokes, each with one caption and at least four art objects.
  EXPECT_GE(strokes, 14u);
  EXPECT_EQ(demo.captions.size(), strokes);
  EXPECT_GE(ArtCount(dump), strokes * 4);

  const ParsedSvg svg(folder_.Read("gallery.svg"));
  ASSERT_TRUE(svg.Parsed());
  EXPECT_EQ(svg.Count("//svg:g[@id='captions']/svg:text"), strokes);
  // Every art object is either a use element or a path directly inside a layer group.
  EXPECT_EQ(svg.Count("//svg:use") + svg.Count("//svg:g[@inkscape:groupmode]/svg:path"),
            ArtCount(dump));

  // The gallery's script is a script for "kavro run".
  const KavroRun printed = folder_.Run("demo --print-script");
  EXPECT_EQ(printed.out, DemoScript());
}

}  // namespace
}  // namespace kavro::app
