/* "SP Blocks Suite" 2: named blocks of host memory. */
#ifndef KAVRO_HOSTAPI_SP_BLOCKS_SUITE_H
#define KAVRO_HOSTAPI_SP_BLOCKS_SUITE_H

#include "hostapi/kv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

KV_STRING_CONSTANT(kvSPBlocksSuiteName, "SP Blocks Suite");
KV_CONSTANT(int32_t, kvSPBlocksSuiteVersion, 2);

typedef struct KvSPBlocksSuite {
  /* [any message] Allocates `size` bytes named `name` and writes the address
   * to *block. The block belongs to the plug-in until FreeBlock; it outlives
   * unloading of the module. Contents start as zeros.
   * Returns kvNoErr, or kvBadParameterErr when `name` or `block` is null;
   * kvOutOfMemoryErr when `size` is more than the host gives one block. */
  KvError(KV_CALL *AllocateBlock)(uint32_t size, const char *name, void **block);
  /* [any message] Frees a block from AllocateBlock.
   * Returns kvNoErr, or kvBadParameterErr when `block` is null, or is not a
   * block of AllocateBlock still held (which the host also adds to its list
   * of host errors). */
  KvError(KV_CALL *FreeBlock)(void *block);
} KvSPBlocksSuite;

#ifdef __cplusplus
}
#endif

#endif
