// Single-precision math as the host serves it: every function computes in
// double with the standard functions and rounds once to float, so that each
// build gets the same numbers. Matrix appends work in float arithmetic.
#pragma once

#include <cstdint>
#include <cstring>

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
// give them, laid out for AppendRotation, which turns two columns of a
// matrix at once: the cosine in every lane, and the sine with the sign that
// each lane's formula gives it.
struct Rotation {
  using Lanes = float __attribute__((vector_size(4 * sizeof(float))));
  Lanes cos;  // cos, cos, cos, cos
  Lanes sin;  // -sin, sin, -sin, sin
};
Rotation RotationBy(float radians);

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

// Rotates the three columns (a, b), (c, d) and (tx, ty) of the matrix side by
// side: each x becomes x cos + y (-sin) and each y becomes y cos + x sin,
// which round exactly as x cos - y sin and x sin + y cos.
inline void AppendRotation(KvMatrix &m, const Rotation &rotation) {
  using Lanes2 = float __attribute__((vector_size(2 * sizeof(float))));
  static_assert(sizeof(KvMatrix) == sizeof(Rotation::Lanes) + sizeof(Lanes2));
  auto *bytes = reinterpret_cast<unsigned char *>(&m);
  Rotation::Lanes columns;
  Lanes2 offset;
  std::memcpy(&columns, bytes, sizeof columns);
  std::memcpy(&offset, bytes + sizeof columns, sizeof offset);
  columns =
      columns * rotation.cos + __builtin_shufflevector(columns, columns, 1, 0, 3, 2) * rotation.sin;
  offset = offset * __builtin_shufflevector(rotation.cos, rotation.cos, 0, 1) +
           __builtin_shufflevector(offset, offset, 1, 0) *
               __builtin_shufflevector(rotation.sin, rotation.sin, 0, 1);
  std::memcpy(bytes, &columns, sizeof columns);
  std::memcpy(bytes + sizeof columns, &offset, sizeof offset);
}

// Appends rotations, keeping the one by the angle asked for last: a figure
// turns instance after instance by the same angle, and the same bits of an
// angle always give the same cosine and sine.
class RotationCache {
 public:
  void Append(KvMatrix &m, float radians) {
    const auto bits = portable::BitCast<uint32_t>(radians);
    // A new angle goes out of line, so that the kept one calls nothing.
    if (bits != angleBits_) [[unlikely]] {
      return AppendNew(m, radians, bits);
    }
    AppendRotation(m, rotation_);
  }

 private:
  [[gnu::noinline]] void AppendNew(KvMatrix &m, float radians, uint32_t bits) noexcept;

  uint32_t angleBits_ = 0;  // +0, whose rotation starts the cache
  Rotation rotation_ = RotationBy(0.0f);
};

}  // namespace kavro::host
