// kavro: plays scripts of host messages through the Kavro host and the tool
// module, and draws the demo gallery.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/demo_script.h"
#include "app/input_files.h"
#include "app/module_path.h"
#include "app/output_files.h"
#include "app/player.h"
#ifdef KAVRO_PNG
#include "app/png_picture.h"
#endif
#include "app/script.h"
#include "app/settings_fields.h"
#include "app/svg_document.h"
#include "app/whole_number.h"
#include "host/host.h"
#include "host/host_error.h"
#include "host/module_loader.h"
#include "host/plugin_properties.h"
#include "host/safe_text.h"

namespace {

namespace fs = std::filesystem;

using kavro::app::ModuleError;
using kavro::app::ModuleNotFound;
using kavro::app::OutputError;
using kavro::app::OutputFile;
using kavro::app::RunInput;
using kavro::app::Script;
using kavro::app::ScriptError;

// A bad command line found after parsing it (an output path that cannot be
// written, for one).
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

constexpr int kExitWriteFailed = 1;
constexpr int kExitBadInput = 2;
constexpr int kExitHostErrors = 3;

// Every error line of the command: names and texts in it come from the
// user, so control bytes and stray bytes are escaped to keep it one line.
void PrintError(const std::string &line) {
  std::cerr << "kavro: " << kavro::host::PrintableText(line) << "\n";
}

// "--version" given: the version is printed instead of running a command.
struct VersionRequested {};

// The module named with --module, or else the one the program finds.
std::string ModuleToLoad(const std::string &given) {
  return given.empty() ? kavro::app::DefaultModule().string() : given;
}

const std::string &ModuleOptionText() {
  static const std::string text =
      "The tool module to load (default: " + kavro::app::ModuleLookupText() + ")";
  return text;
}

// What `run` and `demo` share.
// The largest art budget --max-art takes: a document of a billion objects
// would need about a terabyte.
constexpr std::size_t kMaxArtLimit = 1'000'000'000;

struct PlayArguments {
  std::string module;
  std::optional<uint64_t> seed;
  std::size_t maxArt = kavro::host::kDefaultArtLimit;
  std::string svg;
  bool svgWithoutScript = false;
  std::string png;
  uint64_t pngScale = 1;
  std::string json;
  std::string dialogs;  // a folder for the pictures of the dialogs
};

// A whole-number option, read by the one strict reader of the command line
// rather than by the parser's own conversion (which takes "0x10" as 16 and
// " 5" as 5); `set` takes the number read.
CLI::Option *AddWholeNumberOption(CLI::App &command, const std::string &name, uint64_t minimum,
                                  uint64_t maximum, const std::string &description,
                                  std::function<void(uint64_t)> set) {
  return command
      .add_option_function<std::string>(
          name,
          [=](const std::string &text) {
            try {
              set(kavro::app::ReadWholeNumber(text, minimum, maximum));
            } catch (const kavro::app::WholeNumberError &error) {
              throw CLI::ValidationError(name, error.what());
            }
          },
          description)
      ->type_name("N");
}

void AddPlayOptions(CLI::App &command, PlayArguments &arguments) {
  command.add_option("--module", arguments.module, ModuleOptionText())->check(CLI::ExistingFile);
  AddWholeNumberOption(command, "--seed", 0, UINT64_MAX,
                       "Seed of the host's random draws, 0 to 18446744073709551615; replaces the "
                       "script's \"random\"",
                       [&arguments](uint64_t seed) { arguments.seed = seed; });
  AddWholeNumberOption(
      command, "--max-art", 1, kMaxArtLimit,
      "Most art objects the document may hold; past it, creating art fails as "
      "out of memory",
      [&arguments](uint64_t limit) { arguments.maxArt = static_cast<std::size_t>(limit); })
      ->default_str(std::to_string(arguments.maxArt));
  command.add_flag("--svg-without-script", arguments.svgWithoutScript,
                   "Leave out of the SVG the script that replays it, which its metadata "
                   "carries otherwise");
#ifdef KAVRO_PNG
  command
      .add_option("--png", arguments.png,
                  "Write a PNG picture of the SVG, rendered by librsvg (not in the Windows and "
                  "WebAssembly builds)")
      ->type_name("FILE");
  AddWholeNumberOption(command, "--scale", 1, static_cast<uint64_t>(kavro::app::kMaxPngScale),
                       "Pixels per point of the --png picture",
                       [&arguments](uint64_t scale) { arguments.pngScale = scale; })
      ->default_str("1");
#endif
  command
      .add_option("--json", arguments.json,
                  "Write a JSON dump of the host's state after the run (\"-\": standard "
                  "output; docs/json-dump.md)")
      ->type_name("FILE");
  command
      .add_option("--dialogs", arguments.dialogs,
                  "Draw every dialog the run showed into this existing folder, as it closed "
                  "and at each of the script's snapshots (dialog-<n>-<snapshot>.svg)")
      ->type_name("FOLDER");
}

// The folder a script's SVG files are named relative to: the script's own,
// unless the script comes from the standard input (or another descriptor),
// which has no folder: then the working folder.
fs::path SvgFolder(const fs::path &script) {
  std::error_code error;
  const std::string text = script.generic_string();
  const bool stream =
      fs::is_fifo(script, error) || text.rfind("/dev/", 0) == 0 || text.rfind("/proc/", 0) == 0;
  return stream ? fs::path() : script.parent_path();
}

// Reads a script's text and the SVG files it names, relative to `svgFolder`,
// and adds each of these files to the run's `inputs`.
Script ReadScript(std::string_view text, const fs::path &svgFolder, std::vector<RunInput> &inputs) {
  Script script = kavro::app::ParseScript(text);
  kavro::app::ImportSvgSymbols(script, [&](const std::string &file) {
    inputs.push_back({svgFolder / file, "an SVG file of the script"});
    return kavro::app::ReadInputFile(inputs.back().path, "an SVG file",
                                     kavro::app::HandedPipe::Refused);
  });
  return script;
}

// A script's text, or the text of the script an SVG document carries.
std::string ScriptTextOf(std::string text) {
  return kavro::app::IsXmlText(text) ? kavro::app::ScriptOfSvg(text) : text;
}

// The files a run writes, each with its writer, which reads the finished
// run; without a run, their names alone, to check them before the run.
// `documentScript` is what the SVG carries in its metadata.
std::vector<OutputFile> OutputFiles(const PlayArguments &arguments,
                                    const kavro::app::RunOutputs *run = nullptr,
                                    const std::string &documentScript = {}) {
  std::vector<OutputFile> files;
  if (!arguments.svg.empty()) {
    files.push_back(
        {arguments.svg,
         [run, &documentScript](std::ostream &out) { run->WriteSvg(out, documentScript); },
         "--svg"});
  }
#ifdef KAVRO_PNG
  if (!arguments.png.empty()) {
    files.push_back({arguments.png,
                     [run, &arguments](std::ostream &out) {
                       kavro::app::WritePng(out, run->SvgText(),
                                            static_cast<double>(arguments.pngScale));
                     },
                     "--png"});
  }
#endif
  if (!arguments.json.empty()) {
    files.push_back({arguments.json, [run](std::ostream &out) { run->WriteJson(out); }, "--json",
                     arguments.json == "-"});
  }
  if (!arguments.dialogs.empty() && run != nullptr) {
    for (kavro::app::DialogPicture &picture : run->DialogPictures()) {
      files.push_back({fs::path(arguments.dialogs) / picture.fileName,
                       kavro::app::TextContent(std::move(picture.svg)), "--dialogs"});
    }
  }
  return files;
}

// Whether the run's standard output carries an output file, which the
// summary line must then leave alone.
bool StandardOutputCarriesAFile(const PlayArguments &arguments) {
  if (arguments.json == "-") return true;
  for (const OutputFile &file : OutputFiles(arguments)) {
    if (kavro::app::IsStandardOutput(file.path)) return true;
  }
  return false;
}

// Checks the outputs before the run, with every file it reads but the
// dialog pictures' names, which the run makes: they are checked when
// written.
void CheckOutputPaths(const PlayArguments &arguments, const std::vector<RunInput> &inputs) {
  const std::vector<OutputFile> files = OutputFiles(arguments);
  for (const OutputFile &file : files) {
    if (file.standardOutput) continue;
    if (arguments.json == "-" && kavro::app::IsStandardOutput(file.path)) {
      throw UsageError(file.path.string() + ": given for both " + file.option +
                       " and --json - (standard output)");
    }
  }
  try {
    kavro::app::CheckOutputPaths(files, inputs);
  } catch (const OutputError &error) {
    throw UsageError(error.what());
  }
  std::error_code error;
  if (!arguments.dialogs.empty() && !fs::is_directory(arguments.dialogs, error)) {
    throw UsageError(arguments.dialogs + ": no such folder (for --dialogs)");
  }
}

void PrintSummary(const kavro::app::PlayOutput &output) {
  std::cout << output.messagesSent << " messages sent; " << output.artObjects << " art objects on "
            << output.layers << (output.layers == 1 ? " layer" : " layers") << "\n";
}

// Plays a checked script, read from `text`, and writes what was asked for,
// straight from the run's document into each file. Host errors of the run
// are printed after the files are written.
int Play(std::string_view text, Script &script, const PlayArguments &arguments,
         const std::vector<RunInput> &inputs) {
  kavro::app::CheckAgainstModule(script, arguments.module);
  const std::string documentScript = arguments.svg.empty() || arguments.svgWithoutScript
                                         ? std::string()
                                         : kavro::app::DocumentScript(text, script, arguments.seed);
  const bool quiet = StandardOutputCarriesAFile(arguments);
  const kavro::app::PlayOutput output = kavro::app::PlayScript(
      script, {arguments.module, arguments.seed, arguments.maxArt},
      [&](const kavro::app::RunOutputs &run) {
        kavro::app::WriteOutputs(OutputFiles(arguments, &run, documentScript), inputs);
      });
  if (!quiet) PrintSummary(output);
  for (const std::string &note : output.notes) PrintError("note: " + note);
  for (const std::string &error : output.hostErrors) PrintError("host error: " + error);
  return output.hostErrors.empty() ? 0 : kExitHostErrors;
}

// Runs `body`, turning each kind of failure into its one line and exit code.
template <class Body>
int Guarded(const std::string &scriptName, Body &&body) {
  try {
    return body();
  } catch (const ScriptError &error) {
    PrintError(scriptName + ": " + error.what());
    return kExitBadInput;
  } catch (const UsageError &error) {
    PrintError(error.what());
    return kExitBadInput;
  } catch (const ModuleError &error) {
    PrintError(std::string("cannot load the module: ") + error.what());
    return kExitBadInput;
  } catch (const ModuleNotFound &error) {
    PrintError(error.what());
    return kExitBadInput;
  } catch (const kavro::app::ReplacesAnInput &error) {
    PrintError(error.what());
    return kExitBadInput;
  } catch (const OutputError &error) {
    PrintError(error.what());
    return kExitWriteFailed;
  }
}

int RunCommand(const std::string &scriptPath, PlayArguments arguments) {
  return Guarded(scriptPath, [&] {
    arguments.module = ModuleToLoad(arguments.module);
    std::vector<RunInput> inputs = {{arguments.module, "the module"}, {scriptPath, "the script"}};
    const std::string text = ScriptTextOf(
        kavro::app::ReadInputFile(scriptPath, "a script", kavro::app::HandedPipe::Allowed));
    Script script = ReadScript(text, SvgFolder(scriptPath), inputs);
    CheckOutputPaths(arguments, inputs);
    return Play(text, script, arguments, inputs);
  });
}

int DemoCommand(PlayArguments arguments, bool printScript) {
  if (printScript) {
    std::cout << kavro::app::DemoScript();
    return 0;
  }
  return Guarded("demo script", [&] {
    arguments.module = ModuleToLoad(arguments.module);
    std::vector<RunInput> inputs = {{arguments.module, "the module"}};
    Script script = ReadScript(kavro::app::DemoScript(), fs::path(), inputs);
    CheckOutputPaths(arguments, inputs);
    const bool quiet = StandardOutputCarriesAFile(arguments);
    const int code = Play(kavro::app::DemoScript(), script, arguments, inputs);
    if (!quiet) std::cout << "drew " << arguments.svg << "\n";
    return code;
  });
}

int PrintInfo(const std::string &module) {
  std::cout << "Built-in symbols:\n";
  for (const std::string &name : kavro::host::Host::BuiltinSymbolNames()) {
    std::cout << "  " << name << "\n";
  }
  std::cout << "Settings a \"settings\" message can write:\n  " << kavro::app::SettingFieldNames()
            << "\n";
  std::cout << "Operations a \"fault\" message can make fail:\n";
  for (const std::string &name : kavro::host::Host::OperationNames()) {
    std::cout << "  " << name << "\n";
  }
  try {
    kavro::host::Host host;
    host.LoadModule(module);
    const KvError result = host.SendInterface(kvSelectorStartup);
    std::cout << "Tools of " << module << " (start-up result " << result << "):\n";
    for (std::size_t i = 0; i < host.Tools().size(); ++i) {
      std::cout << "  " << i << ": \"" << kavro::host::PrintableText(host.Tools()[i].title)
                << "\"\n";
    }
    host.SendInterface(kvSelectorShutdown);
  } catch (const kavro::host::HostError &error) {
    PrintError("cannot list the tools of " + module + ": " + error.what());
    return kExitBadInput;
  }
  return 0;
}

int InfoCommand(const std::string &module) {
  return Guarded("", [&] { return PrintInfo(ModuleToLoad(module)); });
}

// What the host reads of a module before it runs any of its code: the
// module opened by the system's loader, and its property list.
kavro::host::PluginProperties ReadModuleProperties(const std::string &module) {
  try {
    const kavro::host::ModuleLibrary library(module);
    return kavro::host::ReadPluginProperties(library.Resources(), module);
  } catch (const kavro::host::HostError &error) {
    throw ModuleError(error.what());
  }
}

// The version, then the module the commands would load without --module.
int VersionCommand() {
  std::cout << "kavro " << KAVRO_VERSION << "\n";
  return Guarded("", [] {
    const std::string module = ModuleToLoad("");
    const kavro::host::PluginProperties properties = ReadModuleProperties(module);
    std::cout << "module " << kavro::host::PrintableText(module)
              << ": property list of interface version " << properties.interfaceVersion
              << ", entry point " << kavro::host::PrintableText(properties.entryName) << "\n";
    return 0;
  });
}

constexpr const char *kScriptSummary =
    "A script is a JSON object (docs/script-format.md):\n"
    "  {\"symbols\": [built-in name, {\"name\", \"path\", \"fill\"} or {\"name\", \"svg\": FILE},\n"
    "   ...], \"selected\": name,\n"
    "   \"random\": {\"seed\": N} or {\"sequence\": [r, ...]},\n"
    "   \"messages\": [{\"message\": name, ...}, ...], \"captions\": [{\"at\", \"text\"}, ...]}\n"
    "Messages sent to the module: startup, shutdown, about, unload, reload, mouse_down, drag,\n"
    "mouse_up, stroke, select, deselect, track_cursor, edit_options, raw. Sending nothing:\n"
    "fault, clear_faults, settings, select_symbol, undo and redo (the host's history of\n"
    "whole strokes). A script without \"startup\" runs between an implied startup and\n"
    "shutdown. edit_options and about take a \"dialog\" list of the\n"
    "user's actions in the dialogs they open: {\"set\": item, \"value\": number},\n"
    "{\"check\": item, \"value\": true}, {\"popup\": item, \"entry\": index}, {\"press\": item},\n"
    "{\"snapshot\": name}. The whole script is checked before anything runs; outputs are\n"
    "written only when the run succeeds, all together or none. An output may be a file\n"
    "(replaced whole), a link (its target is written), a FIFO or a character device\n"
    "(written straight into: --json /dev/null, --svg /dev/stdout), never a file the run\n"
    "reads. Inputs are regular files; the script may also come through a pipe: /dev/stdin,\n"
    "or <(generate-script). Every SVG that kavro writes carries its script in its metadata\n"
    "(--svg-without-script leaves it out), and plays again as one: kavro run drawing.svg.\n\n";

constexpr const char *kFooter =
    "Exit codes: 0 success; 1 an output file could not be written; 2 a bad command line,\n"
    "script or module (nothing is written); 3 the host reported errors (files are written,\n"
    "the errors printed). Script format: docs/script-format.md; dump: docs/json-dump.md.";

}  // namespace

int main(int argc, char **argv) {
  CLI::App app{
      "kavro: plays scripts of host messages through the Kavro host, which loads the symbol\n"
      "tool module, and writes the document as SVG and the host's state as JSON."};
  app.footer(kFooter);
  app.require_subcommand(1);
  app.add_flag_callback(
      "--version", [] { throw VersionRequested(); },
      "Print the version and the module the commands load without --module, then exit");

  std::string scriptPath;
  PlayArguments runArguments;
  CLI::App *run = app.add_subcommand(
      "run", "Play a script of host messages (docs/script-format.md) and write what it drew");
  run->add_option("script", scriptPath,
                  "The script: a JSON file, or an SVG file that Kavro wrote, which carries "
                  "its script")
      ->required();
  run->add_option("--svg", runArguments.svg,
                  "Write the document as SVG, with the script that replays it in its metadata")
      ->type_name("FILE");
  AddPlayOptions(*run, runArguments);
  run->footer(std::string(kScriptSummary) + kFooter);

  PlayArguments demoArguments;
  demoArguments.svg = "kavro-demo.svg";
  bool printScript = false;
  CLI::App *demo = app.add_subcommand(
      "demo", "Draw a gallery of the tools, one captioned panel per stroke, into one SVG file");
  demo->add_option("svg", demoArguments.svg, "The SVG file to write")
      ->type_name("FILE")
      ->capture_default_str();
  demo->add_flag("--print-script", printScript,
                 "Print the gallery's script instead (a script for \"kavro run\")");
  AddPlayOptions(*demo, demoArguments);
  demo->footer(kFooter);

  std::string infoModule;
  CLI::App *info = app.add_subcommand(
      "info",
      "List the built-in symbols, the settings, the operations faults can target, "
      "and the module's tools");
  info->add_option("--module", infoModule, ModuleOptionText())->check(CLI::ExistingFile);

  try {
    app.parse(argc, argv);
  } catch (const VersionRequested &) {
    return VersionCommand();
  } catch (const CLI::ParseError &error) {
    if (error.get_exit_code() == 0) return app.exit(error);  // --help
    PrintError(std::string(error.what()) + " (see kavro --help)");
    return kExitBadInput;
  }
  if (run->parsed()) return RunCommand(scriptPath, runArguments);
  if (demo->parsed()) return DemoCommand(demoArguments, printScript);
  return InfoCommand(infoModule);
}
