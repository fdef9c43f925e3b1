/* "AI Real Math Suite" 1: single-precision math done by the host, so every
 * build of a module gets the same numbers. */
#ifndef KAVRO_HOSTAPI_AI_REAL_MATH_SUITE_H
#define KAVRO_HOSTAPI_AI_REAL_MATH_SUITE_H

#include "hostapi/kv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

KV_STRING_CONSTANT(kvAIRealMathSuiteName, "AI Real Math Suite");
KV_CONSTANT(int32_t, kvAIRealMathSuiteVersion, 1);

/* No operation of this suite returns a code; under a fault the functions
 * answer 0 and the matrix operations leave the matrix as it was. */
typedef struct KvAIRealMathSuite {
  /* [any message] Degrees to radians. */
  float(KV_CALL *DegreesToRadians)(float degrees);
  /* [any message] Direction angle of the vector from *p1 to *p2, in
   * radians, -pi to pi; 0 for a zero vector. 0 for a null point, which the
   * host adds to its list of host errors. */
  float(KV_CALL *PointAngle)(const KvPoint *p1, const KvPoint *p2);
  /* [any message] The square root, the sine and the cosine. */
  float(KV_CALL *Sqrt)(float value);
  float(KV_CALL *Sin)(float radians);
  float(KV_CALL *Cos)(float radians);
  /* [any message] Append an operation to *matrix: the matrix then applies
   * the new operation after the ones it already held. A null matrix is left
   * alone and added to the host's list of host errors. */
  void(KV_CALL *MatrixConcatTranslate)(KvMatrix *matrix, float tx, float ty);
  void(KV_CALL *MatrixConcatScale)(KvMatrix *matrix, float sx, float sy);
  void(KV_CALL *MatrixConcatRotate)(KvMatrix *matrix, float radians);
} KvAIRealMathSuite;

#ifdef __cplusplus
}
#endif

#endif
