// Floating-point numbers to and from text with <charconv>'s results, where
// the standard library lacks its floating-point overloads. Header only.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <version>

namespace kavro::portable {

// The same results as the standard overloads, built on the C library's
// printf and strtod, which convert exactly. Used where <charconv> has no
// floating-point overloads; the tests hold them to the standard ones where
// those exist.
namespace fallback {

// Writes `text` when it fits in [first, last).
inline std::to_chars_result CopyOut(char *first, char *last, const char *text) {
  const size_t length = std::strlen(text);
  if (length > static_cast<size_t>(last - first)) return {last, std::errc::value_too_large};
  std::memcpy(first, text, length);
  return {first + length, std::errc()};
}

// A positive decimal number: its significant digits, the first not 0, and
// the power of ten of the first.
struct Decimal {
  std::string digits;
  int exponent;
};

inline bool ReadsBackAs(const Decimal &decimal, float value) {
  const std::string text = decimal.digits.substr(0, 1) + "." + decimal.digits.substr(1) + "e" +
                           std::to_string(decimal.exponent);
  return std::strtof(text.c_str(), nullptr) == value;
}

// The next decimal up or down with as many significant digits.
inline Decimal Neighbour(Decimal decimal, bool up) {
  std::string &digits = decimal.digits;
  size_t last = digits.size();
  const char wraps = up ? '9' : '0';
  while (last > 0 && digits[last - 1] == wraps) digits[--last] = up ? '0' : '9';
  if (last == 0) {  // 99.9 up to 100
    digits.insert(0, "1");
    digits.pop_back();
    ++decimal.exponent;
  } else {
    digits[last - 1] = static_cast<char>(digits[last - 1] + (up ? 1 : -1));
  }
  if (digits[0] == '0') {  // 1.00 down to 0.999
    digits.erase(0, 1);
    digits.push_back('9');
    --decimal.exponent;
  }
  return decimal;
}

// The fewest significant digits that read back as `value` (positive,
// finite), and of those the nearest to it. The nearest decimal with that
// many digits may miss while the next one on the other side reads back:
// just above a power of two, a float's lower neighbour is nearer than its
// upper one.
inline Decimal ShortestDecimal(float value) {
  for (int count = 1;; ++count) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(value));
    Decimal nearest{"", std::atoi(std::strchr(text, 'e') + 1)};
    for (const char *at = text; *at != 'e'; ++at) {
      if (*at != '.') nearest.digits.push_back(*at);
    }
    // Nine significant digits always read back as the same float.
    if (count == 9 || ReadsBackAs(nearest, value)) return nearest;
    const Decimal other = Neighbour(nearest, std::strtod(text, nullptr) < value);
    if (ReadsBackAs(other, value)) return other;
  }
}

// std::to_chars(first, last, value): the shortest decimal that reads back as
// `value`, in fixed notation unless scientific is shorter, and a value
// written without a point as its exact integer.
inline std::to_chars_result ToCharsShortest(char *first, char *last, float value) {
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isnan(value)) return CopyOut(first, last, (sign + "nan").c_str());
  if (std::isinf(value)) return CopyOut(first, last, (sign + "inf").c_str());
  if (value == 0.0f) return CopyOut(first, last, (sign + "0").c_str());
  const Decimal decimal = ShortestDecimal(std::fabs(value));
  const std::string &digits = decimal.digits;
  const int count = static_cast<int>(digits.size());
  const int exponent = decimal.exponent;
  const std::string power = std::to_string(exponent < 0 ? -exponent : exponent);
  const std::string scientific =
      sign + digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") +
      (exponent < 0 ? "e-" : "e+") + (power.size() < 2 ? "0" : "") + power;
  std::string fixed;
  if (exponent >= count - 1) {
    char integer[64];
    std::snprintf(integer, sizeof integer, "%.0f", static_cast<double>(value));
    fixed = integer;
  } else if (exponent >= 0) {
    const size_t point = static_cast<size_t>(exponent) + 1;
    fixed = sign + digits.substr(0, point) + "." + digits.substr(point);
  } else {
    fixed = sign + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  return CopyOut(first, last, (fixed.size() <= scientific.size() ? fixed : scientific).c_str());
}

// std::to_chars(first, last, value, std::chars_format::fixed, decimals).
inline std::to_chars_result ToCharsFixed(char *first, char *last, double value, int decimals) {
  const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
  if (length < 0) return {last, std::errc::value_too_large};
  std::string text(static_cast<size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, value);
  return CopyOut(first, last, text.c_str());
}

// How many characters from `at` spell "infinity", "inf" or "nan", any case;
// 0 for anything else.
inline size_t SpecialWord(const char *at, const char *last) {
  for (const char *word : {"infinity", "inf", "nan"}) {
    const size_t length = std::strlen(word);
    if (static_cast<size_t>(last - at) < length) continue;
    size_t same = 0;
    while (same < length && (at[same] | 0x20) == word[same]) ++same;
    if (same == length) return length;
  }
  return 0;
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// std::from_chars(first, last, value) in the general format: an optional
// minus, digits with an optional point (at least one digit), an optional
// exponent; or "inf", "infinity", "nan". A value beyond the range of double,
// or one too small for it that is not zero, is out of range and leaves
// `value` alone.
inline std::from_chars_result FromChars(const char *first, const char *last, double &value) {
  const bool negative = first != last && *first == '-';
  const char *at = first + (negative ? 1 : 0);
  if (const size_t word = SpecialWord(at, last); word != 0) {
    const double special = (*at | 0x20) == 'n' ? std::nan("") : HUGE_VAL;
    value = negative ? -special : special;
    return {at + word, std::errc()};
  }
  bool anyDigit = false;
  bool nonZero = false;
  const auto skipDigits = [&] {
    for (; at != last && IsDigit(*at); ++at) {
      anyDigit = true;
      nonZero = nonZero || *at != '0';
    }
  };
  skipDigits();
  if (at != last && *at == '.') {
    ++at;
    skipDigits();
  }
  if (!anyDigit) return {first, std::errc::invalid_argument};
  if (at != last && (*at == 'e' || *at == 'E')) {
    const char *exponent = at + 1;
    if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
    if (exponent != last && IsDigit(*exponent)) {
      for (at = exponent; at != last && IsDigit(*at); ++at) {
      }
    }
  }
  const double read = std::strtod(std::string(first, at).c_str(), nullptr);
  if (std::isinf(read) || (read == 0.0 && nonZero)) return {at, std::errc::result_out_of_range};
  value = read;
  return {at, std::errc()};
}

}  // namespace fallback

// std::to_chars(first, last, value): the shortest text that reads back as
// `value`.
inline std::to_chars_result ToChars(char *first, char *last, float value) {
#ifdef __cpp_lib_to_chars
  return std::to_chars(first, last, value);
#else
  return fallback::ToCharsShortest(first, last, value);
#endif
}

// std::to_chars(first, last, value, std::chars_format::fixed, decimals).
inline std::to_chars_result ToCharsFixed(char *first, char *last, double value, int decimals) {
#ifdef __cpp_lib_to_chars
  return std::to_chars(first, last, value, std::chars_format::fixed, decimals);
#else
  return fallback::ToCharsFixed(first, last, value, decimals);
#endif
}

// std::from_chars(first, last, value), general format.
inline std::from_chars_result FromChars(const char *first, const char *last, double &value) {
#ifdef __cpp_lib_to_chars
  return std::from_chars(first, last, value);
#else
  return fallback::FromChars(first, last, value);
#endif
}

}  // namespace kavro::portable
