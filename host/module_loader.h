// Loading a module file at run time: its code through the system's loader,
// its compiled resources from the module itself. On Linux (module_loader.cpp)
// the dynamic loader loads the code and the resources come from the
// non-loaded ELF section the build adds to the file; on Windows
// (module_loader_windows.cpp) the Windows loader loads the DLL and the
// system's resource functions read its resource section; in the WebAssembly
// build (module_loader.cpp too) Emscripten's loader loads a side module and
// the resources come from a custom section of the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/resources.h"
#include "hostapi/kv_message.h"

namespace kavro::host {

// The section in which a module file carries its compiled resources (.res).
inline constexpr std::string_view kResourceSectionName = ".kavro_rsrc";

// The largest module file the host reads: far beyond any real module, and
// small enough to hold in memory.
inline constexpr uint64_t kMaxModuleFileSize = uint64_t{64} << 20;

// The bytes of section `name` of an ELF file (32- or 64-bit, little-endian).
// Throws HostError when the file is not such a file (a folder, a device, a
// file past kMaxModuleFileSize...) or has no such section.
// Linux only: Windows modules carry their resources in their resource section.
std::vector<uint8_t> ReadElfSection(const std::filesystem::path &file, std::string_view name);

// One module file opened by the system's loader, with its resources.
class ModuleLibrary {
 public:
  // Reads the module's resources, checks every one the host parses, opens
  // the file and finds its entry point among the functions the module itself
  // defines and exports (on Windows the resources are read from the loaded
  // DLL). Throws HostError, with one line naming the file and what is wrong,
  // when the file is no regular file of a sane size, has no resources, has a
  // malformed one, or lacks the entry point its property list names.
  explicit ModuleLibrary(const std::filesystem::path &file);
  // Closes without the check of Close (the host is going away).
  ~ModuleLibrary();
  ModuleLibrary(const ModuleLibrary &) = delete;
  ModuleLibrary &operator=(const ModuleLibrary &) = delete;

  KvPluginMainProc Entry() const { return entry_; }
  // Every resource of the module, as read when it was opened.
  const ResourceTable &Resources() const { return resources_; }
  // The loader's handle: the module's instance handle on this platform.
  void *Handle() const { return handle_; }
  // Closes the module and makes sure the loader really dropped it, so that
  // none of its static data survives; throws HostError when it is still
  // loaded (the module can then never be loaded afresh).
  void Close();
  // Loads the closed module again through the system's loader, with fresh
  // static data, without reading and checking the file again: its resources
  // and entry point are those checked when the library was made. Reading
  // and checking are most of the cost of a load, so a caller that restarts
  // the same module many times (a fuzz target, once per input) reopens it.
  // Throws HostError when the module is open, is still loaded from before
  // (its static data would not be fresh), or its entry point is no longer
  // found in it.
  void Reopen();
  // Throws HostError when the module, closed, is still loaded: its static
  // data would survive into the next opening. (Each opening in the
  // WebAssembly build loads a copy of its own, which is always fresh.)
  void CheckUnloaded() const;
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
  // Keeps the open module in memory from now on, for a caller that restarts
  // it very many times (a fuzz target, once per input): Close then leaves it
  // loaded, and Reopen writes its writable data back as it was at this call,
  // byte for byte, which is the state the loader leaves after a load. Call
  // it before the module runs. The loader's own work on a load is then done
  // once. Throws HostError when the module is not open or its memory cannot
  // be read.
  void StayResident();
#endif

 private:
#ifdef _WIN32
  void FindEntry(const std::string &name);
#else
  void Open(const std::string &name);
#endif
  std::string NoEntry(const std::string &name) const;

  std::filesystem::path file_;
  ResourceTable resources_;
  std::string entryName_;
#ifdef __EMSCRIPTEN__
  std::vector<uint8_t> checkedBytes_;  // each opening loads a copy of these
#endif
  void *handle_ = nullptr;
  KvPluginMainProc entry_ = nullptr;
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
  // A resident module: its handle and entry point while it is closed, and
  // its writable data as it was when it became resident.
  struct FreshData {
    uintptr_t address;
    std::vector<uint8_t> bytes;
  };
  void *residentHandle_ = nullptr;
  KvPluginMainProc residentEntry_ = nullptr;
  std::vector<FreshData> freshData_;
#endif
};

}  // namespace kavro::host
