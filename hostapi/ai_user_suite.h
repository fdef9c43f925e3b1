/* "AI User Suite" 5: conversions between numbers and length-prefixed text
 * (a length byte, then that many characters, no terminator). */
#ifndef KAVRO_HOSTAPI_AI_USER_SUITE_H
#define KAVRO_HOSTAPI_AI_USER_SUITE_H

#include "hostapi/kv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

KV_STRING_CONSTANT(kvAIUserSuiteName, "AI User Suite");
KV_CONSTANT(int32_t, kvAIUserSuiteVersion, 5);

typedef struct KvAIUserSuite {
  /* [any message] Writes `value` with `decimals` digits after the point into
   * `text`, a 256-byte buffer, as length-prefixed text.
   * Returns kvNoErr, or kvBadParameterErr when `text` is null, `value` is not
   * finite, `decimals` is outside 0 to 15 or the text would pass 255
   * characters; `text` is then left as it was. */
  KvError(KV_CALL *NumberToText)(float value, int16_t decimals, unsigned char *text);
  /* [any message] Reads the length-prefixed `text` as a number into *value:
   * optional spaces, a sign, digits with an optional fraction and exponent,
   * optional spaces.
   * Returns kvNoErr, or kvBadParameterErr when `text` or `value` is null, or
   * the text is no such number or one beyond the range of float; *value is
   * then left as it was. */
  KvError(KV_CALL *TextToNumber)(const unsigned char *text, float *value);
} KvAIUserSuite;

#ifdef __cplusplus
}
#endif

#endif
