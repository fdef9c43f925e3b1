// The dialog the module reports a failure in: its resource and the items
// that carry the message and the code. A front end that shows what the
// module reported reads them here rather than repeating the numbers.
#pragma once

#include <cstdint>

namespace kavro {

inline constexpr int32_t kErrorFrameId = 16051;
inline constexpr int32_t kErrorOkItem = 1;
inline constexpr int32_t kErrorMessageItem = 2;
inline constexpr int32_t kErrorCodeItem = 3;

}  // namespace kavro
