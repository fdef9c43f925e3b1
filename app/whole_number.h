// Whole numbers as the command line gives them (--seed, --max-art): read
// strictly, so that a number is never taken in another base, with spaces
// around it, or wrapped.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace kavro::app {

// The text is no whole number, or one outside the range asked for; the
// message says which, quoting the text as given (excerpted, control bytes
// escaped).
class WholeNumberError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The number `text` spells in decimal digits, from `minimum` to `maximum`.
// Leading zeros are decimal ("010" is ten). Anything but digits (a sign
// "+", spaces, "0x10", "1e3", "7.5") is "not a whole number"; digits with a
// leading "-", or past `maximum` however many, are "out of range".
uint64_t ReadWholeNumber(std::string_view text, uint64_t minimum, uint64_t maximum);

}  // namespace kavro::app
