// The bits of one trivially copyable value as another type of the same size.
// Header only, for both sides of the seam.
#pragma once

#include <type_traits>
#include <version>

#ifdef __cpp_lib_bit_cast
#include <bit>
#endif

namespace kavro::portable {

// std::bit_cast where the standard library has it; otherwise the compiler
// builtin the standard libraries implement it with, which behaves the same,
// constant expressions included.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To BitCast(const From &from) noexcept {
#ifdef __cpp_lib_bit_cast
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}

}  // namespace kavro::portable
