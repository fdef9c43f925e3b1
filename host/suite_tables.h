// The suites the host serves: the basic suite that comes with every message,
// and the 22 suites the plug-in acquires through it by name and version.
#pragma once

#include <cstdint>

#include "hostapi/kv_suites.h"
#include "hostapi/sp_basic_suite.h"

namespace kavro::host {

struct SuiteEntry {
  const char *name;
  int32_t version;
  const void *table;
};

inline constexpr int kSuiteCount = kvSuiteCount;
// In the order in which the plug-in acquires them.
extern const SuiteEntry kSuites[kSuiteCount];
// The suite of that name whatever its version, or null.
const SuiteEntry *FindSuite(const char *name);
// The same, answered at once for an address that named a suite before and
// lies in memory that nobody can write (read-only memory of a loaded object),
// so that the text there cannot have changed; any other name is looked up by
// its text. What the module acquires and releases is looked up this way.
const SuiteEntry *FindSuiteRemembering(const char *name);
// Forgets where names were found, before the memory that held them may be
// unmapped and reused: when a module is unloaded.
void ForgetSuiteNameAddresses();

extern const KvBasicSuite kBasicSuite;
// The host's table of each suite: kSPBlocksSuite, ..., kADMNotifierSuite.
#define KAVRO_DECLARE_SUITE_TABLE(type, name, version, shortName) \
  extern const type k##shortName##Suite;
KV_SUITES(KAVRO_DECLARE_SUITE_TABLE)
#undef KAVRO_DECLARE_SUITE_TABLE

}  // namespace kavro::host
