// Plays a script through the host: the document set up, the module loaded,
// every message sent in order, and the host's state written out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialog_pictures.h"
#include "app/script.h"
#include "app/session.h"
#include "host/host.h"
#include "host/output/json_dump.h"
#include "host/output/svg_writer.h"

namespace kavro::app {

// Checks what only a host with the module can check, in a host of its own
// that is gone before the script runs: the symbols' path data, the tools the
// messages name (as the module registers them at start-up) and the settings
// against the tools they belong to. Fills in each message's toolPosition and
// writes. Throws ScriptError, or ModuleError.
void CheckAgainstModule(Script &script, const std::filesystem::path &module);

// What a finished run can write, read from its host as it is written: it
// lives only while PlayScript calls the writing it was given. Each writer
// throws OutputError for a state that cannot be written (a drawing too large
// for an SVG page).
class RunOutputs {
 public:
  RunOutputs(host::DumpState state, host::SvgScene scene, const host::DialogLog &dialogs);

  void WriteJson(std::ostream &out) const;
  // `documentScript`: the script the SVG carries in its metadata; empty: none.
  void WriteSvg(std::ostream &out, std::string_view documentScript = {}) const;
  std::vector<DialogPicture> DialogPictures() const;
  // The same JSON and SVG as strings, for checks that read them whole.
  std::string JsonText() const;
  std::string SvgText() const;

 private:
  host::DumpState state_;
  host::SvgScene scene_;
  const host::DialogLog &dialogs_;
};

// Writes what was asked for of a run, while its host still holds it.
using OutputWriting = std::function<void(const RunOutputs &)>;

struct PlayOutput {
  std::vector<std::string> hostErrors;
  // What the user should know of the run that is no error (Session::Notes).
  std::vector<std::string> notes;
  std::size_t messagesSent = 0;
  std::size_t artObjects = 0;
  std::size_t layers = 0;
  // Every host operation the module called, as Host::CallLog() gives them,
  // when PlayOptions::recordCalls asked for it.
  std::vector<std::string> callLog;
};

// Runs a checked script. A message the host cannot carry out in the state
// the script has brought it to (a tool not registered yet, no settings block
// to write to, random draws used up) throws ScriptError naming it; so does
// ModuleError. A failure the host reports for a message (a misuse by the
// plug-in) is a host error of the run, which goes on. After the run, `write`
// (when given) writes its outputs; what it throws, such as the OutputError of
// a state that cannot be written, passes through.
PlayOutput PlayScript(const Script &script, const PlayOptions &options,
                      const OutputWriting &write = {});

}  // namespace kavro::app
