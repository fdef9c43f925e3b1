// A JSON dump of the host's state after a run, for tests and tools. The same
// state gives the same bytes on every platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/document.h"
#include "host/host.h"
#include "host/output/art_walk.h"

namespace kavro::host {

// One message the host sent and what the plug-in returned.
struct MessageResult {
  std::string message;  // the script's name of the message, e.g. "mouse_down"
  KvError result;
};

// A dialog action of the script that no dialog took because a planned
// fault kept its dialog from opening (or broke it).
struct UnplayedAction {
  std::string action;  // where the script gives it, e.g. "messages[3].dialog[0]"
  std::string reason;
};

// How many strokes the host's history can take back and put again.
struct HistoryCounts {
  std::size_t undo = 0;
  std::size_t redo = 0;
};

// The dialog a module reports its failures in, and its items that hold the
// message and the code: the front end that drives the module knows them, the
// host does not.
struct ErrorDialogForm {
  int32_t frame = 0;
  int32_t messageItem = 0;
  int32_t codeItem = 0;
};

// Everything the dump shows.
struct DumpState {
  std::vector<MessageResult> results;
  std::vector<Symbol> symbols;
  ArtWalk art;  // the layers and their art, bottom to top
  int currentLayer = -1;
  HistoryCounts history;
  // The plug-in's settings block as its bytes, or none when none was
  // allocated.
  std::optional<std::vector<uint8_t>> globals;
  std::vector<RegisteredTool> tools;
  int32_t pluginOptions = 0;
  CursorState cursor;
  std::vector<std::string> alerts;
  DialogLog dialogs;
  // Where the dump's "errors" come from; without it the list is empty.
  std::optional<ErrorDialogForm> errorDialog;
  std::vector<UnplayedAction> unplayedActions;
  std::vector<std::string> hostErrors;
};

// The dump as text, ending with a newline, written as the art is walked.
// Floats are written as the shortest text that reads back as the same float;
// a float that is not finite cannot be written (HostError).
void WriteJsonDump(std::ostream &out, const DumpState &state);
// The same text as a string, for callers that keep it.
std::string WriteJsonDump(const DumpState &state);

// One dialog as an entry of the dump's "dialogs" shows it, with the items
// as the record holds them (for a front end that draws the dialog live).
std::string WriteDialogJson(const DialogRecord &dialog);

}  // namespace kavro::host
