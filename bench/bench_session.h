// What every benchmark of a drag message needs: a host with the real module
// loaded and started, and the figure of cost per placed instance.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "host/host.h"
#include "plugin/settings/plugin_globals.h"
#include "plugin/settings/tool_registry.h"

namespace kavro::bench {

using kavro::ToolIndex;
using kavro::host::Host;
constexpr KvPoint kDown{0.0f, 0.0f};
constexpr KvPoint kCursors[2] = {{400.0f, 300.0f}, {401.0f, 299.0f}};

// A host with the module loaded and started, and one symbol selected.
class Session {
 public:
  Session() {
    host_.LoadModule(KAVRO_MODULE_PATH);
    host_.AddBuiltinSymbol(Host::BuiltinSymbolNames().front());
    host_.SelectSymbol(Host::BuiltinSymbolNames().front());
    if (host_.SendInterface(kvSelectorStartup) != kvNoErr)
      throw std::runtime_error("startup failed");
    for (std::size_t tool = 0; tool < handles_.size(); ++tool) {
      handles_[tool] = FindTool(static_cast<ToolIndex>(tool));
    }
  }
  ~Session() { host_.SendInterface(kvSelectorShutdown); }

  PluginGlobals &Globals() {
    return *reinterpret_cast<PluginGlobals *>(host_.MutableGlobalsBlock());
  }
  // The handle of the tool the module registered under the tool's title,
  // found once at startup: the search is no part of a message's cost.
  KvToolHandle Tool(ToolIndex tool) const { return handles_.at(static_cast<std::size_t>(tool)); }
  KvError Send(const char *selector, ToolIndex tool, KvPoint at) {
    return host_.SendTool(selector, Tool(tool), at);
  }
  // The art objects of every layer.
  std::size_t ArtCount() const {
    std::size_t count = 0;
    for (const kavro::host::LayerView &layer : host_.Layers()) count += layer.art.size();
    return count;
  }
  // One whole stroke, committed: its instances stay in the document.
  void Stroke(ToolIndex tool, KvPoint to) {
    Send(kvSelectorMouseDown, tool, kDown);
    Send(kvSelectorMouseDrag, tool, to);
    Send(kvSelectorMouseUp, tool, to);
  }

 private:
  // The handle of the tool the module registered under the tool's title.
  KvToolHandle FindTool(ToolIndex tool) const {
    const std::string title = kavro::kToolNames.at(static_cast<std::size_t>(tool)).title;
    const std::vector<kavro::host::RegisteredTool> &tools = host_.Tools();
    const auto found = std::find_if(tools.begin(), tools.end(), [&](const auto &registered) {
      return registered.title == title;
    });
    if (found == tools.end()) throw std::runtime_error("tool not registered: " + title);
    return found->handle;
  }

  Host host_;
  std::array<KvToolHandle, kavro::kToolNames.size()> handles_{};
};

inline void ReportPerInstance(benchmark::State &state, double instancesPerMessage) {
  // Seconds per placed instance, shown with its SI prefix (n for ns).
  state.counters["per_instance"] =
      benchmark::Counter(instancesPerMessage, benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
  state.SetItemsProcessed(
      static_cast<int64_t>(static_cast<double>(state.iterations()) * instancesPerMessage));
}

// Drag messages of one stroke; the first one is sent before timing so that
// each timed message undoes a figure of the same size.
inline void RunDragMessages(benchmark::State &state, Session &session, ToolIndex tool) {
  session.Send(kvSelectorMouseDown, tool, kDown);
  session.Send(kvSelectorMouseDrag, tool, kCursors[0]);
  size_t turn = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(session.Send(kvSelectorMouseDrag, tool, kCursors[turn]));
    turn ^= 1;
  }
  session.Send(kvSelectorMouseUp, tool, kCursors[turn ^ 1]);
}

}  // namespace kavro::bench
