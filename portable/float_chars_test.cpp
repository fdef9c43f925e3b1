/*
 * Holds the fallback conversions to the standard texts and results. Fixed cases check shortest
 * float output through both the fallback and the public ToChars. Where the standard library has
 * floating-point <charconv>, the fallback is also compared with std::to_chars and std::from_chars
 * over many inputs: shortest float text, fixed text at each precision, and parsing.
 */
#include "portable/float_chars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "portable/bit_cast.h"

namespace kavro::portable {
namespace {

// Expects success and returns the characters from the start of the buffer up to result.ptr.
std::string Written(std::to_chars_result result, char *buffer) {
  EXPECT_EQ(result.ec, std::errc());
  return std::string(buffer, static_cast<size_t>(result.ptr - buffer));
}

std::string ShortestByFallback(float value) {
  char buffer[64];
  return Written(fallback::ToCharsShortest(buffer, buffer + sizeof buffer, value), buffer);
}

// The texts every conforming library writes: the rule picks one text per value.
struct ShortestCase {
  uint32_t bits;
  std::string_view text;
};

class ShortestTextTest : public ::testing::TestWithParam<ShortestCase> {};

// ToChars is std::to_chars when __cpp_lib_to_chars is defined and the fallback otherwise, so the
// second expectation checks whichever one this build uses.
TEST_P(ShortestTextTest, FallbackAndPublicFunctionWriteTheStandardText) {
  const float value = BitCast<float>(GetParam().bits);
  EXPECT_EQ(ShortestByFallback(value), GetParam().text);
  char buffer[64];
  EXPECT_EQ(Written(ToChars(buffer, buffer + sizeof buffer, value), buffer), GetParam().text);
}

// The cases include both choices between fixed and scientific text. For 100, fixed "100" (3
// characters) beats "1e+02" (5). For 4e+07, the fixed integer "40000000" (8) loses to "4e+07" (5).
// For 1.5e-05, "0.000015" (8) loses to the scientific text (7).
INSTANTIATE_TEST_SUITE_P(
    Values, ShortestTextTest,
    ::testing::Values(ShortestCase{0x00000000u, "0"}, ShortestCase{0x80000000u, "-0"},
                      ShortestCase{0x3DCCCCCDu, "0.1"}, ShortestCase{0x42C80000u, "100"},
                      ShortestCase{0x00000001u, "1e-45"}, ShortestCase{0x501502F9u, "1e+10"},
                      ShortestCase{0x4B800000u, "16777216"},
                      // Written without a point: the exact integer, not 123456790.
                      ShortestCase{0x4CEB79A3u, "123456792"}, ShortestCase{0x4B3C614Eu, "12345678"},
                      ShortestCase{0x4C189680u, "4e+07"}, ShortestCase{0x377BA882u, "1.5e-05"},
                      ShortestCase{0x3A83126Fu, "0.001"},
                      ShortestCase{0x7F7FFFFFu, "3.4028235e+38"},
                      ShortestCase{0x0F800000u, "1.2621775e-29"}, ShortestCase{0xC3480000u, "-200"},
                      ShortestCase{0x3F333333u, "0.7"}));

#ifdef __cpp_lib_to_chars
std::string ShortestByStandard(float value) {
  char buffer[64];
  return Written(std::to_chars(buffer, buffer + sizeof buffer, value), buffer);
}

// Where the standard library converts floats itself, the fallback must agree
// with it everywhere: every power of two and its neighbours (where the
// interval of a float's readings is lopsided), and a spread of all others.
TEST(ShortestText, FallbackAgreesWithTheStandardLibrary) {
  // Exponent 255 is left out because it holds infinity and NaN. Mantissas 0, 1 and 2 sit just
  // above a power of two, and the two largest sit just below the next one.
  for (uint32_t exponent = 0; exponent < 255; ++exponent) {
    for (const uint32_t mantissa : {0u, 1u, 2u, 0x7FFFFFu, 0x7FFFFEu, 0x400000u}) {
      for (const uint32_t sign : {0u, 0x80000000u}) {
        const float value = BitCast<float>(sign | exponent << 23 | mantissa);
        ASSERT_EQ(ShortestByFallback(value), ShortestByStandard(value)) << value;
      }
    }
  }
  // Only positive finite patterns are stepped through here; the sign is already covered by the
  // loop above.
  for (uint64_t bits = 0; bits < 0x7F800000u; bits += 9973) {
    const float value = BitCast<float>(static_cast<uint32_t>(bits));
    ASSERT_EQ(ShortestByFallback(value), ShortestByStandard(value)) << bits;
  }
}

// Values such as 1.005, 99.995 and 0.0049999999 are rounded according to their binary value, not
// their decimal spelling, so the two sides must round the same way at every precision from 0 to
// 15.
TEST(FixedText, FallbackAgreesWithTheStandardLibrary) {
  for (const double value : {0.0, -0.0, 0.125, 0.375, 2.5, -2.5, 1.005, -108.0, 1e-7, 123456.789,
                             3.4028234663852886e38, -0.004, 0.0049999999, 99.995}) {
    for (int decimals = 0; decimals <= 15; ++decimals) {
      char standard[512];
      char fallback[512];
      const std::to_chars_result expected = std::to_chars(
          standard, standard + sizeof standard, value, std::chars_format::fixed, decimals);
      const std::to_chars_result got =
          fallback::ToCharsFixed(fallback, fallback + sizeof fallback, value, decimals);
      ASSERT_EQ(Written(got, fallback), Written(expected, standard)) << value << " " << decimals;
    }
  }
}

// 12.5 with two decimals is "12.50", which is five characters in a four-character buffer. The
// standard library reports value_too_large with ptr at the end of the buffer.
TEST(FixedText, TooSmallABufferIsRefusedLikeTheStandardLibrary) {
  char buffer[4];
  const std::to_chars_result got = fallback::ToCharsFixed(buffer, buffer + sizeof buffer, 12.5, 2);
  EXPECT_EQ(got.ec, std::errc::value_too_large);
  EXPECT_EQ(got.ptr, buffer + sizeof buffer);
}

// Each text read by both: the same characters used, the same error, the same
// value (to the bit), or the value left alone.
TEST(ReadNumber, FallbackAgreesWithTheStandardLibrary) {
  // Among the cases, "1e" uses only "1". "1e-400" has non-zero digits but reads as zero, so it is
  // out of range. "0e999" is plain zero. "4e-320" is a subnormal and is accepted.
  for (const std::string_view text : {"0",
                                      "-0",
                                      "1.5",
                                      "-.5",
                                      ".5",
                                      "5.",
                                      ".",
                                      "-",
                                      "",
                                      "1e",
                                      "1e+",
                                      "1e-3",
                                      "1E3x",
                                      "2.5e+3.1",
                                      "0x10",
                                      "+1",
                                      " 1",
                                      "1e400",
                                      "-1e400",
                                      "1e-400",
                                      "-1e-400",
                                      "4e-320",
                                      "0e999",
                                      "inf",
                                      "-Infinity",
                                      "infinit",
                                      "NaN",
                                      "nanx",
                                      "in",
                                      "12abc",
                                      "0.30000000000000004",
                                      "1.7976931348623157e308",
                                      "00012.50000"}) {
    // Both outputs start at 7.0. For a refused or out-of-range text, the bit comparison below then
    // shows that neither parser wrote to its value.
    double standardValue = 7.0;
    double fallbackValue = 7.0;
    const std::from_chars_result expected =
        std::from_chars(text.data(), text.data() + text.size(), standardValue);
    const std::from_chars_result got =
        fallback::FromChars(text.data(), text.data() + text.size(), fallbackValue);
    EXPECT_EQ(got.ptr - text.data(), expected.ptr - text.data()) << text;
    EXPECT_EQ(got.ec, expected.ec) << text;
    // A NaN never equals itself, so only whether both are NaN is checked. Every other value is
    // compared bit by bit, which tells -0 from 0.
    if (std::isnan(standardValue)) {
      EXPECT_TRUE(std::isnan(fallbackValue)) << text;
    } else {
      EXPECT_EQ(BitCast<uint64_t>(fallbackValue), BitCast<uint64_t>(standardValue)) << text;
    }
  }
}
#endif

}  // namespace
}  // namespace kavro::portable
