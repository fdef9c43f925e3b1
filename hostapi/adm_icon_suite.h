/* "ADM Icon Suite" 1: icons from a plug-in's resources. */
#ifndef KAVRO_HOSTAPI_ADM_ICON_SUITE_H
#define KAVRO_HOSTAPI_ADM_ICON_SUITE_H

#include "hostapi/kv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

KV_STRING_CONSTANT(kvADMIconSuiteName, "ADM Icon Suite");
KV_CONSTANT(int32_t, kvADMIconSuiteVersion, 1);

/* The icon type that stands for an icon that could not be loaded. */
KV_CONSTANT(int32_t, kvUnknownIconType, 6);

typedef struct KvADMIconSuite {
  /* [start-up] Loads icon group `base` + `index` from the plug-in's module.
   * Always returns a reference; one that failed to load (the module has no
   * such icon, `plugin` is not the one of the message record, or a fault)
   * has kvUnknownIconType. The host keeps the icon until the module's
   * shutdown. */
  KvIconRef(KV_CALL *GetFromResource)(KvPluginRef plugin, int32_t base, int32_t index);
  /* [any message] The type of an icon: kvUnknownIconType when it failed to
   * load, is not a reference of GetFromResource, or under a fault. */
  int32_t(KV_CALL *GetType)(KvIconRef icon);
} KvADMIconSuite;

#ifdef __cplusplus
}
#endif

#endif
