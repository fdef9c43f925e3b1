/* "AI Document Suite" 7: the open document. */
#ifndef KAVRO_HOSTAPI_AI_DOCUMENT_SUITE_H
#define KAVRO_HOSTAPI_AI_DOCUMENT_SUITE_H

#include "hostapi/kv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

KV_STRING_CONSTANT(kvAIDocumentSuiteName, "AI Document Suite");
KV_CONSTANT(int32_t, kvAIDocumentSuiteVersion, 7);

typedef struct KvAIDocumentSuite {
  /* [any message] Writes the current document to *document.
   * Returns kvNoErr, or kvBadParameterErr when `document` is null. */
  KvError(KV_CALL *GetDocument)(KvDocumentHandle *document);
} KvAIDocumentSuite;

#ifdef __cplusplus
}
#endif

#endif
