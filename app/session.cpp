/*
 * Plays a parsed script on a host::Host. The Session constructor first loads the palette,
 * selection, random setup and limits, then loads the module. After that, Play sends each message
 * by its kind. Send records each plug-in result, or collects the HostError as a plug-in failure;
 * only random draws running out in sequence mode ends the run as a script error. ResolveMessage
 * must fill toolPosition and writes before a tool or settings message is played. Layer refusals,
 * dialog actions that were not played and failures build up in the session for the run's report.
 */
#include "app/session.h"

#include <cstring>
#include <utility>

#include "app/settings_fields.h"
#include "app/tool_names.h"

namespace kavro::app {
namespace {

// A numbered reference is shown by its position; otherwise its name is quoted, the way errors
// quote script text.
std::string ToolRefText(const ToolRef &ref) {
  return ref.position ? "at position " + std::to_string(*ref.position) : QuotedForError(ref.name);
}

}  // namespace

// A built-in symbol is added by name only; any other symbol adds its art, which must already be
// imported. A HostError is turned into a ScriptError at `where`, so a failing symbol names its
// place in the script.
void AddScriptSymbol(host::Host &host, const ScriptSymbol &symbol, const std::string &where) {
  try {
    if (symbol.builtin) {
      host.AddBuiltinSymbol(symbol.name);
    } else {
      host.AddSymbol(symbol.name, symbol.art);
    }
  } catch (const host::HostError &error) {
    throw ScriptError(where, error.what());
  }
}

// Adds the symbols in palette order, labelled "symbols[i]" to match the parser's own error places.
void AddScriptSymbols(host::Host &host, const Script &script) {
  for (std::size_t i = 0; i < script.symbols.size(); ++i) {
    AddScriptSymbol(host, script.symbols[i], "symbols[" + std::to_string(i) + "]");
  }
}

// A library object given by the caller takes precedence over the path, and the path is ignored
// then. Load failures become ModuleError, not ScriptError, because the module is at fault, not the
// script.
void LoadScriptModule(host::Host &host, const std::filesystem::path &module,
                      std::shared_ptr<host::ModuleLibrary> library) {
  try {
    if (library != nullptr) {
      host.LoadModule(std::move(library));
    } else {
      host.LoadModule(module);
    }
  } catch (const host::HostError &error) {
    throw ModuleError(error.what());
  }
}

void ResolveMessage(ScriptMessage &message, const std::vector<std::string> &titles) {
  // Messages with no tool reference are left untouched, with toolPosition still -1.
  if (!message.tool) return;
  message.toolPosition = ResolveTool(*message.tool, titles, message.Label());
  const std::string &title = titles[static_cast<std::size_t>(message.toolPosition)];
  // The settings belong to the tool the module knows by that title,
  // wherever the host lists it.
  const std::optional<ToolIndex> tool = SettingsToolOf(title);
  const std::string toolName = DisplayTitle(title);
  // Cleared first, so resolving the same message again does not add its writes twice.
  message.writes.clear();
  for (const SettingValue &value : message.settings) {
    message.writes.push_back(CheckSetting(value, tool, toolName, message.Label()));
  }
}

// Draws come from the script's sequence only when the options give no seed. A seed option replaces
// the script's random setup with that seed and no sequence.
Session::Session(const Script &setup, const PlayOptions &options)
    : playsSequence_(!options.seed && setup.random.sequence) {
  // Symbols are added before the selection is applied, and the module is loaded last, so the
  // plug-in starts up with the palette and settings already in place.
  AddScriptSymbols(host_, setup);
  host_.SelectSymbol(setup.selected);
  host_.SetRandom(options.seed ? host::RandomSetup{options.seed, std::nullopt} : setup.random);
  host_.SetArtLimit(options.maxArt);
  host_.SetDialogItemLimit(options.maxDialogItems);
  host_.RecordCalls(options.recordCalls);
  LoadScriptModule(host_, options.module, options.library);
}

void Session::SendImpliedStartup() {
  // Implied messages are labelled "implied startup" or "implied shutdown", because they have no
  // place in "messages".
  Send("implied startup", MessageKind::Startup, [&] { return Interface(kvSelectorStartup); });
}

void Session::SendImpliedShutdown() {
  Send("implied shutdown", MessageKind::Shutdown, [&] { return Interface(kvSelectorShutdown); });
}

KvError Session::Interface(const char *selector) { return host_.SendInterface(selector); }

// Sends one message through `send` and records its result. A failure the
// host reports for the message is the plug-in's, except for random draws
// used up, which is the script's.
template <class SendFunction>
void Session::Send(const std::string &label, MessageKind kind, SendFunction &&send) {
  // A result is recorded only when the send returns. A throw records nothing in results_.
  try {
    results_.push_back({MessageName(kind), send()});
  } catch (const host::HostError &error) {
    // In sequence mode, running out of draws means the script supplied too few. That ends the run
    // as a ScriptError; every other HostError is recorded and the run goes on.
    if (playsSequence_ && host_.RemainingDraws() == 0) {
      throw ScriptError(label, error.what());
    }
    failures_.push_back(label + ": " + error.what());
  }
}

// The position was resolved against the module's titles, but the host's list is checked now. The
// tools registered can differ at this point, and an unresolved toolPosition of -1 casts to the
// largest size_t, so it also fails this check.
KvToolHandle Session::ToolHandle(const ScriptMessage &message) const {
  const std::vector<host::RegisteredTool> &tools = host_.Tools();
  const auto position = static_cast<std::size_t>(message.toolPosition);
  if (position >= tools.size()) {
    throw ScriptError(message.Label(), "the tool " + ToolRefText(*message.tool) +
                                           " is not registered at this point (the host has " +
                                           std::to_string(tools.size()) + " tools)");
  }
  return tools[position].handle;
}

void Session::SendTool(const ScriptMessage &message, MessageKind kind, const char *selector,
                       KvPoint at) {
  const KvToolHandle tool = ToolHandle(message);
  // Modifiers are set before every send, so each message carries its own flags; a stroke sends the
  // same flags for each point.
  host_.SetModifiers(message.modifiers);
  Send(message.Label(), kind, [&] { return host_.SendTool(selector, tool, at); });
  // Checked after each send, so a stroke on a locked or hidden layer is noticed at its first
  // message.
  NoteLayerRefusal(message);
}

// The module reports a refusal with its error dialog, in every message of
// the stroke; the run says it once per layer, in plain words.
void Session::NoteLayerRefusal(const ScriptMessage &message) {
  const std::optional<host::LayerView> refused = host_.TakeLayerRefusal();
  if (!refused) return;
  const std::string note = message.Label() + ": the current layer " +
                           QuotedForError(refused->title) + " is " +
                           (refused->hidden ? "hidden" : "locked") +
                           ": the tool cannot draw on it, and made no art there";
  // A refusal with the same title as the last note is skipped. For example, a three-point stroke
  // on the locked layer "Ink" leaves one note, not three.
  if (!notes_.empty() && notes_.back().second == refused->title) return;
  notes_.emplace_back(note, refused->title);
}

// Sends a message with the user's actions for the dialogs it opens; every
// action must find its dialog, unless a planned fault fired meanwhile: a
// dialog that a fault kept from opening, or left without its items, leaves
// actions that are recorded as not played.
template <class SendFunction>
void Session::SendWithDialogActions(const ScriptMessage &message, SendFunction &&send) {
  // Actions are queued before the send so the host can play them as dialogs open. The outcome
  // tells how many were taken and whether one failed or a fault fired.
  host_.QueueDialogActions(message.dialog);
  send();
  const host::DialogActionsOutcome outcome = host_.TakeDialogActionsOutcome();
  const auto where = [&](std::size_t action) {
    return message.Label() + ".dialog[" + std::to_string(action) + "]";
  };
  // When a fault fired, the missing actions are reported as unplayed, not as errors. The failed
  // action, if any, keeps its own reason, and each action from `taken` to the end is listed.
  if (outcome.faulted) {
    if (outcome.failedAction) {
      unplayed_.push_back({where(*outcome.failedAction), outcome.failure});
    }
    for (std::size_t action = outcome.taken; action < message.dialog.size(); ++action) {
      unplayed_.push_back(
          {where(action), "no dialog was open for this action (a fault fired in the message)"});
    }
    return;
  }
  // With no fault, the run stops: first at an action that failed, then at the first action no
  // dialog took. For example, 3 actions with 1 taken reports ".dialog[1]".
  if (outcome.failedAction) throw ScriptError(where(*outcome.failedAction), outcome.failure);
  if (outcome.taken < message.dialog.size()) {
    throw ScriptError(where(outcome.taken),
                      "no dialog was open for this action (the message's dialogs had closed)");
  }
}

// Expands a stroke into single tool messages: mouse down at the first point, a drag for each later
// point, and mouse up at the last point. Points (0,0), (40,10) and (80,20) give down (0,0), drag
// (40,10), drag (80,20), up (80,20). The path must not be empty.
void Session::SendStroke(const ScriptMessage &message) {
  SendTool(message, MessageKind::MouseDown, kvSelectorMouseDown, message.path.front());
  for (std::size_t i = 1; i < message.path.size(); ++i) {
    SendTool(message, MessageKind::Drag, kvSelectorMouseDrag, message.path[i]);
  }
  SendTool(message, MessageKind::MouseUp, kvSelectorMouseUp, message.path.back());
}

// Writes settings into the plug-in's block as a debugger would.
void Session::WriteSettings(const ScriptMessage &message) {
  // The block is the plug-in's, so it is null until the plug-in has made one.
  uint8_t *block = host_.MutableGlobalsBlock();
  if (block == nullptr) {
    throw ScriptError(message.Label(),
                      "the plug-in has no settings block at this point (it makes one at start-up)");
  }
  const std::size_t size = host_.GlobalsBlockSize();
  // Every write is checked before any is made, so a message that fails leaves the block unchanged.
  // For a 16-byte block, offset 12 fits (12 + 4 = 16) and offset 13 does not.
  for (const SlotWrite &write : message.writes) {
    if (write.offset + sizeof write.bits > size) {
      throw ScriptError(message.Label(), "the plug-in's settings block (" + std::to_string(size) +
                                             " bytes) has no slot at byte " +
                                             std::to_string(write.offset));
    }
  }
  for (const SlotWrite &write : message.writes) {
    // memcpy stores the 32 bits in this machine's byte order and needs no alignment at the offset.
    std::memcpy(block + write.offset, &write.bits, sizeof write.bits);
  }
}

// Takes a stroke back or puts one again, or edits the layers. With none to
// take back or put again it does nothing, as in a drawing program. The
// script's checks refuse one inside a stroke before the run; the host's own
// refusal is the last guard, and its refusal of a layer that is not there
// names the message.
template <class Step>
void Session::StepHistory(const ScriptMessage &message, Step &&step) {
  try {
    // A HostError from the step becomes a ScriptError labelled with the message, so a refused
    // undo, redo or layer edit ends the run as a script error.
    step();
  } catch (const host::HostError &error) {
    throw ScriptError(message.Label(), error.what());
  }
}

// Only the texts are returned; each note's layer title is kept only for the repeat check in
// NoteLayerRefusal.
std::vector<std::string> Session::Notes() const {
  std::vector<std::string> notes;
  for (const auto &note : notes_) notes.push_back(note.first);
  return notes;
}

// Sends the edit to the matching host layer call; any other kind does nothing.
void Session::EditLayers(MessageKind kind, const LayerEdit &edit) {
  switch (kind) {
    case MessageKind::AddLayer:
      return host_.AddLayer(edit.title);
    case MessageKind::SelectLayer:
      return host_.SelectLayer(edit.layer);
    case MessageKind::RenameLayer:
      return host_.RenameLayer(edit.layer, edit.title);
    case MessageKind::DeleteLayer:
      return host_.DeleteLayer(edit.layer);
    case MessageKind::MoveLayer:
      return host_.MoveLayer(edit.layer, edit.to);
    case MessageKind::HideLayer:
      return host_.SetLayerHidden(edit.layer, edit.on);
    case MessageKind::LockLayer:
      return host_.SetLayerLocked(edit.layer, edit.on);
    default:
      return;
  }
}

// Sends one message to the host by its kind. Only the cases that go through Send add to results_.
// Faults, settings, symbol selection, history and layer edits change the host directly, and their
// errors are thrown as ScriptError, not recorded.
void Session::Play(const ScriptMessage &message) {
  const std::string label = message.Label();
  switch (message.kind) {
    case MessageKind::Startup:
      return Send(label, message.kind, [&] { return Interface(kvSelectorStartup); });
    case MessageKind::Shutdown:
      return Send(label, message.kind, [&] { return Interface(kvSelectorShutdown); });
    case MessageKind::About:
      // The dialog wrapper sits outside Send, so the actions are checked even when Send recorded a
      // failure.
      return SendWithDialogActions(
          message, [&] { Send(label, message.kind, [&] { return Interface(kvSelectorAbout); }); });
    case MessageKind::Unload:
      return Send(label, message.kind, [&] { return host_.UnloadModule(); });
    case MessageKind::Reload:
      return Send(label, message.kind, [&] { return host_.ReloadModule(); });
    case MessageKind::Raw:
      return Send(label, message.kind,
                  [&] { return host_.SendRaw(message.caller.c_str(), message.selector.c_str()); });
    case MessageKind::MouseDown:
      return SendTool(message, message.kind, kvSelectorMouseDown, message.at);
    case MessageKind::Drag:
      return SendTool(message, message.kind, kvSelectorMouseDrag, message.at);
    case MessageKind::MouseUp:
      return SendTool(message, message.kind, kvSelectorMouseUp, message.at);
    case MessageKind::Select:
      return SendTool(message, message.kind, kvSelectorSelect, message.at);
    case MessageKind::Deselect:
      return SendTool(message, message.kind, kvSelectorDeselect, message.at);
    case MessageKind::TrackCursor:
      return SendTool(message, message.kind, kvSelectorTrackCursor, message.at);
    case MessageKind::EditOptions:
      return SendWithDialogActions(
          message, [&] { SendTool(message, message.kind, kvSelectorEditOptions, message.at); });
    case MessageKind::Stroke:
      return SendStroke(message);
    case MessageKind::Fault:
      return host_.ArmFault(message.fault);
    case MessageKind::ClearFaults:
      return host_.ClearFaults();
    case MessageKind::Settings:
      return WriteSettings(message);
    case MessageKind::SelectSymbol:
      return host_.SelectSymbol(message.symbol);
    case MessageKind::Undo:
      return StepHistory(message, [&] { return host_.UndoStroke(); });
    case MessageKind::Redo:
      return StepHistory(message, [&] { return host_.RedoStroke(); });
    case MessageKind::AddSymbol:
      // Errors are placed at the message's "symbol" field, for example "messages[0]
      // (add_symbol).symbol".
      return AddScriptSymbol(host_, *message.addedSymbol, label + ".symbol");
    case MessageKind::AddLayer:
    case MessageKind::SelectLayer:
    case MessageKind::RenameLayer:
    case MessageKind::DeleteLayer:
    case MessageKind::MoveLayer:
    case MessageKind::HideLayer:
    case MessageKind::LockLayer:
      // The layer edits go through StepHistory so a layer the host refuses, such as one that is
      // not there, is reported with the message's label.
      return StepHistory(message, [&] { EditLayers(message.kind, message.layerEdit); });
  }
}

}  // namespace kavro::app
