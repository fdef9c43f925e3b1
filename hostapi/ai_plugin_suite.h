/* "AI Plugin Suite" 3: the plug-in's options as the host keeps them. */
#ifndef KAVRO_HOSTAPI_AI_PLUGIN_SUITE_H
#define KAVRO_HOSTAPI_AI_PLUGIN_SUITE_H

#include "hostapi/kv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

KV_STRING_CONSTANT(kvAIPluginSuiteName, "AI Plugin Suite");
KV_CONSTANT(int32_t, kvAIPluginSuiteVersion, 3);

typedef struct KvAIPluginSuite {
  /* [any message] Writes the option word of `plugin` to *options.
   * Returns kvNoErr, or kvBadParameterErr when `plugin` is not the one of the
   * message record or `options` is null. */
  KvError(KV_CALL *GetPluginOptions)(KvPluginRef plugin, int32_t *options);
  /* [any message] Replaces the option word of `plugin`.
   * Returns kvNoErr, or kvBadParameterErr when `plugin` is not the one of the
   * message record. */
  KvError(KV_CALL *SetPluginOptions)(KvPluginRef plugin, int32_t options);
} KvAIPluginSuite;

#ifdef __cplusplus
}
#endif

#endif
