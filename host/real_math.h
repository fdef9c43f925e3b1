// Single-precision math as the host serves it: every function computes in
// double with the standard functions and rounds once to float, so that each
// build gets the same numbers. Matrix appends work in float arithmetic.
#pragma once

#include <cstdint>

#include "hostapi/kv_types.h"
#include "portable/bit_cast.h"

namespace kavro::host {

float DegreesToRadians(float degrees);
// Direction of the vector from p1 to p2, -pi to pi; 0 for a zero vector.
float PointAngle(KvPoint p1, KvPoint p2);
float Sqrt(float value);
float Sin(float radians);
float Cos(float radians);

// The cosine and sine that a rotation by an angle applies, as Cos and Sin
// give them.
struct Rotation {
  float cos;
  float sin;
};
Rotation RotationBy(float radians);

// The rotation by the angle asked for last, kept: a figure turns instance
// after instance by the same angle, and the same bits of an angle always give
// the same cosine and sine.
class RotationCache {
 public:
  Rotation For(float radians) {
    const auto bits = portable::BitCast<uint32_t>(radians);
    if (bits != angleBits_) Compute(radians, bits);
    return rotation_;
  }

 private:
  void Compute(float radians, uint32_t bits);

  uint32_t angleBits_ = 0;  // +0, whose rotation starts the cache
  Rotation rotation_ = RotationBy(0.0f);
};

// Each appends an operation: the matrix then applies it after the ones it
// already held.
inline void AppendTranslate(KvMatrix &m, float tx, float ty) {
  m.tx += tx;
  m.ty += ty;
}

inline void AppendScale(KvMatrix &m, float sx, float sy) {
  m.a *= sx;
  m.c *= sx;
  m.tx *= sx;
  m.b *= sy;
  m.d *= sy;
  m.ty *= sy;
}

inline void AppendRotation(KvMatrix &m, Rotation rotation) {
  auto turn = [cos = rotation.cos, sin = rotation.sin](float &x, float &y) {
    const float turnedX = x * cos - y * sin;
    y = x * sin + y * cos;
    x = turnedX;
  };
  turn(m.a, m.b);
  turn(m.c, m.d);
  turn(m.tx, m.ty);
}

}  // namespace kavro::host
