// Fuzz target: the host's readers of a module's compiled resources. The
// input is the bytes of a .res file; the host parses the table, then reads
// from it what it reads from a module it loads: the property list, every
// dialog frame, every string, every icon and cursor. Each reader either
// refuses the data with a HostError or gives a result; a crash, another
// exception or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <span>

#include "host/dialog_frame.h"
#include "host/host.h"
#include "host/platform/platform.h"
#include "host/plugin_properties.h"
#include "host/resources.h"
#include "hostapi/kv_platform.h"

namespace {

using kavro::host::HostError;
using kavro::host::ResourceTable;

constexpr uint16_t kDialogType = 5;

template <class Read>
void Refusable(Read &&read) {
  try {
    read();
  } catch (const HostError &) {
    // Malformed data, refused.
  }
}

void ReadEveryResource(const ResourceTable &table) {
  Refusable([&] { kavro::host::ReadPluginProperties(table, "fuzz"); });
  // Any address serves as the instance handle of a module that was never
  // loaded: the cursor functions only look it up.
  static int instance;
  kavro::platform::RegisterModule(&instance, &table);
  for (const kavro::host::Resource &resource : table.All()) {
    if (!resource.type.number || !resource.name.number) continue;
    const uint16_t id = *resource.name.number;
    switch (*resource.type.number) {
      case kDialogType:
        Refusable([&] { kavro::host::ParseDialogFrame(resource.data, "fuzz"); });
        break;
      case kavro::host::kResString:
        // A block holds the 16 strings from (id - 1) * 16 on.
        for (uint32_t string = (id - 1u) * 16u; string < id * 16u && string <= 0xFFFF; ++string) {
          table.String(static_cast<uint16_t>(string));
        }
        break;
      case kavro::host::kResIconGroup:
        table.HasIcon(id);
        break;
      case kavro::host::kResCursorGroup:
        SetCursor(LoadCursorA(&instance, MAKEINTRESOURCEA(id)));
        break;
      default:
        break;
    }
  }
  kavro::platform::UnregisterModule(&instance);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size) {
  ResourceTable table;
  try {
    table = ResourceTable::Parse(std::span<const uint8_t>(bytes, size), "fuzz");
  } catch (const HostError &) {
    return 0;
  }
  ReadEveryResource(table);
  return 0;
}
