#include "app/player.h"

#include <optional>
#include <sstream>
#include <utility>

#include "app/module_error_dialog.h"
#include "app/output_files.h"
#include "host/output/host_snapshot.h"
#include "host/output/json_dump.h"
#include "host/output/svg_writer.h"

namespace kavro::app {
namespace {

// The faults are armed once in the checking host, so that the host's own
// rules (suite names, for one) are checked before the run.
void CheckFaults(host::Host &host, const Script &script) {
  for (const ScriptMessage &message : script.messages) {
    if (message.kind != MessageKind::Fault) continue;
    try {
      host.ArmFault(message.fault);
    } catch (const host::HostError &error) {
      throw ScriptError(message.Label(), error.what());
    }
    host.ClearFaults();
  }
}

// Sends an interface message whose failure is not this caller's to report.
void SendUnchecked(host::Host &host, const char *selector) {
  try {
    host.SendInterface(selector);
  } catch (const host::HostError &) {
    // The run sends the same message and reports its failure.
  }
}

// The titles of the tools the module registers when it starts; a start-up
// that fails leaves those it registered before failing.
std::vector<std::string> RegisteredTitles(host::Host &host) {
  SendUnchecked(host, kvSelectorStartup);
  std::vector<std::string> titles;
  for (const host::RegisteredTool &tool : host.Tools()) titles.push_back(tool.title);
  // Nothing of this start-up may survive in the module into the run.
  SendUnchecked(host, kvSelectorShutdown);
  return titles;
}

// Runs a writer of the run; a run it cannot write (a drawing too large for
// any page) is an output that cannot be written.
template <class Write>
auto Written(const char *what, Write &&write) {
  try {
    return write();
  } catch (const host::HostError &error) {
    throw OutputError(std::string("cannot write ") + what + ": " + error.what());
  }
}

}  // namespace

void CheckAgainstModule(Script &script, const std::filesystem::path &module) {
  host::Host probe;
  AddScriptSymbols(probe, script);
  for (const ScriptMessage &message : script.messages) {
    if (message.addedSymbol)
      AddScriptSymbol(probe, *message.addedSymbol, message.Label() + ".symbol");
  }
  CheckFaults(probe, script);
  if (!script.NamesTools()) return;
  LoadScriptModule(probe, module);
  const std::vector<std::string> titles = RegisteredTitles(probe);
  for (ScriptMessage &message : script.messages) ResolveMessage(message, titles);
}

RunOutputs::RunOutputs(host::DumpState state, host::SvgScene scene, const host::DialogLog &dialogs)
    : state_(std::move(state)), scene_(std::move(scene)), dialogs_(dialogs) {}

void RunOutputs::WriteJson(std::ostream &out) const {
  Written("the JSON dump", [&] { host::WriteJsonDump(out, state_); });
}

void RunOutputs::WriteSvg(std::ostream &out, std::string_view documentScript) const {
  Written("the SVG", [&] { host::WriteSvg(out, scene_, documentScript); });
}

std::vector<DialogPicture> RunOutputs::DialogPictures() const {
  return Written("the dialog pictures", [&] { return app::DialogPictures(dialogs_); });
}

std::string RunOutputs::JsonText() const {
  std::ostringstream out;
  WriteJson(out);
  return std::move(out).str();
}

std::string RunOutputs::SvgText() const {
  std::ostringstream out;
  WriteSvg(out);
  return std::move(out).str();
}

PlayOutput PlayScript(const Script &script, const PlayOptions &options,
                      const OutputWriting &write) {
  Session session(script, options);
  host::Host &host = session.Host();
  const bool implied = script.ImpliesStartup();
  if (implied) session.SendImpliedStartup();
  for (const ScriptMessage &message : script.messages) session.Play(message);
  // The dump shows the module as the script left it, before an implied
  // shutdown frees its block and its tools go.
  std::optional<std::vector<uint8_t>> globals = host::CopyGlobals(host);
  std::vector<host::RegisteredTool> tools = host.Tools();
  if (implied) session.SendImpliedShutdown();
  host.FinishRun();

  PlayOutput output;
  output.messagesSent = session.Results().size();
  const std::vector<std::string> failures = session.Failures();
  host::DumpState state = host::SnapshotHost(host, session.TakeResults(), std::move(globals));
  state.tools = std::move(tools);
  state.errorDialog = kModuleErrorDialog;
  state.unplayedActions = session.TakeUnplayedActions();
  state.hostErrors.insert(state.hostErrors.end(), failures.begin(), failures.end());
  output.hostErrors = state.hostErrors;
  output.notes = session.Notes();
  const host::ArtCounts counts = host::CountArt(state.art);
  output.layers = counts.layers;
  output.artObjects = counts.art;
  output.callLog = host.CallLog();
  if (write) {
    write(RunOutputs(std::move(state), host::SceneOf(host, script.captions), host.Dialogs()));
  }
  return output;
}

}  // namespace kavro::app
