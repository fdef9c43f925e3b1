/*
 * Turns a script's JSON text into a Script: a palette of symbols, an optional selection, a random
 * setup, a list of messages and captions. The text first goes through ScriptTreeBuilder, a SAX
 * handler that builds the tree and refuses duplicate fields, U+0000 and deep nesting. The Read*
 * functions then walk the tree, each checking one part and throwing ScriptError for the first
 * problem, with a place such as "messages[2] (drag)". The fields each message or dialog action may
 * have come from per-kind tables, so an unknown field fails instead of passing unnoticed.
 * MessageSequence then replays the messages to check the order of module loads and strokes.
 * ImportSvgSymbols is a separate call that fills in the art of symbols given as SVG files, through
 * a reader the caller supplies.
 */
#include "app/script.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/settings_fields.h"
#include "host/host_error.h"
#include "host/output/art_json.h"
#include "host/safe_text.h"
#include "host/svg_import.h"

namespace kavro::app {
namespace {

using Json = nlohmann::json;

// One row of the message table: the kind, the text a script writes after "message", and the other
// fields that kind accepts, which ReadMessage hands to RejectUnknownFields.
struct MessageType {
  MessageKind kind;
  const char *name;
  std::vector<std::string_view> fields;  // besides "message" and "comment"
};

// Built once, on first use. Each name is matched exactly against a message's "message" string, and
// the table order is the order in which the "unknown message" error lists the names.
const std::vector<MessageType> &MessageTypes() {
  using K = MessageKind;
  // Shared by the pointer-driven tool messages; stroke differs by taking "path" instead of "at",
  // and edit_options also takes "dialog".
  static const std::vector<std::string_view> kToolFields{"tool", "at", "modifiers"};
  static const std::vector<MessageType> types{
      {K::Startup, "startup", {}},
      {K::Shutdown, "shutdown", {}},
      {K::About, "about", {"dialog"}},
      {K::Unload, "unload", {}},
      {K::Reload, "reload", {}},
      {K::MouseDown, "mouse_down", kToolFields},
      {K::Drag, "drag", kToolFields},
      {K::MouseUp, "mouse_up", kToolFields},
      {K::Stroke, "stroke", {"tool", "path", "modifiers"}},
      {K::Select, "select", kToolFields},
      {K::Deselect, "deselect", kToolFields},
      {K::TrackCursor, "track_cursor", kToolFields},
      {K::EditOptions, "edit_options", {"tool", "at", "modifiers", "dialog"}},
      {K::Raw, "raw", {"caller", "selector"}},
      {K::Fault, "fault", {"operation", "code", "call", "every", "suite"}},
      {K::ClearFaults, "clear_faults", {}},
      {K::Settings, "settings", {"tool", "values"}},
      {K::SelectSymbol, "select_symbol", {"symbol"}},
      {K::AddSymbol, "add_symbol", {"symbol"}},
      {K::Undo, "undo", {}},
      {K::Redo, "redo", {}},
      {K::AddLayer, "add_layer", {"title"}},
      {K::SelectLayer, "select_layer", {"layer"}},
      {K::RenameLayer, "rename_layer", {"layer", "title"}},
      {K::DeleteLayer, "delete_layer", {"layer"}},
      {K::MoveLayer, "move_layer", {"layer", "to"}},
      {K::HideLayer, "hide_layer", {"layer", "hidden"}},
      {K::LockLayer, "lock_layer", {"layer", "locked"}},
  };
  return types;
}

// Linear search over the table with no end check, so each kind passed in must have a row in
// MessageTypes.
const MessageType &TypeOf(MessageKind kind) {
  return *std::find_if(MessageTypes().begin(), MessageTypes().end(),
                       [kind](const MessageType &type) { return type.kind == kind; });
}

// Comma-separated list for error texts: {"seed", "sequence"} gives "seed, sequence", and an empty
// list gives an empty string.
std::string Joined(const std::vector<std::string_view> &names) {
  std::string text;
  for (const std::string_view name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

// Takes views of the strings, which stay valid for the length of the call because `names` outlives
// it.
std::string Joined(const std::vector<std::string> &names) {
  return Joined(std::vector<std::string_view>(names.begin(), names.end()));
}

// Fields other than `known` (and "comment", allowed everywhere) are refused:
// a misspelt field would otherwise be silently ignored.
void RejectUnknownFields(const Json &object, const std::vector<std::string_view> &known,
                         const std::string &where) {
  // nlohmann's default object keeps its keys sorted, so when several fields are unknown, the one
  // reported is the alphabetically first.
  for (auto it = object.begin(); it != object.end(); ++it) {
    // "comment" is accepted on every object without being listed, so scripts can carry notes
    // anywhere a field check is done.
    if (it.key() == "comment" || std::find(known.begin(), known.end(), it.key()) != known.end()) {
      continue;
    }
    throw ScriptError(
        where, "unknown field " + QuotedForError(it.key()) +
                   (known.empty() ? " (it takes none)" : " (fields: " + Joined(known) + ")"));
  }
}

// A null result means the key is absent. On a value that is not an object, find returns end(), so
// this also gives null for arrays and scalars.
const Json *Field(const Json &object, const char *key) {
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// An integer of the JSON text within [low, high]; numbers written with a
// fraction or an exponent are not integers here.
std::optional<int64_t> IntegerIn(const Json &value, int64_t low, int64_t high) {
  // Only values the reader stored as integers pass: 3 passes, while 3.0 and 3e0 are floats and
  // fail.
  if (!value.is_number_integer()) return std::nullopt;
  // Checked before get<int64_t>, which would wrap a large unsigned value: 18446744073709551615
  // would otherwise read as -1.
  if (value.is_number_unsigned() &&
      value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    return std::nullopt;
  }
  const auto number = value.get<int64_t>();
  if (number < low || number > high) return std::nullopt;
  return number;
}

std::optional<KvPoint> PointOf(const Json &value) {
  // Exactly two elements; [1], [1, 2, 3] and an object all give nullopt, and the caller words the
  // error.
  if (!value.is_array() || value.size() != 2) return std::nullopt;
  const std::optional<float> x = host::FloatOfJson(value[0]);
  const std::optional<float> y = host::FloatOfJson(value[1]);
  if (!x || !y) return std::nullopt;
  return KvPoint{*x, *y};
}

// `key` only names the field in the error, so the same reader serves "at" in messages and in
// captions.
KvPoint ReadPoint(const Json &value, const std::string &where, const char *key) {
  const std::optional<KvPoint> point = PointOf(value);
  if (!point) throw ScriptError(where, "\"" + std::string(key) + "\" must be [x, y] numbers");
  return *point;
}

// The `expectation` text follows "is missing:", so the error says what should have been given, not
// only that something is absent.
const Json &Required(const Json &object, const char *key, const std::string &where,
                     const std::string &expectation) {
  const Json *value = Field(object, key);
  if (value == nullptr) {
    throw ScriptError(where, "\"" + std::string(key) + "\" is missing: " + expectation);
  }
  return *value;
}

// Accepts the empty string; callers that must refuse it, such as layer titles, check it
// themselves.
std::string ReadString(const Json &value, const std::string &where, const char *key) {
  if (!value.is_string()) throw ScriptError(where, "\"" + std::string(key) + "\" must be a string");
  return value.get<std::string>();
}

// The palette's selection: a name of the script's symbols, or null for none.
std::string ReadSelection(const Json &value, const std::vector<ScriptSymbol> &symbols,
                          const std::string &where, const char *key) {
  // The result uses the empty string for null, meaning no selection. A name must match a symbol's
  // name exactly, byte for byte.
  const std::string field = "\"" + std::string(key) + "\"";
  if (value.is_null()) return {};
  if (!value.is_string()) throw ScriptError(where, field + " must be a symbol name or null");
  const std::string name = value.get<std::string>();
  const bool known = std::any_of(symbols.begin(), symbols.end(),
                                 [&](const ScriptSymbol &symbol) { return symbol.name == name; });
  if (!known) {
    throw ScriptError(where, field + " names no symbol of \"symbols\": " + QuotedForError(name));
  }
  return name;
}

// --- messages ---------------------------------------------------------------

// A layer's position: which layers there are shows only when the run gets
// there, so the host checks that it names one.
int ReadLayerPosition(const Json &entry, const char *key, const std::string &where) {
  // Required runs first, so a missing field and a bad value give different errors. The upper bound
  // is INT_MAX, which makes the int cast below lossless.
  const std::optional<int64_t> position =
      IntegerIn(Required(entry, key, where, "a layer's position, 0 for the bottom one"), 0,
                std::numeric_limits<int>::max());
  if (!position) {
    throw ScriptError(where, "\"" + std::string(key) +
                                 "\" must be a layer's position: an integer from 0 (the bottom "
                                 "layer)");
  }
  return static_cast<int>(*position);
}

// A title is a non-empty string; a whitespace-only title passes.
std::string ReadLayerTitle(const Json &value, const std::string &where) {
  std::string title = ReadString(value, where, "title");
  if (title.empty()) throw ScriptError(where, "\"title\" must not be empty");
  return title;
}

// An absent flag counts as true, so {"message": "hide_layer", "layer": 1} hides layer 1 and
// "hidden": false is needed to show it.
bool ReadLayerFlag(const Json &entry, const char *key, const std::string &where) {
  const Json *value = Field(entry, key);
  if (value == nullptr) return true;
  if (!value->is_boolean()) {
    throw ScriptError(where, "\"" + std::string(key) + "\" must be true or false");
  }
  return value->get<bool>();
}

// Fills only the LayerEdit parts that the kind uses; the other parts keep the defaults of
// ScriptMessage.
void ReadLayerEdit(const Json &entry, ScriptMessage &message, const std::string &where) {
  LayerEdit &edit = message.layerEdit;
  switch (message.kind) {
    // add_layer returns before the "layer" read at the end, because it names no existing layer;
    // its title is optional.
    case MessageKind::AddLayer:
      if (const Json *title = Field(entry, "title")) edit.title = ReadLayerTitle(*title, where);
      return;
    case MessageKind::RenameLayer:
      edit.title = ReadLayerTitle(Required(entry, "title", where, "the layer's new title"), where);
      break;
    case MessageKind::MoveLayer:
      edit.to = ReadLayerPosition(entry, "to", where);
      break;
    case MessageKind::HideLayer:
      edit.on = ReadLayerFlag(entry, "hidden", where);
      break;
    case MessageKind::LockLayer:
      edit.on = ReadLayerFlag(entry, "locked", where);
      break;
    // select_layer and delete_layer take only "layer", read below like every other kind that
    // reaches the end of the switch.
    default:
      break;
  }
  // Read after the kind's own fields, so a message missing both "title" and "layer" reports
  // "title" first.
  edit.layer = ReadLayerPosition(entry, "layer", where);
}

ToolRef ReadToolRef(const Json &value, const std::string &where) {
  // A string is a tool name with no position, and an integer from 0 is a position with no name;
  // exactly one part of the ToolRef is set.
  if (value.is_string()) return ToolRef{std::nullopt, value.get<std::string>()};
  if (const std::optional<int64_t> position =
          IntegerIn(value, 0, std::numeric_limits<int>::max())) {
    return ToolRef{static_cast<int>(*position), {}};
  }
  throw ScriptError(where, "\"tool\" must be a tool name or a registration position from 0");
}

void ReadToolFields(const Json &entry, ScriptMessage &message, const std::string &where) {
  // "tool" is required for every tool message, while "modifiers", "at" and "path" depend on the
  // kind below.
  message.tool = ReadToolRef(
      Required(entry, "tool", where, "the tool is named by title, last word or position"), where);
  if (const Json *modifiers = Field(entry, "modifiers")) {
    // Any 32-bit pattern from 0 to 4294967295 is allowed; the two casts keep those bits in an
    // int32, so 4294967295 arrives as -1.
    const std::optional<int64_t> word = IntegerIn(*modifiers, 0, 0xFFFFFFFF);
    if (!word) throw ScriptError(where, "\"modifiers\" must be an integer from 0 to 4294967295");
    message.modifiers = static_cast<int32_t>(static_cast<uint32_t>(*word));
  }
  // Only these three kinds need a cursor. select, deselect, track_cursor and edit_options may
  // leave "at" out, and the message's `at` keeps its default.
  const bool needsPoint = message.kind == MessageKind::MouseDown ||
                          message.kind == MessageKind::Drag || message.kind == MessageKind::MouseUp;
  if (message.kind == MessageKind::Stroke) {
    // Each point is checked in turn; the first bad one is named by index, for example "path"[2]
    // for the third point.
    const Json &path = Required(entry, "path", where, "a list of [x, y] points");
    if (!path.is_array() || path.empty()) {
      throw ScriptError(where, "\"path\" must be a list of at least one [x, y] point");
    }
    for (std::size_t i = 0; i < path.size(); ++i) {
      const std::optional<KvPoint> point = PointOf(path[i]);
      if (!point) {
        throw ScriptError(where, "\"path\"[" + std::to_string(i) + "] must be [x, y] numbers");
      }
      message.path.push_back(*point);
    }
  } else if (const Json *at = Field(entry, "at")) {
    message.at = ReadPoint(*at, where, "at");
  } else if (needsPoint) {
    throw ScriptError(where, "\"at\" is missing: the cursor as [x, y]");
  }
}

// Packs four printable ASCII characters big-endian, first character highest: "abcd" gives
// 0x61626364. Any other length, or a byte outside 0x20 to 0x7E, gives nullopt.
std::optional<KvError> FourCharacterCode(std::string_view text) {
  if (text.size() != 4) return std::nullopt;
  uint32_t code = 0;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) {
      return std::nullopt;
    }
    code = (code << 8) | static_cast<unsigned char>(c);
  }
  return static_cast<KvError>(code);
}

// Fills message.fault from the fault message. The fields are checked in a fixed order (operation,
// code, call, every, suite), so the first bad one in that order is the one reported.
void ReadFault(const Json &entry, ScriptMessage &message, const std::string &where) {
  host::Fault &fault = message.fault;
  fault.operation = ReadString(Required(entry, "operation", where, "\"<suite name>.<operation>\""),
                               where, "operation");
  // The operation must be one of the host's own names, exactly as they are listed; an unknown one
  // is refused here instead of matching nothing during the run.
  const std::vector<std::string> operations = host::Host::OperationNames();
  if (std::find(operations.begin(), operations.end(), fault.operation) == operations.end()) {
    throw ScriptError(where, "unknown operation " + QuotedForError(fault.operation) +
                                 " (\"kavro info\" lists the operations)");
  }
  const Json &code = Required(entry, "code", where, "the error code the operation returns");
  // A JSON integer can never be a string, so at most one of `number` and `characters` is set, and
  // a four-character code and a number never compete.
  const std::optional<int64_t> number =
      IntegerIn(code, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  const std::optional<KvError> characters =
      code.is_string() ? FourCharacterCode(code.get<std::string>()) : std::nullopt;
  if (!number && !characters) {
    throw ScriptError(where,
                      "\"code\" must be an integer from -2147483648 to 2147483647 or four "
                      "characters like \"!ico\"");
  }
  fault.code = number ? static_cast<KvError>(*number) : *characters;
  // Refused because the caller wrote "code" to make the operation fail; a code equal to kvNoErr is
  // success and would inject nothing.
  if (fault.code == kvNoErr) throw ScriptError(where, "\"code\" must not be 0, which is success");
  if (const Json *call = Field(entry, "call")) {
    // Read only when given; without it, onCall keeps the default from host::Fault. The smallest
    // accepted value is 1.
    const std::optional<int64_t> n = IntegerIn(*call, 1, std::numeric_limits<int>::max());
    if (!n) throw ScriptError(where, "\"call\" must be an integer from 1");
    fault.onCall = static_cast<int>(*n);
  }
  if (const Json *every = Field(entry, "every")) {
    if (!every->is_boolean()) throw ScriptError(where, "\"every\" must be true or false");
    fault.every = every->get<bool>();
  }
  if (const Json *suite = Field(entry, "suite")) {
    fault.suite = ReadString(*suite, where, "suite");
    // "suite" is accepted only for these two operations; the operation is read first, so it is
    // known by the time this check runs.
    if (fault.operation != "SP Basic Suite.AcquireSuite" &&
        fault.operation != "SP Basic Suite.ReleaseSuite") {
      throw ScriptError(where,
                        "\"suite\" narrows only \"SP Basic Suite.AcquireSuite\" and "
                        "\"SP Basic Suite.ReleaseSuite\"");
    }
  }
}

// Collects each named setting with its typed value, in the object's key order. Only names are
// checked here against the settings table; the value types are not.
void ReadSettings(const Json &entry, ScriptMessage &message, const std::string &where) {
  message.tool =
      ReadToolRef(Required(entry, "tool", where, "the tool whose settings change"), where);
  const Json &values = Required(entry, "values", where, "an object of settings and values");
  if (!values.is_object()) {
    throw ScriptError(where, "\"values\" must be an object of settings and values");
  }
  for (auto it = values.begin(); it != values.end(); ++it) {
    const std::string subject = "\"values\"." + QuotedForError(it.key());
    if (FindSettingField(it.key()) == nullptr) {
      throw ScriptError(where,
                        subject + " is not a setting (settings: " + SettingFieldNames() + ")");
    }
    // `false` is a placeholder until one of the branches below assigns the value. When a branch
    // throws, the setting is dropped.
    SettingValue setting{it.key(), false};
    // The checks run in order: boolean first, then integer, then any other number.
    // 18446744073709551615 fails the int64 range and is stored as a double, 1.8446744073709552e19.
    if (it->is_boolean()) {
      setting.value = it->get<bool>();
    } else if (const std::optional<int64_t> integer = IntegerIn(
                   *it, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max())) {
      setting.value = *integer;
    } else if (it->is_number()) {
      setting.value = it->get<double>();
    } else {
      throw ScriptError(where, subject + " must be a number, true or false");
    }
    message.settings.push_back(std::move(setting));
  }
}

// --- dialog actions -----------------------------------------------------------

struct ActionType {
  host::DialogAction::Kind kind;
  const char *name;
  std::vector<std::string_view> fields;  // besides the action's own key
};

// Built once. An action names its kind by which of these keys it carries, and that key's value is
// the action's subject.
const std::vector<ActionType> &ActionTypes() {
  using K = host::DialogAction::Kind;
  static const std::vector<ActionType> types{
      {K::Set, "set", {"value"}}, {K::Check, "check", {"value"}}, {K::Popup, "popup", {"entry"}},
      {K::Press, "press", {}},    {K::Snapshot, "snapshot", {}},
  };
  return types;
}

// The full int32 range is allowed, negatives included; only non-integers and values out of range
// are refused.
int32_t ReadItemId(const Json &value, const std::string &where, const char *key) {
  const std::optional<int64_t> id =
      IntegerIn(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  if (!id) throw ScriptError(where, "\"" + std::string(key) + "\" must be an item id (an integer)");
  return static_cast<int32_t>(*id);
}

// The action's kind: the one key of "set", "check", "popup", "press" and
// "snapshot" that the action has.
const ActionType &ActionTypeOf(const Json &action, const std::string &where) {
  // Checks every kind, so an action that carries two kind keys is refused, and not read as
  // whichever comes first.
  const ActionType *found = nullptr;
  for (const ActionType &type : ActionTypes()) {
    if (Field(action, type.name) == nullptr) continue;
    if (found != nullptr) {
      throw ScriptError(where,
                        "an action takes one of \"set\", \"check\", \"popup\", "
                        "\"press\" and \"snapshot\", not two");
    }
    found = &type;
  }
  if (found == nullptr) {
    throw ScriptError(where,
                      "an action must be an object with one of \"set\", \"check\", \"popup\", "
                      "\"press\" and \"snapshot\"");
  }
  return *found;
}

host::DialogAction ReadDialogAction(const Json &action, const std::string &where) {
  if (!action.is_object()) {
    throw ScriptError(where, "an action must be an object like {\"press\": 1}");
  }
  const ActionType &type = ActionTypeOf(action, where);
  // The kind's own key is added to its other fields, so {"press": 1, "value": 2} is refused
  // because "value" is not a field of press.
  std::vector<std::string_view> known = type.fields;
  known.insert(known.begin(), type.name);
  RejectUnknownFields(action, known, where);
  host::DialogAction read;
  read.kind = type.kind;
  // ActionTypeOf found this key, so the pointer is not null.
  const Json &subject = *Field(action, type.name);
  using K = host::DialogAction::Kind;
  // A snapshot's subject is a name string; every other kind's subject is an item id.
  if (type.kind == K::Snapshot) {
    read.name = ReadString(subject, where, "snapshot");
    return read;
  }
  read.item = ReadItemId(subject, where, type.name);
  if (type.kind == K::Set) {
    const std::optional<float> number =
        host::FloatOfJson(Required(action, "value", where, "the number typed into the item"));
    if (!number) throw ScriptError(where, "\"value\" must be a number");
    read.number = *number;
  } else if (type.kind == K::Check) {
    // When "value" is left out, read.checked keeps its default, which the error text below calls
    // toggling.
    if (const Json *value = Field(action, "value")) {
      if (!value->is_boolean()) {
        throw ScriptError(where, "\"value\" must be true or false (leave it out to toggle)");
      }
      read.checked = value->get<bool>();
    }
  } else if (type.kind == K::Popup) {
    // An index from 0, with no upper bound here beyond int32, because the popup's entries are
    // known only once the dialog runs.
    const std::optional<int64_t> entry =
        IntegerIn(Required(action, "entry", where, "the index of the entry to select"), 0,
                  std::numeric_limits<int32_t>::max());
    if (!entry) throw ScriptError(where, "\"entry\" must be an entry index from 0");
    read.entry = static_cast<int32_t>(*entry);
  }
  return read;
}

// Only about and edit_options list "dialog", so on any other kind RejectUnknownFields has already
// refused it and this returns at once.
void ReadDialogActions(const Json &entry, ScriptMessage &message, const std::string &where) {
  const Json *actions = Field(entry, "dialog");
  if (actions == nullptr) return;
  if (!actions->is_array()) {
    throw ScriptError(where, "\"dialog\" must be a list of actions like {\"press\": 1}");
  }
  for (std::size_t i = 0; i < actions->size(); ++i) {
    // Each action's place adds its index, as in "messages[1] (about).dialog[0]", so errors point
    // at one action.
    message.dialog.push_back(
        ReadDialogAction((*actions)[i], where + ".dialog[" + std::to_string(i) + "]"));
  }
}

// Declared here because ReadAddedSymbol below uses it before its definition in the document
// section.
ScriptSymbol ReadSymbol(const Json &entry, const std::string &where);

// A symbol added to the palette by a message: a name no symbol has yet.
ScriptSymbol ReadAddedSymbol(const Json &entry, const std::vector<ScriptSymbol> &symbols,
                             const std::string &where) {
  // Errors from inside the symbol are placed at ".symbol"; the duplicate-name error below is
  // placed at the message itself.
  ScriptSymbol symbol = ReadSymbol(Required(entry, "symbol", where, "a symbol, as in \"symbols\""),
                                   where + ".symbol");
  // `symbols` is the palette at this message, including symbols added by earlier messages, so a
  // second add_symbol with the same name fails.
  const bool taken = std::any_of(symbols.begin(), symbols.end(), [&](const ScriptSymbol &known) {
    return known.name == symbol.name;
  });
  if (taken) {
    throw ScriptError(where,
                      "the palette already has a symbol named " + QuotedForError(symbol.name));
  }
  return symbol;
}

ScriptMessage ReadMessage(const Json &entry, std::size_t index,
                          const std::vector<ScriptSymbol> &symbols) {
  // Used until the kind is known; after that, errors use Label(), which also names the message, as
  // in "messages[4] (drag)".
  const std::string position = "messages[" + std::to_string(index) + "]";
  if (!entry.is_object()) {
    throw ScriptError(position, "a message must be an object like {\"message\": \"startup\"}");
  }
  const Json *name = Field(entry, "message");
  if (name == nullptr || !name->is_string()) {
    throw ScriptError(position, "\"message\" must be a string naming the message");
  }
  const auto &types = MessageTypes();
  // Matches by exact text against the table; on failure, the error lists every name in table
  // order.
  const auto type = std::find_if(types.begin(), types.end(), [&](const MessageType &s) {
    return s.name == name->get<std::string>();
  });
  if (type == types.end()) {
    std::vector<std::string_view> names;
    for (const MessageType &s : types) names.emplace_back(s.name);
    throw ScriptError(position, "unknown message " + QuotedForError(name->get<std::string>()) +
                                    " (messages: " + Joined(names) + ")");
  }
  ScriptMessage message;
  message.kind = type->kind;
  message.index = index;
  // Label() needs both kind and index, so it can only be built after these two are set.
  const std::string where = message.Label();
  std::vector<std::string_view> known = type->fields;
  // "message" is allowed on every message but is not in any table row, so it is added here.
  known.insert(known.begin(), "message");
  RejectUnknownFields(entry, known, where);
  switch (message.kind) {
    case MessageKind::Raw:
      message.caller =
          ReadString(Required(entry, "caller", where, "the caller string"), where, "caller");
      message.selector =
          ReadString(Required(entry, "selector", where, "the selector string"), where, "selector");
      break;
    case MessageKind::Fault:
      ReadFault(entry, message, where);
      break;
    case MessageKind::Settings:
      ReadSettings(entry, message, where);
      break;
    case MessageKind::SelectSymbol:
      message.symbol = ReadSelection(Required(entry, "symbol", where, "a symbol name or null"),
                                     symbols, where, "symbol");
      break;
    case MessageKind::AddSymbol:
      message.addedSymbol = ReadAddedSymbol(entry, symbols, where);
      break;
    // Startup, shutdown and the other field-less kinds fall in here too and read nothing. A kind
    // is either a tool or a layer message, never both.
    default:
      if (message.IsToolMessage()) ReadToolFields(entry, message, where);
      if (message.IsLayerMessage()) ReadLayerEdit(entry, message, where);
  }
  // Runs for every kind; an unexpected "dialog" was already refused above.
  ReadDialogActions(entry, message, where);
  return message;
}

// --- document ---------------------------------------------------------------

// The art of a symbol object, read by the one reader of the art's JSON
// form; its errors name the field.
template <class Read>
host::ArtTree ReadArt(const std::string &where, Read &&read) {
  // Turns a HostError from the art reader into a ScriptError at the symbol's place. Any other
  // exception passes through unchanged.
  try {
    return read();
  } catch (const host::HostError &error) {
    throw ScriptError(where, error.what());
  }
}

ScriptSymbol ReadSymbol(const Json &entry, const std::string &where) {
  // A bare string names a built-in symbol; it must appear in the host's list, which the error
  // prints in full.
  if (entry.is_string()) {
    const std::vector<std::string> builtins = host::Host::BuiltinSymbolNames();
    const std::string name = entry.get<std::string>();
    if (std::find(builtins.begin(), builtins.end(), name) == builtins.end()) {
      throw ScriptError(where, "unknown built-in symbol " + QuotedForError(name) +
                                   " (built-ins: " + Joined(builtins) + ")");
    }
    return ScriptSymbol{name, true, {}, {}};
  }
  if (!entry.is_object()) {
    throw ScriptError(
        where,
        "a symbol is a built-in name, {\"name\", \"path\", \"fill\"} or {\"name\", \"svg\"}");
  }
  // Every symbol field is allowed at once here; the pairings are checked below, so a bad
  // combination gets an error about the combination.
  RejectUnknownFields(entry, {"name", "path", "fill", "shapes", "svg"}, where);
  const Json *name = Field(entry, "name");
  if (name == nullptr || !name->is_string() || name->get<std::string>().empty()) {
    throw ScriptError(where, "\"name\" must be a non-empty string");
  }
  ScriptSymbol symbol{name->get<std::string>(), false, {}, {}};
  // An SVG symbol records only the file name. Its art stays empty until ImportSvgSymbols reads the
  // file.
  if (const Json *svg = Field(entry, "svg")) {
    if (Field(entry, "path") != nullptr || Field(entry, "fill") != nullptr ||
        Field(entry, "shapes") != nullptr) {
      throw ScriptError(where, "give \"svg\" alone, without \"path\", \"fill\" or \"shapes\"");
    }
    if (!svg->is_string() || svg->get<std::string>().empty()) {
      throw ScriptError(where, "\"svg\" must be the name of an SVG file");
    }
    symbol.svgFile = svg->get<std::string>();
    return symbol;
  }
  const Json *shapes = Field(entry, "shapes");
  if (shapes == nullptr) {
    // Without "shapes", the symbol object itself is read as one shape, which is where "path" and
    // "fill" are taken from.
    symbol.art = ReadArt(where, [&] { return host::ArtTree{host::ReadShapeJson(entry)}; });
    return symbol;
  }
  if (Field(entry, "path") != nullptr || Field(entry, "fill") != nullptr) {
    throw ScriptError(where, "give \"path\" and \"fill\", or \"shapes\", not both");
  }
  // An empty list is refused here, so the art reader never sees an empty tree.
  if (!shapes->is_array() || shapes->empty()) {
    throw ScriptError(where, "\"shapes\" must be a list of shapes and groups");
  }
  symbol.art = ReadArt(where, [&] { return host::ReadArtJson(*shapes); });
  return symbol;
}

// Reads the palette in order and refuses a repeated name, naming the earlier index: two symbols
// called "dot" at 0 and 3 fail at symbols[3].
std::vector<ScriptSymbol> ReadSymbols(const Json &value) {
  if (!value.is_array()) {
    throw ScriptError("", "\"symbols\" must be a list of built-in names and symbol objects");
  }
  std::vector<ScriptSymbol> symbols;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const std::string where = "symbols[" + std::to_string(i) + "]";
    ScriptSymbol symbol = ReadSymbol(value[i], where);
    for (std::size_t j = 0; j < symbols.size(); ++j) {
      if (symbols[j].name == symbol.name) {
        throw ScriptError(where, "the name " + QuotedForError(symbol.name) +
                                     " is already used by symbols[" + std::to_string(j) + "]");
      }
    }
    symbols.push_back(std::move(symbol));
  }
  return symbols;
}

// Exactly one of "seed" and "sequence" must be given; both or neither get the same shape error.
host::RandomSetup ReadRandom(const Json &value) {
  const std::string where = "random";
  const std::string shape = "give {\"seed\": N} or {\"sequence\": [r, ...]}";
  if (!value.is_object()) throw ScriptError(where, shape);
  RejectUnknownFields(value, {"seed", "sequence"}, where);
  const Json *seed = Field(value, "seed");
  const Json *sequence = Field(value, "sequence");
  if ((seed == nullptr) == (sequence == nullptr)) throw ScriptError(where, shape);
  host::RandomSetup random;
  if (seed != nullptr) {
    // The reader stores every non-negative integer as unsigned, so 0 passes, while -1 and 1.5 are
    // refused.
    if (!seed->is_number_unsigned()) {
      throw ScriptError(where, "\"seed\" must be an integer from 0 to 18446744073709551615");
    }
    random.seed = seed->get<uint64_t>();
    return random;
  }
  if (!sequence->is_array()) throw ScriptError(where, "\"sequence\" must be a list of numbers");
  // An empty list is allowed; only the value of each element is checked.
  std::vector<float> draws;
  for (std::size_t i = 0; i < sequence->size(); ++i) {
    const std::optional<float> r = host::FloatOfJson((*sequence)[i]);
    // Checked as the float the host will hand out: 0.99999999 would round
    // to 1.
    if (!r || !(*r >= 0.0f && *r < 1.0f)) {
      throw ScriptError(
          where, "\"sequence\"[" + std::to_string(i) + "] must be a number r with 0 <= r < 1");
    }
    draws.push_back(*r);
  }
  random.sequence = std::move(draws);
  return random;
}

// Captions are placed text, each with a point and a string; an empty list is allowed.
std::vector<host::Caption> ReadCaptions(const Json &value) {
  if (!value.is_array()) {
    throw ScriptError("", "\"captions\" must be a list of {\"at\": [x, y], \"text\": \"...\"}");
  }
  std::vector<host::Caption> captions;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const std::string where = "captions[" + std::to_string(i) + "]";
    if (!value[i].is_object()) throw ScriptError(where, "a caption must be an object");
    RejectUnknownFields(value[i], {"at", "text"}, where);
    const KvPoint at = ReadPoint(Required(value[i], "at", where, "[x, y]"), where, "at");
    captions.push_back(
        {at, ReadString(Required(value[i], "text", where, "a string"), where, "text")});
  }
  return captions;
}

// The module can be unloaded and reloaded by the script, and a script
// without a "startup" must end with it loaded, for the implied "shutdown".
void CheckModuleSequence(const Script &script) {
  // Replays the messages through the same checks the run uses; Advance throws on the first message
  // out of order.
  MessageSequence sequence;
  for (const ScriptMessage &message : script.messages) sequence.Advance(message);
  // The end check applies only when the script has no "startup"; a script that starts the module
  // itself may end with it unloaded.
  if (!sequence.ModuleLoaded() && script.ImpliesStartup()) {
    throw ScriptError("",
                      "the script ends with the module unloaded, but the implied \"shutdown\" "
                      "must be sent to it: end with \"reload\"");
  }
}

// --- the JSON text -----------------------------------------------------------

// "line 2, column 7" of the byte at `offset` of `text`, counted as the JSON
// reader counts them in its own messages.
std::string LineAndColumn(std::string_view text, std::size_t offset) {
  const std::string_view before = text.substr(0, offset);
  const std::size_t lineStart =
      before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
  const auto lines = std::count(before.begin(), before.end(), '\n');
  return "line " + std::to_string(lines + 1) + ", column " + std::to_string(offset - lineStart + 1);
}

// How a JSON path element shows in an error: a plain name as it is, any
// other key quoted.
std::string KeyInPath(std::string_view key) {
  // A key is plain if it is non-empty, ASCII letters, digits and underscores only, and no longer
  // than an excerpt. "values" stays as it is; "my key" is quoted.
  const bool plain = !key.empty() && key.size() <= host::kExcerptCharacters &&
                     std::all_of(key.begin(), key.end(), [](char c) {
                       return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                              (c >= '0' && c <= '9') || c == '_';
                     });
  return plain ? std::string(key) : QuotedForError(key);
}

// Builds the tree of a script's JSON text, and refuses what the JSON reader
// takes but a script must not hold: a field given twice in one object (the
// reader would keep the last silently), a text holding U+0000 (the host's C
// strings would end there) and nesting far deeper than a script's. Errors
// name the place as a path of fields and indexes ("messages[2].values"), or
// as line and column for the reader's own errors (a number beyond the range
// of a double among them).
class ScriptTreeBuilder final : public nlohmann::json_sax<Json> {
 public:
  explicit ScriptTreeBuilder(std::string_view text) : text_(text) {}

  // Moves the tree out, which leaves root_ null; it is called once, after parsing.
  Json TakeTree() { return std::move(root_); }

  bool null() override { return Add(nullptr); }
  bool boolean(bool value) override { return Add(value); }
  bool number_integer(number_integer_t value) override { return Add(value); }
  bool number_unsigned(number_unsigned_t value) override { return Add(value); }
  // The number's source text is ignored; only the parsed double is kept.
  bool number_float(number_float_t value, const string_t &) override { return Add(value); }
  bool binary(binary_t &value) override { return Add(Json::binary(std::move(value))); }

  bool string(string_t &value) override {
    // Checked before placing, so NextPlace still gives the index or key this string would take.
    if (value.find('\0') != string_t::npos) {
      throw ScriptError(NextPlace(), "a text must not hold \\u0000");
    }
    return Add(std::move(value));
  }

  bool start_object(std::size_t) override { return Open(Json::object()); }
  bool start_array(std::size_t) override { return Open(Json::array()); }

  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t &name) override {
    // Only called inside an object, so open_ has an innermost object; the place given is that
    // object's own path.
    if (name.find('\0') != string_t::npos) {
      throw ScriptError(open_.back().place, "a field name must not hold \\u0000");
    }
    // Every earlier value of this object has already been placed under its key, so contains sees
    // all keys given so far.
    if (open_.back().value->contains(name)) {
      throw ScriptError(open_.back().place,
                        "the field " + QuotedForError(name) + " is given twice");
    }
    key_ = std::move(name);
    return true;
  }

  bool parse_error(std::size_t position, const std::string &lastToken,
                   const Json::exception &error) override {
    // The reader's position is just after the token. Stepping back by the token's length, without
    // going below 0, gives where the number starts.
    if (error.id == kNumberOverflow) {
      throw ScriptError(LineAndColumn(text_, position - std::min(position, lastToken.size())),
                        "the number " + host::Excerpt(lastToken) + " is out of range");
    }
    throw ReaderError(error.what(), lastToken);
  }

 private:
  // The reader's code for a number beyond the range of a double.
  static constexpr int kNumberOverflow = 406;
  // A script nests five deep at most (messages[i].dialog[j]); the bound
  // keeps the paths of errors, and the work of a hostile text, small.
  static constexpr std::size_t kMaxNesting = 64;

  // An entry of the stack of containers still being filled, with the path errors inside it start
  // from.
  struct OpenValue {
    Json *value;        // an object or an array, being filled
    std::string place;  // its path, empty for the whole script
  };

  // The path of the value the reader hands over next.
  std::string NextPlace() const {
    // Before any container is open, the next value is the root, whose path is empty.
    if (open_.empty()) return "";
    const OpenValue &parent = open_.back();
    if (parent.value->is_array()) {
      // The next index is the array's current size: an array already holding two values gets "[2]"
      // next.
      return parent.place + "[" + std::to_string(parent.value->size()) + "]";
    }
    return parent.place.empty() ? KeyInPath(key_) : parent.place + "." + KeyInPath(key_);
  }

  // Places `value` as the next value and returns where it now is.
  Json &Place(Json &&value) {
    // Nothing is open only for the first value, so the root is assigned exactly once.
    if (open_.empty()) return root_ = std::move(value);
    Json &parent = *open_.back().value;
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return parent.back();
    }
    // A key given twice never reaches this point, because key() refused it, so this never
    // overwrites a value.
    return parent[key_] = std::move(value);
  }

  bool Add(Json &&value) {
    Place(std::move(value));
    return true;
  }

  bool Open(Json &&container) {
    // Computed before placing, while the parent's size or key_ still describes this container.
    std::string place = NextPlace();
    // Checked before the push, so at most 64 containers are open at once; the 65th nested one
    // throws, with its path cut to an excerpt.
    if (open_.size() == kMaxNesting) {
      throw ScriptError(host::Excerpt(place), "lists and objects nested deeper than " +
                                                  std::to_string(kMaxNesting) +
                                                  " levels, far more than a script has");
    }
    // A value's parent gets nothing more until the value closes, so the
    // pointer stays valid for as long as it is open.
    open_.push_back({&Place(std::move(container)), std::move(place)});
    return true;
  }

  bool Close() {
    // The reader pairs each end with its start, so the stack is not empty here.
    open_.pop_back();
    return true;
  }

  // The JSON reader's own message: "[json.exception.parse_error.101] parse
  // error at line 2, column 7: syntax error ...; last read: '...'", with the
  // token it last read cut to an excerpt.
  static ScriptError ReaderError(std::string what, const std::string &lastToken) {
    // The last occurrence is replaced, since the token is quoted at the end of the message, after
    // "last read:".
    const std::string quotedToken = "'" + lastToken + "'";
    if (const std::size_t token = what.rfind(quotedToken); token != std::string::npos) {
      what.replace(token, quotedToken.size(), "'" + host::Excerpt(lastToken) + "'");
    }
    const std::size_t at = what.find(" at line ");
    const std::size_t colon = what.find(": ", at == std::string::npos ? 0 : at);
    if (at == std::string::npos || colon == std::string::npos) {
      return ScriptError("", "invalid JSON: " + host::Excerpt(what, 2 * host::kExcerptCharacters));
    }
    return ScriptError(what.substr(at + 4, colon - at - 4),
                       "invalid JSON: " + what.substr(colon + 2));
  }

  // A view of the caller's text, used only for LineAndColumn; the builder lives inside ParseJson,
  // within the text's lifetime.
  std::string_view text_;
  Json root_;
  // Outermost first; back() is the container the next value goes into.
  std::vector<OpenValue> open_;
  // Set by key() and used by the next value placed in an object; inside an array, it is not read.
  std::string key_;  // of the next value, when the innermost open value is an object
};

Json ParseJson(std::string_view text) {
  ScriptTreeBuilder builder(text);
  // Errors leave through the exceptions the builder throws, because its parse_error never returns
  // false, so a tree is only taken after a complete parse.
  Json::sax_parse(text.begin(), text.end(), &builder);
  return builder.TakeTree();
}

}  // namespace

std::string QuotedForError(std::string_view text) {
  // Quotes an excerpt as a JSON string. The replace handler writes U+FFFD for invalid UTF-8
  // instead of throwing, and non-ASCII stays unescaped.
  return Json(host::Excerpt(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

const char *MessageName(MessageKind kind) { return TypeOf(kind).name; }

// For example, "messages[3] (drag)". The error prefixes for a message and its fields and dialog
// actions build on it.
std::string ScriptMessage::Label() const {
  return "messages[" + std::to_string(index) + "] (" + MessageName(kind) + ")";
}

bool ScriptMessage::IsToolMessage() const {
  switch (kind) {
    case MessageKind::MouseDown:
    case MessageKind::Drag:
    case MessageKind::MouseUp:
    case MessageKind::Stroke:
    case MessageKind::Select:
    case MessageKind::Deselect:
    case MessageKind::TrackCursor:
    case MessageKind::EditOptions:
      return true;
    default:
      return false;
  }
}

bool ScriptMessage::IsLayerMessage() const {
  switch (kind) {
    case MessageKind::AddLayer:
    case MessageKind::SelectLayer:
    case MessageKind::RenameLayer:
    case MessageKind::DeleteLayer:
    case MessageKind::MoveLayer:
    case MessageKind::HideLayer:
    case MessageKind::LockLayer:
      return true;
    default:
      return false;
  }
}

// True when no message is "startup": the run then sends startup itself, and a "shutdown" at the
// end, as CheckModuleSequence assumes.
bool Script::ImpliesStartup() const {
  return std::none_of(messages.begin(), messages.end(), [](const ScriptMessage &message) {
    return message.kind == MessageKind::Startup;
  });
}

// True when any message names a tool, by name or by position.
bool Script::NamesTools() const {
  return std::any_of(messages.begin(), messages.end(),
                     [](const ScriptMessage &message) { return message.tool.has_value(); });
}

void MessageSequence::Advance(const ScriptMessage &message) {
  // Both checks run on every message, module state first; a message that fails the module check
  // never reaches the history check.
  CheckModule(message);
  CheckHistory(message);
}

// Only a loaded module can be sent a message.
void MessageSequence::CheckModule(const ScriptMessage &message) {
  // The layers are the host's: they change while the module is unloaded too.
  if (message.IsLayerMessage()) return;
  // The kinds that return at once pass whether or not the module is loaded. unload and reload flip
  // the state and refuse to repeat.
  switch (message.kind) {
    case MessageKind::Fault:
    case MessageKind::ClearFaults:
    case MessageKind::Settings:
    case MessageKind::SelectSymbol:
    case MessageKind::AddSymbol:
    case MessageKind::Undo:
    case MessageKind::Redo:
      return;
    case MessageKind::Unload:
      if (!loaded_) throw ScriptError(message.Label(), "the module is already unloaded");
      loaded_ = false;
      return;
    case MessageKind::Reload:
      if (loaded_) {
        throw ScriptError(message.Label(),
                          "the module is loaded: \"reload\" follows an \"unload\"");
      }
      loaded_ = true;
      return;
    default:
      // Everything else, including startup, shutdown, about, raw and the tool messages, needs the
      // module loaded: "unload" then "drag" fails at the drag.
      if (!loaded_) {
        throw ScriptError(message.Label(), "the module is unloaded here: send \"reload\" first");
      }
  }
}

// The history of strokes is the host's: it takes back whole strokes only, so
// an undo or a redo may not come between a mouse_down and its mouse_up; nor
// may a layer change, which is a step of that history (or, choosing the
// current layer, would move the stroke's art elsewhere halfway).
void MessageSequence::CheckHistory(const ScriptMessage &message) {
  // Checked before the switch, so even an add_layer between mouse_down and mouse_up fails, naming
  // the mouse_down that opened the stroke.
  if (message.IsLayerMessage() && runningFrom_) {
    throw ScriptError(message.Label(), "a stroke is running here (" + *runningFrom_ +
                                           " has no mouse_up before it): the layers change "
                                           "between strokes only");
  }
  switch (message.kind) {
    case MessageKind::MouseDown:
      // A second mouse_down without a mouse_up in between only moves the start the errors name to
      // the newer one.
      runningFrom_ = message.Label();
      return;
    case MessageKind::MouseUp:
    case MessageKind::Stroke:
      // A stroke message is a whole stroke and also ends a stroke that is running; a mouse_up with
      // nothing running passes.
      runningFrom_.reset();
      return;
    case MessageKind::Undo:
    case MessageKind::Redo:
      if (runningFrom_) {
        throw ScriptError(message.Label(), "a stroke is running here (" + *runningFrom_ +
                                               " has no mouse_up before it): undo and redo "
                                               "take back whole strokes only");
      }
      return;
    default:
      return;
  }
}

Script ParseScript(std::string_view text) {
  Json root = ParseJson(text);
  // The checks run top to bottom, so a wrong top-level field is reported before any symbol or
  // message error.
  if (!root.is_object()) throw ScriptError("", "a script must be a JSON object");
  RejectUnknownFields(root, {"symbols", "selected", "random", "messages", "captions"}, "");
  Script script;
  if (const Json *symbols = Field(root, "symbols")) script.symbols = ReadSymbols(*symbols);
  if (const Json *selected = Field(root, "selected")) {
    // Checked only against "symbols", so a symbol added by a later add_symbol message cannot be
    // the starting selection.
    script.selected = ReadSelection(*selected, script.symbols, "", "selected");
  }
  // Seed 0 unless "random" is given, so a script without one still runs the same way every time.
  script.random.seed = 0;
  if (const Json *random = Field(root, "random")) script.random = ReadRandom(*random);
  // A non-const pointer, because each message tree is nulled below once it has been read.
  Json *messages = root.contains("messages") ? &root["messages"] : nullptr;
  if (messages == nullptr || !messages->is_array()) {
    throw ScriptError("", "\"messages\" must be a list of messages");
  }
  // The palette as each message finds it: add_symbol makes it grow.
  std::vector<ScriptSymbol> palette = script.symbols;
  script.messages.reserve(messages->size());
  for (std::size_t i = 0; i < messages->size(); ++i) {
    // The palette is passed as it stands at message i, so a select_symbol after an add_symbol may
    // name the added symbol.
    script.messages.push_back(ReadMessage((*messages)[i], i, palette));
    // A message read leaves its tree: the tree and the messages together
    // would hold a long script twice.
    (*messages)[i] = nullptr;
    if (script.messages.back().addedSymbol) palette.push_back(*script.messages.back().addedSymbol);
  }
  // Read after the messages, so a script with both bad messages and bad captions reports the
  // message error.
  if (const Json *captions = Field(root, "captions")) script.captions = ReadCaptions(*captions);
  // Runs last, on fully read messages, so the order checks never see a malformed message.
  CheckModuleSequence(script);
  return script;
}

ScriptMessage ParseMessage(std::string_view text, std::size_t index,
                           const std::vector<ScriptSymbol> &symbols) {
  // Reads one message on its own, with a palette the caller supplies; `index` only sets its label.
  return ReadMessage(ParseJson(text), index, symbols);
}

host::DialogAction ParseDialogAction(std::string_view text, const std::string &where) {
  // Reads one dialog action; `where` is its place in errors.
  return ReadDialogAction(ParseJson(text), where);
}

namespace {

void ImportSvgSymbol(ScriptSymbol &symbol, const std::string &where, const ScriptFileReader &read) {
  // Only symbols with an "svg" file name are imported; the others already have their art or are
  // built-in.
  if (symbol.svgFile.empty()) return;
  std::string text;
  try {
    text = read(symbol.svgFile);
  } catch (const ScriptError &error) {
    // Reader failures gain the file name after the symbol's place; other exception types from the
    // reader pass through unchanged.
    throw ScriptError(where, symbol.svgFile + ": " + error.what());
  }
  try {
    symbol.art = host::ImportSvg(text, symbol.svgFile);
  } catch (const host::HostError &error) {
    throw ScriptError(where, error.what());
  }
}

}  // namespace

void ImportSvgSymbols(Script &script, const ScriptFileReader &read) {
  // Imports the palette first, then each add_symbol message's symbol, with places matching the
  // ones parsing used.
  for (std::size_t i = 0; i < script.symbols.size(); ++i) {
    ImportSvgSymbol(script.symbols[i], "symbols[" + std::to_string(i) + "]", read);
  }
  for (ScriptMessage &message : script.messages) {
    if (message.addedSymbol)
      ImportSvgSymbol(*message.addedSymbol, message.Label() + ".symbol", read);
  }
}

}  // namespace kavro::app
