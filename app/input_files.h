// The files a run reads: a script and the SVG files it names.
//
// Each is read whole, at most kMaxInputBytes, and only from a regular file,
// so that no read waits without end: a FIFO or a device is refused before
// anything is read from it. The check is made on the opened file, which is
// opened without waiting (a FIFO without a writer would block the open), so
// no file put in the name's place in between is read either. A script may
// also come through a pipe the shell handed the program: its standard input
// (/dev/stdin), or an unnamed pipe such as `<(generate-script)` makes. The
// user chose what feeds those; a named FIFO may have nobody behind it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace kavro::app {

// Scripts are small (the demo gallery is 5 KB), and so are the SVG files
// they name; the bound keeps a wrong file from filling the memory.
inline constexpr std::size_t kMaxInputBytes = std::size_t{16} << 20;

enum class HandedPipe { Refused, Allowed };

// The text of the file at `path`. `kind` names what it should be, for
// errors: "a script". Throws ScriptError with no place: "is a FIFO, not a
// script".
std::string ReadInputFile(const std::filesystem::path &path, const std::string &kind,
                          HandedPipe handedPipe);

}  // namespace kavro::app
