/*
 * Converts floats to and from decimal text. FormatNumber writes a fixed count of decimals through
 * portable::ToCharsFixed, and ParseNumber reads a whole trimmed text through portable::FromChars.
 * Each returns nothing, rather than a value, for input it cannot represent as a finite float.
 */
#include "host/number_text.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "portable/float_chars.h"

namespace kavro::host {

std::optional<std::string> FormatNumber(float value, int decimals) {
  // Decimals run from 0 to 15. The 64-byte buffer then holds the widest case: a sign, the 39
  // integer digits of FLT_MAX, the dot and 15 decimals make 56 characters.
  if (!std::isfinite(value) || decimals < 0 || decimals > 15) return std::nullopt;
  char buffer[64];
  std::to_chars_result result =
      portable::ToCharsFixed(buffer, buffer + sizeof buffer, static_cast<double>(value), decimals);
  if (result.ec != std::errc()) return std::nullopt;
  std::string text(buffer, result.ptr);
  // No "-0" for a value that rounds to zero.
  if (text.find_first_not_of("-0.") == std::string::npos && text.front() == '-') text.erase(0, 1);
  return text;
}

std::optional<float> ParseNumber(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  // Only one leading '+' is dropped here, so "++1" is refused.
  if (text.empty() || text.front() == '+') return std::nullopt;
  double value = 0;
  const auto result = portable::FromChars(text.data(), text.data() + text.size(), value);
  // The parse must consume the whole text, so "1.5x" is refused. A magnitude above FLT_MAX is
  // refused before the cast, so 1e39 returns nothing instead of becoming infinity.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() ||
      !std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max()) {
    return std::nullopt;
  }
  return static_cast<float>(value);
}

}  // namespace kavro::host
