/*
 * Escapes arbitrary bytes for an XML document. AppendEscaped walks the text one UTF-8 character at
 * a time. It writes a replacement character for bytes that do not decode and for characters XML
 * 1.0 forbids. It writes markup characters, tab, newline and carriage return as references. The
 * public functions differ only in whether quotes are escaped and whether the result is appended or
 * returned.
 */
#include "host/output/xml_text.h"

#include <cstddef>

#include "host/safe_text.h"

namespace kavro::host {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The characters an XML 1.0 document may contain at all.
bool IsXmlCharacter(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Quotes need escaping in attribute values only; `quotes` says whether the
// text may land in one.
void AppendEscaped(std::string &out, std::string_view text, bool quotes) {
  while (!text.empty()) {
    char32_t c = 0;
    const std::size_t length = DecodeUtf8(text, c);
    if (length == 0 || !IsXmlCharacter(c)) {
      out += kReplacementCharacter;
      // A failed decode advances by a single byte, so the loop always makes progress and each
      // undecodable byte gets its own replacement.
      text.remove_prefix(length == 0 ? 1 : length);
      continue;
    }
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += quotes ? "&quot;" : "\"";
        break;
      case '\'':
        out += quotes ? "&apos;" : "'";
        break;
      case '\t':
        out += "&#9;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        // Every other allowed character keeps its own bytes as they stand in the input.
        out.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
}

}  // namespace

void AppendXmlText(std::string &out, std::string_view text) { AppendEscaped(out, text, true); }

void AppendXmlCharacterData(std::string &out, std::string_view text) {
  AppendEscaped(out, text, false);
}

std::string XmlText(std::string_view text) {
  std::string out;
  AppendXmlText(out, text);
  return out;
}

}  // namespace kavro::host
