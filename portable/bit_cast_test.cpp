/*
 * Checks BitCast in both directions against float values paired with their expected bit patterns,
 * and checks that it can run inside constant expressions.
 */
#include "portable/bit_cast.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace kavro::portable {
namespace {

struct FloatBits {
  float value;
  uint32_t bits;
};

class BitCastTest : public ::testing::TestWithParam<FloatBits> {};

// The check reads the bits back through a float and compares bits, not floats. Comparing floats
// would let -0.0f pass as 0.0f, since the two compare equal.
TEST_P(BitCastTest, FloatAndItsBitsConvertBothWays) {
  EXPECT_EQ(BitCast<uint32_t>(GetParam().value), GetParam().bits);
  const float back = BitCast<float>(GetParam().bits);
  EXPECT_EQ(BitCast<uint32_t>(back), GetParam().bits);
}

INSTANTIATE_TEST_SUITE_P(
    Values, BitCastTest,
    ::testing::Values(FloatBits{0.0f, 0x00000000u}, FloatBits{-0.0f, 0x80000000u},
                      FloatBits{1.0f, 0x3F800000u}, FloatBits{0.7f, 0x3F333333u},
                      FloatBits{-200.0f, 0xC3480000u},
                      FloatBits{std::numeric_limits<float>::denorm_min(), 0x00000001u},
                      FloatBits{std::numeric_limits<float>::infinity(), 0x7F800000u}));

// The module's constants are bit patterns evaluated at compile time.
TEST(BitCast, WorksInConstantExpressions) {
  // The static_assert makes the compiler evaluate BitCast. If BitCast were not constexpr, this
  // line would fail to build rather than fail at run time.
  constexpr float kFullTurn = BitCast<float>(0x40C90FDBu);
  static_assert(kFullTurn > 6.2831f && kFullTurn < 6.2832f);
  // This is an eight-byte cast from a double, so the same function also covers a size other than
  // the four bytes of the float cases.
  constexpr int64_t kDouble = BitCast<int64_t>(-2.0);
  EXPECT_EQ(kDouble, static_cast<int64_t>(0xC000000000000000u));
}

}  // namespace
}  // namespace kavro::portable
