// The kavro program's handling of bad input: one line on standard error that
// names the file, the place and the field, exit code 2, and no output file.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/kavro_runner.h"

namespace kavro::app {
namespace {

using testing::KavroFolder;
using testing::KavroRun;

// A script with two symbols, the arrow selected, and these messages.
std::string WithMessages(const std::string &messages) {
  // The raw string stops right after the opening bracket of the messages list, so the caller's
  // text becomes the list's items and "]}" closes it; the caller writes the commas between
  // messages. With an empty argument the list is empty, and with one message its errors are
  // reported at messages[0]. The symbol "sq" is a square from -5 to 5 on each axis, drawn with
  // absolute moves and lines.
  return R"({"symbols": ["arrow", {"name": "sq", "path": "M -5 -5 H 5 V 5 H -5 Z"}],
             "selected": "arrow", "messages": [)" +
         messages + "]}";
}

// One case of the parameterised test below: name labels the case and script is written verbatim as
// script.json.
struct BadScript {
  const char *name;
  std::string script;
  std::string error;  // the line after "kavro: script.json: "
};

// Google Test finds this overload by argument-dependent lookup whenever it prints a parameter, as
// in failure messages; printing only the name keeps scripts of a million characters out of the
// test log.
void PrintTo(const BadScript &bad, std::ostream *out) { *out << bad.name; }

// Holds no state of its own; TestWithParam supplies GetParam, which returns the BadScript of the
// current instantiation.
class BadScriptTest : public ::testing::TestWithParam<BadScript> {};

// Both --svg and --json are asked for, so the folder check at the end covers the absence of both
// outputs at once.
TEST_P(BadScriptTest, OneLineExitTwoAndNoOutput) {
  KavroFolder folder;
  folder.Write("script.json", GetParam().script);
  const KavroRun run = folder.Run("run script.json --svg out.svg --json out.json");
  EXPECT_EQ(run.exitCode, 2);
  // Comparing the whole stream with a single trailing newline holds the program to exactly one
  // line: a second line, a missing newline or a message that matches only in part makes the
  // strings differ.
  EXPECT_EQ(run.err, "kavro: script.json: " + GetParam().error + "\n");
  // Standard output must stay empty on failure too, so no part of a dump may reach it.
  EXPECT_EQ(run.out, "");
  // Neither the outputs nor a temporary file of them.
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"script.json"});
}

// A start-up message with the comma and space that join it to a following message; prepended to a
// list, it pushes the next message to messages[1], which is why the errors after it name index 1.
const char *const kStartup = R"({"message": "startup"}, )";

// Columns count from 1 and point at the offending place: in "truncated" the text {"messages": [ is
// 14 characters, so column 15 is the end of input, and in "number_beyond_a_double" the 1 of 1e400
// is the 29th character. Long tokens are cut to their first 40 characters plus "...": the minus
// sign and 39 nines of a 401-character integer, or the quote and 39 x of the unclosed text, whose
// end falls at column 100030 (29 characters of prefix plus 100000 x). The nesting path is cut
// after eleven indices.
INSTANTIATE_TEST_SUITE_P(
    Json, BadScriptTest,
    ::testing::Values(
        BadScript{"syntax", "{\"messages\": [\n  {\"message\": \"startup\"},\n]}",
                  "line 3, column 1: invalid JSON: syntax error while parsing value - unexpected "
                  "']'; expected '[', '{', or a literal"},
        BadScript{"truncated", R"({"messages": [)",
                  "line 1, column 15: invalid JSON: syntax error while parsing value - unexpected "
                  "end of input; expected '[', '{', or a literal"},
        BadScript{"not_an_object", "[]", "a script must be a JSON object"},
        BadScript{"no_messages", "{}", "\"messages\" must be a list of messages"},
        BadScript{"unknown_top_field", R"({"mesages": []})",
                  "unknown field \"mesages\" (fields: symbols, selected, random, messages, "
                  "captions)"},
        BadScript{"number_beyond_a_double", R"({"messages": [], "comment": 1e400})",
                  "line 1, column 29: the number 1e400 is out of range"},
        BadScript{"long_integer_beyond_a_double",
                  "{\"messages\": [],\n \"comment\": -" + std::string(400, '9') + "}",
                  "line 2, column 13: the number -" + std::string(39, '9') + "... is out of range"},
        BadScript{"nested_without_end",
                  R"({"messages": [], "comment": )" + std::string(1000000, '[') +
                      std::string(1000000, ']') + "}",
                  "comment[0][0][0][0][0][0][0][0][0][0][0]...: lists and objects nested "
                  "deeper than 64 levels, far more than a script has"},
        BadScript{"field_given_twice", R"({"messages": [], "messages": []})",
                  "the field \"messages\" is given twice"},
        BadScript{"field_of_a_message_given_twice",
                  WithMessages(R"({"message": "drag", "tool": "Drag", "tool": 0, "at": [0, 0]})"),
                  "messages[0]: the field \"tool\" is given twice"},
        BadScript{"setting_given_twice", WithMessages(R"({"message": "settings", "tool": "Drag",
                                   "values": {"copies": 2, "copies": 3}})"),
                  "messages[0].values: the field \"copies\" is given twice"},
        BadScript{"nul_in_a_text",
                  WithMessages(R"({"message": "raw", "caller": "AI Tool\u0000", "selector": "x"})"),
                  "messages[0].caller: a text must not hold \\u0000"},
        BadScript{"nul_in_a_field_name", R"({"messages": [], "comment\u0000": 1})",
                  "a field name must not hold \\u0000"},
        // Error lines carry no raw control bytes, no invalid UTF-8 and no more
        // than an excerpt of a long token.
        BadScript{"stray_byte", "{\"messages\": [{\"message\": \"\xFF\"}]}",
                  "line 1, column 28: invalid JSON: syntax error while parsing value - invalid "
                  "string: ill-formed UTF-8 byte; last read: '\"\\xFF'"},
        BadScript{"escape_sequence_as_a_name", WithMessages(R"({"message": "\u001b[2J\u202e"})"),
                  "messages[0]: unknown message \"\\u001b[2J\\u202E\" (messages: startup, "
                  "shutdown, about, unload, reload, mouse_down, drag, mouse_up, stroke, select, "
                  "deselect, track_cursor, edit_options, raw, fault, clear_faults, settings, "
                  "select_symbol, add_symbol, undo, redo, add_layer, select_layer, rename_layer, "
                  "delete_layer, move_layer, hide_layer, lock_layer)"},
        BadScript{"long_unclosed_text",
                  "{\"messages\": [], \"comment\": \"" + std::string(100000, 'x'),
                  "line 1, column 100030: invalid JSON: syntax error while parsing value - "
                  "invalid string: missing closing quote; last read: '\"" +
                      std::string(39, 'x') + "...'"}));

// Once the message name is known it follows the index in parentheses. Indices count from 0 over
// the whole list: in "at_not_a_point" the start-up, the mouse_down and the good drag come first,
// so the bad drag is messages[3]. In "at_beyond_float" 1e39 is a valid double but exceeds the
// largest float, about 3.4e38, and gets the same error as a malformed point. "modifiers" must fit
// 32 bits unsigned, 4294967295 being 2^32 - 1, so both -1 and 1.5 fail. A start-up message accepts
// only the field "message".
INSTANTIATE_TEST_SUITE_P(
    Messages, BadScriptTest,
    ::testing::Values(
        BadScript{"unknown_message", WithMessages(R"({"message": "drgg"})"),
                  "messages[0]: unknown message \"drgg\" (messages: startup, shutdown, about, "
                  "unload, reload, mouse_down, drag, mouse_up, stroke, select, deselect, "
                  "track_cursor, edit_options, raw, fault, clear_faults, settings, "
                  "select_symbol, add_symbol, undo, redo, add_layer, select_layer, rename_layer, "
                  "delete_layer, move_layer, hide_layer, lock_layer)"},
        BadScript{"message_not_object", WithMessages(R"("startup")"),
                  "messages[0]: a message must be an object like {\"message\": \"startup\"}"},
        BadScript{"no_message_name", WithMessages(R"({"tool": "Drag"})"),
                  "messages[0]: \"message\" must be a string naming the message"},
        BadScript{"at_not_a_point",
                  WithMessages(std::string(kStartup) +
                               R"({"message": "mouse_down", "tool": "Drag", "at": [0, 0]},
                                  {"message": "drag", "tool": "Drag", "at": [5, 5]},
                                  {"message": "drag", "tool": "Drag", "at": [5]})"),
                  "messages[3] (drag): \"at\" must be [x, y] numbers"},
        BadScript{"at_beyond_float",
                  WithMessages(R"({"message": "drag", "tool": "Drag", "at": [1e39, 0]})"),
                  "messages[0] (drag): \"at\" must be [x, y] numbers"},
        BadScript{"at_missing", WithMessages(R"({"message": "mouse_down", "tool": "Drag"})"),
                  "messages[0] (mouse_down): \"at\" is missing: the cursor as [x, y]"},
        BadScript{"tool_missing", WithMessages(R"({"message": "drag", "at": [0, 0]})"),
                  "messages[0] (drag): \"tool\" is missing: the tool is named by title, last "
                  "word or position"},
        BadScript{"tool_wrong_type",
                  WithMessages(R"({"message": "drag", "tool": true, "at": [0, 0]})"),
                  "messages[0] (drag): \"tool\" must be a tool name or a registration position "
                  "from 0"},
        BadScript{
            "modifiers_negative",
            WithMessages(R"({"message": "drag", "tool": "Drag", "at": [0, 0], "modifiers": -1})"),
            "messages[0] (drag): \"modifiers\" must be an integer from 0 to 4294967295"},
        BadScript{
            "modifiers_fraction",
            WithMessages(R"({"message": "drag", "tool": "Drag", "at": [0, 0], "modifiers": 1.5})"),
            "messages[0] (drag): \"modifiers\" must be an integer from 0 to 4294967295"},
        BadScript{"unknown_field",
                  WithMessages(R"({"message": "drag", "tool": "Drag", "at": [0, 0], "mods": 32})"),
                  "messages[0] (drag): unknown field \"mods\" (fields: message, tool, at, "
                  "modifiers)"},
        BadScript{"field_of_no_field_message",
                  WithMessages(R"({"message": "startup", "at": [0, 0]})"),
                  "messages[0] (startup): unknown field \"at\" (fields: message)"},
        BadScript{"stroke_empty_path",
                  WithMessages(R"({"message": "stroke", "tool": "Drag", "path": []})"),
                  "messages[0] (stroke): \"path\" must be a list of at least one [x, y] point"},
        BadScript{
            "stroke_bad_point",
            WithMessages(R"({"message": "stroke", "tool": "Drag", "path": [[0, 0], [1, "2"]]})"),
            "messages[0] (stroke): \"path\"[1] must be [x, y] numbers"},
        BadScript{"raw_without_selector",
                  WithMessages(R"({"message": "raw", "caller": "AI Tool"})"),
                  "messages[0] (raw): \"selector\" is missing: the selector string"},
        BadScript{"select_unknown_symbol",
                  WithMessages(R"({"message": "select_symbol", "symbol": "circle"})"),
                  "messages[0] (select_symbol): \"symbol\" names no symbol of \"symbols\": "
                  "\"circle\""}));

// Tools are named by name or by position from 0, in the order of the list in the errors; that list
// has 16 names, so positions run 0 to 15 and 16 is past the end. kStartup puts the start-up at
// messages[0], so these errors fall on messages[1]. The 5000-character name is shown as its first
// 40 characters and "...". In "tool_before_startup" the script does start up, but only after the
// drag, so the check finds the host still holding 0 tools.
INSTANTIATE_TEST_SUITE_P(
    Tools, BadScriptTest,
    ::testing::Values(
        BadScript{"unknown_tool",
                  WithMessages(std::string(kStartup) +
                               R"({"message": "stroke", "tool": "Dragg", "path": [[0, 0]]})"),
                  "messages[1] (stroke): \"tool\": unknown tool \"Dragg\" (tools: Duplicate, "
                  "Drag, Sawtooth, Framed, Random, Circular, Scaledown, Bounce, Spiral, "
                  "Checkerboard, Painter, Starburst, Singleshot, Cross, Diagonal, Ring)"},
        BadScript{"long_unknown_tool",
                  WithMessages(std::string(kStartup) + R"({"message": "select", "tool": ")" +
                               std::string(5000, 'D') + "\"}"),
                  "messages[1] (select): \"tool\": unknown tool \"" + std::string(40, 'D') +
                      "...\" (tools: Duplicate, Drag, Sawtooth, Framed, Random, Circular, "
                      "Scaledown, Bounce, Spiral, Checkerboard, Painter, Starburst, Singleshot, "
                      "Cross, Diagonal, Ring)"},
        BadScript{"position_past_the_tools", WithMessages(R"({"message": "select", "tool": 16})"),
                  "messages[0] (select): \"tool\": no tool at position 16 (tools: Duplicate, "
                  "Drag, Sawtooth, Framed, Random, Circular, Scaledown, Bounce, Spiral, "
                  "Checkerboard, Painter, Starburst, Singleshot, Cross, Diagonal, Ring)"},
        // Checked before the run: a tool exists only after a start-up.
        BadScript{"tool_before_startup",
                  WithMessages(R"({"message": "drag", "tool": "Drag", "at": [0, 0]},
                                  {"message": "startup"})"),
                  "messages[0] (drag): the tool \"Drag\" is not registered at this point (the "
                  "host has 0 tools)"}));

// Errors in symbols and captions are located by index into their own lists. In "bad_path_data" the
// offset counts from 0 within the path text: M, 0 and 0 with their spaces fill offsets 0 to 5, so
// X is at 6. A fill of "#12" has neither three nor six hex digits. The seed must fit an unsigned
// 64-bit integer, 18446744073709551615 being 2^64 - 1. For the rounding case, the largest float
// below 1 is 1 - 2^-24, about 0.99999994, and 0.99999999 lies nearer to 1, so it becomes 1 and
// fails r < 1.
INSTANTIATE_TEST_SUITE_P(
    Document, BadScriptTest,
    ::testing::Values(
        BadScript{"unknown_builtin", R"({"symbols": ["arow"], "messages": []})",
                  "symbols[0]: unknown built-in symbol \"arow\" (built-ins: arrow, square, "
                  "circle, triangle, star, leaf, target)"},
        BadScript{"bad_path_data",
                  R"({"symbols": ["arrow", {"name": "sq", "path": "M 0 0 X 5"}], "messages": []})",
                  "symbols[1]: symbol 'sq', shape 1: unexpected 'X' at offset 6"},
        BadScript{"path_not_a_string",
                  R"({"symbols": [{"name": "sq", "path": 5}], "messages": []})",
                  "symbols[0]: \"path\" must be SVG path data"},
        BadScript{"duplicate_symbol",
                  R"({"symbols": ["arrow", {"name": "arrow", "path": "M 0 0 H 5 V 5 Z"}],
                      "messages": []})",
                  "symbols[1]: the name \"arrow\" is already used by symbols[0]"},
        BadScript{"bad_fill",
                  R"({"symbols": [{"name": "sq", "path": "M 0 0 H 5 V 5 Z", "fill": "#12"}],
                      "messages": []})",
                  "symbols[0]: \"fill\" must be a colour like \"#c33\", \"#cc3333\" or \"red\""},
        BadScript{"unknown_selection",
                  R"({"symbols": ["arrow"], "selected": "star", "messages": []})",
                  "\"selected\" names no symbol of \"symbols\": \"star\""},
        BadScript{"seed_and_sequence",
                  R"({"random": {"seed": 1, "sequence": [0.5]}, "messages": []})",
                  "random: give {\"seed\": N} or {\"sequence\": [r, ...]}"},
        BadScript{"negative_seed", R"({"random": {"seed": -1}, "messages": []})",
                  "random: \"seed\" must be an integer from 0 to 18446744073709551615"},
        BadScript{"draw_of_one", R"({"random": {"sequence": [0.25, 1]}, "messages": []})",
                  "random: \"sequence\"[1] must be a number r with 0 <= r < 1"},
        // Below 1 as written, but 1 as the float the host hands out.
        BadScript{"draw_rounding_to_one",
                  R"({"random": {"sequence": [0.99999999]}, "messages": []})",
                  "random: \"sequence\"[0] must be a number r with 0 <= r < 1"},
        BadScript{"caption_without_text", R"({"messages": [], "captions": [{"at": [0, 0]}]})",
                  "captions[0]: \"text\" is missing: a string"}));

// An operation is named as a suite and a function joined by a dot, and "kavro info" lists them.
// "code" takes a signed 32-bit integer or four characters; "ico" has three, so it fails, and 0 is
// refused as success. "call" counts from 1. "suite" applies only to the two SP Basic Suite
// operations named in the error, and with one of them an unknown suite name is reported together
// with that operation.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadScriptTest,
    ::testing::Values(
        BadScript{
            "unknown_operation",
            WithMessages(R"({"message": "fault", "operation": "AI Symbol Suite.New", "code": 1})"),
            "messages[0] (fault): unknown operation \"AI Symbol Suite.New\" (\"kavro info\" "
            "lists the operations)"},
        BadScript{
            "code_zero",
            WithMessages(
                R"({"message": "fault", "operation": "AI Symbol Suite.NewInstance", "code": 0})"),
            "messages[0] (fault): \"code\" must not be 0, which is success"},
        BadScript{
            "code_three_characters",
            WithMessages(
                R"({"message": "fault", "operation": "AI Symbol Suite.NewInstance", "code": "ico"})"),
            "messages[0] (fault): \"code\" must be an integer from -2147483648 to "
            "2147483647 or four characters like \"!ico\""},
        BadScript{"call_zero",
                  WithMessages(R"({"message": "fault", "operation": "AI Symbol Suite.NewInstance",
                                   "code": -108, "call": 0})"),
                  "messages[0] (fault): \"call\" must be an integer from 1"},
        BadScript{"suite_on_other_operation",
                  WithMessages(R"({"message": "fault", "operation": "AI Symbol Suite.NewInstance",
                                   "code": -108, "suite": "AI Art Suite"})"),
                  "messages[0] (fault): \"suite\" narrows only \"SP Basic Suite.AcquireSuite\" "
                  "and \"SP Basic Suite.ReleaseSuite\""},
        BadScript{"unknown_suite",
                  WithMessages(R"({"message": "fault", "operation": "SP Basic Suite.AcquireSuite",
                                   "code": -108, "suite": "AI Nope Suite"})"),
                  "messages[0] (fault): fault on SP Basic Suite.AcquireSuite: unknown suite 'AI "
                  "Nope Suite'"}));

// The ranges depend on the tool: "copies" runs 2 to 1000 for Drag, where 1 and 12.5 both fail, and
// "count" runs 0 to 40 for the tool at position 6, which is Scaledown in the order of the tool
// list (Duplicate 0, Drag 1, Sawtooth 2, Framed 3, Random 4, Circular 5, Scaledown 6); Drag has no
// "count" at all. "angle" goes up to 360, so 360.5 fails, and a flag takes only true or false. An
// unknown setting name is refused at messages[0] with no start-up, while a known one sent before
// the start-up fails only once the run gets there.
INSTANTIATE_TEST_SUITE_P(
    Settings, BadScriptTest,
    ::testing::Values(
        BadScript{
            "copies_below_range",
            WithMessages(std::string(kStartup) +
                         R"({"message": "settings", "tool": "Drag", "values": {"copies": 1}})"),
            "messages[1] (settings): \"values\".\"copies\" must be an integer from 2 to "
            "1000 for Vrol Drag"},
        BadScript{
            "copies_fraction",
            WithMessages(std::string(kStartup) +
                         R"({"message": "settings", "tool": "Drag", "values": {"copies": 12.5}})"),
            "messages[1] (settings): \"values\".\"copies\" must be an integer from 2 to "
            "1000 for Vrol Drag"},
        BadScript{
            "count_of_a_tool_without_it",
            WithMessages(std::string(kStartup) +
                         R"({"message": "settings", "tool": "Drag", "values": {"count": 4}})"),
            "messages[1] (settings): \"values\".\"count\" is not a setting of Vrol Drag"},
        BadScript{"count_range_of_scaledown",
                  WithMessages(std::string(kStartup) +
                               R"({"message": "settings", "tool": 6, "values": {"count": 41}})"),
                  "messages[1] (settings): \"values\".\"count\" must be an integer from 0 to 40 "
                  "for Vrol Scaledown"},
        BadScript{
            "angle_above_range",
            WithMessages(
                std::string(kStartup) +
                R"({"message": "settings", "tool": "Duplicate", "values": {"angle": 360.5}})"),
            "messages[1] (settings): \"values\".\"angle\" must be a number from 0 to 360 "
            "for Vrol Duplicate"},
        BadScript{"flag_as_number",
                  WithMessages(
                      std::string(kStartup) +
                      R"({"message": "settings", "tool": "Drag", "values": {"flipAlternate": 1}})"),
                  "messages[1] (settings): \"values\".\"flipAlternate\" must be true or false"},
        BadScript{"unknown_setting",
                  WithMessages(R"({"message": "settings", "tool": "Drag", "values": {"copy": 3}})"),
                  "messages[0] (settings): \"values\".\"copy\" is not a setting (settings: copies, "
                  "count, edgeRotation, angle, jitter, scale, rangeLow, rangeHigh, "
                  "keepProportional, lockHorizontal, trailCursor, scaleToBounds, placeBeneath, "
                  "randomSkip, randomSymbol, paletteOrder, alignSymbols, angleFollowsCursor, "
                  "flipAlternate, randomAngle, reverseSpiral, newLayer, expandSymbol)"},
        // Found when the run reaches it, before anything is written.
        BadScript{"no_block_before_startup",
                  WithMessages(R"({"message": "settings", "tool": "Drag", "values": {"copies": 3}},
                                  {"message": "startup"})"),
                  "messages[0] (settings): the plug-in has no settings block at this point (it "
                  "makes one at start-up)"}));

// The module alternates between loaded and unloaded: "unload" needs it loaded, "reload" needs it
// unloaded, and any other message, here "about", needs it loaded. Because the script is closed by
// an implied "shutdown", it must not end unloaded. In "draws_used_up" the random source holds the
// single draw 0.5, and with randomAngle on, the two-point stroke asks for more; the error gives
// the stroke's index before the plug-in's request.
INSTANTIATE_TEST_SUITE_P(
    Sequence, BadScriptTest,
    ::testing::Values(
        BadScript{"message_while_unloaded",
                  WithMessages(R"({"message": "unload"}, {"message": "about"})"),
                  "messages[1] (about): the module is unloaded here: send \"reload\" first"},
        BadScript{"reload_while_loaded", WithMessages(R"({"message": "reload"})"),
                  "messages[0] (reload): the module is loaded: \"reload\" follows an \"unload\""},
        BadScript{"unload_twice", WithMessages(R"({"message": "unload"}, {"message": "unload"})"),
                  "messages[1] (unload): the module is already unloaded"},
        BadScript{"ends_unloaded", WithMessages(R"({"message": "unload"})"),
                  "the script ends with the module unloaded, but the implied \"shutdown\" must "
                  "be sent to it: end with \"reload\""},
        // The run stops at the message that wanted one draw too many.
        BadScript{"draws_used_up",
                  R"({"symbols": ["arrow"], "selected": "arrow", "random": {"sequence": [0.5]},
                      "messages": [
                        {"message": "settings", "tool": "Drag", "values": {"randomAngle": true}},
                        {"message": "stroke", "tool": "Drag", "path": [[0, 0], [50, 0]]}]})",
                  "messages[1] (stroke): AI Tool/AI Mouse Drag: the plug-in asked for more random "
                  "draws than the 1 given"}));

// Each action names exactly one kind among set, check, popup and press (or snapshot), and errors
// point into the list as dialog[i] after the message. Framed's item 60 is a popup with 4 entries,
// so entries run 0 to 3 and 4 is past the end; item 41 is a check box, whose "value" is true,
// false or left out, and item -1 is a static text that cannot be pressed. In
// "actions_after_the_dialog_closed" the press of item 2 leaves no dialog open for the snapshot
// that follows.
INSTANTIATE_TEST_SUITE_P(
    DialogActions, BadScriptTest,
    ::testing::Values(
        BadScript{"not_a_list", WithMessages(R"({"message": "about", "dialog": {"press": 1}})"),
                  "messages[0] (about): \"dialog\" must be a list of actions like {\"press\": 1}"},
        BadScript{"no_kind", WithMessages(R"({"message": "about", "dialog": [{"value": 3}]})"),
                  "messages[0] (about).dialog[0]: an action must be an object with one of "
                  "\"set\", \"check\", \"popup\", \"press\" and \"snapshot\""},
        BadScript{"two_kinds",
                  WithMessages(R"({"message": "about", "dialog": [{"press": 1, "check": 2}]})"),
                  "messages[0] (about).dialog[0]: an action takes one of \"set\", \"check\", "
                  "\"popup\", \"press\" and \"snapshot\", not two"},
        BadScript{"set_without_value",
                  WithMessages(R"({"message": "edit_options", "tool": 0, "dialog": [{"set": 3}]})"),
                  "messages[0] (edit_options).dialog[0]: \"value\" is missing: the number typed "
                  "into the item"},
        BadScript{
            "check_with_a_number",
            WithMessages(
                R"({"message": "edit_options", "tool": 0, "dialog": [{"check": 41, "value": 1}]})"),
            "messages[0] (edit_options).dialog[0]: \"value\" must be true or false (leave "
            "it out to toggle)"},
        BadScript{
            "negative_entry",
            WithMessages(
                R"({"message": "edit_options", "tool": 3, "dialog": [{"popup": 60, "entry": -1}]})"),
            "messages[0] (edit_options).dialog[0]: \"entry\" must be an entry index from 0"},
        BadScript{"unknown_field",
                  WithMessages(R"({"message": "about", "dialog": [{"press": 1, "entry": 2}]})"),
                  "messages[0] (about).dialog[0]: unknown field \"entry\" (fields: press)"},
        BadScript{"dialog_on_a_drag",
                  WithMessages(R"({"message": "drag", "tool": 0, "at": [0, 0], "dialog": []})"),
                  "messages[0] (drag): unknown field \"dialog\" (fields: message, tool, at, "
                  "modifiers)"},
        // Found when the dialog is open.
        BadScript{"no_such_item", WithMessages(R"({"message": "edit_options", "tool": "Framed",
                                   "dialog": [{"set": 3, "value": 5}, {"press": 99}]})"),
                  "messages[0] (edit_options).dialog[1]: dialog \"Tool Dialog 0\" has no item 99"},
        BadScript{"number_into_a_check_box",
                  WithMessages(R"({"message": "edit_options", "tool": "Framed",
                                   "dialog": [{"set": 41, "value": 5}]})"),
                  "messages[0] (edit_options).dialog[0]: item 41 (ADM Text Check Box Type) takes "
                  "no number"},
        BadScript{"entry_past_the_popup",
                  WithMessages(R"({"message": "edit_options", "tool": "Framed",
                                   "dialog": [{"popup": 60, "entry": 4}]})"),
                  "messages[0] (edit_options).dialog[0]: item 60 (ADM Popup List Type) has no "
                  "entry 4 (it has 4)"},
        BadScript{"press_a_label",
                  WithMessages(R"({"message": "about", "dialog": [{"press": -1}]})"),
                  "messages[0] (about).dialog[0]: item -1 (ADM Text Static Type) is not a button"},
        BadScript{"actions_after_the_dialog_closed",
                  WithMessages(R"({"message": "edit_options", "tool": "Drag",
                                   "dialog": [{"press": 2}, {"snapshot": "late"}]})"),
                  "messages[0] (edit_options).dialog[1]: no dialog was open for this action (the "
                  "message's dialogs had closed)"},
        // The Ring tool has no options dialog.
        BadScript{"actions_without_a_dialog",
                  WithMessages(R"({"message": "edit_options", "tool": "Ring",
                                   "dialog": [{"press": 1}]})"),
                  "messages[0] (edit_options).dialog[0]: no dialog was open for this action (the "
                  "message's dialogs had closed)"}));

// The script is never written, and the folder must still be empty afterwards: the missing input
// stops the run before any output file is made.
TEST(KavroProgram, MissingScriptFile) {
  KavroFolder folder;
  const KavroRun run = folder.Run("run missing.json --svg out.svg");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "kavro: missing.json: no such file\n");
  EXPECT_TRUE(folder.Files().empty());
}

// out.svg exists beforehand; a refused script must leave its bytes unchanged and add no file
// beside it, which rules out truncating out.svg before the script is checked.
TEST(KavroProgram, BadScriptLeavesAnExistingOutputAsItWas) {
  KavroFolder folder;
  folder.Write("out.svg", "the user's drawing");
  folder.Write("script.json", WithMessages(R"({"message": "drgg"})"));
  EXPECT_EQ(folder.Run("run script.json --svg out.svg").exitCode, 2);
  EXPECT_EQ(folder.Read("out.svg"), "the user's drawing");
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"out.svg", "script.json"}));
}

// /dev/zero is a character device that yields zero bytes without end, so it has to be refused by
// its kind, as the error states, rather than read.
TEST(KavroProgram, RefusesADeviceAsAScript) {
  KavroFolder folder;
  const KavroRun run = folder.Run("run /dev/zero --svg out.svg");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "kavro: /dev/zero: is a device, not a script\n");
  EXPECT_TRUE(folder.Files().empty());
}

TEST(KavroProgram, RefusesAScriptPastTheSizeOfAnyScript) {
  KavroFolder folder;
  // 16 << 20 is 16,777,216 bytes, exactly 16 MiB of x; the JSON around it adds 31 bytes, so the
  // file is past the limit named in the error.
  folder.Write("big.json", R"({"messages": [], "comment": ")" + std::string(16 << 20, 'x') + "\"}");
  const KavroRun run = folder.Run("run big.json --svg out.svg");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "kavro: big.json: is larger than 16 MiB, more than a script may be\n");
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"big.json"});
}

// A leaf of two shapes, 20 by 10, y down as SVG has it.
constexpr const char *kLeafSvg =
    "<svg xmlns='http://www.w3.org/2000/svg'>\n"
    "<g fill='#2a7'><path d='M 0 0 H 20 V 10 Z'/><circle cx='5' cy='5' r='1' fill='#fff'/></g>\n"
    "</svg>\n";

// A script that places one instance of the SVG file `svg` as the symbol "leaf".
std::string DrawsSvgSymbol(const std::string &svg) {
  // The name is placed into a JSON string without escaping, so it must hold no quote or backslash.
  // The one Duplicate stroke from (0, 0) to (60, 0), with "leaf" selected, gives the run a use of
  // the symbol.
  return R"({"symbols": [{"name": "leaf", "svg": ")" + svg + R"("}], "selected": "leaf",
             "messages": [{"message": "stroke", "tool": "Duplicate", "path": [[0, 0], [60, 0]]}]})";
}

// The script lives in art/ and names "leaf.svg" bare, and the SVG file exists only in art/, so a
// successful run shows that the name is resolved from the script's folder.
TEST(KavroProgram, DrawsASymbolReadFromAnSvgFileBesideTheScript) {
  KavroFolder folder;
  std::filesystem::create_directory(folder.Path("art"));
  folder.Write("art/leaf.svg", kLeafSvg);
  folder.Write("art/script.json", DrawsSvgSymbol("leaf.svg"));
  const KavroRun run = folder.Run("run art/script.json --json dump.json --svg out.svg");
  // ASSERT stops the test on a failed run, before it tries to read a dump that would not exist.
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string dump = folder.Read("dump.json");
  // The dump flips y: the SVG's H 20 from (0, 0) becomes L 20 0, and V 10 becomes L 20 -10. The
  // three-digit fill #2a7 comes back with each digit doubled as #22aa77. The bounds [0, 0, 20,
  // -10] also take in the circle, whose x and y run from 4 to 6, inside the triangle's box.
  EXPECT_NE(dump.find(R"("path": "M 0 0 L 20 0 L 20 -10 Z", "fill": "#22aa77")"), std::string::npos)
      << dump;
  EXPECT_NE(dump.find(R"("bounds": [0, 0, 20, -10])"), std::string::npos) << dump;
  // The SVG output must hold a <use element for the placed instance.
  EXPECT_NE(folder.Read("out.svg").find("<use"), std::string::npos);
}

// The standard input is read whether the shell opened a file or a pipe
// there, and so is an unnamed pipe the shell hands over with <(...): the
// user chose what feeds them.
TEST(KavroProgram, ScriptFromStandardInputNamesSvgFilesFromTheWorkingFolder) {
  // Here leaf.svg lies in the working folder and not in art/, so a script read through standard
  // input or a pipe cannot have its SVG name resolved from art/. The three commands feed the same
  // script through a redirection, a shell pipe and a bash process substitution.
  KavroFolder folder;
  std::filesystem::create_directory(folder.Path("art"));
  folder.Write("leaf.svg", kLeafSvg);
  folder.Write("art/script.json", DrawsSvgSymbol("leaf.svg"));
  // KAVRO_APP_PATH is a string literal, joined to the pieces around it at compile time; the loop
  // makes a std::string of each command.
  for (const std::string commandLine :
       {"'" KAVRO_APP_PATH "' run /dev/stdin --json dump.json < art/script.json",
        "cat art/script.json | '" KAVRO_APP_PATH "' run /dev/stdin --json dump.json",
        "bash -c \"'" KAVRO_APP_PATH "' run <(cat art/script.json) --json dump.json\""}) {
    // Removing the dump first keeps one command line's dump from satisfying the next command's
    // check.
    std::filesystem::remove(folder.Path("dump.json"));
    const KavroRun run = folder.RunCommandLine(commandLine);
    ASSERT_EQ(run.exitCode, 0) << commandLine << ": " << run.err;
    EXPECT_NE(folder.Read("dump.json").find("M 0 0 L 20 0 L 20 -10 Z"), std::string::npos);
  }
}

// A FIFO is refused as an input without waiting for a writer, which would
// be a wait without end; "timeout" ends the program if it waits after all.
TEST(KavroProgram, RefusesAFifoAsAScriptOrAnSvgFileWithoutWaiting) {
  // mkfifo makes two named pipes; opening one for reading waits until a writer opens it, and
  // nothing here ever does. If the program waited anyway, timeout would end it after 60 seconds
  // and the exit code would not be 2.
  KavroFolder folder;
  folder.Write("script.json", DrawsSvgSymbol("pipe.svg"));
  ASSERT_EQ(mkfifo(folder.Path("pipe.json").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(folder.Path("pipe.svg").c_str(), 0600), 0);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"pipe.json",
       "kavro: pipe.json: is a FIFO, not a script (only regular files are read, or a pipe the "
       "shell hands over: /dev/stdin or <(...))\n"},
      {"script.json",
       "kavro: script.json: symbols[0]: pipe.svg: is a FIFO, not an SVG file (only regular files "
       "are read)\n"}};
  // The first case gives a FIFO as the script itself; the second gives a regular script whose
  // symbol names the FIFO pipe.svg, so the refusal is reported under symbols[0].
  for (const auto &[script, error] : cases) {
    const KavroRun run =
        folder.RunCommandLine("timeout 60 '" KAVRO_APP_PATH "' run " + script + " --svg out.svg");
    EXPECT_EQ(run.exitCode, 2) << script;
    EXPECT_EQ(run.err, error);
  }
  // Both FIFOs stay in place and no output file appears beside them.
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"pipe.json", "pipe.svg", "script.json"}));
}

// A script whose single symbol names an SVG file that cannot be used; file goes into the script
// through DrawsSvgSymbol, so it must hold no quote or backslash.
struct BadSvg {
  const char *name;
  std::string file;   // what the script names
  std::string svg;    // written as "leaf.svg" when not empty
  std::string error;  // the line after "kavro: script.json: symbols[0]: "
};

// As for BadScript, only the case name is shown in Google Test's output.
void PrintTo(const BadSvg &bad, std::ostream *out) { *out << bad.name; }

class BadSvgTest : public ::testing::TestWithParam<BadSvg> {};

// The folder's listing is taken after the inputs are written, so the final check demands that the
// run added nothing, whichever inputs a case writes.
TEST_P(BadSvgTest, OneLineNamingTheFileAndTheElementExitTwoAndNoOutput) {
  KavroFolder folder;
  folder.Write("script.json", DrawsSvgSymbol(GetParam().file));
  // The cases naming a missing file, a folder or a device leave svg empty, so no leaf.svg is
  // written for them.
  if (!GetParam().svg.empty()) folder.Write("leaf.svg", GetParam().svg);
  const std::vector<std::string> before = folder.Files();
  const KavroRun run = folder.Run("run script.json --svg out.svg --json out.json");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "kavro: script.json: symbols[0]: " + GetParam().error + "\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(folder.Files(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Svg, BadSvgTest,
    ::testing::Values(
        BadSvg{"unsupported_element", "leaf.svg",
               "<svg xmlns='http://www.w3.org/2000/svg'>\n<text>leaf</text></svg>",
               "leaf.svg: <text> at line 2 is not supported (paths, rects, circles, ellipses, "
               "lines, polygons and polylines are)"},
        BadSvg{"filter", "leaf.svg",
               "<svg xmlns='http://www.w3.org/2000/svg'><filter id='f'><feOffset/></filter>"
               "<path d='M 0 0 H 1 V 1' filter='url(#f)'/></svg>",
               "leaf.svg: <filter> at line 1: only a filter of one feGaussianBlur of the source "
               "graphic is supported (it holds <feOffset>)"},
        BadSvg{"not_xml", "leaf.svg", "<svg><g></svg>",
               "leaf.svg: line 1, column 14: not well-formed XML: invalid closing tag name"},
        BadSvg{"no_shapes", "leaf.svg", "<svg xmlns='http://www.w3.org/2000/svg'/>",
               "leaf.svg: has no shapes"},
        BadSvg{"missing", "nowhere.svg", "", "nowhere.svg: no such file"},
        BadSvg{"folder", ".", "", ".: is a folder, not an SVG file"},
        BadSvg{"device", "/dev/zero", "", "/dev/zero: is a device, not an SVG file"}));

TEST(KavroProgram, RefusesAnSvgFilePastTheSizeOfAnyScript) {
  KavroFolder folder;
  folder.Write("script.json", DrawsSvgSymbol("big.svg"));
  // (16 << 20) + 1 spaces make the file one byte longer than 16 MiB; the error names the script,
  // the symbol and the SVG file in turn.
  folder.Write("big.svg", std::string((16 << 20) + 1, ' '));
  const KavroRun run = folder.Run("run script.json --svg out.svg");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err,
            "kavro: script.json: symbols[0]: big.svg: is larger than 16 MiB, more than an SVG "
            "file may be\n");
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"big.svg", "script.json"}));
}

// Today's outputs are checked whole before the first one is put in place.
TEST(KavroProgram, AFolderInTheWayOfADialogPictureWritesNothing) {
  KavroFolder folder;
  folder.Write("script.json", WithMessages(R"({"message": "edit_options", "tool": "Framed",
                                               "dialog": [{"snapshot": "page"}, {"press": 1}]})"));
  folder.Write("out.svg", "the user's drawing");
  // create_directories makes pictures and, inside it, a folder under the name of a dialog picture,
  // so that picture cannot be written.
  std::filesystem::create_directories(folder.Path("pictures/dialog-1-closed.svg"));
  const KavroRun run =
      folder.Run("run script.json --svg out.svg --json out.json --dialogs pictures");
  // The failure is in writing, not in the script, so the exit code is 1 rather than the 2 of input
  // errors; neither out.svg nor out.json is touched.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "kavro: pictures/dialog-1-closed.svg: is a folder\n");
  EXPECT_EQ(folder.Read("out.svg"), "the user's drawing");
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"out.svg", "pictures", "script.json"}));
  // pictures holds exactly one entry, the blocking folder itself, so no other dialog picture was
  // written beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("pictures")),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(KavroProgram, WritesThroughALinkAndIntoAFifo) {
  KavroFolder folder;
  folder.Write("script.json", WithMessages(""));
  std::filesystem::create_directory(folder.Path("art"));
  // create_symlink(target, link) makes drawing.svg a link to art/drawing.svg, a file that does not
  // exist yet; the output must go through the link, leaving it a link and creating the target.
  std::filesystem::create_symlink("art/drawing.svg", folder.Path("drawing.svg"));
  testing::FifoReader dump(folder.Path("dump"));
  const KavroRun run = folder.Run("run script.json --svg drawing.svg --json dump");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("drawing.svg")));
  // rfind(text, 0) searches backwards from position 0, so it can match only at the start:
  // comparing its result with 0 is a starts-with check, used here and below.
  EXPECT_EQ(folder.Read("art/drawing.svg").rfind("<?xml", 0), 0u);
  // The dump must go into the FIFO and leave it a FIFO, not replace it with a regular file.
  EXPECT_TRUE(std::filesystem::is_fifo(folder.Path("dump")));
  EXPECT_EQ(dump.Read().rfind("{", 0), 0u);
}

// The runner sends the standard output to ".stdout" in the folder: an output
// of that name is the standard output, which then carries the file alone.
TEST(KavroProgram, AnOutputOnTheStandardOutputHasItToItself) {
  KavroFolder folder;
  folder.Write("script.json", WithMessages(""));
  const KavroRun run = folder.Run("run script.json --svg .stdout");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The SVG must then be the whole of standard output: it starts with the XML declaration and ends
  // with </svg> and a newline, seven characters.
  EXPECT_EQ(run.out.rfind("<?xml", 0), 0u);
  // If the output were shorter than seven characters, size() - 7 would wrap around and substr
  // would throw std::out_of_range, which Google Test reports as a failure.
  EXPECT_EQ(run.out.substr(run.out.size() - 7), "</svg>\n");
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"script.json"});
}

// "--json -" is the standard output too, written with the other outputs.
TEST(KavroProgram, TheDumpGoesToTheStandardOutputWithADash) {
  KavroFolder folder;
  folder.Write("script.json", WithMessages(""));
  // "-" sends the dump to standard output while out.svg is written as a file; the dump must be all
  // of standard output, opening with the results list and ending with a closing brace and a
  // newline.
  const KavroRun run = folder.Run("run script.json --json - --svg out.svg");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.rfind("{\n  \"results\": [", 0), 0u);
  EXPECT_EQ(run.out.substr(run.out.size() - 2), "}\n");
  EXPECT_EQ(folder.Read("out.svg").rfind("<?xml", 0), 0u);
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"out.svg", "script.json"}));
}

// Every regular file in the folder, hidden ones too, with its content.
std::map<std::string, std::string> Contents(const KavroFolder &folder) {
  std::map<std::string, std::string> contents;
  // is_regular_file follows symbolic links, so a link to a regular file is read through and
  // recorded with its target's bytes, while FIFOs and folders are left out. Comparing two such
  // maps catches any changed, added or removed regular file.
  for (const std::string &name : folder.Files()) {
    if (std::filesystem::is_regular_file(folder.Path(name))) contents[name] = folder.Read(name);
  }
  return contents;
}

// A run whose output would be one of its inputs, reached by whatever name.
struct InputAsOutput {
  const char *name;
  std::function<void(const KavroFolder &)> setUp;  // besides script.json and k.svg
  std::string commandLine;                         // after "kavro"; "{}" is the folder
  std::string environment;                         // before it, "NAME=value"
  // Compared with the whole of standard error once each "{}" in it is replaced by the folder's
  // root.
  std::string error;
};

void PrintTo(const InputAsOutput &bad, std::ostream *out) { *out << bad.name; }

class InputAsOutputTest : public ::testing::TestWithParam<InputAsOutput> {};

// Replaces every "{}" in text with the folder's root path; text without "{}" comes back unchanged,
// so an empty environment stays empty. For example "KAVRO_MODULE={}/m.so" becomes the root
// followed by /m.so.
std::string InFolder(std::string text, const KavroFolder &folder) {
  for (std::size_t at = text.find("{}"); at != std::string::npos; at = text.find("{}")) {
    text.replace(at, 2, folder.Root().string());
  }
  return text;
}

// Only what a case needs beyond k.svg and script.json is set up, and the contents are recorded
// after that, so the run must change no byte of any regular file, those reached through links
// included.
TEST_P(InputAsOutputTest, OneLineExitTwoAndNothingWritten) {
  KavroFolder folder;
  folder.Write("k.svg", kLeafSvg);
  folder.Write("script.json", DrawsSvgSymbol("k.svg"));
  GetParam().setUp(folder);
  const std::map<std::string, std::string> before = Contents(folder);
  // The environment text stands before the program path, where a POSIX shell sets the variable for
  // that one command only; with an empty environment the line simply begins with a space.
  const KavroRun run =
      folder.RunCommandLine(InFolder(GetParam().environment, folder) + " '" + KAVRO_APP_PATH "' " +
                            InFolder(GetParam().commandLine, folder));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, InFolder(GetParam().error, folder) + "\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Contents(folder), before);
}

// The set-up for cases whose command line alone makes the clash.
void NothingMore(const KavroFolder &) {}

// With default options copy_file throws std::filesystem::filesystem_error if m.so already exists.
void CopyModule(const KavroFolder &folder) {
  std::filesystem::copy_file(KAVRO_MODULE_PATH, folder.Path("m.so"));
}

// Each case points an output at a file the run reads: k.svg directly, k.svg through the link
// dump.json, the script through the hard link s.svg, or the module. The module may be given with
// --module or found through KAVRO_MODULE, and in "module_of_the_demo" the demo's file argument
// m.so is checked as its --svg output. The error names the output as written on the command line
// and the input as the run knows it.
INSTANTIATE_TEST_SUITE_P(
    Inputs, InputAsOutputTest,
    ::testing::Values(
        InputAsOutput{"svg_file_of_the_script", NothingMore, "run script.json --svg k.svg", "",
                      "kavro: k.svg: --svg would replace the run's input k.svg (an SVG file of the "
                      "script)"},
        InputAsOutput{"svg_file_through_a_link",
                      [](const KavroFolder &f) {
                        // The link dump.json points at k.svg by a relative target, resolved from
                        // the link's own folder.
                        std::filesystem::create_symlink("k.svg", f.Path("dump.json"));
                      },
                      "run script.json --svg out.svg --json dump.json", "",
                      "kavro: dump.json: --json would replace the run's input k.svg (an SVG file "
                      "of the script)"},
        InputAsOutput{"script_through_a_hard_link",
                      [](const KavroFolder &f) {
                        // s.svg becomes a second name for the script's file; the two paths differ,
                        // so the clash is not visible in the names.
                        std::filesystem::create_hard_link(f.Path("script.json"), f.Path("s.svg"));
                      },
                      "run script.json --svg s.svg", "",
                      "kavro: s.svg: --svg would replace the run's input script.json (the "
                      "script)"},
        InputAsOutput{"module_given", CopyModule, "run script.json --module m.so --json m.so", "",
                      "kavro: m.so: --json would replace the run's input m.so (the module)"},
        InputAsOutput{"module_found_through_a_link",
                      [](const KavroFolder &f) {
                        CopyModule(f);
                        // out.svg is a link to the copied module, which this case has the run find
                        // through KAVRO_MODULE.
                        std::filesystem::create_symlink("m.so", f.Path("out.svg"));
                      },
                      "run script.json --svg out.svg", "KAVRO_MODULE={}/m.so",
                      "kavro: out.svg: --svg would replace the run's input {}/m.so (the module)"},
        InputAsOutput{"module_of_the_demo", CopyModule, "demo --module m.so m.so", "",
                      "kavro: m.so: --svg would replace the run's input m.so (the module)"},
        // The dialog pictures' names are made by the run: checked as they
        // are written, still before anything is.
        InputAsOutput{"dialog_picture",
                      [](const KavroFolder &f) {
                        // The SVG file that the symbol reads carries the name of a dialog picture,
                        // which the run would write into the folder given with --dialogs, as the
                        // expected error shows.
                        f.Write("dialog-1-closed.svg", kLeafSvg);
                        // Replaces the shared script with one whose symbol is that file and which
                        // opens Framed's options and presses item 1.
                        f.Write("script.json",
                                R"({"symbols": [{"name": "leaf", "svg": "dialog-1-closed.svg"}],
                                    "selected": "leaf", "messages": [
                                    {"message": "edit_options", "tool": "Framed",
                                     "dialog": [{"press": 1}]}]})");
                      },
                      "run script.json --svg out.svg --dialogs .", "",
                      "kavro: ./dialog-1-closed.svg: --dialogs would replace the run's input "
                      "dialog-1-closed.svg (an SVG file of the script)"}));

// A script of 300,000 expanded arrows, whose SVG file takes tens of
// megabytes: the signal can come while it is being written.
std::string LargeOutputScript() {
  // The first message sets Duplicate's copies to 1000 and turns expandSymbol on. Each of the 50
  // strokes then runs from (0, i) to (1000, 1000 + i), so no two share a path; for i = 3 the path
  // is [[0, 3], [1000, 1003]].
  std::string messages =
      R"({"message": "settings", "tool": "Duplicate", "values": {"copies": 1000,
          "expandSymbol": true}})";
  for (int i = 0; i < 50; ++i) {
    messages += R"(, {"message": "stroke", "tool": "Duplicate", "path": [[0, )" +
                std::to_string(i) + "], [1000, " + std::to_string(1000 + i) + "]]}";
  }
  return WithMessages(messages);
}

// The program's state, as the kernel names the function it waits in.
std::string WaitingIn(pid_t process) {
  // On Linux /proc/<pid>/wchan holds the name of the kernel function a sleeping process waits in;
  // if the file cannot be opened, getline fails and the result is empty, which never equals the
  // name the test waits for.
  std::ifstream in("/proc/" + std::to_string(process) + "/wchan");
  std::string function;
  std::getline(in, function);
  return function;
}

struct Interruption {
  const char *name;
  // The signal sent to the program, such as SIGINT.
  int signal;
  bool waitForTheFifo;  // signal once it waits for the FIFO's reader, else at once
};

void PrintTo(const Interruption &interruption, std::ostream *out) { *out << interruption.name; }

class InterruptionTest : public ::testing::TestWithParam<Interruption> {};

// Writes the SVG file and a dump into a FIFO that the test never opens: the
// program writes the file's temporary, then waits for the FIFO's reader,
// and the signal comes while it writes or while it waits.
TEST_P(InterruptionTest, LeavesNoTemporaryAndTheTargetAsItWas) {
  KavroFolder folder;
  folder.Write("script.json", LargeOutputScript());
  // out.svg holds old bytes that must survive the interrupted run.
  folder.Write("out.svg", "the user's drawing");
  ASSERT_EQ(mkfifo(folder.Path("dump").c_str(), 0600), 0);
  const pid_t kavro = fork();
  if (kavro == 0) {
    // _exit(127) ends the child if chdir or execl fails, without running the exit handlers of the
    // forked copy of the test process.
    if (chdir(folder.Root().c_str()) != 0) _exit(127);
    // log is opened close-on-exec, but the copies dup2 makes on descriptors 1 and 2 do not carry
    // that flag, so the program's standard output and error both go into log, which the failure
    // message below reads.
    const int log = open("log", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    dup2(log, STDOUT_FILENO);
    dup2(log, STDERR_FILENO);
    execl(KAVRO_APP_PATH, "kavro", "run", "script.json", "--svg", "out.svg", "--json", "dump",
          static_cast<char *>(nullptr));
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + testing::kFifoPatience;
  // With waitForTheFifo the moment comes when the kernel reports the process in wait_for_partner,
  // where opening a FIFO waits for its other end; otherwise it comes as soon as any name starting
  // with .kavro- appears in the folder, taken as the program's temporary file.
  const auto ready = [&] {
    if (GetParam().waitForTheFifo) return WaitingIn(kavro) == "wait_for_partner";
    for (const std::string &name : folder.Files()) {
      if (name.rfind(".kavro-", 0) == 0) return true;
    }
    return false;
  };
  while (!ready() && std::chrono::steady_clock::now() < deadline) usleep(1000);
  EXPECT_TRUE(ready());
  kill(kavro, GetParam().signal);
  int status = 0;
  // waitpid reaps the child. WIFSIGNALED with the same WTERMSIG demands that the program die of
  // that signal itself rather than turn it into an ordinary exit; a wrong status prints the log.
  waitpid(kavro, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal)
      << "status " << status << ": " << folder.Read("log");
  // The listing must be exactly the three names from before the run plus log: no .kavro- temporary
  // is left behind.
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"dump", "log", "out.svg", "script.json"}));
  EXPECT_EQ(folder.Read("out.svg"), "the user's drawing");
}

// Each of SIGINT, SIGTERM and SIGHUP is sent at both moments, giving six cases.
INSTANTIATE_TEST_SUITE_P(
    Signals, InterruptionTest,
    ::testing::Values(Interruption{"interrupt_while_writing", SIGINT, false},
                      Interruption{"terminate_while_writing", SIGTERM, false},
                      Interruption{"hang_up_while_writing", SIGHUP, false},
                      Interruption{"interrupt_waiting_for_the_fifo", SIGINT, true},
                      Interruption{"terminate_waiting_for_the_fifo", SIGTERM, true},
                      Interruption{"hang_up_waiting_for_the_fifo", SIGHUP, true}));

struct BadCommandLine {
  const char *name;
  const char *arguments;
  const char *error;
};

void PrintTo(const BadCommandLine &bad, std::ostream *out) { *out << bad.name; }

class BadCommandLineTest : public ::testing::TestWithParam<BadCommandLine> {};

// script.json exists so that commands naming it get past the missing-file check; the final listing
// shows that no output file was made.
TEST_P(BadCommandLineTest, OneLineAndExitTwo) {
  KavroFolder folder;
  folder.Write("script.json", WithMessages(""));
  const KavroRun run = folder.Run(GetParam().arguments);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, std::string(GetParam().error) + "\n");
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"script.json"});
}

// Whole-number options take only decimal digits: hexadecimal, a fraction, an exponent, a leading
// space and the empty string are refused as not whole, and values that parse are then checked
// against the range. 18446744073709551616 is 2^64, one past the largest seed. "--max-art=-5" joins
// the value to its option, and -5 reaches the range check. Two outputs clash when they name one
// file, as out and ./out do, or both name standard output, as "-" for --json and .stdout do.
INSTANTIATE_TEST_SUITE_P(
    Arguments, BadCommandLineTest,
    ::testing::Values(
        BadCommandLine{"no_command", "", "kavro: A subcommand is required (see kavro --help)"},
        BadCommandLine{"no_script", "run", "kavro: script is required (see kavro --help)"},
        BadCommandLine{"unknown_option", "run script.json --svgg out.svg",
                       "kavro: The following arguments were not expected: out.svg --svgg (see "
                       "kavro --help)"},
        BadCommandLine{"seed_not_a_number", "run script.json --seed seven",
                       "kavro: --seed: \"seven\" is not a whole number (see kavro --help)"},
        BadCommandLine{"seed_negative", "run script.json --seed -1",
                       "kavro: --seed: \"-1\" is out of range 0 to 18446744073709551615 (see "
                       "kavro --help)"},
        BadCommandLine{"seed_past_64_bits", "run script.json --seed 18446744073709551616",
                       "kavro: --seed: \"18446744073709551616\" is out of range 0 to "
                       "18446744073709551615 (see kavro --help)"},
        BadCommandLine{"seed_with_a_fraction", "run script.json --seed 7.5",
                       "kavro: --seed: \"7.5\" is not a whole number (see kavro --help)"},
        BadCommandLine{"seed_in_hexadecimal", "run script.json --seed 0x10",
                       "kavro: --seed: \"0x10\" is not a whole number (see kavro --help)"},
        BadCommandLine{"max_art_in_hexadecimal", "run script.json --max-art 0x10",
                       "kavro: --max-art: \"0x10\" is not a whole number (see kavro --help)"},
        BadCommandLine{"max_art_with_a_space", "run script.json --max-art ' 5'",
                       "kavro: --max-art: \" 5\" is not a whole number (see kavro --help)"},
        BadCommandLine{"max_art_with_an_exponent", "demo out.svg --max-art 1e3",
                       "kavro: --max-art: \"1e3\" is not a whole number (see kavro --help)"},
        BadCommandLine{"max_art_empty", "run script.json --max-art ''",
                       "kavro: --max-art: \"\" is not a whole number (see kavro --help)"},
        BadCommandLine{"max_art_zero", "run script.json --max-art 0",
                       "kavro: --max-art: \"0\" is out of range 1 to 1000000000 (see kavro "
                       "--help)"},
        BadCommandLine{"max_art_negative", "run script.json --max-art=-5",
                       "kavro: --max-art: \"-5\" is out of range 1 to 1000000000 (see kavro "
                       "--help)"},
        BadCommandLine{"max_art_past_its_limit", "run script.json --max-art 1000000001",
                       "kavro: --max-art: \"1000000001\" is out of range 1 to 1000000000 (see "
                       "kavro --help)"},
        BadCommandLine{"output_and_json_both_on_standard_output",
                       "run script.json --json - --svg .stdout",
                       "kavro: .stdout: given for both --svg and --json - (standard output)"},
        BadCommandLine{"missing_module", "run script.json --module nowhere.so",
                       "kavro: --module: File does not exist: nowhere.so (see kavro --help)"},
        BadCommandLine{"output_folder_missing", "run script.json --svg nowhere/out.svg",
                       "kavro: nowhere/out.svg: the folder nowhere does not exist"},
        BadCommandLine{"output_is_the_script", "run script.json --json script.json",
                       "kavro: script.json: --json would replace the run's input script.json (the "
                       "script)"},
        BadCommandLine{"same_output_twice", "run script.json --svg out --json ./out",
                       "kavro: out: given for both --svg and --json"},
        BadCommandLine{"module_not_a_module", "run script.json --module script.json",
                       "kavro: cannot load the module: script.json: not an ELF file"}));

// Leading zeros are decimal: "--seed 010" is the seed 10, not 8.
TEST(KavroProgram, WholeNumberOptionsAreDecimal) {
  KavroFolder folder;
  folder.Write("script.json", WithMessages(R"({"message": "stroke", "tool": "Random",
                                               "path": [[0, 0], [40, 30], [80, 10]]})"));
  std::vector<std::string> dumps;
  // The first run reads --seed 010 and --max-art 0100, the second only --seed 10; equal dumps show
  // that 010 is read as 10 and that --max-art 0100 leaves this dump unchanged.
  for (const char *options : {"--seed 010 --max-art 0100", "--seed 10"}) {
    const KavroRun run = folder.Run(std::string("run script.json --json - ") + options);
    EXPECT_EQ(run.exitCode, 0) << options << ": " << run.err;
    dumps.push_back(run.out);
  }
  EXPECT_EQ(dumps[0], dumps[1]);
  // Seed 8, the octal reading of 010, gives a different dump, so the equality above cannot come
  // from a seed that has no effect.
  const KavroRun octal = folder.Run("run script.json --json - --seed 8");
  EXPECT_NE(octal.out, dumps[0]);
}

// The main help must mention each subcommand and the exit codes; the run help must mention each
// option, the "dialog" field of scripts and script-format.md; the demo help must mention its
// default file.
TEST(KavroProgram, HelpExplainsEveryCommand) {
  KavroFolder folder;
  const KavroRun help = folder.Run("--help");
  EXPECT_EQ(help.exitCode, 0);
  for (const char *command : {"run", "demo", "info", "Exit codes"}) {
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
  }
  const KavroRun run = folder.Run("run --help");
  EXPECT_EQ(run.exitCode, 0);
  for (const char *option :
       {"--svg", "--json", "--seed", "--module", "--dialogs", "\"dialog\"", "script-format.md"}) {
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  }
  const KavroRun demo = folder.Run("demo --help");
  EXPECT_EQ(demo.exitCode, 0);
  EXPECT_NE(demo.out.find("kavro-demo.svg"), std::string::npos);
}

TEST(KavroProgram, DemoWritesItsDefaultFile) {
  KavroFolder folder;
  // With no file argument demo writes kavro-demo.svg in the working folder, reports it on standard
  // output and makes no other file.
  const KavroRun run = folder.Run("demo");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("drew kavro-demo.svg"), std::string::npos) << run.out;
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"kavro-demo.svg"});
  EXPECT_EQ(folder.Read("kavro-demo.svg").rfind("<?xml", 0), 0u);
}

TEST(KavroProgram, InfoListsWhatScriptsCanName) {
  KavroFolder folder;
  // Each entry stands on its own line after two spaces. Tools appear with their positions and
  // quoted titles whose leading space belongs to the title: position 0 is " Vrol Duplicate" and 15
  // is " Vrol Ring", the first and last of the 16 tools named in the tool errors.
  const KavroRun run = folder.Run("info");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  for (const char *entry :
       {"  arrow\n", "  target\n", "flipAlternate", "  AI Symbol Suite.NewInstance\n",
        "  0: \" Vrol Duplicate\"\n", "  15: \" Vrol Ring\"\n"}) {
    EXPECT_NE(run.out.find(entry), std::string::npos) << entry;
  }
}

}  // namespace
}  // namespace kavro::app
