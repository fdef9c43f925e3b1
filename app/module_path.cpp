#include "app/module_path.h"

#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kavro::app {

namespace fs = std::filesystem;

namespace {

// The module file's name, and the installed tree's module folder seen from
// the program's folder: both come from the build, which installs the two.
constexpr const char *kModuleFileName = KAVRO_MODULE_FILE_NAME;
constexpr const char *kInstalledModuleFolder = KAVRO_INSTALLED_MODULE_FOLDER;

bool IsSet(const char *variable) { return variable != nullptr && *variable != '\0'; }

bool IsFile(const fs::path &path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

std::string PlacesText(const std::vector<fs::path> &places) {
  std::string text;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (i > 0) text += i + 1 == places.size() ? " and " : ", ";
    text += places[i].string();
  }
  return text;
}

}  // namespace

std::vector<fs::path> ModuleCandidates(const fs::path &programFolder) {
  return {programFolder / kModuleFileName,
          (programFolder / kInstalledModuleFolder / kModuleFileName).lexically_normal()};
}

std::string ModuleLookupText() {
  return std::string(kModuleVariable) + ", else " + kModuleFileName + " beside the program, else " +
         (fs::path(kInstalledModuleFolder) / kModuleFileName).generic_string() + " from its folder";
}

fs::path FindModule(const char *variable, const fs::path &programFolder) {
  if (IsSet(variable)) {
    if (!IsFile(variable)) {
      throw ModuleNotFound(std::string(kModuleVariable) + " names no module file: " + variable);
    }
    return variable;
  }
  const std::vector<fs::path> candidates = ModuleCandidates(programFolder);
  for (const fs::path &candidate : candidates) {
    if (IsFile(candidate)) return candidate;
  }
  throw ModuleNotFound("no tool module found: looked for " + PlacesText(candidates) +
                       "; name one with --module or " + kModuleVariable);
}

#if defined(_WIN32)
fs::path ProgramFolder() {
  // The path may be longer than MAX_PATH; a full buffer means it was cut.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (size == 0) throw ModuleNotFound("cannot tell where the program lies");
    if (size < path.size()) return fs::path(path.substr(0, size)).parent_path();
    path.resize(path.size() * 2);
  }
}
#elif defined(__EMSCRIPTEN__)
fs::path ProgramFolder() {
  throw ModuleNotFound(
      "a WebAssembly program cannot tell where it lies; name the module with "
      "--module or " +
      std::string(kModuleVariable));
}
#else
fs::path ProgramFolder() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) throw ModuleNotFound("cannot tell where the program lies: " + error.message());
  return program.parent_path();
}
#endif

fs::path DefaultModule() {
  // The program's folder only matters, and is only asked for, without the
  // variable: a WebAssembly program cannot tell it.
  const char *variable = std::getenv(kModuleVariable);
  return FindModule(variable, IsSet(variable) ? fs::path() : ProgramFolder());
}

}  // namespace kavro::app
