// The state behind a Host, shared by the Host's own functions and the suite
// functions, which reach the active Host through a process-wide pointer.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "host/dialog_manager.h"
#include "host/document_model.h"
#include "host/faults.h"
#include "host/host.h"
#include "host/module_loader.h"
#include "host/operations.h"
#include "host/random_source.h"
#include "host/real_math.h"
#include "host/resources.h"
#include "host/suite_tables.h"

struct KvPluginOpaque {};
struct KvAccessOpaque {};

namespace kavro::host {

inline constexpr KvToolHandle kFirstToolHandle = 0x7001;
inline constexpr KvIconRef kFirstIconRef = 0x5001;
// The icon type of an icon loaded from a module's icon group.
inline constexpr int32_t kResourceIconType = 3;

struct MemoryBlock {
  std::optional<std::string> name;  // none for memory of the MdMemory suite
  uint32_t size;
  uint64_t serial;  // order of allocation
  std::unique_ptr<uint8_t[]> bytes;
  bool reported = false;
};

struct Icon {
  int32_t type;
  uint16_t resourceId;
};

}  // namespace kavro::host

struct kavro::host::Host::Impl {
  ~Impl();

  // --- the module --------------------------------------------------------
  std::filesystem::path modulePath;  // empty for a linked module
  std::shared_ptr<ModuleLibrary> library;
  bool reopensLibrary = false;             // the library was given: a reload reopens it
  KvPluginMainProc linkedEntry = nullptr;  // set for a linked module
  KvPluginMainProc entry = nullptr;        // null while unloaded
  ResourceTable resources;
  void *instance = nullptr;  // what SP Access reports and the platform knows
  char linkedInstance = 0;   // its address is a linked module's instance
  KvPluginOpaque plugin;
  KvAccessOpaque access;

  bool HasModule() const { return library != nullptr || linkedEntry != nullptr; }
  // Makes the module's resources known to the suites and the platform.
  void Attach(void *moduleInstance, ResourceTable table);
  void DetachFromPlatform();

  // --- messages ----------------------------------------------------------
  enum class Phase { Other, MouseDown, Drag, MouseUp };
  void *globalsField = nullptr;
  std::array<int, kSuiteCount> held{};
  // A misuse met inside a suite call, reported when the message returns.
  std::optional<std::string> pendingFailure;

  // Between a startup and its shutdown; the module's tools and icons live
  // that long.
  bool started = false;

  KvError Send(const char *caller, const char *selector, KvToolMessage &message, Phase phase);
  // What the module's shutdown ends: its tools and icons go.
  void EndSession();
  void CheckSuitesReleased(const std::string &when);

  // --- state the suites serve ---------------------------------------------
  int32_t modifiers = 0;
  int32_t pluginOptions = 0;
  RandomSource random{0};
  RotationCache rotations;
  FaultTable faults;
  Document document;
  SymbolEntry *selectedSymbol = nullptr;
  std::vector<RegisteredTool> tools;
  std::vector<Icon> icons;
  std::map<void *, MemoryBlock> blocks;  // both named blocks and MdMemory
  uint64_t blockSerial = 0;
  std::vector<std::string> alerts;
  // The modal dialogs: those open now, the records of those closed, and the
  // script's actions for the next ones.
  DialogManager dialogs;
  std::vector<std::string> hostErrors;

  // The current layer (hidden or locked) that last refused the module's
  // art, until a front end takes the note; null for none.
  const Layer *refusedLayer = nullptr;
  // Whether new art may go into the current layer; notes the refusal if not.
  bool CurrentLayerTakesArt() {
    const Layer &layer = document.CurrentLayer();
    if (layer.TakesArt()) return true;
    refusedLayer = &layer;
    return false;
  }

  void *Allocate(uint32_t size, std::optional<std::string> name);
  // Frees memory from Allocate of the given kind; false when unknown.
  bool Free(void *memory, bool named);

  // --- the call log --------------------------------------------------------
  bool recording = false;
  std::vector<std::string> callLog;
  void Record(Op op, const char *detail);

  // --- the slow path of a suite call ----------------------------------------
  // Set while calls are recorded or a fault is armed: without either, a
  // suite call tests this one flag before its body.
  bool slowPath = false;
  // Sets the flag, and gHostOnFastPath while this host is the active one.
  void UpdateSlowPath();
  // Records the call when calls are recorded, and returns the code of the
  // fault it must fail with, or 0. `detail` names the suite of an acquire or
  // release.
  KvError TakeSlowPath(Op op, const char *detail);

  // The code a suite function returns for an exception it caught.
  KvError CodeForCurrentException();
};

namespace kavro::host {

// Data that every suite call reads and only this program's own code sees.
// Hidden from other objects on ELF systems, it is read straight from the
// program's data rather than through the table of addresses that a symbol
// other objects may see needs; other object formats have no such table here.
#if defined(__ELF__)
#define KAVRO_PROGRAM_DATA [[gnu::visibility("hidden")]]
#else
#define KAVRO_PROGRAM_DATA
#endif

// The Host whose suites are served now; null when none exists.
KAVRO_PROGRAM_DATA extern Host::Impl *gActiveHost;
// The same Host while none of its calls is recorded or faulted, so that a
// suite call finds out with one load whether it may take the common path;
// null otherwise.
KAVRO_PROGRAM_DATA extern Host::Impl *gHostOnFastPath;

// Runs a suite function's body on `host`, turning any exception into a code
// so that none crosses into the plug-in.
template <class Body>
KvError RunBody(Host::Impl &host, Body &&body) noexcept {
  try {
    return body(host);
  } catch (...) {
    return host.CodeForCurrentException();
  }
}

// The shape of every code-returning suite function: log the call, apply an
// armed fault, and run the body.
template <class Body>
KvError Serve(Op op, Body &&body, const char *detail = nullptr) noexcept {
  Host::Impl *host = gActiveHost;
  if (host == nullptr) return kvBadParameterErr;
  if (host->slowPath) {
    if (const KvError fault = host->TakeSlowPath(op, detail)) return fault;
  }
  return RunBody(*host, body);
}

// The same for functions that return a value and cannot fail with a code:
// `fallback` is the answer without a host, under an armed fault (the body
// does not run) or after an exception.
template <class Value, class Body>
Value ServeValue(Op op, Value fallback, Body &&body) noexcept {
  Host::Impl *host = gActiveHost;
  if (host == nullptr) return fallback;
  if (host->slowPath && host->TakeSlowPath(op, nullptr) != kvNoErr) return fallback;
  try {
    return body(*host);
  } catch (...) {
    host->CodeForCurrentException();
    return fallback;
  }
}

// The same for functions that return nothing.
template <class Body>
void ServeVoid(Op op, Body &&body) noexcept {
  ServeValue(op, false, [&](Host::Impl &host) {
    body(host);
    return true;
  });
}

// Serve and ServeVoid for the suite functions a drag message calls for every
// instance, whose body is a function of the host and of the call's
// arguments. The slow path (no host, calls recorded or a fault armed) is a
// function of its own that receives the arguments as they came and goes
// through Serve, so that the common path keeps nothing across a call and
// saves no registers; the common path runs the body on gHostOnFastPath.
template <auto Body, class... Args>
[[gnu::noinline, gnu::cold]] KvError ServeSlowly(Op op, Args... args) noexcept {
  return Serve(op, [&](Host::Impl &host) { return Body(host, args...); });
}

// `SlowBody`, when given, is the body of the slow path: `Body` may then take
// a shorter way of its own and hand a call it cannot serve that way to the
// slow path (ServeSlowly), before changing anything.
template <auto Body, auto SlowBody = Body, class... Args>
KvError ServeCall(Op op, Args... args) noexcept {
  Host::Impl *host = gHostOnFastPath;
  if (host == nullptr) [[unlikely]] {
    return ServeSlowly<SlowBody>(op, args...);
  }
  return RunBody(*host, [&](Host::Impl &active) { return Body(active, args...); });
}

template <auto Body, class... Args>
[[gnu::noinline, gnu::cold]] void ServeVoidSlowly(Op op, Args... args) noexcept {
  ServeVoid(op, [&](Host::Impl &host) { Body(host, args...); });
}

template <auto Body, class... Args>
void ServeVoidCall(Op op, Args... args) noexcept {
  Host::Impl *host = gHostOnFastPath;
  if (host == nullptr) [[unlikely]] {
    return ServeVoidSlowly<Body>(op, args...);
  }
  RunBody(*host, [&](Host::Impl &active) {
    Body(active, args...);
    return kvNoErr;
  });
}

// A misuse by the plug-in that the operation's result cannot report (a null
// pointer to a function that returns a float, for instance).
void ReportMisuse(Host::Impl &host, Op op, const char *what);

inline KvError Check(bool ok) { return ok ? kvNoErr : kvBadParameterErr; }

}  // namespace kavro::host
