// A matrix's six numbers as text, for writers that print millions of them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "hostapi/kv_types.h"

namespace kavro::host {

// Appends the six numbers of matrices as FloatText writes them, joined by a
// separator. The art of one figure mostly shares its scale and rotation, and
// rows or columns share an offset, so each of the six keeps the text of the
// last number it wrote and reuses it for the same bits: the same float always
// has the same text, and converting is what costs.
class MatrixText {
 public:
  // Throws HostError for a number that is not finite.
  void Append(std::string &out, const KvMatrix &m, std::string_view separator);

 private:
  struct Slot {
    uint32_t bits = 0;
    uint8_t size = 0;  // 0: nothing kept yet
    std::array<char, 32> text{};
  };
  void AppendNumber(std::string &out, Slot &slot, float value);

  std::array<Slot, 6> slots_{};
};

}  // namespace kavro::host
