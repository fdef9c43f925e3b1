/*
 * Gathers a running host's state for the JSON dump and the SVG writer: most fields are copied from
 * the host when called, but the art is a walk over the live host, read only when a writer runs it.
 */
#include "host/output/host_snapshot.h"

#include <utility>

namespace kavro::host {

std::optional<std::vector<uint8_t>> CopyGlobals(const Host &host) {
  const uint8_t *block = host.GlobalsBlock();
  // With no block allocated there is nothing to copy, and the dump writes the missing globals as
  // null.
  if (block == nullptr) return std::nullopt;
  return std::vector<uint8_t>(block, block + host.GlobalsBlockSize());
}

DumpState SnapshotHost(const Host &host, std::vector<MessageResult> results,
                       std::optional<std::vector<uint8_t>> globals) {
  DumpState state;
  state.results = std::move(results);
  state.symbols = host.Symbols();
  state.art = WalkOf(host);
  state.currentLayer = host.CurrentLayerIndex();
  state.history = {host.UndoableStrokes(), host.RedoableStrokes()};
  state.globals = std::move(globals);
  state.tools = host.Tools();
  state.pluginOptions = host.PluginOptions();
  state.cursor = host.Cursor();
  state.alerts = host.Alerts();
  state.dialogs = host.Dialogs();
  state.hostErrors = host.HostErrors();
  return state;
}

SvgScene SceneOf(const Host &host, std::vector<Caption> captions) {
  return SvgScene{host.Symbols(), WalkOf(host), std::move(captions)};
}

}  // namespace kavro::host
