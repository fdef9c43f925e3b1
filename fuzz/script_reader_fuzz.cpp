// Fuzz target: the script reader. Any text is either a script or refused
// with a ScriptError; any other exception, a crash or a sanitizer report is
// a finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size) {
  try {
    kavro::app::ParseScript(std::string_view(reinterpret_cast<const char *>(bytes), size));
  } catch (const kavro::app::ScriptError &) {
    // A bad script, refused as it should be.
  }
  return 0;
}
