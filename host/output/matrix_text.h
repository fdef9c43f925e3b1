// A matrix's six numbers as text, for writers that print millions of them.
#pragma once

#include <array>
#include <cstddef>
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
  // A separator of one or two characters: " " or ", ".
  explicit MatrixText(std::string_view separator);

  // Throws HostError for a number that is not finite.
  void Append(std::string &out, const KvMatrix &m);

 private:
  // Room for the longest text of a float, 15 characters ("-1.17549435e-38"):
  // the texts are copied 16 bytes at a time, whatever their length.
  static constexpr std::size_t kTextRoom = 16;

  struct Slot {
    uint32_t bits = 0;
    std::size_t size = 0;  // 0: nothing kept yet
    std::array<char, kTextRoom> text{};
  };
  static void Keep(Slot &slot, uint32_t bits, float value);

  std::array<Slot, 6> slots_{};
  std::array<char, 2> separator_{};
  std::size_t separatorSize_ = 0;
};

}  // namespace kavro::host
