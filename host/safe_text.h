// Text from outside the host (a module's resources, a file name) made safe
// to put into a one-line error message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavro::host {

// `text` with every control character and every byte that is not part of
// valid UTF-8 written as an escape (\n, \t, \xNN), so that the result is
// valid UTF-8 on one line. Valid multi-byte characters stay as they are, and
// so do backslashes, which Windows paths are full of.
std::string EscapedText(std::string_view text);

// An escaped excerpt of a token that came from untrusted input: at most
// `maxCharacters` characters of it (escapes count as one), followed by "..."
// when it was cut.
std::string Excerpt(std::string_view text, std::size_t maxCharacters = 40);

}  // namespace kavro::host
