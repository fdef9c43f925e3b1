/* "ADM Notifier Suite" 1: the notifications handed to item handlers. */
#ifndef KAVRO_HOSTAPI_ADM_NOTIFIER_SUITE_H
#define KAVRO_HOSTAPI_ADM_NOTIFIER_SUITE_H

#include "hostapi/kv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

KV_STRING_CONSTANT(kvADMNotifierSuiteName, "ADM Notifier Suite");
KV_CONSTANT(int32_t, kvADMNotifierSuiteVersion, 1);

typedef struct KvADMNotifierSuite {
  /* [dialog open] Non-zero when `notifier` is of the named type; 0 when
   * either is null or under a fault. `notifier` is valid only during the
   * notify procedure that received it. */
  KvBool(KV_CALL *IsNotifierType)(KvNotifierHandle notifier, const char *type);
} KvADMNotifierSuite;

#ifdef __cplusplus
}
#endif

#endif
