/* "AI MdMemory Suite" 1: movable host memory. Held with the other suites. */
#ifndef KAVRO_HOSTAPI_AI_MD_MEMORY_SUITE_H
#define KAVRO_HOSTAPI_AI_MD_MEMORY_SUITE_H

#include "hostapi/kv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

KV_STRING_CONSTANT(kvAIMdMemorySuiteName, "AI MdMemory Suite");
KV_CONSTANT(int32_t, kvAIMdMemorySuiteVersion, 1);

typedef struct KvAIMdMemorySuite {
  /* [any message] Allocates `size` zeroed bytes; the caller owns them until
   * DisposeMemory.
   * Returns kvNoErr, or kvBadParameterErr when `memory` is null;
   * kvOutOfMemoryErr when `size` is more than the host gives one block. */
  KvError(KV_CALL *NewMemory)(uint32_t size, void **memory);
  /* [any message] Frees memory from NewMemory.
   * Returns kvNoErr, or kvBadParameterErr when `memory` is null, or is not
   * memory of NewMemory still held (which the host also adds to its list of
   * host errors). */
  KvError(KV_CALL *DisposeMemory)(void *memory);
} KvAIMdMemorySuite;

#ifdef __cplusplus
}
#endif

#endif
