#include "host/real_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "portable/bit_cast.h"

namespace kavro::host {
namespace {

constexpr float kPi = 3.14159274f;  // pi rounded to float, bits 0x40490FDB

TEST(RealMath, RoundsDoubleResultsOnceToFloat) {
  EXPECT_EQ(DegreesToRadians(180.0f), kPi);
  EXPECT_EQ(DegreesToRadians(90.0f), static_cast<float>(std::numbers::pi / 2));
  EXPECT_EQ(DegreesToRadians(-45.0f), static_cast<float>(-std::numbers::pi / 4));
  EXPECT_EQ(Sqrt(2.0f), 1.41421354f);
  EXPECT_EQ(Sin(kPi), -8.74227766e-08f);  // float pi lies just past pi
  EXPECT_EQ(Cos(0.0f), 1.0f);
  EXPECT_TRUE(std::isnan(Sqrt(-1.0f)));
}

TEST(RealMath, PointAngleRunsFromP1ToP2) {
  const struct {
    KvPoint p1, p2;
    float angle;
  } cases[] = {
      {{0, 0}, {1, 0}, 0.0f},
      {{0, 0}, {0, 1}, static_cast<float>(std::numbers::pi / 2)},
      {{0, 0}, {-1, 0}, kPi},
      {{0, 0}, {0, -1}, static_cast<float>(-std::numbers::pi / 2)},
      {{1, 1}, {2, 2}, static_cast<float>(std::numbers::pi / 4)},
      {{2, 2}, {1, 1}, static_cast<float>(-3 * std::numbers::pi / 4)},
      // A zero vector has angle 0, even made of negative zeros, for which
      // atan2 alone would give -pi.
      {{3, 4}, {3, 4}, 0.0f},
      {{0.0f, 0.0f}, {-0.0f, -0.0f}, 0.0f},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(PointAngle(c.p1, c.p2), c.angle)
        << "(" << c.p1.x << ", " << c.p1.y << ") to (" << c.p2.x << ", " << c.p2.y << ")";
  }
}

void ExpectMatrix(const KvMatrix &m, const KvMatrix &expected) {
  EXPECT_EQ(m.a, expected.a);
  EXPECT_EQ(m.b, expected.b);
  EXPECT_EQ(m.c, expected.c);
  EXPECT_EQ(m.d, expected.d);
  EXPECT_EQ(m.tx, expected.tx);
  EXPECT_EQ(m.ty, expected.ty);
}

TEST(RealMath, AppendedOperationsApplyAfterTheMatrix) {
  KvMatrix m{1, 2, 3, 4, 5, 6};
  AppendScale(m, 2, 10);
  ExpectMatrix(m, {2, 20, 6, 40, 10, 60});

  KvMatrix moved{1, 0, 0, 1, 0, 0};
  AppendTranslate(moved, 1, 2);
  AppendScale(moved, 3, 3);  // scales the translation too
  ExpectMatrix(moved, {3, 0, 0, 3, 3, 6});
  AppendTranslate(moved, -3, 4);
  ExpectMatrix(moved, {3, 0, 0, 3, 0, 10});
}

TEST(RealMath, RotationUsesTheRoundedCosineAndSine) {
  // cos of float(pi/2) rounds to a tiny negative number, not to 0.
  const float cos = -4.37113883e-08f;
  KvMatrix m{1, 0, 0, 1, 5, 0};
  AppendRotation(m, RotationBy(static_cast<float>(std::numbers::pi / 2)));
  ExpectMatrix(m, {cos, 1, -1, cos, 5 * cos, 5});

  KvMatrix half{2, 0, 0, 2, 0, 0};
  AppendRotation(half, RotationBy(kPi));
  EXPECT_EQ(half.a, -2.0f);
  EXPECT_EQ(half.b, 2 * -8.74227766e-08f);
}

// Every entry the same bits, but that a NaN is a NaN whatever its bits:
// which NaN an operation gives depends on the order of its operands, which
// the compiler may swap.
void ExpectSameBits(const KvMatrix &actual, const KvMatrix &expected, float angle) {
  const float got[] = {actual.a, actual.b, actual.c, actual.d, actual.tx, actual.ty};
  const float wanted[] = {expected.a, expected.b, expected.c, expected.d, expected.tx, expected.ty};
  for (int i = 0; i < 6; ++i) {
    if (std::isnan(wanted[i])) {
      EXPECT_TRUE(std::isnan(got[i])) << "entry " << i << ", angle " << angle;
    } else {
      EXPECT_EQ(portable::BitCast<uint32_t>(got[i]), portable::BitCast<uint32_t>(wanted[i]))
          << "entry " << i << ", angle " << angle;
    }
  }
}

// The rotation turns the matrix's columns side by side; each entry must
// round exactly as the formula x cos - y sin, x sin + y cos computed one
// entry at a time, signed zeros, infinities and subnormals included.
TEST(RealMath, RotationRoundsAsTheFormulaEntryByEntry) {
  const float inf = std::numeric_limits<float>::infinity();
  const KvMatrix matrices[] = {{1, 0, 0, 1, 0, 0},
                               {-0.0f, 0.0f, 0.0f, -0.0f, -0.0f, 0.0f},
                               {3.5f, -2.25f, 1e-40f, -7e30f, 1e38f, -123.456f},
                               {inf, 1, -1, 2, 0.1f, -0.3f},
                               {0.7f, -inf, 5, 6, 1e-45f, 3e-39f}};
  const float angles[] = {0.0f, -0.0f, kPi, -kPi / 2, 0.1f, 1e-30f, -2.5f};
  for (const KvMatrix &matrix : matrices) {
    for (const float angle : angles) {
      const float cos = Cos(angle);
      const float sin = Sin(angle);
      const auto turnedX = [&](float x, float y) { return x * cos - y * sin; };
      const auto turnedY = [&](float x, float y) { return x * sin + y * cos; };
      const KvMatrix expected{turnedX(matrix.a, matrix.b),   turnedY(matrix.a, matrix.b),
                              turnedX(matrix.c, matrix.d),   turnedY(matrix.c, matrix.d),
                              turnedX(matrix.tx, matrix.ty), turnedY(matrix.tx, matrix.ty)};
      KvMatrix turned = matrix;
      AppendRotation(turned, RotationBy(angle));
      ExpectSameBits(turned, expected, angle);
    }
  }
}

// The cache turns a matrix, bit for bit, as the angle's own rotation does:
// for a repeated angle, after another one, and for angles whose values
// compare equal but whose bits differ (the zeros: the negative zero entry
// of the matrix shows the sign of the sine), or that compare unequal to
// themselves (NaN).
TEST(RealMath, CachedRotationsAreThoseOfTheirAngle) {
  const float angles[] = {0.0f, 0.0f, -0.0f, -0.0f, 0.0f, kPi,    kPi,    1e-40f,
                          -kPi, NAN,  NAN,   1.0f,  NAN,  -1e30f, -1e30f, 0.0f};
  const KvMatrix matrix{-0.0f, 1, 2.5f, -3, 0.75f, 8};
  RotationCache cache;
  for (const float angle : angles) {
    KvMatrix cached = matrix;
    cache.Append(cached, angle);
    KvMatrix direct = matrix;
    AppendRotation(direct, RotationBy(angle));
    ExpectSameBits(cached, direct, angle);
  }
}

}  // namespace
}  // namespace kavro::host
