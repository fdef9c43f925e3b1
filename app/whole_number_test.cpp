/*
 * Table-driven tests of ReadWholeNumber. One parameterised test takes texts that must read to a
 * given value within a range. Another takes texts that must throw WholeNumberError, and checks the
 * exact message each one gives. PrintTo shows each case by a short excerpt of its text with
 * control bytes escaped, so that NUL bytes and 300-character texts stay on one line in the test
 * output.
 */
#include "app/whole_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/safe_text.h"

namespace kavro::app {
namespace {

constexpr uint64_t kMax = UINT64_MAX;

struct Reading {
  std::string text;
  uint64_t minimum;
  uint64_t maximum;
  uint64_t value;
};

// A case's name in the test list: its text, short and on one line.
std::string Shown(const std::string &text) {
  return '"' + host::PrintableText(host::Excerpt(text, 16)) + '"';
}

// gtest finds this PrintTo by argument lookup and prints it for the parameter in its messages, in
// place of the struct's raw bytes.
void PrintTo(const Reading &reading, std::ostream *out) { *out << Shown(reading.text); }

class GoodWholeNumberTest : public ::testing::TestWithParam<Reading> {};

TEST_P(GoodWholeNumberTest, IsRead) {
  const Reading &reading = GetParam();
  EXPECT_EQ(ReadWholeNumber(reading.text, reading.minimum, reading.maximum), reading.value);
}

// These cover the edges: both ends of a range (1 and 10 in 1 to 10), leading zeros read as
// decimal, UINT64_MAX spelled out in full, and "-0" reading as 0.
INSTANTIATE_TEST_SUITE_P(Texts, GoodWholeNumberTest,
                         ::testing::Values(Reading{"0", 0, kMax, 0}, Reading{"1", 1, 10, 1},
                                           Reading{"10", 1, 10, 10},
                                           Reading{"010", 1, 100, 10},  // decimal, never octal
                                           Reading{"0000000000000000000000000000007", 0, kMax, 7},
                                           Reading{"18446744073709551615", 0, kMax, kMax},
                                           Reading{"-0", 0, kMax, 0},
                                           Reading{"1000000000", 1, 1000000000, 1000000000}));

struct BadText {
  std::string text;
  uint64_t minimum;
  uint64_t maximum;
  std::string error;
};

void PrintTo(const BadText &bad, std::ostream *out) { *out << Shown(bad.text); }

class BadWholeNumberTest : public ::testing::TestWithParam<BadText> {};

TEST_P(BadWholeNumberTest, IsRefusedSayingWhy) {
  const BadText &bad = GetParam();
  // If the call returns, FAIL ends the test. Only WholeNumberError is caught, so an exception of
  // any other type also fails the test.
  try {
    ReadWholeNumber(bad.text, bad.minimum, bad.maximum);
    FAIL() << "read";
  } catch (const WholeNumberError &error) {
    EXPECT_EQ(error.what(), bad.error);
  }
}

// Each of these fails the digit check before any range is looked at, so the bounds here never
// appear in the message. "5" followed by a NUL byte is two bytes long and is quoted with the NUL
// written as \x00. Non-ASCII bytes count as no digit.
INSTANTIATE_TEST_SUITE_P(
    NotWhole, BadWholeNumberTest,
    ::testing::Values(BadText{"", 1, 10, "\"\" is not a whole number"},
                      BadText{"0x10", 1, 100, "\"0x10\" is not a whole number"},
                      BadText{" 5", 1, 10, "\" 5\" is not a whole number"},
                      BadText{"5 ", 1, 10, "\"5 \" is not a whole number"},
                      BadText{"+5", 1, 10, "\"+5\" is not a whole number"},
                      BadText{"1e3", 1, 10000, "\"1e3\" is not a whole number"},
                      BadText{"7.5", 0, kMax, "\"7.5\" is not a whole number"},
                      BadText{"7.0", 0, kMax, "\"7.0\" is not a whole number"},
                      BadText{"seven", 0, kMax, "\"seven\" is not a whole number"},
                      BadText{"-", 0, kMax, "\"-\" is not a whole number"},
                      BadText{"--1", 0, kMax, "\"--1\" is not a whole number"},
                      BadText{"1,000", 1, 10000, "\"1,000\" is not a whole number"},
                      BadText{std::string("5\0", 2), 1, 10, "\"5\\x00\" is not a whole number"},
                      BadText{"\xD9\xA5", 1, 10, "\"\xD9\xA5\" is not a whole number"}));

// Digits out of bounds give "out of range", however many there are: "-0" against a minimum of 1,
// and 2^64, which overflows. A 300-character text is quoted as its first 40 characters and "...",
// whether it is digits or not.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, BadWholeNumberTest,
    ::testing::Values(BadText{"0", 1, 10, "\"0\" is out of range 1 to 10"},
                      BadText{"11", 1, 10, "\"11\" is out of range 1 to 10"},
                      BadText{"-1", 0, kMax, "\"-1\" is out of range 0 to 18446744073709551615"},
                      BadText{"-0", 1, 10, "\"-0\" is out of range 1 to 10"},
                      BadText{"18446744073709551616", 0, kMax,
                              "\"18446744073709551616\" is out of range 0 to 18446744073709551615"},
                      // A long text is quoted in part.
                      BadText{std::string(300, '9'), 1, 10,
                              "\"" + std::string(40, '9') + "...\" is out of range 1 to 10"},
                      BadText{std::string(300, 'x'), 1, 10,
                              "\"" + std::string(40, 'x') + "...\" is not a whole number"}));

}  // namespace
}  // namespace kavro::app
