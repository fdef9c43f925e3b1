// Fuzz target: the SVG importer, and a symbol made of what it accepts. An
// SVG document is either refused with a HostError or gives art that the host
// takes as a symbol with finite bounds; anything else (a crash, a sanitizer
// report, art the host's own readers refuse) is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/host.h"
#include "host/svg_import.h"

namespace {

[[noreturn]] void Broken(const char *what, const std::string &detail) {
  std::fprintf(stderr, "svg_import_fuzz: invariant broken: %s: %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size) {
  const std::string text(reinterpret_cast<const char *>(bytes), size);
  kavro::host::ArtTree art;
  try {
    art = kavro::host::ImportSvg(text, "fuzz.svg");
  } catch (const kavro::host::HostError &) {
    return 0;
  }
  if (art.empty()) Broken("an import without shapes was accepted", "");
  kavro::host::Host host;
  try {
    host.AddSymbol("s", art);
  } catch (const kavro::host::HostError &error) {
    // The importer's coordinates fit a float, but the symbol's extent may
    // not: the document refuses a symbol it cannot measure. Anything else is
    // path data or a colour the importer should never have written.
    const std::string why = error.what();
    if (why.find("extent") == std::string::npos && why.find("finite") == std::string::npos) {
      Broken("the host refused the imported shapes", why);
    }
    return 0;
  }
  const KvRect &bounds = host.Symbols().front().bounds;
  for (const float side : {bounds.left, bounds.top, bounds.right, bounds.bottom}) {
    if (!std::isfinite(side)) Broken("non-finite bounds", "");
  }
  return 0;
}
