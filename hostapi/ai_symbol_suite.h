/* "AI Symbol Suite" 1: the document's symbols and their instances. */
#ifndef KAVRO_HOSTAPI_AI_SYMBOL_SUITE_H
#define KAVRO_HOSTAPI_AI_SYMBOL_SUITE_H

#include "hostapi/kv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

KV_STRING_CONSTANT(kvAISymbolSuiteName, "AI Symbol Suite");
KV_CONSTANT(int32_t, kvAISymbolSuiteVersion, 1);

/* Art made or changed in a drag message is what the next drag message's
 * UndoChanges takes back. An operation that makes art returns
 * kvOutOfMemoryErr, and makes nothing, when the document already holds as
 * many art objects as the host allows. */
typedef struct KvAISymbolSuite {
  /* [any message] Writes the number of symbols defined in `document` to
   * *count.
   * Returns kvNoErr, or kvBadParameterErr when `count` is null or `document`
   * is not the current document. */
  KvError(KV_CALL *CountSymbols)(int32_t *count, KvDocumentHandle document);
  /* [any message] Writes the symbol at palette position `index` of
   * `document` to *symbol.
   * Returns kvNoErr, or kvBadParameterErr (and *symbol untouched) when
   * `index` is out of range, `symbol` is null or `document` is not the
   * current document. */
  KvError(KV_CALL *GetNthSymbol)(int32_t index, KvSymbolHandle *symbol, KvDocumentHandle document);
  /* [any message] Writes the art that defines `symbol` to *art. Owned by
   * the host.
   * Returns kvNoErr, or kvBadParameterErr when `symbol` or `art` is null. */
  KvError(KV_CALL *GetSymbolDefinition)(KvSymbolHandle symbol, KvArtHandle *art);
  /* [any message] Creates an instance of `symbol` whose art is centred on
   * `at`, in the current layer above all (kvPlaceAboveAll) or below all
   * (kvPlaceBelowAll) art; `reference` must be null.
   * Returns kvNoErr, or kvBadParameterErr when `symbol` or `instance` is
   * null, `reference` is not null or `paintOrder` is neither of the two;
   * kvOutOfRangeErr, creating nothing, when the art centred on `at` would
   * reach past the range of document coordinates (an `at` that is not
   * finite included); kvLayerLockedErr, creating nothing, when the user
   * has locked or hidden the current layer; kvOutOfMemoryErr as said
   * above. */
  KvError(KV_CALL *NewInstance)(KvSymbolHandle symbol, KvPoint at, int16_t paintOrder,
                                KvArtHandle reference, KvArtHandle *instance);
  /* [any message] Reads the instance's matrix into *matrix.
   * Returns kvNoErr, or kvBadParameterErr when `instance` is not a symbol
   * instance of the document or `matrix` is null. */
  KvError(KV_CALL *GetInstanceMatrix)(KvArtHandle instance, KvMatrix *matrix);
  /* [any message] Replaces the instance's matrix.
   * Returns kvNoErr, or kvBadParameterErr when `instance` is not a symbol
   * instance of the document or `matrix` is null; kvOutOfRangeErr, with the
   * matrix left as it was, when the art would reach past the range of
   * document coordinates (a matrix that is not finite included). */
  KvError(KV_CALL *SetInstanceMatrix)(KvArtHandle instance, const KvMatrix *matrix);
  /* [any message] Puts a plain-art copy of the instance, as drawn, into the
   * document at `paintOrder` (`reference` null) and writes it to *expanded.
   * The instance itself stays.
   * Returns kvNoErr, or kvBadParameterErr when `instance` is not a symbol
   * instance of the document, `expanded` is null, `reference` is not null or
   * `paintOrder` is neither kvPlaceAboveAll nor kvPlaceBelowAll;
   * kvLayerLockedErr, making nothing, when the user has locked or hidden
   * the current layer; kvOutOfMemoryErr as said above. */
  KvError(KV_CALL *ExpandInstance)(KvArtHandle instance, int16_t paintOrder, KvArtHandle reference,
                                   KvArtHandle *expanded);
} KvAISymbolSuite;

#ifdef __cplusplus
}
#endif

#endif
