// Reads what the writers show from a running host.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/host.h"
#include "host/output/json_dump.h"
#include "host/output/svg_writer.h"

namespace kavro::host {

// A copy of the plug-in's settings block at the size it was allocated with,
// or none when none is allocated.
std::optional<std::vector<uint8_t>> CopyGlobals(const Host &host);

// The host's state for the JSON dump, with the results of the messages sent
// and the settings block as the caller copied it. The document's art is read
// from the host as the dump is written, so the host must outlive the state.
DumpState SnapshotHost(const Host &host, std::vector<MessageResult> results,
                       std::optional<std::vector<uint8_t>> globals);

// The host's document for the SVG writer, with captions over it; its art is
// read from the host as the file is written.
SvgScene SceneOf(const Host &host, std::vector<Caption> captions);

}  // namespace kavro::host
