// Fuzz target: sequences of host messages, with faults armed at random,
// played by the command's player against the real module file. The input
// bytes choose each message and its fields; a sequence the player refuses
// (a tool message before the tool is registered...) is no finding.
//
// Each input runs in a host of its own (an empty document, no settings
// block) with the module as fresh as a load leaves it, so that no state of
// one input reaches the next and a finding reproduces alone. The module is
// read, checked and loaded once: before each input its writable data is put
// back as it was right after the load (ModuleLibrary::StayResident), which
// costs a copy of a few pages rather than a load.
//
// Invariants, each a crash when broken: no suite left held unless a release
// was made to fail, no non-finite number in the dump or the SVG, and no
// settings block left after a shut-down that reported success, unless
// freeing was made to fail.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/player.h"
#include "app/script.h"
#include "app/settings_fields.h"
#include "host/host.h"
#include "host/module_loader.h"
#include "plugin/settings/settings_schema.h"

namespace {

using kavro::app::MessageKind;
using kavro::app::Script;
using kavro::app::ScriptMessage;
using Json = nlohmann::json;

constexpr std::size_t kMaxMessages = 24;

// Codes a fault returns: a plain failure, out of memory, and the two codes
// the module treats apart (a cancelled dialog, a failure already reported).
constexpr KvError kCodes[] = {0x53574550, -108, 0x53544F50, 0x53214664};

const char *const kSymbols[] = {"square", "arrow", "circle"};

const char *const kRawSelectors[] = {kvSelectorMouseDown, kvSelectorMouseDrag, kvSelectorMouseUp,
                                     kvSelectorStartup,   kvSelectorShutdown,  "AI Other"};
const char *const kRawCallers[] = {kvCallerTool, kvCallerInterface, kvCallerAccess, "Other"};

[[noreturn]] void Broken(const std::string &what) {
  std::fprintf(stderr, "messages_fuzz: invariant broken: %s\n", what.c_str());
  std::abort();
}

// The module file, read, checked and loaded once. It stays in memory, and
// each input's host finds its writable data as the loader left it after the
// load: fresh, as if loaded anew.
const std::shared_ptr<kavro::host::ModuleLibrary> &Module() {
  static const std::shared_ptr<kavro::host::ModuleLibrary> library = [] {
    auto opened = std::make_shared<kavro::host::ModuleLibrary>(KAVRO_MODULE_PATH);
    opened->StayResident();
    opened->Close();
    return opened;
  }();
  return library;
}

KvPoint PointFrom(FuzzedDataProvider &data) {
  // Quarter points within a page or two: the figures stay small.
  return {static_cast<float>(data.ConsumeIntegralInRange<int>(-2000, 2000)) / 4,
          static_cast<float>(data.ConsumeIntegralInRange<int>(-2000, 2000)) / 4};
}

// The tool the module registers at `position`, found by its title as the
// player finds it.
std::optional<kavro::ToolIndex> ToolOf(int position) {
  return kavro::app::SettingsToolOf(kavro::kToolNames.at(static_cast<std::size_t>(position)).title);
}

// Writes one setting the options dialog allows, when the drawn value is one.
bool AddSetting(FuzzedDataProvider &data, ScriptMessage &message) {
  const auto &settings = kavro::schema::kSettings;
  const kavro::schema::Setting &setting =
      *settings[data.ConsumeIntegralInRange<std::size_t>(0, settings.size() - 1)];
  kavro::app::SettingValue value{std::string(setting.name), false};
  switch (setting.type) {
    case kavro::schema::SettingType::Flag:
      value.value = data.ConsumeBool();
      break;
    case kavro::schema::SettingType::Integer:
      // Few copies: a run must stay cheap (the dialog allows up to 1000).
      value.value = data.ConsumeIntegralInRange<int64_t>(0, 12);
      break;
    case kavro::schema::SettingType::Real:
      value.value = static_cast<double>(data.ConsumeIntegralInRange<int>(-1000, 2000));
      break;
  }
  try {
    message.writes.push_back(
        kavro::app::CheckSetting(value, ToolOf(message.toolPosition), "tool", "settings"));
  } catch (const kavro::app::ScriptError &) {
    return false;
  }
  return true;
}

// Messages that need nothing but a tool and a cursor, if that.
constexpr MessageKind kPlainKinds[] = {
    MessageKind::Startup,     MessageKind::Shutdown, MessageKind::About,  MessageKind::MouseDown,
    MessageKind::Drag,        MessageKind::MouseUp,  MessageKind::Select, MessageKind::Deselect,
    MessageKind::TrackCursor, MessageKind::Unload,   MessageKind::Reload, MessageKind::ClearFaults,
    MessageKind::Undo,        MessageKind::Redo};
constexpr int kPlainKindCount = static_cast<int>(std::size(kPlainKinds));

// The user's layer edits, each naming layers by a position that may be
// past the last one (the player then stops the sequence).
constexpr MessageKind kLayerKinds[] = {MessageKind::AddLayer,    MessageKind::SelectLayer,
                                       MessageKind::RenameLayer, MessageKind::DeleteLayer,
                                       MessageKind::MoveLayer,   MessageKind::HideLayer,
                                       MessageKind::LockLayer};

void EditLayers(FuzzedDataProvider &data, ScriptMessage &message) {
  message.kind =
      kLayerKinds[data.ConsumeIntegralInRange<std::size_t>(0, std::size(kLayerKinds) - 1)];
  message.tool.reset();
  message.layerEdit.layer = data.ConsumeIntegralInRange(0, 3);
  message.layerEdit.to = data.ConsumeIntegralInRange(0, 3);
  message.layerEdit.on = data.ConsumeBool();
  message.layerEdit.title = data.ConsumeBool() ? "edited" : "";
  if (message.kind == MessageKind::RenameLayer) message.layerEdit.title = "edited";
}

// Arms a fault of any operation, noting the ones that excuse a suite left
// held or a block left allocated.
void ArmFault(FuzzedDataProvider &data, ScriptMessage &message, bool &armsRelease, bool &armsFree) {
  static const std::vector<std::string> operations = kavro::host::Host::OperationNames();
  message.kind = MessageKind::Fault;
  message.fault.operation =
      operations[data.ConsumeIntegralInRange<std::size_t>(0, operations.size() - 1)];
  message.fault.code = kCodes[data.ConsumeIntegralInRange<std::size_t>(0, std::size(kCodes) - 1)];
  message.fault.onCall = data.ConsumeIntegralInRange(1, 40);
  message.fault.every = data.ConsumeBool();
  armsRelease |= message.fault.operation == "SP Basic Suite.ReleaseSuite";
  armsFree |= message.fault.operation == "SP Blocks Suite.FreeBlock" ||
              message.fault.operation == "SP Basic Suite.AcquireSuite";
}

// One message drawn from the input; false when the drawn message is none.
bool NextMessage(FuzzedDataProvider &data, ScriptMessage &message, bool &armsRelease,
                 bool &armsFree) {
  message.toolPosition = data.ConsumeIntegralInRange(0, kavro::kToolCount - 1);
  message.tool = kavro::app::ToolRef{message.toolPosition, ""};
  message.at = PointFrom(data);
  message.modifiers = data.ConsumeBool() ? 0 : data.ConsumeIntegral<int32_t>();
  const int choice = data.ConsumeIntegralInRange(0, kPlainKindCount + 6);
  if (choice < kPlainKindCount) {
    message.kind = kPlainKinds[choice];
    return true;
  }
  switch (choice - kPlainKindCount) {
    case 0:
      message.kind = MessageKind::Stroke;
      message.path = {message.at, PointFrom(data), PointFrom(data)};
      return true;
    case 1:
      // Closed with OK, or with Cancel when there is no action.
      message.kind = MessageKind::EditOptions;
      if (data.ConsumeBool()) {
        kavro::host::DialogAction ok;
        ok.kind = kavro::host::DialogAction::Kind::Press;
        ok.item = 1;
        message.dialog.push_back(ok);
      }
      return true;
    case 2:
      message.kind = MessageKind::Raw;
      message.caller = kRawCallers[data.ConsumeIntegralInRange<std::size_t>(0, 3)];
      message.selector = kRawSelectors[data.ConsumeIntegralInRange<std::size_t>(0, 5)];
      return true;
    case 3:
      ArmFault(data, message, armsRelease, armsFree);
      return true;
    case 4:
      message.kind = MessageKind::Settings;
      return AddSetting(data, message);
    case 5:
      EditLayers(data, message);
      return true;
    default:
      message.kind = MessageKind::SelectSymbol;
      message.symbol = data.ConsumeBool() ? kSymbols[data.ConsumeIntegralInRange(0, 2)] : "";
      return true;
  }
}

// The members of the dump that the checks read. The whole dump is parsed,
// so that any text that is no JSON is found, but only these are kept: the
// rest (the layers, the dialogs) is most of a dump, and building it would
// be much of an input's cost.
bool KeepsCheckedMembers(int depth, Json::parse_event_t event, const Json &parsed) {
  if (depth != 1 || event != Json::parse_event_t::key) return true;
  const std::string &key = parsed.get_ref<const std::string &>();
  return key == "host_errors" || key == "results" || key == "globals";
}

void CheckOutput(const Script &script, const std::string &json, const std::string &svg,
                 bool armsRelease, bool armsFree) {
  const Json dump = Json::parse(json, KeepsCheckedMembers, false);
  if (dump.is_discarded()) Broken("the dump is no JSON (a non-finite number?)");
  if (svg.find("inf") != std::string::npos || svg.find("nan") != std::string::npos) {
    Broken("the SVG holds a non-finite number");
  }
  for (const Json &error : dump["host_errors"]) {
    const std::string line = error.get<std::string>();
    if (line.find("still held") != std::string::npos && !armsRelease) Broken(line);
  }
  const Json &results = dump["results"];
  const bool endsShutDown =
      !script.messages.empty() && script.messages.back().kind == MessageKind::Shutdown &&
      !results.empty() && results.back()["message"] == "shutdown" && results.back()["result"] == 0;
  if (endsShutDown && !armsFree && !dump["globals"].is_null()) {
    Broken("a settings block is left after a shut-down that reported success");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  Script script;
  for (const char *name : kSymbols) script.symbols.push_back({name, true, {}, {}});
  script.selected = "square";
  script.random.seed = data.ConsumeIntegral<uint8_t>();
  bool armsRelease = false;
  bool armsFree = false;
  while (data.remaining_bytes() > 0 && script.messages.size() < kMaxMessages) {
    ScriptMessage message;
    if (!NextMessage(data, message, armsRelease, armsFree)) continue;
    message.index = script.messages.size();
    script.messages.push_back(std::move(message));
  }
  std::string json;
  std::string svg;
  try {
    kavro::app::PlayScript(script,
                           {.module = KAVRO_MODULE_PATH,
                            .seed = std::nullopt,
                            .maxArt = kavro::host::kDefaultArtLimit,
                            .recordCalls = false,
                            .library = Module()},
                           [&](const kavro::app::RunOutputs &run) {
                             json = run.JsonText();
                             svg = run.SvgText();
                           });
  } catch (const kavro::app::ScriptError &) {
    return 0;  // refused as a user's script would be
  }
  CheckOutput(script, json, svg, armsRelease, armsFree);
  return 0;
}
