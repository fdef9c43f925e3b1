// The suite table, and the acquisition and release of every suite around the
// outermost message the plug-in handles.
#include "plugin/suites/host_suites.h"

#include <cstdio>
#include <iterator>
#include <tuple>
#include <utility>

namespace kavro {

#define KAVRO_DEFINE_SUITE_POINTER(type, name, version, shortName) \
  const type *s##shortName = nullptr;
KV_SUITES(KAVRO_DEFINE_SUITE_POINTER)
#undef KAVRO_DEFINE_SUITE_POINTER

uint16_t gSuiteNesting = 0;

namespace {

// The slot of a suite pointer as the basic suite's AcquireSuite fills it.
template <typename Suite>
const void **SlotOf(const Suite *&pointer) {
  return reinterpret_cast<const void **>(&pointer);
}

}  // namespace

// In the order of the list, which is the order the host sees.
const HostSuiteEntry kHostSuites[kHostSuiteCount] = {
#define KAVRO_HOST_SUITE_ENTRY(type, name, version, shortName) \
  {name, version, SlotOf(s##shortName)},
    KV_SUITES(KAVRO_HOST_SUITE_ENTRY)
#undef KAVRO_HOST_SUITE_ENTRY
};

namespace {

struct AcquireFailure {
  const HostSuiteEntry *entry;
  KvError code;
};

// Tells the user which suite could not be had, through the dialog manager's
// alert: the only way the plug-in can speak before any handler runs.
void AnnounceAcquireFailure(const AcquireFailure &failure) {
  char text[256];
  std::snprintf(text, sizeof text, "Suite Loading Error: %d, suite: %s, version: %d!",
                static_cast<int>(failure.code), failure.entry->name,
                static_cast<int>(failure.entry->version));
  sADMBasic->ErrorAlert(text);
}

// The walk after the first failure, at `failed`: a failure among the suites
// before the ADM Basic Suite cannot be shown yet, so the walk goes on until
// the alert can be had, then shows that first failure and stops. If the ADM
// Basic Suite itself is missing the failure is returned unannounced.
[[gnu::cold]] KvError AfterAcquireFailure(const KvBasicSuite &basic, const HostSuiteEntry *failed,
                                          KvError code) {
  const AcquireFailure failure{failed, code};
  for (const HostSuiteEntry *entry = failed;;) {
    if (sADMBasic != nullptr) {
      AnnounceAcquireFailure(failure);
      return code;
    }
    if (++entry == std::end(kHostSuites)) return code;
    basic.AcquireSuite(entry->name, entry->version, entry->slot);
  }
}

using AcquireProc = decltype(KvBasicSuite::AcquireSuite);
using ReleaseProc = decltype(KvBasicSuite::ReleaseSuite);

// Acquires the entry at `index`; false, with the code the message returns in
// `code`, when that fails.
template <std::size_t Index>
bool AcquireEntry(const KvBasicSuite &basic, AcquireProc acquire, KvError &code) {
  const HostSuiteEntry &entry = kHostSuites[Index];
  code = acquire(entry.name, entry.version, entry.slot);
  if (code == kvNoErr) [[likely]] {
    return true;
  }
  code = AfterAcquireFailure(basic, &entry, code);
  return false;
}

// Acquires the table in order. The first failure is what the message returns,
// so no handler ever runs with one of its suites missing. This runs around
// every message: each entry gets a call of its own, whose name, version and
// slot are constants in the code rather than loads from the table.
template <std::size_t... Index>
KvError AcquireAll(const KvBasicSuite &basic, std::index_sequence<Index...>) {
  // Read once: the host's basic suite does not change within a message.
  const AcquireProc acquire = basic.AcquireSuite;
  KvError code = kvNoErr;
  // && stops at the first failure.
  (AcquireEntry<Index>(basic, acquire, code) && ...);
  return code;
}

// The address of the module's pointer to each suite, in the table's order:
// the release walk tests and clears each pointer where it lies, with no load
// of its slot from the table before and after the call.
constexpr std::tuple kSuitePointers{
#define KAVRO_SUITE_POINTER_ADDRESS(type, name, version, shortName) &s##shortName,
    KV_SUITES(KAVRO_SUITE_POINTER_ADDRESS)
#undef KAVRO_SUITE_POINTER_ADDRESS
};
static_assert(std::tuple_size_v<decltype(kSuitePointers)> == kHostSuiteCount);

// Releases the entry at `index` if it was handed out, keeping the first
// failure in `first`. Its pointer is cleared, a failed one too, since the
// plug-in may use no suite outside a message.
template <std::size_t Index>
void ReleaseEntry(ReleaseProc release, KvError &first) {
  auto &pointer = *std::get<Index>(kSuitePointers);
  if (pointer == nullptr) return;
  const HostSuiteEntry &entry = kHostSuites[Index];
  const KvError code = release(entry.name, entry.version);
  if (first == kvNoErr) first = code;
  pointer = nullptr;
}

// Releases the table in acquisition order, each entry by a call of its own as
// they are acquired. A failed release does not stop the walk: every later
// suite is still released, and the first failure is the result. Entries still
// null were never handed out (their acquisition failed or the walk stopped
// before them); they are skipped, so the host never sees the release of a
// suite it did not give.
template <std::size_t... Index>
KvError ReleaseAll(const KvBasicSuite &basic, std::index_sequence<Index...>) {
  const ReleaseProc release = basic.ReleaseSuite;
  KvError first = kvNoErr;
  (ReleaseEntry<Index>(release, first), ...);
  return first;
}

constexpr auto kEveryEntry = std::make_index_sequence<kHostSuiteCount>();

}  // namespace

KvError AcquireSuites(const KvBasicSuite *basic) {
  const KvError result = gSuiteNesting == 0 ? AcquireAll(*basic, kEveryEntry) : kvNoErr;
  ++gSuiteNesting;
  return result;
}

KvError ReleaseSuites(const KvBasicSuite *basic) {
  const KvError result = gSuiteNesting == 1 ? ReleaseAll(*basic, kEveryEntry) : kvNoErr;
  --gSuiteNesting;
  return result;
}

}  // namespace kavro
