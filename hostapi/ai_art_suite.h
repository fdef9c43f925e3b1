/* "AI Art Suite" 9: art objects of the document. */
#ifndef KAVRO_HOSTAPI_AI_ART_SUITE_H
#define KAVRO_HOSTAPI_AI_ART_SUITE_H

#include "hostapi/kv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

KV_STRING_CONSTANT(kvAIArtSuiteName, "AI Art Suite");
KV_CONSTANT(int32_t, kvAIArtSuiteVersion, 9);

typedef struct KvAIArtSuite {
  /* [any message] Writes the bounds of `art` (as drawn, after its matrix)
   * to *bounds.
   * Returns kvNoErr, or kvBadParameterErr when `art` is not art of the
   * document (null, removed, or taken back by UndoChanges) or `bounds` is
   * null. */
  KvError(KV_CALL *GetArtBounds)(KvArtHandle art, KvRect *bounds);
  /* [any message] Removes `art` from the document; the handle is invalid
   * afterwards.
   * Returns kvNoErr, or kvBadParameterErr when `art` is not art of the
   * document or is the art that defines a symbol. */
  KvError(KV_CALL *DisposeArt)(KvArtHandle art);
} KvAIArtSuite;

#ifdef __cplusplus
}
#endif

#endif
