// The page's session with the real module: requests as the page sends
// them, dialogs answered by a user who follows a list, and the exported
// script replayed as `kavro run` plays it.
#include "web/bridge/page_session.h"

#include <gtest/gtest.h>

#include <deque>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/kavro_runner.h"

namespace kavro::web {
namespace {

using Json = nlohmann::json;

// Answers each dialog with the next action of its list, then gives up; keeps
// the titles of the dialogs it saw.
class ListedUser final : public PageUser {
 public:
  // Each dialog is stored as parsed JSON before it is answered, so a test can check what was shown
  // even when the list is empty and the user gives up.
  std::optional<std::string> Ask(const std::string &dialogJson) override {
    seen.push_back(Json::parse(dialogJson));
    if (actions.empty()) return std::nullopt;
    std::string action = actions.front();
    actions.pop_front();
    return action;
  }
  void Closed(const std::string &dialogJson) override {
    // Only the closed dialog's "closed_by" value is kept.
    closed.push_back(Json::parse(dialogJson)["closed_by"].get<int>());
  }

  // Consumed front to back, one for each Ask.
  std::deque<std::string> actions;
  std::vector<Json> seen;
  std::vector<int> closed;
};

class PageSessionTest : public testing::Test {
 protected:
  // Returns the parsed answer whatever its "ok" is; tests of refusals use it directly.
  Json Request(const Json &request) { return Json::parse(session_.Handle(request.dump())); }

  // Fails the test when "ok" is false, printing the request and the answer, but still returns the
  // answer.
  Json Ok(const Json &request) {
    Json answer = Request(request);
    EXPECT_TRUE(answer["ok"].get<bool>()) << request.dump() << ": " << answer.dump();
    return answer;
  }

  Json Send(const Json &message) { return Ok({{"op", "send"}, {"message", message}}); }

  // One stroke: mouse_down at the first point, a drag for each later point, mouse_up at the last.
  // Two points add three messages to the script; three points add four.
  void Drag(const std::string &tool, const std::vector<std::array<float, 2>> &points,
            int modifiers = 0) {
    Send({{"message", "mouse_down"},
          {"tool", tool},
          {"at", points.front()},
          {"modifiers", modifiers}});
    for (std::size_t i = 1; i < points.size(); ++i) {
      Send({{"message", "drag"}, {"tool", tool}, {"at", points[i]}, {"modifiers", modifiers}});
    }
    Send(
        {{"message", "mouse_up"}, {"tool", tool}, {"at", points.back()}, {"modifiers", modifiers}});
  }

  // Runs export_script or export_svg and returns its text.
  std::string Export(const char *op) { return Ok({{"op", op}})["text"].get<std::string>(); }

  // The SVG that `kavro run` makes of the exported script; empty when the
  // run fails.
  static std::string Replay(const std::string &scriptText) {
    // The replay runs in a fresh folder through the command line, sharing nothing with the page's
    // session.
    app::testing::KavroFolder folder;
    folder.Write("script.json", scriptText);
    const app::testing::KavroRun run = folder.Run("run script.json --svg out.svg");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return folder.Read("out.svg");
  }

  ListedUser user_;
  // Each test gets a fresh session started with the real module.
  PageSession session_{KAVRO_MODULE_PATH, user_};
};

TEST_F(PageSessionTest, ANewDocumentHasTheBuiltInSymbolsAndTheModuleStarted) {
  const Json state = Ok({{"op", "state"}})["state"];
  // The seed comes back as text, and the selected symbol is the first built-in one.
  EXPECT_EQ(state["seed"], "0");
  EXPECT_EQ(state["selected"], "arrow");
  EXPECT_TRUE(state["moduleLoaded"].get<bool>());
  ASSERT_TRUE(state.contains("symbols"));
  EXPECT_EQ(state["symbols"].size(), host::Host::BuiltinSymbolNames().size());
  // Both flags start true, so the first state carries the symbols and toolboxChanged.
  EXPECT_TRUE(state["toolboxChanged"].get<bool>());
  // Told once: the next state leaves both out.
  const Json next = Ok({{"op", "state"}})["state"];
  EXPECT_FALSE(next.contains("symbols"));
  EXPECT_FALSE(next.contains("toolboxChanged"));

  const Json toolbox = Ok({{"op", "toolbox"}});
  ASSERT_EQ(toolbox["tools"].size(), 16u);
  EXPECT_EQ(toolbox["tools"][0]["title"], "Vrol Duplicate");
  for (const Json &tool : toolbox["tools"]) {
    ASSERT_TRUE(tool["icon"].is_object()) << tool["title"];
    // A 32 by 32 RGBA icon is 4096 bytes. Base64 needs 1366 groups of four characters (5464), and
    // 4096/3*4+4 in integer arithmetic gives the same 5464.
    EXPECT_EQ(tool["icon"]["rgba"].get<std::string>().size(), 32u * 32u * 4u / 3u * 4u + 4u);
  }
  EXPECT_EQ(toolbox["cursor"]["width"], 32);
}

TEST_F(PageSessionTest, TheExportedScriptReplaysToTheSameSvg) {
  Drag("Vrol Duplicate", {{0, 0}, {40, 30}, {90, 60}});
  Drag("Vrol Duplicate", {{200, 0}, {260, 50}}, 0x20);
  Send({{"message", "select_symbol"}, {"symbol", "leaf"}});
  Drag("Vrol Random", {{0, 200}, {50, 230}, {120, 260}});
  Send({{"message", "undo"}});
  const Json state = Ok({{"op", "state"}})["state"];
  // Three strokes were drawn and the last one undone: two can be undone and one redone.
  EXPECT_EQ(state["history"]["undo"], 2);
  EXPECT_EQ(state["history"]["redo"], 1);
  std::size_t objects = 0;
  for (const Json &layer : state["layers"]) objects += layer["count"].get<std::size_t>();
  EXPECT_GT(objects, 4u);
  // Art holds eight floats for each object counted in the layers.
  EXPECT_EQ(session_.Art().size(), objects * 8);

  // The command-line replay of the exported script must give the exported SVG byte for byte.
  EXPECT_EQ(Replay(Export("export_script")), Export("export_svg"));
}

// The layer messages go into the script like any other; the state says
// which layers are hidden or locked, and one that names no layer is
// refused with the document as it was.
TEST_F(PageSessionTest, LayerEditsAreInTheStateAndReplay) {
  Drag("Vrol Duplicate", {{0, 0}, {40, 30}});
  Send({{"message", "add_layer"}, {"title", "Sky"}});
  Drag("Vrol Duplicate", {{0, 100}, {40, 130}});
  Send({{"message", "hide_layer"}, {"layer", 0}});
  Send({{"message", "lock_layer"}, {"layer", 1}});
  Send({{"message", "move_layer"}, {"layer", 1}, {"to", 0}});
  const Json state = Ok({{"op", "state"}})["state"];
  ASSERT_EQ(state["layers"].size(), 2u);
  EXPECT_EQ(state["layers"][0]["title"], "Sky");
  EXPECT_EQ(state["layers"][0]["locked"], true);
  EXPECT_EQ(state["layers"][0]["hidden"], false);
  EXPECT_EQ(state["layers"][1]["hidden"], true);
  EXPECT_EQ(state["currentLayer"], 0);
  EXPECT_EQ(state["history"]["undo"], 6);

  const std::string svg = Export("export_svg");
  EXPECT_EQ(Replay(Export("export_script")), svg);
  const Json refused =
      Request({{"op", "send"}, {"message", {{"message", "delete_layer"}, {"layer", 2}}}});
  EXPECT_FALSE(refused["ok"].get<bool>());
  EXPECT_EQ(refused["error"],
            "messages[10] (delete_layer): no layer 2: the document has 2 (0 is the bottom one)");
  // The refusal left the document as it was: its SVG is unchanged.
  EXPECT_EQ(Export("export_svg"), svg);
}

// The exported SVG carries the script: opened, it is the same document,
// which exports the same SVG and script again.
TEST_F(PageSessionTest, AnExportedSvgOpensAsTheSameDocument) {
  Drag("Vrol Duplicate", {{0, 0}, {40, 30}, {90, 60}});
  Send({{"message", "select_symbol"}, {"symbol", "leaf"}});
  Drag("Vrol Random", {{0, 200}, {50, 230}});
  const std::string svg = Export("export_svg");
  const std::string script = Export("export_script");
  EXPECT_NE(svg.find("<kavro:script xmlns:kavro=\"urn:kavro:document\">"), std::string::npos);
  // A new document with another seed comes first, so the opened document cannot match through
  // leftover state.
  Ok({{"op", "new"}, {"seed", "5"}});
  const Json opened = Ok({{"op", "open"}, {"text", svg}});
  EXPECT_TRUE(opened["document"].get<bool>());
  EXPECT_EQ(Export("export_script"), script);
  EXPECT_EQ(Export("export_svg"), svg);
  // The opened document has the two strokes from the embedded script.
  EXPECT_EQ(opened["state"]["history"]["undo"], 2);

  // A script opens as well.
  Ok({{"op", "new"}, {"seed", "5"}});
  EXPECT_TRUE(Ok({{"op", "open"}, {"text", script}})["document"].get<bool>());
  EXPECT_EQ(Export("export_svg"), svg);

  // An SVG of no document is left to the page to import as a symbol.
  const Json plain =
      Ok({{"op", "open"}, {"text", "<svg xmlns='http://www.w3.org/2000/svg'><rect/></svg>"}});
  EXPECT_FALSE(plain["document"].get<bool>());
  // Opening a plain SVG did not change the document.
  EXPECT_EQ(Export("export_svg"), svg);
}

TEST_F(PageSessionTest, TheUsersDialogActionsGoIntoTheScript) {
  // The Duplicate tool's options: its first count to 5, then OK.
  user_.actions = {R"({"set": 3, "value": 5})", R"({"press": 1})"};
  // Two Asks: one for the set action and one for the press; the dialog closes once.
  Send({{"message", "edit_options"}, {"tool", "Vrol Duplicate"}});
  ASSERT_EQ(user_.seen.size(), 2u);
  EXPECT_TRUE(user_.seen[0].contains("width"));
  EXPECT_FALSE(user_.seen[0]["items"].empty());
  EXPECT_EQ(user_.closed, std::vector<int>{1});
  Drag("Vrol Duplicate", {{0, 0}, {100, 100}});

  const Json script = Json::parse(Export("export_script"));
  // The actions are stored on the edit_options message, the first in the script, in the order they
  // were taken.
  EXPECT_EQ(script["messages"][0]["dialog"],
            Json::parse(R"([{"set": 3, "value": 5}, {"press": 1}])"));
  EXPECT_EQ(Replay(script.dump()), Export("export_svg"));

  // Cancel keeps nothing of what was typed, and records what the user did.
  user_.actions = {R"({"set": 3, "value": 9})", R"({"press": 2})"};
  // Changes item 3 to 9, then cancels.
  Send({{"message", "edit_options"}, {"tool", "Vrol Duplicate"}});
  user_.actions = {R"({"press": 2})"};
  user_.seen.clear();
  // A third dialog is opened only to read its values and is cancelled at once.
  Send({{"message", "edit_options"}, {"tool", "Vrol Duplicate"}});
  ASSERT_FALSE(user_.seen.empty());
  for (const Json &item : user_.seen[0]["items"]) {
    if (item["id"] == 3) {
      // Still 5: the cancelled 9 never took hold.
      EXPECT_EQ(item["value"], 5);
    }
  }
}

TEST_F(PageSessionTest, AnActionTheDialogCannotTakeIsNotKept) {
  // The dialog cannot take press 999, so the recorded list holds only the two actions after it.
  user_.actions = {R"({"press": 999})", R"({"set": 3, "value": 7})", R"({"press": 1})"};
  Send({{"message", "edit_options"}, {"tool", "Vrol Duplicate"}});
  const Json script = Json::parse(Export("export_script"));
  EXPECT_EQ(script["messages"][0]["dialog"],
            Json::parse(R"([{"set": 3, "value": 7}, {"press": 1}])"));
  EXPECT_EQ(Replay(script.dump()), Export("export_svg"));
}

// A case passes when this text appears anywhere in the answer's error.
struct RefusedCase {
  const char *what;
  Json request;
  const char *error;  // a part of the error line
};

TEST_F(PageSessionTest, RefusedRequestsLeaveTheDocumentAsItWas) {
  Drag("Vrol Duplicate", {{0, 0}, {40, 30}});
  const std::string svg = Export("export_svg");
  const std::string script = Export("export_script");
  const RefusedCase cases[] = {
      {"unknown request", {{"op", "fly"}}, "unknown request \"fly\""},
      {"unknown message", {{"op", "send"}, {"message", {{"message", "jump"}}}}, "unknown message"},
      {"unknown tool",
       {{"op", "send"}, {"message", {{"message", "mouse_down"}, {"tool", "Nope"}, {"at", {0, 0}}}}},
       "Nope"},
      {"dialog actions from the page",
       {{"op", "send"}, {"message", {{"message", "about"}, {"dialog", Json::array()}}}},
       "from the user"},
      {"reload while loaded", {{"op", "send"}, {"message", {{"message", "reload"}}}}, "is loaded"},
      {"an invalid script", {{"op", "open_script"}, {"text", "{\"messages\": [}"}}, "invalid JSON"},
      {"a script the player stops",
       {{"op", "open_script"},
        {"text", R"({"messages": [{"message": "startup"}, {"message": "shutdown"},
          {"message": "select", "tool": "Vrol Duplicate"}]})"}},
       "messages[2] (select): the tool \"Vrol Duplicate\" is not registered"},
      {"a bad seed", {{"op", "new"}, {"seed", "-1"}}, "the seed must be"},
      {"an SVG of two scripts",
       {{"op", "open"},
        {"text",
         "<svg xmlns='http://www.w3.org/2000/svg'><metadata>"
         "<s:script xmlns:s='urn:kavro:document'>{}</s:script>"
         "<s:script xmlns:s='urn:kavro:document'>{}</s:script></metadata></svg>"}},
       "more than one Kavro script"},
      {"an SVG whose script does not play",
       {{"op", "open"},
        {"text",
         "<svg xmlns='http://www.w3.org/2000/svg'><metadata><s:script "
         "xmlns:s='urn:kavro:document'>{&quot;messages&quot;: [{}]}</s:script></metadata></svg>"}},
       "the Kavro script in its metadata: messages[0]"},
  };
  // Each refusal is checked against both exports taken before, so no case may leave a trace in the
  // document or its script.
  for (const RefusedCase &c : cases) {
    SCOPED_TRACE(c.what);
    const Json answer = Request(c.request);
    EXPECT_FALSE(answer["ok"].get<bool>()) << answer.dump().substr(0, 300);
    EXPECT_NE(answer["error"].get<std::string>().find(c.error), std::string::npos)
        << answer["error"];
    EXPECT_EQ(Export("export_svg"), svg);
    EXPECT_EQ(Export("export_script"), script);
  }
}

TEST_F(PageSessionTest, UnloadAndReloadKeepTheSettings) {
  user_.actions = {R"({"set": 3, "value": 6})", R"({"press": 1})"};
  Send({{"message", "edit_options"}, {"tool", "Vrol Duplicate"}});
  Send({{"message", "unload"}});
  EXPECT_FALSE(Ok({{"op", "state"}})["state"]["moduleLoaded"].get<bool>());
  // With the module unloaded, export_script is refused, and so is an about message.
  const Json refused = Request({{"op", "export_script"}});
  EXPECT_FALSE(refused["ok"].get<bool>());
  EXPECT_NE(refused["error"].get<std::string>().find("reload it"), std::string::npos);
  EXPECT_FALSE(Request({{"op", "send"}, {"message", {{"message", "about"}}}})["ok"].get<bool>());
  Send({{"message", "reload"}});
  user_.seen.clear();
  // After the reload, the options dialog still shows the 6 set before unloading.
  Send({{"message", "edit_options"}, {"tool", "Vrol Duplicate"}});
  ASSERT_FALSE(user_.seen.empty());
  bool found = false;
  for (const Json &item : user_.seen[0]["items"]) {
    if (item["id"] == 3) {
      EXPECT_EQ(item["value"], 6);
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

constexpr const char *kDiamond =
    R"(<svg xmlns="http://www.w3.org/2000/svg"><polygon points="0,10 10,0 20,10 10,20" fill="#c33"/></svg>)";

TEST_F(PageSessionTest, AnImportedSymbolJoinsThePaletteWhereTheUserAddedIt) {
  // Before anything is drawn it is one of the script's symbols; later, an
  // add_symbol message, so that the palette grows where it grew.
  Ok({{"op", "import_svg"}, {"name", "diamond"}, {"svg", kDiamond}});
  Drag("Vrol Duplicate", {{0, 0}, {40, 30}});
  // Something has been drawn now, so this import goes into the script as add_symbol and
  // select_symbol messages.
  const Json state = Ok(
      {{"op", "import_svg"}, {"name", "kite"}, {"file", "kite.svg"}, {"svg", kDiamond}})["state"];
  EXPECT_EQ(state["selected"], "kite");
  ASSERT_TRUE(state.contains("symbols"));
  EXPECT_EQ(state["symbols"].back()["name"], "kite");
  Drag("Vrol Duplicate", {{100, 0}, {140, 30}});

  const Json script = Json::parse(Export("export_script"));
  // diamond was imported before any message, so it became one of the script's own symbols and its
  // selected one.
  EXPECT_EQ(script["symbols"].back()["name"], "diamond");
  EXPECT_EQ(script["selected"], "diamond");
  // Messages 0 to 2 are the first drag, so the two messages of the import are 3 and 4.
  EXPECT_EQ(script["messages"][3]["message"], "add_symbol");
  EXPECT_EQ(script["messages"][4],
            Json::parse(R"({"message": "select_symbol", "symbol": "kite"})"));
  EXPECT_EQ(Replay(script.dump()), Export("export_svg"));

  const Json refused = Request({{"op", "import_svg"},
                                {"name", "bad"},
                                {"file", "bad.svg"},
                                {"svg", "<svg><text>hi</text></svg>"}});
  // An SVG this importer refuses fails the request, the error names the given file, and the script
  // stays as it was.
  EXPECT_FALSE(refused["ok"].get<bool>());
  EXPECT_NE(refused["error"].get<std::string>().find("bad.svg"), std::string::npos);
  EXPECT_EQ(Json::parse(Export("export_script")), script);
}

TEST_F(PageSessionTest, TheStateSendsASymbolsArtInItsJsonForm) {
  const Json shapes = Json::parse(R"([
      {"path": "M 0 0 H 10 V 10 H 0 Z", "fill": "none", "stroke": "#333", "strokeWidth": 2},
      {"group": [{"path": "M 2 2 H 8 V 8 Z", "fill": {"type": "linear", "x1": 0, "y1": 0,
         "x2": 1, "y2": 0, "units": "objectBoundingBox", "spread": "pad",
         "transform": [1, 0, 0, 1, 0, 0], "stops": [{"offset": 0, "color": "#ff0000ff"}]}}],
       "opacity": 0.5, "blur": 1}])");
  const Json script = {{"symbols", {{{"name", "framed"}, {"shapes", shapes}}}},
                       {"selected", "framed"},
                       {"messages", Json::array()}};
  const Json state = Ok({{"op", "open_script"}, {"text", script.dump()}})["state"];
  ASSERT_TRUE(state.contains("symbols"));
  // The shapes come back in the same JSON form they were written in.
  EXPECT_EQ(state["symbols"][0]["shapes"], shapes);
  // Drawn with a stroke 2 wide, the square reaches 1 past its path.
  EXPECT_EQ(state["symbols"][0]["bounds"], Json::parse("[-1, 11, 11, -1]"));
}

TEST_F(PageSessionTest, ANewDocumentTakesItsSeed) {
  Drag("Vrol Duplicate", {{0, 0}, {40, 30}});
  // The largest 64-bit seed is accepted and comes back as text.
  const Json state = Ok({{"op", "new"}, {"seed", "18446744073709551615"}})["state"];
  EXPECT_EQ(state["seed"], "18446744073709551615");
  EXPECT_EQ(state["messages"], 0);
  const Json script = Json::parse(Export("export_script"));
  // In the script the seed is a JSON number, not text.
  EXPECT_EQ(script["random"]["seed"].get<uint64_t>(), UINT64_MAX);
}

}  // namespace
}  // namespace kavro::web
