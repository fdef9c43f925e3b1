#include "host/output/matrix_text.h"

#include <algorithm>
#include <cstring>

#include "host/float_text.h"

namespace kavro::host {

void MatrixText::Append(std::string &out, const KvMatrix &m, std::string_view separator) {
  const float numbers[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (i > 0) out += separator;
    AppendNumber(out, slots_[i], numbers[i]);
  }
}

void MatrixText::AppendNumber(std::string &out, Slot &slot, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  if (slot.size > 0 && slot.bits == bits) {
    out.append(slot.text.data(), slot.size);
    return;
  }
  const std::size_t start = out.size();
  AppendFloatText(out, value);
  // The longest text of a float is 15 characters ("-1.17549435e-38").
  const std::size_t size = std::min(out.size() - start, slot.text.size());
  slot.bits = bits;
  slot.size = static_cast<uint8_t>(size);
  std::copy_n(out.data() + start, size, slot.text.data());
}

}  // namespace kavro::host
