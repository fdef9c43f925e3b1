// Text from outside the program (a script, a file name, a module's
// resources) made safe to show in a one-line message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavro::host {

// How many characters of an offending token an error line shows.
constexpr std::size_t kExcerptCharacters = 40;

// Length of the valid UTF-8 sequence at the start of `text` (which must not
// be empty) and its code point, or 0 when the bytes there are not valid
// UTF-8 (overlong forms and surrogates included).
std::size_t DecodeUtf8(std::string_view text, char32_t &codePoint);

// `text` with everything that could break a terminal line or disguise it
// escaped: tab, line feed and carriage return as \t, \n and \r, other
// control characters and bytes that are not UTF-8 as \xNN, and the Unicode
// line separators and direction overrides as \uNNNN. Printable UTF-8 is kept
// as it is, so a clean text comes back unchanged.
std::string PrintableText(std::string_view text);

// The first `maxCharacters` characters of `text`, with "..." after them when
// there were more. Cut between whole UTF-8 characters; a byte that is not
// UTF-8 counts as one character. Not escaped: see PrintableText.
std::string Excerpt(std::string_view text, std::size_t maxCharacters = kExcerptCharacters);

}  // namespace kavro::host
