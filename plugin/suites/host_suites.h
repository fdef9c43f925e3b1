// The host suites the plug-in holds while it handles a message, in the order
// they are acquired and released.
#pragma once

#include <cstdint>

#include "hostapi/kv_suites.h"
#include "hostapi/sp_basic_suite.h"

namespace kavro {

// The module's pointer to each suite, sSPBlocks to sADMNotifier; null while
// the suite is not held.
#define KAVRO_DECLARE_SUITE_POINTER(type, name, version, shortName) extern const type *s##shortName;
KV_SUITES(KAVRO_DECLARE_SUITE_POINTER)
#undef KAVRO_DECLARE_SUITE_POINTER

// One entry of the acquisition table.
struct HostSuiteEntry {
  const char *name;
  int32_t version;
  const void **slot;
};

inline constexpr int kHostSuiteCount = kvSuiteCount;
extern const HostSuiteEntry kHostSuites[kHostSuiteCount];

// Acquires all suites at nesting level 0 and raises the nesting level.
KvError AcquireSuites(const KvBasicSuite *basic);
// Releases all suites when leaving nesting level 1 and lowers the level.
KvError ReleaseSuites(const KvBasicSuite *basic);
// The nesting level: calls of the entry point between acquire and release.
extern uint16_t gSuiteNesting;

}  // namespace kavro
