/* "AI Undo Suite" 4: taking back a tool's changes during a drag. */
#ifndef KAVRO_HOSTAPI_AI_UNDO_SUITE_H
#define KAVRO_HOSTAPI_AI_UNDO_SUITE_H

#include "hostapi/kv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

KV_STRING_CONSTANT(kvAIUndoSuiteName, "AI Undo Suite");
KV_CONSTANT(int32_t, kvAIUndoSuiteVersion, 4);

typedef struct KvAIUndoSuite {
  /* [drag message] Takes back everything the previous drag message of the
   * stroke changed (art, layers, the current layer); in the stroke's first
   * drag message there is nothing to take back. What mouse down changed is
   * never taken back. In any other message (mouse down, mouse up, which
   * commits the stroke, or a message of no stroke) it takes back nothing and
   * returns kvNoErr.
   * Returns kvNoErr; no other code but the general ones. */
  KvError(KV_CALL *UndoChanges)(void);
} KvAIUndoSuite;

#ifdef __cplusplus
}
#endif

#endif
