/*
 * Escapes outside text for one-line messages. DecodeUtf8 validates and decodes the single UTF-8
 * sequence at the front of a view. PrintableText walks the text with it, copying printable
 * characters as their own bytes and escaping controls, invisible marks and undecodable bytes;
 * Excerpt uses it only to count characters, so its cut falls between whole sequences.
 */
#include "host/safe_text.h"

namespace kavro::host {
namespace {

// Characters that change how the rest of a line reads without being seen:
// the C1 controls, the line and paragraph separators, and the marks that
// override or isolate the text's direction.
bool IsInvisibleControl(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

// `prefix` and `value` in `digits` upper-case hexadecimal digits (\x1B, \u202E).
std::string HexEscape(std::string_view prefix, unsigned value, int digits) {
  std::string escaped(prefix);
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
    escaped += "0123456789ABCDEF"[(value >> shift) & 0xFu];
  }
  return escaped;
}

std::string EscapedControl(char c) {
  switch (c) {
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    default:
      return HexEscape("\\x", static_cast<unsigned char>(c), 2);
  }
}

}  // namespace

std::size_t DecodeUtf8(std::string_view text, char32_t &codePoint) {
  // text[0] is read unchecked, hence the rule that text is not empty; bytes 0x80 to 0xBF and 0xF8
  // and up match no lead form and give 0.
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    minimum = 0x80;
    codePoint = lead & 0x1Fu;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    minimum = 0x800;
    codePoint = lead & 0x0Fu;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    minimum = 0x10000;
    codePoint = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (next & 0x3Fu);
  }
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  // The minimum rejects overlong forms: C0 AF builds 0x2F, below the two-byte minimum 0x80.
  if (codePoint < minimum || codePoint > 0x10FFFF || surrogate) return 0;
  return length;
}

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    char32_t c = 0;
    const std::size_t length = DecodeUtf8(text, c);
    // Only the first byte is escaped and decoding resumes at the next: in FF C3 'z', C3 fails
    // because 'z' is no continuation byte, and 'z' is then kept.
    if (length == 0) {
      out += HexEscape("\\x", static_cast<unsigned char>(text[0]), 2);
      text.remove_prefix(1);
      continue;
    }
    if (c < 0x20 || c == 0x7F) {
      out += EscapedControl(text[0]);
    } else if (IsInvisibleControl(c)) {
      out += HexEscape("\\u", static_cast<unsigned>(c), 4);
    } else {
      out.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return out;
}

std::string Excerpt(std::string_view text, std::size_t maxCharacters) {
  std::size_t end = 0;
  // The cut is returned only when the limit is reached with bytes still left, so a text of exactly
  // maxCharacters characters comes back whole, without dots.
  for (std::size_t characters = 0; end < text.size(); ++characters) {
    if (characters == maxCharacters) return std::string(text.substr(0, end)) + "...";
    char32_t ignored = 0;
    const std::size_t length = DecodeUtf8(text.substr(end), ignored);
    end += length == 0 ? 1 : length;
  }
  return std::string(text);
}

}  // namespace kavro::host
