// Loading a module DLL with the Windows loader, and reading its resources
// through the system's resource functions, as a Windows host does.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "host/host_error.h"
#include "host/module_loader.h"
#include "host/plugin_properties.h"
#include "host/safe_text.h"

namespace kavro::host {
namespace {

// The system's text for an error code, on one line; an insert (the file the
// error is about) reads "the file".
std::string SystemError(DWORD code) {
  char *text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char *>(&text), 0, nullptr);
  std::string message = length > 0 ? std::string(text, length) : std::string();
  LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  for (size_t at = message.find("%1"); at != std::string::npos; at = message.find("%1", at)) {
    message.replace(at, 2, "the file");
  }
  if (message.empty()) message = "unknown error";
  return message + " (error " + std::to_string(code) + ")";
}

ResourceId IdFromSystem(LPCWSTR id) {
  if (IS_INTRESOURCE(id)) return ResourceId::Number(LOWORD(reinterpret_cast<ULONG_PTR>(id)));
  // wchar_t holds UTF-16 on Windows.
  std::u16string name;
  for (const wchar_t *c = id; *c != 0; ++c) name.push_back(static_cast<char16_t>(*c));
  return ResourceId::Name(std::move(name));
}

// An id as the resource functions take it; `text` keeps a name's characters
// alive for the call.
LPCWSTR IdForSystem(const ResourceId &id, std::wstring &text) {
  if (id.number) return MAKEINTRESOURCEW(*id.number);
  text.assign(id.name.begin(), id.name.end());
  return text.c_str();
}

struct ResourceKey {
  ResourceId type;
  ResourceId name;
  uint16_t language;
};

// What the enumeration callbacks collect. They run inside the system's code,
// so they never throw: a failure stops the enumeration and is noted here.
struct Inventory {
  std::vector<ResourceId> types;
  std::vector<ResourceId> names;
  std::vector<ResourceKey> keys;
  bool failed = false;
};

template <class Body>
BOOL Collect(LONG_PTR inventory, Body &&body) {
  auto &into = *reinterpret_cast<Inventory *>(inventory);
  try {
    body(into);
    return TRUE;
  } catch (...) {
    into.failed = true;
    return FALSE;
  }
}

BOOL CALLBACK CollectType(HMODULE, LPWSTR type, LONG_PTR inventory) {
  return Collect(inventory, [&](Inventory &into) { into.types.push_back(IdFromSystem(type)); });
}

BOOL CALLBACK CollectName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR inventory) {
  return Collect(inventory, [&](Inventory &into) { into.names.push_back(IdFromSystem(name)); });
}

BOOL CALLBACK CollectLanguage(HMODULE, LPCWSTR type, LPCWSTR name, WORD language,
                              LONG_PTR inventory) {
  return Collect(inventory, [&](Inventory &into) {
    into.keys.push_back({IdFromSystem(type), IdFromSystem(name), language});
  });
}

// Every resource of a loaded module, listed and read through the system's
// resource functions.
ResourceTable ReadResources(HMODULE module, const std::string &moduleName) {
  const auto fail = [&](const std::string &what) {
    throw HostError(moduleName + ": " + what + ": " + SystemError(GetLastError()));
  };
  Inventory inventory;
  if (!EnumResourceTypesW(module, CollectType, reinterpret_cast<LONG_PTR>(&inventory)) ||
      inventory.failed) {
    fail("cannot list the module's resources");
  }
  std::wstring typeText;
  std::wstring nameText;
  for (const ResourceId &type : inventory.types) {
    inventory.names.clear();
    const LPCWSTR typeId = IdForSystem(type, typeText);
    if (!EnumResourceNamesW(module, typeId, CollectName, reinterpret_cast<LONG_PTR>(&inventory)) ||
        inventory.failed) {
      fail("cannot list the module's resources");
    }
    for (const ResourceId &name : inventory.names) {
      if (!EnumResourceLanguagesW(module, typeId, IdForSystem(name, nameText), CollectLanguage,
                                  reinterpret_cast<LONG_PTR>(&inventory)) ||
          inventory.failed) {
        fail("cannot list the module's resources");
      }
    }
  }
  std::vector<Resource> resources;
  for (ResourceKey &key : inventory.keys) {
    const HRSRC found = FindResourceExW(module, IdForSystem(key.type, typeText),
                                        IdForSystem(key.name, nameText), key.language);
    const HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    const auto *bytes = static_cast<const uint8_t *>(LockResource(loaded));
    if (bytes == nullptr) fail("cannot read a resource the module lists");
    const DWORD size = SizeofResource(module, found);
    resources.push_back(
        {std::move(key.type), std::move(key.name), key.language, {bytes, bytes + size}});
  }
  return ResourceTable(std::move(resources));
}

// Refuses what the Windows loader should not be given: a folder, a device
// or a file far larger than any module.
void CheckModuleFile(const std::filesystem::path &file, const std::string &name) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (error) throw HostError(name + ": cannot open the module file: " + error.message());
  if (std::filesystem::is_directory(status))
    throw HostError(name + ": a folder, not a module file");
  if (!std::filesystem::is_regular_file(status)) {
    throw HostError(name + ": a device or other special file, not a module file");
  }
  if (std::filesystem::file_size(file, error) > kMaxModuleFileSize && !error) {
    throw HostError(name + ": larger than a module file can be (" +
                    std::to_string(kMaxModuleFileSize >> 20) + " MiB at most)");
  }
}

// The module's own folder is searched first for DLLs it depends on.
HMODULE LoadFile(const std::string &name, const std::filesystem::path &file) {
  const HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (module == nullptr) {
    throw HostError(name + ": the Windows loader refused it: " + SystemError(GetLastError()));
  }
  return module;
}

// True when `address` lies in the image of `module` itself: an export
// forwarded to another DLL resolves to an address in that DLL.
bool LiesInModule(HMODULE module, FARPROC address) {
  HMODULE owner = nullptr;
  return GetModuleHandleExW(
             GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
             reinterpret_cast<LPCWSTR>(address), &owner) &&
         owner == module;
}

}  // namespace

ModuleLibrary::ModuleLibrary(const std::filesystem::path &file)
    : file_(std::filesystem::absolute(file)) {
  const std::string name = PrintableText(file_.string());
  CheckModuleFile(file_, name);
  // The resources are read from the loaded DLL; the entry point is found
  // once they are checked.
  handle_ = LoadFile(name, file_);
  try {
    resources_ = ReadResources(static_cast<HMODULE>(handle_), name);
    entryName_ = ReadPluginProperties(resources_, name).entryName;
    CheckParsedResources(resources_, name);
  } catch (...) {
    FreeLibrary(static_cast<HMODULE>(handle_));
    handle_ = nullptr;
    throw;
  }
  FindEntry(name);
}

ModuleLibrary::~ModuleLibrary() {
  if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
}

std::string ModuleLibrary::NoEntry(const std::string &name) const {
  return name + ": the module defines and exports no function " +
         PrintableText(Excerpt(entryName_)) + " (its property list's entry point)";
}

// Only the module's own function may be called, never one that an export
// forwards to another DLL.
void ModuleLibrary::FindEntry(const std::string &name) {
  const auto module = static_cast<HMODULE>(handle_);
  const FARPROC entry = GetProcAddress(module, entryName_.c_str());
  if (entry == nullptr || !LiesInModule(module, entry)) {
    FreeLibrary(module);
    handle_ = nullptr;
    throw HostError(NoEntry(name));
  }
  // Through a function type without parameters, which may be cast to any
  // other function type.
  entry_ = reinterpret_cast<KvPluginMainProc>(reinterpret_cast<void (*)()>(entry));
}

void ModuleLibrary::Close() {
  const std::string name = PrintableText(file_.string());
  if (handle_ == nullptr) throw HostError(name + ": the module is not loaded");
  const auto module = static_cast<HMODULE>(handle_);
  handle_ = nullptr;
  entry_ = nullptr;
  if (!FreeLibrary(module)) {
    throw HostError(name + ": cannot unload the module: " + SystemError(GetLastError()));
  }
  CheckUnloaded();
}

void ModuleLibrary::CheckUnloaded() const {
  const std::string name = PrintableText(file_.string());
  if (GetModuleHandleW(file_.c_str()) != nullptr) {
    throw HostError(name +
                    ": the module stayed loaded after unloading (something else holds a "
                    "reference to it)");
  }
}

void ModuleLibrary::Reopen() {
  const std::string name = PrintableText(file_.string());
  if (handle_ != nullptr) throw HostError(name + ": the module is loaded already");
  CheckUnloaded();
  handle_ = LoadFile(name, file_);
  FindEntry(name);
}

}  // namespace kavro::host
