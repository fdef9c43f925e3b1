/*
 * Checks FloatText in three ways. Fixed bit patterns must give their known shortest text. A spread
 * of finite floats, both signs, must read back through strtof to the same bits. Infinities and NaN
 * must throw HostError.
 */
#include "host/float_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "host/host_error.h"
#include "portable/bit_cast.h"

namespace kavro::host {
namespace {

// Each case is given by the float's exact bits, so the expected value is fixed independently of
// how any literal rounds.
struct FloatCase {
  uint32_t bits;
  const char *text;
};

// GoogleTest calls this to print a parameter, so a failing case shows its expected text instead of
// raw bytes.
void PrintTo(const FloatCase &c, std::ostream *out) { *out << c.text; }

class FloatTextTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatTextTest, PrintsShortestText) {
  EXPECT_EQ(FloatText(portable::BitCast<float>(GetParam().bits)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, FloatTextTest,
                         ::testing::Values(FloatCase{0x00000000, "0"}, FloatCase{0x80000000, "-0"},
                                           FloatCase{0x3DCCCCCD, "0.1"},  // the float nearest 0.1
                                           FloatCase{0x3F333333, "0.7"},  // the float nearest 0.7
                                           FloatCase{0x42C80000, "100"},
                                           FloatCase{0xC2480000, "-50"},
                                           FloatCase{0x3C23D70A, "0.01"},  // the float nearest 0.01
                                           FloatCase{0x40C90FDB, "6.2831855"},  // 2 pi as a float
                                           FloatCase{0x00000001, "1e-45"},  // smallest subnormal
                                           FloatCase{0x7F7FFFFF, "3.4028235e+38"},
                                           FloatCase{0x4B800000, "16777216"}));

TEST(FloatText, ReadsBackAsTheSameFloat) {
  // A spread of bit patterns over every exponent, both signs.
  for (uint32_t bits = 0; bits < 0x7F800000u; bits += 0x00F0F0F1u) {
    for (const uint32_t sign : {0u, 0x80000000u}) {
      const float value = portable::BitCast<float>(bits | sign);
      const std::string text = FloatText(value);
      // Bits are compared, not floats, so that "-0" reading back as +0 would fail.
      EXPECT_EQ(portable::BitCast<uint32_t>(std::strtof(text.c_str(), nullptr)), bits | sign)
          << text;
    }
  }
}

TEST(FloatText, RefusesWhatNoFileCanHold) {
  for (const float value :
       {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_THROW(FloatText(value), HostError) << value;
  }
}

}  // namespace
}  // namespace kavro::host
