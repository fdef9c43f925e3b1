/*
 * Reads a command-line number strictly: only decimal digits, optionally after one '-'. The digit
 * check runs before std::from_chars, so from_chars never sees a sign, spaces or a base prefix. A
 * failure throws WholeNumberError whose message quotes the text through an excerpt with control
 * bytes escaped.
 */
#include "app/whole_number.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "host/safe_text.h"

namespace kavro::app {
namespace {

// Empty text is not digits, so "" and a lone "-" are "not a whole number".
bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The text as given, cut short and with control bytes escaped: an
// exception's message ends at its first NUL.
std::string Quoted(std::string_view text) {
  return "\"" + host::PrintableText(host::Excerpt(text)) + "\"";
}

}  // namespace

uint64_t ReadWholeNumber(std::string_view text, uint64_t minimum, uint64_t maximum) {
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view digits = negative ? text.substr(1) : text;
  if (!AllDigits(digits)) throw WholeNumberError(Quoted(text) + " is not a whole number");
  uint64_t value = 0;
  // The text has already passed the digit check, so from_chars can fail here only when the digits
  // overflow 64 bits, as "18446744073709551616" does.
  const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A '-' before digits worth zero reads as 0 and is then checked against the range like any 0;
  // "-1" is out of range whatever the bounds.
  const bool below = negative && value != 0;
  if (error != std::errc() || below || value < minimum || value > maximum) {
    throw WholeNumberError(Quoted(text) + " is out of range " + std::to_string(minimum) + " to " +
                           std::to_string(maximum));
  }
  return value;
}

}  // namespace kavro::app
