// Where the kavro command finds the tool module it loads when no --module
// names one. The KAVRO_MODULE environment variable names it first;
// otherwise the module sits beside the program (a build folder, a folder the
// two were copied into, the Windows zip) or in the installed tree's module
// folder, ../lib/kavro/ from the program's folder. The program's own
// location decides, never the working folder, so an installed or copied tree
// works wherever it lies.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace kavro::app {

inline constexpr const char *kModuleVariable = "KAVRO_MODULE";

// No module where the lookup looked; the message names every place.
class ModuleNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The places the module is looked for, best first, for a program in
// `programFolder`.
std::vector<std::filesystem::path> ModuleCandidates(const std::filesystem::path &programFolder);

// How the module is found, for the command's help: "KAVRO_MODULE, else ...".
std::string ModuleLookupText();

// The module to load: `variable` (KAVRO_MODULE's value, or null when it is
// not set) when it is set and not empty, otherwise the first candidate that
// is a file. Throws ModuleNotFound when the variable names no file or no
// candidate exists.
std::filesystem::path FindModule(const char *variable, const std::filesystem::path &programFolder);

// The folder of the running program's file, links resolved. Throws
// ModuleNotFound when the system cannot tell.
std::filesystem::path ProgramFolder();

// FindModule for this process: its environment and its program's folder.
std::filesystem::path DefaultModule();

}  // namespace kavro::app
