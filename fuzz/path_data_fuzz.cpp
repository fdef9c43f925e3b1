// Fuzz target: the SVG path reader, and a symbol made of what it accepts.
// Path data is either refused with a HostError or gives a symbol whose
// bounds are finite and which both writers write without a non-finite
// number; anything else is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/host.h"
#include "host/output/host_snapshot.h"
#include "host/output/json_dump.h"
#include "host/output/svg_writer.h"
#include "host/path_data.h"

namespace {

[[noreturn]] void Broken(const char *what, const std::string &data) {
  std::fprintf(stderr, "path_data_fuzz: invariant broken: %s for path data \"%s\"\n", what,
               data.c_str());
  std::abort();
}

bool HasNonFiniteText(const std::string &text) {
  return text.find("inf") != std::string::npos || text.find("nan") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size) {
  const std::string data(reinterpret_cast<const char *>(bytes), size);
  try {
    kavro::host::ParsePathData(data, "fuzz");
  } catch (const kavro::host::HostError &) {
    return 0;
  }
  kavro::host::Host host;
  try {
    host.AddSymbol("s", {{data, "#000"}});
  } catch (const kavro::host::HostError &) {
    return 0;  // the document refuses what it cannot keep
  }
  const KvRect &bounds = host.Symbols().front().bounds;
  for (const float side : {bounds.left, bounds.top, bounds.right, bounds.bottom}) {
    if (!std::isfinite(side)) Broken("non-finite bounds", data);
  }
  const std::string svg = kavro::host::WriteSvg(kavro::host::SceneOf(host, {}));
  if (HasNonFiniteText(svg)) Broken("a non-finite number in the SVG", data);
  const std::string json =
      kavro::host::WriteJsonDump(kavro::host::SnapshotHost(host, {}, std::nullopt));
  if (HasNonFiniteText(json)) Broken("a non-finite number in the JSON dump", data);
  return 0;
}
