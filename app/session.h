// A run of the host in progress: a document set up with a script's symbols
// and random draws, the module loaded, and messages played into it one at a
// time, each exactly as a script plays it. `kavro run` plays a whole script
// through one session; the web page keeps one open and plays the user's
// messages as they come.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/script.h"
#include "host/host.h"
#include "host/module_loader.h"
#include "host/output/json_dump.h"

namespace kavro::app {

// The module file cannot be loaded.
class ModuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PlayOptions {
  std::filesystem::path module;
  std::optional<uint64_t> seed;                 // replaces the script's "random" when set
  std::size_t maxArt = host::kDefaultArtLimit;  // the host's art budget
  bool recordCalls = false;                     // fills PlayOutput::callLog
  // When set, the module read and checked before, reopened for the run
  // instead of reading `module` (host::Host::LoadModule).
  std::shared_ptr<host::ModuleLibrary> library = nullptr;
  // The most items the records of distinct dialogs keep (host::DialogLog).
  std::size_t maxDialogItems = host::kDefaultDialogItemLimit;
};

// Fills in a message's toolPosition and the slots its settings write, from
// the toolbox titles of the running module in registration order. Throws
// ScriptError for a tool the titles do not name, or a setting that tool
// does not have.
void ResolveMessage(ScriptMessage &message, const std::vector<std::string> &titles);

// Adds a symbol of the script to the host's palette; throws ScriptError at
// `where` when the host refuses it.
void AddScriptSymbol(host::Host &host, const ScriptSymbol &symbol, const std::string &where);
// Adds the script's symbols, those of its "symbols" list.
void AddScriptSymbols(host::Host &host, const Script &script);
// Loads the module file, or reopens `library` when given; throws ModuleError
// when it cannot.
void LoadScriptModule(host::Host &host, const std::filesystem::path &module,
                      std::shared_ptr<host::ModuleLibrary> library = nullptr);

class Session {
 public:
  // Adds the symbols and the selection of `setup`, sets up the random draws
  // and the limits, and loads the module. Throws ScriptError for a symbol the
  // host refuses, ModuleError for a module it cannot load.
  Session(const Script &setup, const PlayOptions &options);
  Session(const Session &) = delete;
  Session &operator=(const Session &) = delete;

  // Plays one message whose tool is resolved (ResolveMessage). A message the
  // host cannot carry out in the state the session is in throws ScriptError
  // naming it; a failure the host reports for a message is a host error of
  // the run, which goes on.
  void Play(const ScriptMessage &message);
  // The start-up and shut-down that a script without a "startup" is played
  // between.
  void SendImpliedStartup();
  void SendImpliedShutdown();

  host::Host &Host() { return host_; }
  const host::Host &Host() const { return host_; }
  // What the plug-in returned for every message sent so far.
  const std::vector<host::MessageResult> &Results() const { return results_; }
  // Failures the host reported for messages, named by message.
  const std::vector<std::string> &Failures() const { return failures_; }
  // Notes for the user, one per run of messages in which the current layer
  // (hidden or locked) refused the module's art: "messages[4] (drag): the
  // current layer "Layer 2" is locked: ...".
  std::vector<std::string> Notes() const;
  // Dialog actions no dialog took because a planned fault fired.
  const std::vector<host::UnplayedAction> &UnplayedActions() const { return unplayed_; }

  // The session's records, handed over to a writer; the session is done.
  std::vector<host::MessageResult> TakeResults() { return std::move(results_); }
  std::vector<host::UnplayedAction> TakeUnplayedActions() { return std::move(unplayed_); }

 private:
  template <class SendFunction>
  void Send(const std::string &label, MessageKind kind, SendFunction &&send);
  KvError Interface(const char *selector);
  KvToolHandle ToolHandle(const ScriptMessage &message) const;
  void SendTool(const ScriptMessage &message, MessageKind kind, const char *selector, KvPoint at);
  template <class SendFunction>
  void SendWithDialogActions(const ScriptMessage &message, SendFunction &&send);
  void SendStroke(const ScriptMessage &message);
  void WriteSettings(const ScriptMessage &message);
  template <class Step>
  void StepHistory(const ScriptMessage &message, Step &&step);
  void EditLayers(MessageKind kind, const LayerEdit &edit);
  void NoteLayerRefusal(const ScriptMessage &message);

  host::Host host_;
  const bool playsSequence_;  // the draws come from the script's list
  std::vector<host::MessageResult> results_;
  std::vector<std::string> failures_;
  std::vector<host::UnplayedAction> unplayed_;
  std::vector<std::pair<std::string, std::string>> notes_;  // each note, and its layer's title
};

}  // namespace kavro::app
