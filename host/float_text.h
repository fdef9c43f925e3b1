// Numbers as text, the same on every platform.
#pragma once

#include <string>

namespace kavro::host {

// The shortest decimal text that reads back as the same float ("0.1", "-0",
// "1e-45"). Throws HostError for NaN and the infinities, which no file the
// host writes can hold.
std::string FloatText(float value);
// The same text appended to `out`, with no string of its own: for writers
// that print millions of numbers.
void AppendFloatText(std::string &out, float value);

}  // namespace kavro::host
