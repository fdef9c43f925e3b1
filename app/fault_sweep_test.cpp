// The fault sweep: for each scenario of a table, every host operation the
// module calls is made to fail on each of its calls in turn, once and from
// that call on, and every such run must end soundly (see CheckRun). The runs
// are scripts played in this process by the command's own player against the
// real module file; a failing case prints one line:
//
//   sweep: SCENARIO | OPERATION call K once|every (in MESSAGE) | WHAT BROKE
//
// so that it can be played again with `kavro run`: the scenario's script with
// {"message": "fault", "operation": OPERATION, "code": "SWEP", "call": K}
// (and "every": true) inserted where its setup ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/player.h"
#include "app/script.h"
#include "host/host.h"
#include "hostapi/sp_access_suite.h"
#include "hostapi/sp_blocks_suite.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define KAVRO_SWEEP_SANITIZED 1
#endif

namespace kavro::app {
namespace {

using Json = nlohmann::json;

// The code every injected failure returns: 'SWEP', which neither the host nor
// the module ever returns of its own.
constexpr KvError kInjected = 0x53574550;

// The error list's entry 0: a marker of the resource format, never a message.
constexpr const char *kUnusedListEntry = "<Mac strings begin at index 1>";

// --- the scenarios -------------------------------------------------------------

// Three built-in symbols, the square selected, a fixed seed.
constexpr const char *kDocument =
    R"("symbols": ["square", "arrow", "circle"], "selected": "square", "random": {"seed": 11})";

struct Scenario {
  std::string name;
  // Played before the fault is armed; its calls are not swept here (the
  // start-up scenario sweeps the start-up's).
  std::vector<std::string> setup;
  // Played with the fault armed. Unless it ends with a shut-down, the faults
  // are then cleared and the module shut down, and the settings block must
  // be gone (the start-up scenario sweeps the shut-down's calls).
  std::vector<std::string> body;
  // The clean run leaves art in the document (a scenario that draws nothing
  // would check nothing about strays).
  bool draws;
};

void PrintTo(const Scenario &scenario, std::ostream *out) { *out << scenario.name; }

std::string Joined(const std::vector<std::string> &messages) {
  std::string text;
  for (const std::string &message : messages) text += (text.empty() ? "" : ", ") + message;
  return text;
}

// A stroke as its single messages, so that the document can be seen after
// each drag of the clean run.
std::string Stroke(const std::string &tool, const std::vector<std::pair<int, int>> &points) {
  const auto message = [&](const char *name, std::pair<int, int> at) {
    return std::string(R"({"message": ")") + name + R"(", "tool": ")" + tool + R"(", "at": [)" +
           std::to_string(at.first) + ", " + std::to_string(at.second) + "]}";
  };
  std::vector<std::string> messages{message("mouse_down", points.front())};
  for (std::size_t i = 1; i < points.size(); ++i) messages.push_back(message("drag", points[i]));
  messages.push_back(message("mouse_up", points.back()));
  return Joined(messages);
}

std::string Settings(const std::string &tool, const std::string &values) {
  return R"({"message": "settings", "tool": ")" + tool + R"(", "values": {)" + values + "}}";
}

const std::string kStartup = R"({"message": "startup"})";
const std::string kShutdown = R"({"message": "shutdown"})";
const std::string kTeardown = R"({"message": "clear_faults"}, {"message": "shutdown"})";

// Each figure has a few instances and most strokes one drag, so that a
// sanitizer build runs the whole sweep in a couple of minutes (each message
// adds some 90 runs: its suites are acquired and released one by one). The
// body draws one stroke at most: the document after a stroke whose last drag
// failed holds that stroke's earlier figure, which the clean run never shows
// beside a later stroke. A stroke of the setup shows a stroke drawn around the
// previous stroke's origin.
std::vector<Scenario> Scenarios() {
  return {
      {"startup_shutdown", {}, {kStartup, kShutdown}, false},
      {"duplicate_stroke",
       {kStartup, Settings("Duplicate", R"("copies": 2, "count": 2)"),
        Stroke("Duplicate", {{200, 0}, {240, 30}})},
       {Stroke("Duplicate", {{0, 0}, {30, 20}})},
       true},
      // Two drags: the second takes the first one's figure back.
      {"drag_expand_new_layer",
       {kStartup, Settings("Drag", R"("copies": 3, "newLayer": true, "expandSymbol": true)")},
       {Stroke("Drag", {{0, 0}, {30, 20}, {60, 10}})},
       true},
      {"framed_stroke",
       {kStartup, Settings("Framed", R"("copies": 3, "count": 2)")},
       {Stroke("Framed", {{0, 0}, {40, 30}})},
       true},
      {"sawtooth_stroke",
       {kStartup, Settings("Sawtooth", R"("copies": 3, "scaleToBounds": true)")},
       {Stroke("Sawtooth", {{0, 0}, {40, 30}})},
       true},
      // One drag only: a fault changes how many random draws are taken, and a
      // later drag would then draw a different, equally sound figure.
      {"random_stroke",
       {kStartup, Settings("Random", R"("copies": 3, "randomSymbol": true, "randomAngle": true)")},
       {Stroke("Random", {{0, 0}, {40, 30}})},
       true},
      {"scaledown_stroke",
       {kStartup, Settings("Scaledown", R"("copies": 3, "paletteOrder": true)")},
       {Stroke("Scaledown", {{0, 0}, {40, 30}})},
       true},
      {"spiral_stroke",
       {kStartup, Settings("Spiral", R"("copies": 3, "alignSymbols": true)")},
       {Stroke("Spiral", {{0, 0}, {40, 30}})},
       true},
      {"checkerboard_stroke",
       {kStartup, Settings("Checkerboard", R"("copies": 2, "count": 2)")},
       {Stroke("Checkerboard", {{0, 0}, {40, 30}})},
       true},
      {"single_shot_stroke",
       {kStartup, Stroke("Singleshot", {{90, 0}, {100, 30}})},
       {Stroke("Singleshot", {{0, 0}, {40, 30}})},
       true},
      // Trail painting adds a figure at every drag, on a layer made at mouse
      // down; the Drag pattern depends on nothing a fault could change.
      {"trail_painting",
       {kStartup, Settings("Drag", R"("copies": 2, "trailCursor": true, "newLayer": true,
                                     "placeBeneath": true)")},
       {Stroke("Drag", {{0, 0}, {20, 10}, {40, 20}})},
       true},
      {"cursor_select",
       {kStartup},
       {R"({"message": "select", "tool": "Drag"}, {"message": "track_cursor", "tool": "Drag"})"},
       false},
      {"options_dialog",
       {kStartup},
       {R"({"message": "edit_options", "tool": "Framed", "dialog": [
            {"set": 3, "value": 4}, {"check": 53, "value": true}, {"press": 62},
            {"popup": 60, "entry": 2}, {"press": 61}, {"press": 1}]})"},
       false},
      {"about", {kStartup}, {R"({"message": "about", "dialog": [{"press": 1}]})"}, false},
      // No symbol selected: the stroke fails and the error dialog reports it.
      {"error_dialog",
       {kStartup, R"({"message": "select_symbol", "symbol": null})"},
       {Stroke("Drag", {{0, 0}, {30, 20}})},
       false},
      {"unload_reload",
       {kStartup, Settings("Drag", R"("copies": 2)"), Stroke("Drag", {{0, 0}, {30, 20}})},
       {R"({"message": "unload"}, {"message": "reload"})", Stroke("Drag", {{100, 0}, {130, 20}})},
       true},
      // A restarted module must draw with its new tools.
      {"restart", {kStartup}, {kShutdown, kStartup, Stroke("Drag", {{0, 0}, {30, 20}})}, true},
  };
}

// --- which failures a handler must return --------------------------------------

// Where the failure of an operation must come back as the handler's result.
struct SurfaceRule {
  // The messages (by their names in the dump's results) whose handler must
  // return the failure when a call of the operation fails during it; "*"
  // stands for every message.
  std::set<std::string> messages;
  // The code the handler returns for it: the injected one, unless the
  // operation hands back no code or its failure is reported by a later call.
  KvError code = kInjected;
};

// Elsewhere the handler may carry on (the failure changes nothing it
// promised) and return 0, the injected code or the rule's code, but never
// another one. A failure that a handler returns no code for, where this
// table asks for it, is a failure passed off as success: the first failure
// a handler meets is its result.
//
// Operations that return no code (string comparison, the real math, the
// random draw, the icon type, the tracker and most dialog-manager
// operations) cannot fail and are not listed.
const std::map<std::string, SurfaceRule> kMustSurface = {
    // A missing suite: no handler may run.
    {"SP Basic Suite.AcquireSuite", {{"*"}}},
    // The release walk releases what it can and keeps the first code.
    {"SP Basic Suite.ReleaseSuite", {{"*"}}},
    {"SP Blocks Suite.AllocateBlock", {{"startup"}}},
    {"SP Blocks Suite.FreeBlock", {{"shutdown"}}},
    // The cursor is cosmetic: a failed look-up leaves the host's cursor.
    {"SP Access Suite.GetPluginAccess", {}},
    {"SP Access Suite.GetAccessInfo", {}},
    {"AI Plugin Suite.GetPluginOptions", {{"startup"}}},
    {"AI Plugin Suite.SetPluginOptions", {{"startup"}}},
    {"AI MdMemory Suite.NewMemory", {{"*"}}},
    {"AI MdMemory Suite.DisposeMemory", {{"*"}}},
    {"AI Art Suite.GetArtBounds", {{"drag"}}},
    {"AI Art Suite.DisposeArt", {{"drag"}}},
    // The error reporter's conversions: the report still shows (with a plain
    // code text), and the handler returns the failure it reports.
    {"AI User Suite.NumberToText", {}},
    {"AI User Suite.TextToNumber", {}},
    // At mouse up the undo takes back nothing; during the drag a failed undo
    // would leave the previous figure under the new one.
    {"AI Undo Suite.UndoChanges", {{"drag"}}},
    {"AI Symbol Suite.CountSymbols", {{"drag"}}},
    // Looked up for the palette-order and random-symbol choices; a failure
    // keeps the previous symbol.
    {"AI Symbol Suite.GetNthSymbol", {}},
    {"AI Symbol Suite.GetSymbolDefinition", {{"drag"}}},
    {"AI Symbol Suite.NewInstance", {{"drag"}}},
    {"AI Symbol Suite.GetInstanceMatrix", {{"drag"}}},
    {"AI Symbol Suite.SetInstanceMatrix", {{"drag"}}},
    {"AI Symbol Suite.ExpandInstance", {{"drag"}}},
    // The palette also fails when nothing is selected, which is no failure
    // for a tool that picks its own symbols; without a symbol the creation
    // fails with the host's code for a missing symbol.
    {"AI Symbol Palette Suite.GetSelectedSymbol", {{}, kvBadParameterErr}},
    // Without the document nothing is drawn.
    {"AI Document Suite.GetDocument", {{"drag"}}},
    {"AI Layer Suite.InsertLayer", {{"mouse_down", "drag"}}},
    {"AI Layer Suite.SetLayerTitle", {{"mouse_down", "drag"}}},
    {"AI Tool Suite.AddTool", {{"startup"}}},
    // A failed look-up would put the tools in a wrong group.
    {"AI Tool Suite.GetToolNumberFromName", {{"startup"}}},
    // The error message falls back to a plain text with the code.
    {"ADM Basic Suite.GetIndexString", {}},
    // An icon that does not load is the start-up's failure '!ico'.
    {"ADM Icon Suite.GetFromResource", {{"startup"}, kvIconErr}},
    // The dialog manager's operations answer with a value, not a code: a
    // faulted one does nothing and answers as if no dialog were open, so the
    // handler has no failure to return; an options dialog that did not close
    // by OK ends as cancelled. The sweep still checks that the document, the
    // suites and the settings block stay sound and that the module never
    // uses a handle the dialog manager did not give.
    {"ADM Basic Suite.ErrorAlert", {}},
    {"ADM Dialog Suite.Modal", {{}, kvCancelledErr}},
    {"ADM Dialog Suite.GetItem", {{}, kvCancelledErr}},
    {"ADM Dialog Suite.GetUserData", {{}, kvCancelledErr}},
    {"ADM Dialog Suite.CreateItem", {{}, kvCancelledErr}},
    {"ADM Dialog Suite.SetText", {{}, kvCancelledErr}},
    {"ADM Item Suite.SetText", {{}, kvCancelledErr}},
    {"ADM Item Suite.SetNotifyProc", {{}, kvCancelledErr}},
    {"ADM Item Suite.DefaultNotify", {{}, kvCancelledErr}},
    {"ADM Item Suite.Notify", {{}, kvCancelledErr}},
    {"ADM Item Suite.GetDialog", {{}, kvCancelledErr}},
    {"ADM Item Suite.GetList", {{}, kvCancelledErr}},
    {"ADM Item Suite.Show", {{}, kvCancelledErr}},
    {"ADM Item Suite.Enable", {{}, kvCancelledErr}},
    {"ADM Item Suite.Activate", {{}, kvCancelledErr}},
    {"ADM Item Suite.SelectAll", {{}, kvCancelledErr}},
    {"ADM Item Suite.SetUnits", {{}, kvCancelledErr}},
    {"ADM Item Suite.SetBooleanValue", {{}, kvCancelledErr}},
    {"ADM Item Suite.GetBooleanValue", {{}, kvCancelledErr}},
    {"ADM Item Suite.SetIntValue", {{}, kvCancelledErr}},
    {"ADM Item Suite.GetIntValue", {{}, kvCancelledErr}},
    {"ADM Item Suite.SetFloatValue", {{}, kvCancelledErr}},
    {"ADM Item Suite.GetFloatValue", {{}, kvCancelledErr}},
    {"ADM Item Suite.SetMinIntValue", {{}, kvCancelledErr}},
    {"ADM Item Suite.SetMaxIntValue", {{}, kvCancelledErr}},
    {"ADM Item Suite.SetMinFloatValue", {{}, kvCancelledErr}},
    {"ADM Item Suite.SetMaxFloatValue", {{}, kvCancelledErr}},
    {"ADM Icon Suite.GetType", {{"startup"}, kvIconErr}},
    {"ADM Tracker Suite.GetModifiers", {}},
    {"ADM List Suite.InsertEntry", {{}, kvCancelledErr}},
    {"ADM List Suite.IndexEntry", {{}, kvCancelledErr}},
    {"ADM List Suite.GetActiveEntry", {{}, kvCancelledErr}},
    {"ADM Entry Suite.SetText", {{}, kvCancelledErr}},
    {"ADM Entry Suite.SetID", {{}, kvCancelledErr}},
    {"ADM Entry Suite.GetID", {{}, kvCancelledErr}},
    {"ADM Entry Suite.Select", {{}, kvCancelledErr}},
    {"ADM Notifier Suite.IsNotifierType", {}},
};

bool MustSurface(const SurfaceRule &rule, const std::string &message) {
  return rule.messages.count("*") != 0 || rule.messages.count(message) != 0;
}

// --- reading a run ---------------------------------------------------------------

// The operation a call-log line names: "SP Basic Suite.AcquireSuite AI Art
// Suite" is a call of "SP Basic Suite.AcquireSuite".
std::string OperationOf(const std::string &line) {
  for (const std::string &name : host::Host::OperationNames()) {
    if (line.compare(0, name.size(), name) == 0 &&
        (line.size() == name.size() || line[name.size()] == ' ')) {
      return name;
    }
  }
  return line;
}

// Each message that acquires the suites starts with the walk over them,
// whose first two acquisitions are those of the blocks suite and the access
// suite (the blocks suite alone is acquired again to free the settings
// block); "SP Access" messages (unloading, reloading) acquire none and only
// compare strings, which cannot fail.
bool StartsWalk(const std::vector<std::string> &log, std::size_t i) {
  static const std::string kAcquire = "SP Basic Suite.AcquireSuite ";
  return log[i] == kAcquire + kvSPBlocksSuiteName && i + 1 < log.size() &&
         log[i + 1] == kAcquire + kvSPAccessSuiteName;
}
bool AcquiresNothing(const std::string &message) {
  return message == "unload" || message == "reload";
}

// One call of an operation that can fail in the clean run: the K-th of its
// operation, made in the message of index `message` in the results.
struct CallSite {
  std::string operation;
  int call;
  std::size_t message;
};

// What a played script left, the dump read back.
struct Outcome {
  std::optional<PlayOutput> output;
  Json dump;
  std::string svg;
  std::string failure;           // why the run gave no usable outcome, if it did not
  bool stoppedByPlayer = false;  // the player refused to go on, as for a user's script
};

// One art object for comparing documents: its layer's title, its kind and
// its matrix as the dump writes it (the shortest text of each float, so
// equal texts are equal floats).
using ArtKey = std::tuple<std::string, std::string, std::string>;

std::vector<ArtKey> ArtOf(const Json &dump) {
  std::vector<ArtKey> art;
  for (const Json &layer : dump["layers"]) {
    for (const Json &object : layer["art"]) {
      art.emplace_back(layer["title"].get<std::string>(), object["kind"].get<std::string>(),
                       object["matrix"].dump());
    }
  }
  std::sort(art.begin(), art.end());
  return art;
}

std::string Describe(const ArtKey &art) {
  return std::get<1>(art) + " " + std::get<2>(art) + " on layer \"" + std::get<0>(art) + "\"";
}

// Reads only the parts of the dump the checks look at: the rest (tools,
// symbols, settings, dialogs) is long, and the sweep reads thousands of dumps.
bool KeepCheckedFields(int depth, Json::parse_event_t event, Json &parsed) {
  static const std::set<std::string> kChecked{"results", "layers", "errors", "host_errors"};
  return event != Json::parse_event_t::key || depth != 1 ||
         kChecked.count(parsed.get<std::string>()) != 0;
}

// --- crashes name their case -------------------------------------------------------

// The case being played, for the last words of a crash: a fixed buffer, as
// a signal handler may only write.
char gCurrentCase[512];

void WriteCurrentCase() {
  static const char kPrefix[] = "\nsweep: crashed in ";
  const ssize_t ignored [[maybe_unused]] = write(STDERR_FILENO, kPrefix, sizeof kPrefix - 1);
  const ssize_t ignored2 [[maybe_unused]] =
      write(STDERR_FILENO, gCurrentCase, strnlen(gCurrentCase, sizeof gCurrentCase));
  const ssize_t ignored3 [[maybe_unused]] = write(STDERR_FILENO, "\n", 1);
}

extern "C" void OnFatalSignal(int signal) {
  WriteCurrentCase();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Names the case in a crash for as long as it lives, then gives the fatal
// signals back the handlers they had: other tests of the same process (a
// shard runs many) rely on their own.
class CrashesNamed {
 public:
  CrashesNamed() {
    struct sigaction naming {};
    naming.sa_handler = OnFatalSignal;
    sigemptyset(&naming.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
      sigaction(kSignals[i], &naming, &saved_[i]);
    }
#ifdef KAVRO_SWEEP_SANITIZED
    __sanitizer_set_death_callback(WriteCurrentCase);
#endif
  }
  ~CrashesNamed() {
#ifdef KAVRO_SWEEP_SANITIZED
    __sanitizer_set_death_callback(nullptr);
#endif
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &saved_[i], nullptr);
  }
  CrashesNamed(const CrashesNamed &) = delete;
  CrashesNamed &operator=(const CrashesNamed &) = delete;

 private:
  static constexpr std::array<int, 5> kSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
  std::array<struct sigaction, kSignals.size()> saved_{};
};

// --- the sweep -------------------------------------------------------------------------

class FaultSweep : public ::testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override {
    const Scenario &scenario = GetParam();
    setupScript_ = Read(Joined(scenario.setup));
    std::vector<std::string> messages = scenario.setup;
    messages.insert(messages.end(), scenario.body.begin(), scenario.body.end());
    tornDown_ = scenario.body.back() != kShutdown;
    if (tornDown_) messages.push_back(kTeardown);
    script_ = Read(Joined(messages));
    setupMessages_ = setupScript_.messages.size();
  }

  static Script Read(const std::string &messages) {
    Script script =
        ParseScript(std::string("{") + kDocument + R"(, "messages": [)" + messages + "]}");
    CheckAgainstModule(script, KAVRO_MODULE_PATH);
    return script;
  }

  // Plays `script`; a run the player stops or that throws gives a failure.
  static Outcome Play(const Script &script, bool recordCalls) {
    Outcome outcome;
    std::string json;
    try {
      outcome.output = PlayScript(script,
                                  {.module = KAVRO_MODULE_PATH,
                                   .seed = std::nullopt,
                                   .maxArt = host::kDefaultArtLimit,
                                   .recordCalls = recordCalls},
                                  [&](const RunOutputs &run) {
                                    json = run.JsonText();
                                    outcome.svg = run.SvgText();
                                  });
    } catch (const ScriptError &error) {
      outcome.failure = std::string("the player stopped the run: ") + error.what();
      outcome.stoppedByPlayer = true;
      return outcome;
    } catch (const std::exception &error) {
      outcome.failure = std::string("the run threw: ") + error.what();
      return outcome;
    }
    try {
      outcome.dump = Json::parse(json, KeepCheckedFields);
    } catch (const Json::exception &error) {
      outcome.failure = std::string("the dump is no JSON (a non-finite number?): ") + error.what();
    }
    return outcome;
  }

  // The script with a fault armed where the setup ends.
  Script WithFault(const host::Fault &fault) const {
    Script faulted = script_;
    ScriptMessage arm;
    arm.kind = MessageKind::Fault;
    arm.fault = fault;
    faulted.messages.insert(faulted.messages.begin() + static_cast<std::ptrdiff_t>(setupMessages_),
                            arm);
    for (std::size_t i = 0; i < faulted.messages.size(); ++i) faulted.messages[i].index = i;
    return faulted;
  }

  // The clean run, and every call its body makes with the message it is in.
  void PlayClean() {
    Outcome clean = Play(script_, true);
    ASSERT_EQ(clean.failure, "") << "the clean run of " << GetParam().name << " failed";
    std::size_t setupCalls = 0;
    setupResults_ = 0;
    if (setupMessages_ > 0) {
      Outcome setup = Play(setupScript_, true);
      ASSERT_TRUE(setup.output.has_value()) << setup.failure;
      setupCalls = setup.output->callLog.size();
      setupResults_ = setup.output->messagesSent;
    }
    clean_ = clean.dump;
    cleanArt_ = ArtOf(clean_);
    if (GetParam().draws) {
      ASSERT_FALSE(cleanArt_.empty()) << GetParam().name << ": the clean run drew nothing";
    }
    ASSERT_EQ(clean_["host_errors"], Json::array()) << GetParam().name;
    ASSERT_NO_FATAL_FAILURE(RecordCleanDocuments());

    // The body's messages that call the host, in order, by result index.
    std::vector<std::size_t> calling;
    const Json &results = clean_["results"];
    // The shut-down of the teardown is not swept.
    const std::size_t bodyEnd = results.size() - (tornDown_ ? 1 : 0);
    for (std::size_t i = setupResults_; i < results.size(); ++i) {
      if (!AcquiresNothing(results[i]["message"].get<std::string>())) calling.push_back(i);
    }
    const std::vector<std::string> faultable = host::Host::OperationNames();
    std::map<std::string, int> counts;
    std::size_t walks = 0;
    const std::vector<std::string> &log = clean.output->callLog;
    for (std::size_t i = setupCalls; i < log.size(); ++i) {
      if (StartsWalk(log, i)) ++walks;
      const std::string operation = OperationOf(log[i]);
      const int call = ++counts[operation];
      if (std::find(faultable.begin(), faultable.end(), operation) == faultable.end()) continue;
      ASSERT_GT(walks, 0u) << "\"" << log[i] << "\" before the first message's suites";
      ASSERT_LE(walks, calling.size()) << "more acquisition walks than messages";
      if (calling[walks - 1] < bodyEnd) sites_.push_back({operation, call, calling[walks - 1]});
    }
    ASSERT_EQ(walks, calling.size()) << "a message that calls the host without acquiring";
  }

  // The clean run's document after each message of the body.
  void RecordCleanDocuments() {
    for (std::size_t end = setupMessages_ + 1; end <= script_.messages.size(); ++end) {
      Script prefix = script_;
      prefix.messages.resize(end);
      const Outcome outcome = Play(prefix, false);
      ASSERT_EQ(outcome.failure, "") << "the clean run's first " << end << " messages";
      cleanDocuments_.push_back(ArtOf(outcome.dump));
    }
  }

  // The problems of one faulted run, each a short text; none when it is sound.
  std::vector<std::string> CheckRun(const CallSite &site, bool every,
                                    const Outcome &outcome) const {
    const std::string &message =
        clean_["results"][site.message]["message"].get_ref<const std::string &>();
    if (outcome.stoppedByPlayer && PlayerMayStop(site, every, outcome.failure)) return {};
    if (!outcome.failure.empty()) return {outcome.failure};

    std::vector<std::string> problems;
    CheckResults(site, message, outcome.dump, problems);
    CheckHostErrors(site, every, outcome.dump, problems);
    CheckArt(site, every, outcome.dump, problems);
    for (const Json &error : outcome.dump["errors"]) {
      if (error["message"] == kUnusedListEntry) {
        problems.push_back("the error dialog shows the list's marker entry");
      }
    }
    if (outcome.svg.find("inf") != std::string::npos ||
        outcome.svg.find("nan") != std::string::npos) {
      problems.push_back("the SVG holds a non-finite number");
    }
    return problems;
  }

  // The player refuses to go on, as it would for a user's script, when a
  // failed start-up left the tools or the settings block that later
  // messages need unmade, or when the dialog actions met another dialog
  // than the one they were written for (the error dialog that reports the
  // failure). Actions left over because no dialog opened at all are a fault.
  bool PlayerMayStop(const CallSite &site, bool every, const std::string &failure) const {
    const auto says = [&](const char *text) { return failure.find(text) != std::string::npos; };
    if (says(".dialog[")) return !says("no dialog was open");
    return FaultedStartup(site, every) &&
           (says("is not registered at this point") || says("has no settings block"));
  }

  // A start-up at or before the faulted call, or any later one when the
  // fault stays armed.
  bool FaultedStartup(const CallSite &site, bool every) const {
    const std::size_t last = every ? clean_["results"].size() - 1 : site.message;
    for (std::size_t i = setupResults_; i <= last; ++i) {
      if (clean_["results"][i]["message"] == "startup") return true;
    }
    return false;
  }

  // The handler that met the failure returns it where it must, and no other
  // code than it or success elsewhere. The messages after it may fail in
  // turn: they run on whatever the failure left.
  void CheckResults(const CallSite &site, const std::string &message, const Json &dump,
                    std::vector<std::string> &problems) const {
    const Json &results = dump["results"];
    if (results.size() != clean_["results"].size()) {
      problems.push_back(std::to_string(results.size()) + " results instead of " +
                         std::to_string(clean_["results"].size()));
      return;
    }
    const KvError result = results[site.message]["result"].get<KvError>();
    const KvError cleanResult = clean_["results"][site.message]["result"].get<KvError>();
    const SurfaceRule &rule = kMustSurface.at(site.operation);
    // A message that failed in the clean run already has a first failure.
    if (MustSurface(rule, message) && cleanResult == kvNoErr) {
      if (result != rule.code) {
        problems.push_back(message + " returned " + std::to_string(result) + " instead of " +
                           std::to_string(rule.code));
      }
    } else if (result != kvNoErr && result != kInjected && result != rule.code &&
               result != cleanResult) {
      problems.push_back(message + " returned " + std::to_string(result) +
                         " (neither 0 nor the failure)");
    }
  }

  // Every suite released and every block freed, unless the fault was in
  // releasing or freeing (or in acquiring the suites for the shut-down,
  // which then cannot run); no other host error.
  void CheckHostErrors(const CallSite &site, bool every, const Json &dump,
                       std::vector<std::string> &problems) const {
    std::vector<std::string> held;
    for (const Json &line : dump["host_errors"]) {
      const std::string error = line.get<std::string>();
      if (const std::size_t end = error.find("\" still held"); end != std::string::npos) {
        held.push_back(error.substr(7, end - 7));  // after 'suite "'
        continue;
      }
      if (error.find("never freed") != std::string::npos &&
          (site.operation == "SP Blocks Suite.FreeBlock" ||
           (site.operation == "SP Basic Suite.AcquireSuite" &&
            FaultReachesLastShutdown(site, every)))) {
        continue;
      }
      problems.push_back("host error: " + error);
    }
    // A failed release leaves that one suite held; every later release must
    // still be made.
    const bool failedRelease = site.operation == "SP Basic Suite.ReleaseSuite";
    if (held.empty() || (failedRelease && (every || held.size() == 1))) return;
    std::string names;
    for (const std::string &name : held) names += (names.empty() ? "" : ", ") + name;
    problems.push_back(std::to_string(held.size()) + " suites left held (" + names + ")");
  }

  bool FaultReachesLastShutdown(const CallSite &site, bool every) const {
    const std::size_t last = clean_["results"].size() - 1;
    return !tornDown_ && (every || site.message == last);
  }

  // No stray and no doubled object: the faulted document's objects, as a
  // multiset of (layer title, kind, matrix), are contained in the document
  // the clean run had after one of its messages. A fault may keep objects
  // from being made, or leave the figure of an earlier drag, but whatever is
  // there must have been there together in the clean run: an instance left
  // at its creation matrix, or given a wrong one, has a matrix the clean run
  // never had; a figure left under the next one, a stroke drawn around the
  // previous stroke's origin, or an instance kept beside its expanded copy,
  // shows objects the clean run never had together. Exact (matrices compare
  // as the dump's float texts) and cheap (sorted lists, one per message).
  // It holds because no scenario lets a fault change what a later message
  // computes: random draws are taken in one drag only, and the trail is
  // painted with a pattern that depends only on the stroke's points.
  // An instance whose expansion, or whose deletion after it, failed stays in
  // place of its plain copy: it counts as that copy, with the same matrix.
  void CheckArt(const CallSite &site, bool every, const Json &dump,
                std::vector<std::string> &problems) const {
    std::vector<ArtKey> art = ArtOf(dump);
    // When every deletion fails, nothing can be taken back: an instance
    // stays beside its copy, and the failure is what the message returns.
    const bool nothingDeletes = every && site.operation == "AI Art Suite.DisposeArt";
    if (site.operation == "AI Symbol Suite.ExpandInstance" ||
        site.operation == "AI Art Suite.DisposeArt") {
      if (nothingDeletes) {
        std::erase_if(art, [](const ArtKey &key) { return std::get<1>(key) == "instance"; });
      }
      for (ArtKey &key : art) {
        if (std::get<1>(key) == "instance") std::get<1>(key) = "expanded";
      }
      std::sort(art.begin(), art.end());
    }
    for (const std::vector<ArtKey> &clean : cleanDocuments_) {
      if (std::includes(clean.begin(), clean.end(), art.begin(), art.end())) return;
    }
    std::vector<ArtKey> extra;
    std::set_difference(art.begin(), art.end(), cleanArt_.begin(), cleanArt_.end(),
                        std::back_inserter(extra));
    const bool stray = std::none_of(cleanArt_.begin(), cleanArt_.end(),
                                    [&](const ArtKey &key) { return key == extra.front(); });
    problems.push_back(std::to_string(art.size()) + " objects (clean run " +
                       std::to_string(cleanArt_.size()) + "), " + (stray ? "stray " : "doubled ") +
                       Describe(extra.front()));
  }

  std::string CaseName(const CallSite &site, bool every) const {
    return std::string(GetParam().name) + " | " + site.operation + " call " +
           std::to_string(site.call) + (every ? " every" : " once") + " (in " +
           clean_["results"][site.message]["message"].get<std::string>() + ")";
  }

  CrashesNamed crashesNamed_;
  Script setupScript_;
  Script script_;
  std::size_t setupMessages_ = 0;
  bool tornDown_ = false;  // the script ends with the faults cleared and a shut-down
  std::size_t setupResults_ = 0;
  Json clean_;
  std::vector<ArtKey> cleanArt_;
  std::vector<std::vector<ArtKey>> cleanDocuments_;
  std::vector<CallSite> sites_;
};

TEST(FaultSweepTable, NamesEveryOperationThatCanFail) {
  for (const std::string &operation : host::Host::OperationNames()) {
    EXPECT_EQ(kMustSurface.count(operation), 1u)
        << operation << " can fail: say where its failure must surface";
  }
}

TEST_P(FaultSweep, EveryFailedCallEndsSoundly) {
  ASSERT_NO_FATAL_FAILURE(PlayClean());
  ASSERT_FALSE(sites_.empty()) << GetParam().name << ": the body calls no operation that can fail";
  std::vector<std::string> failing;
  std::size_t runs = 0;
  for (const CallSite &site : sites_) {
    for (const bool every : {false, true}) {
      const std::string name = CaseName(site, every);
      std::snprintf(gCurrentCase, sizeof gCurrentCase, "%s", name.c_str());
      const Outcome outcome =
          Play(WithFault({site.operation, kInjected, site.call, every, ""}), false);
      ++runs;
      const std::vector<std::string> problems = CheckRun(site, every, outcome);
      if (problems.empty()) continue;
      std::string line = "sweep: " + name + " |";
      for (const std::string &problem : problems) line += " " + problem + ";";
      line.pop_back();
      failing.push_back(line);
    }
  }
  gCurrentCase[0] = '\0';
  for (const std::string &line : failing) std::printf("%s\n", line.c_str());
  EXPECT_TRUE(failing.empty()) << failing.size() << " of " << runs << " faulted runs of "
                               << GetParam().name << " (listed above, one a line)";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, FaultSweep, ::testing::ValuesIn(Scenarios()),
                         [](const ::testing::TestParamInfo<Scenario> &scenario) {
                           return scenario.param.name;
                         });

}  // namespace
}  // namespace kavro::app
