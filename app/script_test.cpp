/*
 * Tests for ParseScript, ImportSvgSymbols and the script's own checks, driven by inline JSON
 * scripts. Most tests parse a whole script and then inspect the Script, its messages or the exact
 * what() text of the ScriptError it throws. The SVG tests run in two steps: ParseScript first,
 * which leaves the art of SVG symbols empty, then ImportSvgSymbols with a lambda standing in for
 * the file reader. The helper ScriptErrorOf turns a thrown ScriptError into a string, so each
 * error check is a single string comparison.
 */
#include "app/script.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kavro::app {
namespace {

// Covers each symbol form in one script: a bare name (built-in), an object with "path" and "fill",
// and an object with a "shapes" list. It also covers a tool given by title or by number, the
// largest 64-bit seed, and a null "symbol".
TEST(Script, ReadsEveryKindOfMessage) {
  const Script script = ParseScript(R"({
    "comment": "comments are allowed everywhere",
    "symbols": ["arrow", {"name": "sq", "path": "M -5 -5 L 5 -5 L 5 5 L -5 5 Z", "fill": "#c33",
                          "comment": "a square"},
                {"name": "two", "shapes": [{"path": "M 0 0 H 1 V 1 Z"}, {"path": "M 2 2 H 3 V 3 Z", "fill": "red"}]}],
    "selected": "sq",
    "random": {"seed": 18446744073709551615},
    "messages": [
      {"message": "startup", "comment": "first"},
      {"message": "mouse_down", "tool": "Duplicate", "at": [0, 0]},
      {"message": "drag", "tool": "Duplicate", "at": [100.5, -50], "modifiers": 4294967295},
      {"message": "mouse_up", "tool": 0, "at": [100, 50]},
      {"message": "stroke", "tool": "Drag", "path": [[0, 0], [40, 10], [80, 20]], "modifiers": 32},
      {"message": "unload"}, {"message": "reload"},
      {"message": "select", "tool": "Drag"}, {"message": "deselect", "tool": "Drag"},
      {"message": "track_cursor", "tool": "Drag", "at": [1, 2]},
      {"message": "edit_options", "tool": "Drag"}, {"message": "about"},
      {"message": "raw", "caller": "AI Tool", "selector": "AI Other"},
      {"message": "select_symbol", "symbol": null},
      {"message": "shutdown"}
    ],
    "captions": [{"at": [5, -20], "text": "a caption"}]
  })");
  // Symbols keep palette order, so index 0 is the bare "arrow", index 1 is "sq" and index 2 is
  // "two".
  ASSERT_EQ(script.symbols.size(), 3u);
  EXPECT_TRUE(script.symbols[0].builtin);
  EXPECT_EQ(script.symbols[1].art.size(), 1u);
  EXPECT_EQ(script.symbols[1].art[0].Shape()->fill, "#c33");
  ASSERT_EQ(script.symbols[2].art.size(), 2u);
  EXPECT_EQ(script.symbols[2].art[1].Shape()->fill, "red");
  EXPECT_EQ(script.selected, "sq");
  EXPECT_EQ(script.random.seed, UINT64_MAX);
  EXPECT_FALSE(script.random.sequence);
  // An explicit "startup" message is present, so nothing is implied; the tool messages make
  // NamesTools true.
  EXPECT_FALSE(script.ImpliesStartup());
  EXPECT_TRUE(script.NamesTools());

  // Each entry of "messages" is one ScriptMessage, so "unload" and "reload" written on one line
  // still count as two: 15 in all.
  ASSERT_EQ(script.messages.size(), 15u);
  const ScriptMessage &drag = script.messages[2];
  EXPECT_EQ(drag.Label(), "messages[2] (drag)");
  EXPECT_EQ(drag.tool->name, "Duplicate");
  EXPECT_EQ(drag.at.x, 100.5f);
  EXPECT_EQ(drag.at.y, -50.0f);
  EXPECT_EQ(drag.modifiers, -1);  // every bit of the word
  // The number 0 fills the tool's position, not its name; position 0 is the first registered tool.
  EXPECT_EQ(script.messages[3].tool->position, 0);
  const ScriptMessage &stroke = script.messages[4];
  ASSERT_EQ(stroke.path.size(), 3u);
  EXPECT_EQ(stroke.path[2].y, 20.0f);
  EXPECT_EQ(stroke.modifiers, 32);
  EXPECT_EQ(script.messages[9].at.y, 2.0f);
  EXPECT_EQ(script.messages[12].selector, "AI Other");
  EXPECT_EQ(script.messages[13].kind, MessageKind::SelectSymbol);
  // A null "symbol" is stored as the empty string, which the header documents as selecting no
  // symbol.
  EXPECT_EQ(script.messages[13].symbol, "");
  ASSERT_EQ(script.captions.size(), 1u);
  EXPECT_EQ(script.captions[0].at.y, -20.0f);
}

// The minimal script has one "about" message and no "symbols", "selected" or "random"; each absent
// part takes its empty or zero default.
TEST(Script, WithoutStartupImpliesOneAndASeedOfZero) {
  const Script script = ParseScript(R"({"messages": [{"message": "about"}]})");
  EXPECT_TRUE(script.ImpliesStartup());
  EXPECT_FALSE(script.NamesTools());
  EXPECT_EQ(script.random.seed, 0u);
  EXPECT_TRUE(script.symbols.empty());
  EXPECT_EQ(script.selected, "");
}

// "code" is accepted both as a four-character string and as a number. "call" and "every" are
// optional, and "suite" is kept only where it is written.
TEST(Script, ReadsFaults) {
  const Script script = ParseScript(R"({"messages": [
      {"message": "fault", "operation": "ADM Icon Suite.GetFromResource", "code": "!ico"},
      {"message": "fault", "operation": "AI Symbol Suite.NewInstance", "code": -108, "call": 3,
       "every": true},
      {"message": "fault", "operation": "SP Basic Suite.AcquireSuite", "code": 2147483647,
       "suite": "AI Art Suite"},
      {"message": "clear_faults"}]})");
  const host::Fault &icon = script.messages[0].fault;
  EXPECT_EQ(icon.code, 0x2169636F);
  // With no "call" given, the fault fires on the first call and only once.
  EXPECT_EQ(icon.onCall, 1);
  EXPECT_FALSE(icon.every);
  const host::Fault &every = script.messages[1].fault;
  EXPECT_EQ(every.operation, "AI Symbol Suite.NewInstance");
  EXPECT_EQ(every.code, -108);
  EXPECT_EQ(every.onCall, 3);
  EXPECT_TRUE(every.every);
  EXPECT_EQ(script.messages[2].fault.suite, "AI Art Suite");
  EXPECT_EQ(script.messages[3].kind, MessageKind::ClearFaults);
}

// Each value keeps the JSON type it was written with: 12 becomes int64_t, 30.25 becomes double and
// true becomes bool. Matching values to the plug-in's slots happens later, against the module.
TEST(Script, KeepsSettingValuesAsWritten) {
  const Script script = ParseScript(R"({"messages": [{"message": "settings", "tool": "Drag",
      "values": {"copies": 12, "flipAlternate": true, "angle": 30.25}}]})");
  const std::vector<SettingValue> &values = script.messages[0].settings;
  ASSERT_EQ(values.size(), 3u);
  // nlohmann keeps object keys sorted.
  EXPECT_EQ(values[0].field, "angle");
  EXPECT_EQ(std::get<double>(values[0].value), 30.25);
  EXPECT_EQ(values[1].field, "copies");
  EXPECT_EQ(std::get<int64_t>(values[1].value), 12);
  EXPECT_EQ(values[2].field, "flipAlternate");
  EXPECT_TRUE(std::get<bool>(values[2].value));
}

// A "sequence" is kept as floats, so each draw equals what the host hands out. 0.99999994 is
// stored as the float just below 1.
TEST(Script, KeepsRandomDrawsAsTheFloatsTheHostHandsOut) {
  const Script script =
      ParseScript(R"({"random": {"sequence": [0, 0.1, 0.99999994]}, "messages": []})");
  ASSERT_TRUE(script.random.sequence);
  EXPECT_FALSE(script.random.seed);
  EXPECT_EQ(*script.random.sequence, (std::vector<float>{0.0f, 0.1f, 0.99999994f}));
}

// The first message is valid, so the error comes from messages[1]. Its text is the label, then the
// field, then the rule.
TEST(Script, ErrorsNameThePlace) {
  try {
    ParseScript(R"({"messages": [{"message": "startup"}, {"message": "drag", "tool": "Drag",
                                  "at": ["0", 0]}]})");
    FAIL() << "parsed";
  } catch (const ScriptError &error) {
    EXPECT_STREQ(error.what(), "messages[1] (drag): \"at\" must be [x, y] numbers");
  }
}

// Undo and redo are accepted before any stroke, right after a stroke or a mouse_down/mouse_up
// pair, and while the module is unloaded. Nothing to undo is not a parse error.
TEST(Script, ReadsUndoAndRedoBetweenStrokesAndWhileUnloaded) {
  const Script script = ParseScript(R"({"messages": [
      {"message": "undo"},
      {"message": "stroke", "tool": "Drag", "path": [[0, 0], [10, 0]]},
      {"message": "undo", "comment": "the stroke"}, {"message": "redo"},
      {"message": "mouse_down", "tool": "Drag", "at": [0, 0]},
      {"message": "mouse_up", "tool": "Drag", "at": [0, 0]},
      {"message": "unload"}, {"message": "undo"}, {"message": "redo"}, {"message": "reload"}]})");
  ASSERT_EQ(script.messages.size(), 10u);
  EXPECT_EQ(script.messages[0].kind, MessageKind::Undo);
  EXPECT_EQ(script.messages[3].kind, MessageKind::Redo);
  EXPECT_EQ(script.messages[3].Label(), "messages[3] (redo)");
  // Undo is handled by the host's history, not sent to the plug-in as a tool message.
  EXPECT_FALSE(script.messages[2].IsToolMessage());
  EXPECT_TRUE(script.ImpliesStartup());
}

// Each case is spliced into a "messages" list and must fail with exactly the given text.
TEST(Script, RefusesUndoAndRedoInsideAStroke) {
  struct Case {
    const char *messages;
    const char *error;
  };
  const Case cases[] = {
      {R"({"message": "mouse_down", "tool": "Drag", "at": [0, 0]}, {"message": "undo"})",
       "messages[1] (undo): a stroke is running here (messages[0] (mouse_down) has no mouse_up "
       "before it): undo and redo take back whole strokes only"},
      {R"({"message": "mouse_down", "tool": "Drag", "at": [0, 0]},
          {"message": "drag", "tool": "Drag", "at": [5, 0]}, {"message": "track_cursor", "tool": 0},
          {"message": "redo"})",
       "messages[3] (redo): a stroke is running here (messages[0] (mouse_down) has no mouse_up "
       "before it): undo and redo take back whole strokes only"},
      // A second mouse down starts the stroke that runs.
      {R"({"message": "mouse_down", "tool": "Drag", "at": [0, 0]},
          {"message": "mouse_down", "tool": "Drag", "at": [0, 0]}, {"message": "unload"},
          {"message": "undo"}, {"message": "reload"})",
       "messages[3] (undo): a stroke is running here (messages[1] (mouse_down) has no mouse_up "
       "before it): undo and redo take back whole strokes only"},
      {R"({"message": "undo", "what": 1})",
       "messages[0] (undo): unknown field \"what\" (fields: message)"},
  };
  for (const Case &c : cases) {
    try {
      ParseScript(std::string(R"({"messages": [)") + c.messages + "]}");
      ADD_FAILURE() << "parsed: " << c.messages;
    } catch (const ScriptError &error) {
      EXPECT_STREQ(error.what(), c.error);
    }
  }
}

// The error of `body`, or "(no error)".
template <class Body>
std::string ScriptErrorOf(Body &&body) {
  // Only ScriptError is caught; any other exception still fails the test instead of being turned
  // into a string.
  try {
    body();
  } catch (const ScriptError &error) {
    return error.what();
  }
  return "(no error)";
}

// Parsing records only the file name. The reader is called once for each SVG symbol, with the name
// exactly as written, and built-in symbols are skipped.
TEST(Script, SvgSymbolsAreReadFromTheirFilesAfterParsing) {
  Script script = ParseScript(R"({"symbols": ["arrow", {"name": "leaf", "svg": "art/leaf.svg"}],
                                  "messages": []})");
  ASSERT_EQ(script.symbols.size(), 2u);
  EXPECT_EQ(script.symbols[1].svgFile, "art/leaf.svg");
  EXPECT_TRUE(script.symbols[1].art.empty());  // parsing reads no file

  std::vector<std::string> asked;
  ImportSvgSymbols(script, [&](const std::string &file) {
    asked.push_back(file);
    return std::string(
        "<svg xmlns='http://www.w3.org/2000/svg'><rect width='2' height='1' "
        "fill='teal'/></svg>");
  });
  EXPECT_EQ(asked, std::vector<std::string>{"art/leaf.svg"});
  ASSERT_EQ(script.symbols[1].art.size(), 1u);
  // The rect of width 2 and height 1 becomes a closed path whose y values come out negated: (2, 1)
  // becomes (2, -1).
  EXPECT_EQ(script.symbols[1].art[0].Shape()->pathData, "M 0 0 L 2 0 L 2 -1 L 0 -1 Z");
  // The CSS colour name "teal" is stored as its hex form.
  EXPECT_EQ(script.symbols[1].art[0].Shape()->fill, "#008080");
  EXPECT_TRUE(script.symbols[0].builtin);
}

// add_symbol makes a symbol nameable by later messages only. script.symbols still holds just the
// starting palette, while the added symbol lives in the message itself.
TEST(Script, AddSymbolGrowsThePaletteForTheMessagesAfterIt) {
  Script script = ParseScript(R"({"symbols": ["arrow"], "messages": [
    {"message": "add_symbol", "symbol": {"name": "kite", "svg": "kite.svg"}},
    {"message": "select_symbol", "symbol": "kite"},
    {"message": "add_symbol", "symbol": "leaf"}]})");
  ASSERT_EQ(script.messages.size(), 3u);
  ASSERT_TRUE(script.messages[0].addedSymbol.has_value());
  EXPECT_EQ(script.messages[0].addedSymbol->svgFile, "kite.svg");
  EXPECT_EQ(script.messages[1].symbol, "kite");
  EXPECT_TRUE(script.messages[2].addedSymbol->builtin);
  EXPECT_EQ(script.symbols.size(), 1u);  // the palette the document starts with

  std::vector<std::string> asked;
  ImportSvgSymbols(script, [&](const std::string &file) {
    asked.push_back(file);
    return std::string("<svg xmlns='http://www.w3.org/2000/svg'><circle r='1'/></svg>");
  });
  // ImportSvgSymbols also reads the SVG of add_symbol messages. The built-in "leaf" of messages[2]
  // asks for no file.
  EXPECT_EQ(asked, std::vector<std::string>{"kite.svg"});
  EXPECT_FALSE(script.messages[0].addedSymbol->art.empty());

  // Order matters: a select_symbol before the add_symbol that creates "kite" is refused, even
  // though the symbol is added later.
  EXPECT_EQ(ScriptErrorOf([] {
              ParseScript(R"({"messages": [{"message": "select_symbol", "symbol": "kite"},
                {"message": "add_symbol", "symbol": {"name": "kite", "path": "M 0 0 L 1 1 Z"}}]})");
            }),
            "messages[0] (select_symbol): \"symbol\" names no symbol of \"symbols\": \"kite\"");
  // An add_symbol may not reuse a name already in the palette.
  EXPECT_EQ(ScriptErrorOf([] {
              ParseScript(R"({"symbols": ["arrow"],
                "messages": [{"message": "add_symbol", "symbol": "arrow"}]})");
            }),
            "messages[0] (add_symbol): the palette already has a symbol named \"arrow\"");
  EXPECT_EQ(ScriptErrorOf(
                [] { ParseScript(R"({"messages": [{"message": "add_symbol", "symbol": 7}]})"); }),
            "messages[0] (add_symbol).symbol: a symbol is a built-in name, {\"name\", "
            "\"path\", \"fill\"} or {\"name\", \"svg\"}");
}

TEST(Script, SvgSymbolErrorsNameTheSymbolAndTheFile) {
  // Builds a script whose symbols[1] has the given raw JSON as "svg", then imports it with `read`.
  // It returns the error text, so each case is one comparison.
  const auto importing = [](const char *svg, const ScriptFileReader &read) {
    return ScriptErrorOf([&] {
      Script script = ParseScript(std::string(R"({"symbols": ["arrow", {"name": "leaf", "svg": )") +
                                  svg + R"(}], "messages": []})");
      ImportSvgSymbols(script, read);
    });
  };
  const auto gives = [](const std::string &text) {
    return [text](const std::string &) { return text; };
  };
  // A reader's ScriptError without a place gets the symbol's place and the file name put in front
  // of it.
  EXPECT_EQ(
      importing(R"("leaf.svg")",
                [](const std::string &) -> std::string { throw ScriptError("", "no such file"); }),
      "symbols[1]: leaf.svg: no such file");
  // The importer refuses unsupported elements by name and line, and lists the supported ones.
  EXPECT_EQ(importing(R"("leaf.svg")", gives("<svg><image/></svg>")),
            "symbols[1]: leaf.svg: <image> at line 1 is not supported (paths, rects, circles, "
            "ellipses, lines, polygons and polylines are)");
  // XML syntax errors keep the parser's line and column after the symbol and file.
  EXPECT_EQ(importing(R"("leaf.svg")", gives("<svg")),
            "symbols[1]: leaf.svg: line 1, column 5: not well-formed XML: expected >");
  // An empty or non-string "svg" is refused during parsing, before any file is read.
  EXPECT_EQ(importing(R"("")", gives("")), "symbols[1]: \"svg\" must be the name of an SVG file");
  EXPECT_EQ(importing(R"(7)", gives("")), "symbols[1]: \"svg\" must be the name of an SVG file");
  // "svg" cannot be combined with inline art fields.
  EXPECT_EQ(ScriptErrorOf([] {
              ParseScript(R"({"symbols": [{"name": "leaf", "svg": "a.svg", "fill": "red"}],
                              "messages": []})");
            }),
            "symbols[0]: give \"svg\" alone, without \"path\", \"fill\" or \"shapes\"");
  EXPECT_EQ(ScriptErrorOf([] { ParseScript(R"({"symbols": [5], "messages": []})"); }),
            "symbols[0]: a symbol is a built-in name, {\"name\", \"path\", \"fill\"} or "
            "{\"name\", \"svg\"}");
}

// A "shapes" entry can be a path with fill and stroke settings or a group. A group can carry
// opacity and a clip made of its own shapes; "comment" is ignored inside shapes too.
TEST(Script, InlineShapesTakeTheWholeArtForm) {
  const Script script = ParseScript(R"({"symbols": [{"name": "framed", "shapes": [
      {"path": "M 0 0 H 10 V 10 H 0 Z", "fill": "none", "stroke": "#333", "strokeWidth": 2,
       "lineJoin": "round", "comment": "a frame"},
      {"group": [{"path": "M 2 2 H 8 V 8 Z", "fill": "#c33"}], "opacity": 0.5,
       "clip": {"shapes": [{"path": "M 0 0 H 5 V 5 Z", "clipRule": "evenodd"}]}}]}],
    "messages": []})");
  const host::ArtTree &art = script.symbols[0].art;
  ASSERT_EQ(art.size(), 2u);
  const host::PathShape &frame = *art[0].Shape();
  // A fill written as "none" is kept as no paint, not as an empty colour.
  EXPECT_TRUE(frame.fill.IsNone());
  EXPECT_EQ(frame.stroke.paint, host::ArtPaint("#333"));
  EXPECT_EQ(frame.stroke.width, 2);
  EXPECT_EQ(frame.stroke.join, host::LineJoin::Round);
  const host::ArtGroup &group = *art[1].Group();
  EXPECT_EQ(group.opacity, 0.5f);
  ASSERT_TRUE(group.clip);
  EXPECT_EQ(group.clip->shapes[0].clipRule, host::FillRule::EvenOdd);
}

// Shapes are numbered from 1, and nested group members get dotted numbers: "2.1" is the first
// shape of the group that is shape 2.
TEST(Script, BadInlineShapesNameTheSymbolTheShapeAndTheField) {
  const auto error = [](const std::string &shapes) {
    return ScriptErrorOf([&] {
      ParseScript(R"({"symbols": ["arrow", {"name": "s", "shapes": )" + shapes +
                  R"(}], "messages": []})");
    });
  };
  EXPECT_EQ(error(R"([{"path": "M 0 0 H 1 V 1 Z", "strokeWidth": -1}])"),
            "symbols[1]: shape 1: \"strokeWidth\" must not be below 0, not -1");
  EXPECT_EQ(error(R"([{"path": "M 0 0 H 1 V 1 Z"}, {"group": [{"path": 1}]}])"),
            "symbols[1]: shape 2.1: \"path\" must be SVG path data");
  // A gradient's problems are reported under the paint field that holds it, here "fill".
  EXPECT_EQ(error(R"([{"path": "M 0 0 H 1 V 1 Z", "fill": {"type": "conic", "stops": []}}])"),
            "symbols[1]: shape 1 \"fill\": \"type\" must be \"linear\" or \"radial\"");
  EXPECT_EQ(error(R"([{"group": [], "mask": {"type": "alpha", "art": []}}])"),
            "symbols[1]: shape 1 mask: \"region\" must be [x, y, width, height]");
  // An empty "shapes" list is refused; a symbol must draw something.
  EXPECT_EQ(error(R"([])"), "symbols[1]: \"shapes\" must be a list of shapes and groups");
}

}  // namespace
}  // namespace kavro::app
