/*
 * Writes a matrix's six floats as text joined by a separator, keeping per position the text of the
 * last bits converted there, so Append calls Keep only when a number's bits change and assembles
 * all six in a stack buffer.
 */
#include "host/output/matrix_text.h"

#include <algorithm>
#include <cstring>

#include "host/float_text.h"

namespace kavro::host {

MatrixText::MatrixText(std::string_view separator)
    : separatorSize_(std::min(separator.size(), separator_.size())) {
  std::copy_n(separator.data(), separatorSize_, separator_.data());
}

void MatrixText::Append(std::string &out, const KvMatrix &m) {
  const float numbers[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
  // Six texts and five separators, with room for the last fixed-size copy.
  char buffer[6 * kTextRoom + 5 * 2];
  char *at = buffer;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (i > 0) {
      std::memcpy(at, separator_.data(), separator_.size());
      at += separatorSize_;
    }
    uint32_t bits = 0;
    std::memcpy(&bits, &numbers[i], sizeof bits);
    Slot &slot = slots_[i];
    // Comparing bits keeps 0 and -0 apart; size 0 marks an empty slot, whose zero bits would
    // otherwise match +0.
    if (slot.size == 0 || slot.bits != bits) Keep(slot, bits, numbers[i]);
    // Copies all 16 bytes; the next piece overwrites whatever lies past the text.
    std::memcpy(at, slot.text.data(), kTextRoom);
    at += slot.size;
  }
  out.append(buffer, static_cast<std::size_t>(at - buffer));
}

void MatrixText::Keep(Slot &slot, uint32_t bits, float value) {
  std::string text;  // short enough to need no memory of its own
  AppendFloatText(text, value);
  slot.bits = bits;
  slot.size = std::min(text.size(), slot.text.size());
  std::copy_n(text.data(), slot.size, slot.text.data());
}

}  // namespace kavro::host
