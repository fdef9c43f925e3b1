/*
 * Wraps the standard double functions with a single rounding to float, builds rotations in the
 * lane layout AppendRotation takes, and refills RotationCache when its angle changes.
 */
#include "host/real_math.h"

#include <cmath>
#include <numbers>

namespace kavro::host {

float DegreesToRadians(float degrees) {
  return static_cast<float>(static_cast<double>(degrees) * (std::numbers::pi / 180.0));
}

float PointAngle(KvPoint p1, KvPoint p2) {
  const double dx = static_cast<double>(p2.x) - p1.x;
  const double dy = static_cast<double>(p2.y) - p1.y;
  // Compared as doubles, -0 equals 0, so a zero vector of signed zeros also gives 0.
  if (dx == 0 && dy == 0) return 0;
  return static_cast<float>(std::atan2(dy, dx));
}

float Sqrt(float value) { return static_cast<float>(std::sqrt(static_cast<double>(value))); }
float Sin(float radians) { return static_cast<float>(std::sin(static_cast<double>(radians))); }
float Cos(float radians) { return static_cast<float>(std::cos(static_cast<double>(radians))); }

Rotation RotationBy(float radians) {
  const float cos = Cos(radians);
  const float sin = Sin(radians);
  return {Rotation::Lanes{cos, cos, cos, cos}, Rotation::Lanes{-sin, sin, -sin, sin}};
}

// Stores the angle's bits alongside its rotation, so the next Append with the same bits reuses it.
void RotationCache::AppendNew(KvMatrix &m, float radians, uint32_t bits) noexcept {
  rotation_ = RotationBy(radians);
  angleBits_ = bits;
  AppendRotation(m, rotation_);
}

}  // namespace kavro::host
