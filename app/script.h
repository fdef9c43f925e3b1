// A script of host messages: the document's symbols, the random draws, and
// the messages to send, read from JSON and checked as a whole before any of
// it runs. docs/script-format.md describes the format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/document.h"
#include "host/host.h"
#include "host/output/svg_writer.h"

namespace kavro::app {

// A fault of the script, located: `where` names the part of the script
// ("messages[3] (drag)", "symbols[1]", "line 2, column 7"), what() is the
// whole line without the file name.
class ScriptError : public std::runtime_error {
 public:
  ScriptError(const std::string &where, const std::string &what)
      : std::runtime_error(where.empty() ? what : where + ": " + what) {}
};

// A text of the script as an error shows it: an excerpt of it, quoted in JSON
// escapes so that the line stays one line whatever the text holds.
std::string QuotedForError(std::string_view text);

enum class MessageKind {
  Startup,
  Shutdown,
  About,
  Unload,
  Reload,
  MouseDown,
  Drag,
  MouseUp,
  Stroke,
  Select,
  Deselect,
  TrackCursor,
  EditOptions,
  Raw,
  Fault,
  ClearFaults,
  Settings,
  SelectSymbol,
  Undo,
  Redo,
  AddSymbol,
  AddLayer,
  SelectLayer,
  RenameLayer,
  DeleteLayer,
  MoveLayer,
  HideLayer,
  LockLayer,
};

// The name a script gives the message ("mouse_down"); also its name in the
// results of a run.
const char *MessageName(MessageKind kind);

// A tool as the script names it: by registration position, or by title or
// the title's last word.
struct ToolRef {
  std::optional<int> position;
  std::string name;
};

// One entry of a settings message's "values", as written.
struct SettingValue {
  std::string field;
  std::variant<bool, int64_t, double> value;
};

// A 32-bit value to store at a byte offset of the plug-in's settings block.
struct SlotWrite {
  std::size_t offset;
  uint32_t bits;
};

struct ScriptSymbol {
  std::string name;
  bool builtin = false;
  host::ArtTree art;    // for a symbol the script draws itself
  std::string svgFile;  // an SVG file to read the art from, as the script names it
};

// What a layer message names and asks for.
struct LayerEdit {
  int layer = 0;      // position from the bottom layer, 0
  int to = 0;         // move_layer: the position it goes to
  std::string title;  // add_layer (empty: the host's own), rename_layer
  bool on = true;     // hide_layer: hidden; lock_layer: locked
};

struct ScriptMessage {
  MessageKind kind = MessageKind::Startup;
  std::size_t index = 0;  // position in "messages"
  std::optional<ToolRef> tool;
  KvPoint at{0, 0};
  std::vector<KvPoint> path;  // a stroke's points
  int32_t modifiers = 0;
  std::string caller;  // raw messages
  std::string selector;
  host::Fault fault;
  std::vector<SettingValue> settings;
  std::string symbol;                       // select_symbol; empty: none
  std::optional<ScriptSymbol> addedSymbol;  // add_symbol
  LayerEdit layerEdit;                      // the layer messages
  // The user's actions in the dialogs the message opens (edit_options, about).
  std::vector<host::DialogAction> dialog;

  // Filled in by the checks against the module (CheckAgainstModule): the
  // tool's registration position and the slots a settings message writes.
  int toolPosition = -1;
  std::vector<SlotWrite> writes;

  // Names the message in errors: "messages[3] (drag)".
  std::string Label() const;
  // Whether the message goes to the plug-in as an "AI Tool" message.
  bool IsToolMessage() const;
  // Whether the message changes the layers (or which one is current).
  bool IsLayerMessage() const;
};

struct Script {
  std::vector<ScriptSymbol> symbols;  // palette order
  std::string selected;               // empty: no selection
  host::RandomSetup random;
  std::vector<ScriptMessage> messages;
  std::vector<host::Caption> captions;

  // A script without a start-up message is run between an implied start-up
  // and an implied shut-down, as the host runs a plug-in.
  bool ImpliesStartup() const;
  bool NamesTools() const;
};

// The checks across a script's messages, followed message by message: only
// a loaded module is sent messages, "unload" and "reload" alternate, and
// undo, redo and the layer messages come between strokes.
class MessageSequence {
 public:
  // Checks that `message` may come next, and takes it; throws ScriptError
  // naming it when it may not (and then takes nothing).
  void Advance(const ScriptMessage &message);
  bool ModuleLoaded() const { return loaded_; }
  bool StrokeRunning() const { return runningFrom_.has_value(); }

 private:
  void CheckModule(const ScriptMessage &message);
  void CheckHistory(const ScriptMessage &message);

  bool loaded_ = true;
  std::optional<std::string> runningFrom_;  // the running stroke's mouse_down
};

// Reads a script from its JSON text and checks everything that needs no
// host: JSON syntax, fields and their types, ranges, names of messages,
// built-in symbols and host operations. Throws ScriptError.
Script ParseScript(std::string_view text);

// One message, read from its JSON text as ParseScript reads messages[index]
// of a script whose symbols are `symbols` (those a select_symbol may name).
// The checks across messages (a module unloaded, a running stroke) are the
// caller's. Throws ScriptError.
ScriptMessage ParseMessage(std::string_view text, std::size_t index,
                           const std::vector<ScriptSymbol> &symbols);

// One action of a dialog list, read from its JSON text; `where` names it in
// errors. Throws ScriptError.
host::DialogAction ParseDialogAction(std::string_view text, const std::string &where);

// Gives the text of a file a script names, by the name the script gives it.
// Throws ScriptError without a place for a file that cannot be read.
using ScriptFileReader = std::function<std::string(const std::string &file)>;

// Reads the art of the script's SVG symbols (their `svgFile`, in "symbols"
// and in add_symbol messages) with the host's SVG importer, from the files
// `read` gives. A file that cannot be read or
// imported is a ScriptError naming the symbol, the file and what is wrong
// ("symbols[2]: leaf.svg: <text> at line 12 is not supported ...").
void ImportSvgSymbols(Script &script, const ScriptFileReader &read);

}  // namespace kavro::app
