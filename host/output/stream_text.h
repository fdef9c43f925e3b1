// Text into the streams the writers write to.
#pragma once

#include <ostream>
#include <streambuf>
#include <string_view>

namespace kavro::host {

// Writes `text` straight into the stream's buffer, as ostream::write does
// without its per-call guard: the writers put out millions of lines. A
// buffer that takes less makes the stream bad, as write would.
inline void Put(std::ostream &out, std::string_view text) {
  const auto size = static_cast<std::streamsize>(text.size());
  if (!out || out.rdbuf()->sputn(text.data(), size) != size) out.setstate(std::ios::badbit);
}

}  // namespace kavro::host
