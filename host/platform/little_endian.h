// Little-endian numbers in resource data, read by the platform layer and the
// host alike. The caller makes sure the bytes are there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kavro::platform {

inline uint16_t Word(std::span<const uint8_t> bytes, std::size_t offset) {
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline uint32_t Dword(std::span<const uint8_t> bytes, std::size_t offset) {
  return static_cast<uint32_t>(Word(bytes, offset)) |
         (static_cast<uint32_t>(Word(bytes, offset + 2)) << 16);
}

}  // namespace kavro::platform
