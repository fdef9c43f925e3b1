/* The basic suite: passed in every message record; acquires and releases the
 * other suites and compares strings. */
#ifndef KAVRO_HOSTAPI_SP_BASIC_SUITE_H
#define KAVRO_HOSTAPI_SP_BASIC_SUITE_H

#include "hostapi/kv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The basic suite's name, as the host's call log spells it. It comes with
 * every message record and is never acquired, so it has no version. */
KV_STRING_CONSTANT(kvSPBasicSuiteName, "SP Basic Suite");

typedef struct KvBasicSuite {
  /* [any message] Acquires the suite `name` at `version` and writes its
   * table to *suite. The table stays valid until the matching ReleaseSuite.
   * On failure *suite is left null and a non-zero code comes back. Each
   * successful acquisition must be matched by one release.
   * Returns kvNoErr, or kvBadParameterErr when `name` or `suite` is null;
   * kvSuiteNotFoundErr when no suite of that name is served at `version`. */
  KvError(KV_CALL *AcquireSuite)(const char *name, int32_t version, const void **suite);
  /* [any message] Releases one acquisition of the suite `name` at `version`.
   * Returns kvNoErr, or kvBadParameterErr when `name` is null;
   * kvSuiteNotHeldErr when that suite at that version is not held (the host
   * adds this to its list of host errors too). */
  KvError(KV_CALL *ReleaseSuite)(const char *name, int32_t version);
  /* [any message] Compares two NUL-terminated strings. Returns non-zero when
   * they are equal; 0 when they differ or either is null. */
  KvBool(KV_CALL *IsEqual)(const char *a, const char *b);
} KvBasicSuite;

#ifdef __cplusplus
}
#endif

#endif
