#include "host/float_text.h"

#include <cmath>
#include <system_error>

#include "host/host_error.h"
#include "portable/float_chars.h"

namespace kavro::host {

std::string FloatText(float value) {
  std::string text;
  AppendFloatText(text, value);
  return text;
}

void AppendFloatText(std::string &out, float value) {
  if (!std::isfinite(value)) throw HostError("a number to write is not finite");
  // Shortest round-trip text is fully determined by the float's value, so
  // every conforming library prints the same characters.
  char buffer[32];
  const std::to_chars_result written = portable::ToChars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, written.ptr);
}

}  // namespace kavro::host
