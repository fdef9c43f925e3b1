/* "ADM Tracker Suite" 1: the state of the mouse and modifier keys. */
#ifndef KAVRO_HOSTAPI_ADM_TRACKER_SUITE_H
#define KAVRO_HOSTAPI_ADM_TRACKER_SUITE_H

#include "hostapi/kv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

KV_STRING_CONSTANT(kvADMTrackerSuiteName, "ADM Tracker Suite");
KV_CONSTANT(int32_t, kvADMTrackerSuiteVersion, 1);

/* Modifier bits of the word GetModifiers reports. */
KV_CONSTANT(int32_t, kvModifierShift, 0x20);
KV_CONSTANT(int32_t, kvModifierControl, 0x40);
KV_CONSTANT(int32_t, kvModifierOption, 0x200);
KV_CONSTANT(int32_t, kvModifierCommand, 0x400);

typedef struct KvADMTrackerSuite {
  /* [any message] The modifier keys held now, as a set of bits; `tracker`
   * may be null for the current tracking operation. 0 under a fault. */
  int32_t(KV_CALL *GetModifiers)(KvTrackerHandle tracker);
} KvADMTrackerSuite;

#ifdef __cplusplus
}
#endif

#endif
