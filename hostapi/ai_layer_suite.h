/* "AI Layer Suite" 9: layers of the current document. */
#ifndef KAVRO_HOSTAPI_AI_LAYER_SUITE_H
#define KAVRO_HOSTAPI_AI_LAYER_SUITE_H

#include "hostapi/kv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

KV_STRING_CONSTANT(kvAILayerSuiteName, "AI Layer Suite");
KV_CONSTANT(int32_t, kvAILayerSuiteVersion, 9);

typedef struct KvAILayerSuite {
  /* [any message] Inserts a new, empty layer; with `reference` null, above
   * all layers (kvPlaceAboveAll) or below all (kvPlaceBelowAll). The new
   * layer becomes the current one: new art goes there. Writes it to *layer.
   * A layer inserted in a drag message is taken back, with the current layer
   * before it, by the next drag message's UndoChanges.
   * Returns kvNoErr, or kvBadParameterErr when `layer` is null, `reference`
   * is not null or `paintOrder` is neither of the two. */
  KvError(KV_CALL *InsertLayer)(KvLayerHandle reference, int16_t paintOrder, KvLayerHandle *layer);
  /* [any message] Sets the layer's title from a NUL-terminated string
   * (copied).
   * Returns kvNoErr, or kvBadParameterErr when `layer` or `title` is null or
   * the layer is no longer in the document (taken back by UndoChanges). */
  KvError(KV_CALL *SetLayerTitle)(KvLayerHandle layer, const char *title);
} KvAILayerSuite;

#ifdef __cplusplus
}
#endif

#endif
