/* "AI Symbol Palette Suite" 1: the Symbols palette. */
#ifndef KAVRO_HOSTAPI_AI_SYMBOL_PALETTE_SUITE_H
#define KAVRO_HOSTAPI_AI_SYMBOL_PALETTE_SUITE_H

#include "hostapi/kv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

KV_STRING_CONSTANT(kvAISymbolPaletteSuiteName, "AI Symbol Palette Suite");
KV_CONSTANT(int32_t, kvAISymbolPaletteSuiteVersion, 1);

typedef struct KvAISymbolPaletteSuite {
  /* [any message] Writes the symbol selected in the palette to *symbol, or
   * null when none is selected.
   * Returns kvNoErr, or kvBadParameterErr when `symbol` is null or no symbol
   * is selected. */
  KvError(KV_CALL *GetSelectedSymbol)(KvSymbolHandle *symbol);
} KvAISymbolPaletteSuite;

#ifdef __cplusplus
}
#endif

#endif
