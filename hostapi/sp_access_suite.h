/* "SP Access Suite" 3: the plug-in's module as the system loaded it. */
#ifndef KAVRO_HOSTAPI_SP_ACCESS_SUITE_H
#define KAVRO_HOSTAPI_SP_ACCESS_SUITE_H

#include "hostapi/kv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

KV_STRING_CONSTANT(kvSPAccessSuiteName, "SP Access Suite");
KV_CONSTANT(int32_t, kvSPAccessSuiteVersion, 3);

/* Information about a plug-in's access. */
typedef struct KvAccessInfo {
  /* The module's instance handle: what the platform's resource functions
   * take (an HINSTANCE on Windows). Valid while the module is loaded. */
  void *instance;
} KvAccessInfo;

typedef struct KvSPAccessSuite {
  /* [any message] Writes the access reference of `plugin` to *access.
   * Returns kvNoErr, or kvBadParameterErr when `plugin` is not the one of the
   * message record or `access` is null. */
  KvError(KV_CALL *GetPluginAccess)(KvPluginRef plugin, KvAccessRef *access);
  /* [any message] Fills *info for `access`.
   * Returns kvNoErr, or kvBadParameterErr when `access` is not the one
   * GetPluginAccess gives or `info` is null. */
  KvError(KV_CALL *GetAccessInfo)(KvAccessRef access, KvAccessInfo *info);
} KvSPAccessSuite;

#ifdef __cplusplus
}
#endif

#endif
