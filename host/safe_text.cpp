#include "host/safe_text.h"

#include <cstdint>

namespace kavro::host {
namespace {

// The length of the valid UTF-8 sequence that starts `text`, or 0 when it
// does not start with one (overlong forms, surrogates and values past
// U+10FFFF are not valid).
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(0);
  std::size_t length = 0;
  uint8_t low = 0x80;
  uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

std::string ByteEscape(uint8_t byte) {
  constexpr char kHex[] = "0123456789ABCDEF";
  return {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
}

// The escaped form of the character that starts `text`, and how many bytes
// of `text` it stands for.
std::pair<std::string, std::size_t> NextCharacter(std::string_view text) {
  const auto byte = static_cast<uint8_t>(text[0]);
  switch (byte) {
    case '\n':
      return {"\\n", 1};
    case '\r':
      return {"\\r", 1};
    case '\t':
      return {"\\t", 1};
    default:
      break;
  }
  if (byte < 0x20 || byte == 0x7F) return {ByteEscape(byte), 1};
  if (byte < 0x80) return {std::string(1, text[0]), 1};
  const std::size_t length = Utf8SequenceLength(text);
  // C1 control characters (U+0080 to U+009F) are control characters too.
  if (length == 2 && byte == 0xC2 && static_cast<uint8_t>(text[1]) < 0xA0) {
    return {ByteEscape(byte) + ByteEscape(static_cast<uint8_t>(text[1])), 2};
  }
  if (length == 0) return {ByteEscape(byte), 1};
  return {std::string(text.substr(0, length)), length};
}

std::string Escape(std::string_view text, std::size_t maxCharacters) {
  std::string out;
  std::size_t characters = 0;
  while (!text.empty()) {
    if (characters == maxCharacters) return out + "...";
    const auto [escaped, consumed] = NextCharacter(text);
    out += escaped;
    text.remove_prefix(consumed);
    ++characters;
  }
  return out;
}

}  // namespace

std::string EscapedText(std::string_view text) { return Escape(text, std::string_view::npos); }

std::string Excerpt(std::string_view text, std::size_t maxCharacters) {
  return Escape(text, maxCharacters);
}

}  // namespace kavro::host
