#include "plugin/shell/plugin_main.h"

#include <iterator>
#include <utility>

#include "plugin/options/options_dialog.h"
#include "plugin/patterns/tool_handlers.h"
#include "plugin/settings/plugin_globals.h"
#include "plugin/shell/about_box.h"
#include "plugin/shell/globals_lifecycle.h"
#include "plugin/shell/report_error.h"
#include "plugin/suites/host_suites.h"

namespace kavro {

namespace {

using Handler = KvError (*)(void *message);

struct Route {
  const char *selector;
  Handler handler;
  // The handler reads or writes the settings block.
  bool needsSettings = false;
};

// The answer to a message whose handler needs the settings block while there
// is none (before start-up or after shut-down): it fails without touching
// anything, and is not shown, as no user action of the tools can send it.
constexpr KvError kNoSettingsErr = kvSilentErr;

template <KvError (*Handle)(KvMessage *)>
KvError OnMessage(void *message) {
  return Handle(static_cast<KvMessage *>(message));
}

template <KvError (*Handle)(KvToolMessage *)>
KvError OnToolMessage(void *message) {
  return Handle(static_cast<KvToolMessage *>(message));
}

// Messages the plug-in answers with success and nothing else: selecting and
// deselecting a tool.
KvError Acknowledge(void * /*message*/) { return kvNoErr; }

// Each table lists its selectors in the order they are compared.
constexpr Route kAccessRoutes[] = {
    {kvSelectorUnload, OnMessage<HandleUnload>},
    {kvSelectorReload, OnMessage<HandleReload>},
};

constexpr Route kInterfaceRoutes[] = {
    {kvSelectorStartup, OnMessage<HandleStartup>},
    {kvSelectorAbout, OnMessage<ShowAboutBox>},
    {kvSelectorShutdown, OnMessage<HandleShutdown>},
};

constexpr Route kToolRoutes[] = {
    {kvSelectorEditOptions, OnToolMessage<EditToolOptions>, true},
    {kvSelectorTrackCursor, OnToolMessage<TrackCursor>},
    {kvSelectorMouseDown, OnToolMessage<MouseDown>, true},
    {kvSelectorMouseDrag, OnToolMessage<MouseDrag>, true},
    {kvSelectorMouseUp, OnToolMessage<MouseUp>},
    {kvSelectorSelect, Acknowledge},
    {kvSelectorDeselect, Acknowledge},
};

// Whether `selector` is that of the route of `routes` at `index`, which is
// then `found`.
template <const auto &routes, std::size_t index>
bool IsRouteOf(const KvBasicSuite &basic, const char *selector, const Route *&found) {
  if (!basic.IsEqual(selector, routes[index].selector)) return false;
  found = &routes[index];
  return true;
}

// The first route whose selector equals `selector`, or null. Every message
// is routed: each comparison is a call of its own, with its selector a
// constant in the code, rather than an iteration of a loop.
template <const auto &routes, std::size_t... index>
const Route *FindRoute(const KvBasicSuite &basic, const char *selector,
                       std::index_sequence<index...>) {
  const Route *found = nullptr;
  // || stops at the first route found.
  (IsRouteOf<routes, index>(basic, selector, found) || ...);
  return found;
}

// Runs the handler of the first route of `routes` whose selector equals
// `selector`; a selector of none of them is answered with 0.
template <const auto &routes>
KvError Dispatch(const KvBasicSuite &basic, const char *selector, void *message) {
  const Route *route =
      FindRoute<routes>(basic, selector, std::make_index_sequence<std::size(routes)>());
  if (route == nullptr) return kvNoErr;
  if (route->needsSettings && gGlobals == nullptr) return kNoSettingsErr;
  return route->handler(message);
}

// Routes a message that needs the suites; they are held by the caller.
KvError DispatchWithSuites(const KvBasicSuite &basic, const char *caller, const char *selector,
                           void *message) {
  if (basic.IsEqual(caller, kvCallerInterface)) {
    return Dispatch<kInterfaceRoutes>(basic, selector, message);
  }
  if (basic.IsEqual(caller, kvCallerTool)) return Dispatch<kToolRoutes>(basic, selector, message);
  return kvNoErr;
}

// A mouse down can fail before its handler runs (a suite that cannot be
// acquired), so the entry point, not the handler, halts the stroke that it
// failed to start.
bool IsMouseDown(const KvBasicSuite &basic, const char *caller, const char *selector) {
  return basic.IsEqual(caller, kvCallerTool) && basic.IsEqual(selector, kvSelectorMouseDown);
}

// Every failure is shown to the user except the one code meant to reach the
// host silently.
bool IsReported(KvError code) { return code != kvNoErr && code != kvSilentErr; }

KvError HandleMessage(const char *caller, const char *selector, void *message) {
  auto *const record = static_cast<KvMessage *>(message);
  const KvBasicSuite &basic = *record->basic;

  // Unloading and reloading move the settings block only, with no suite held
  // and nothing shown.
  if (basic.IsEqual(caller, kvCallerAccess)) {
    return Dispatch<kAccessRoutes>(basic, selector, message);
  }

  KvError result = AcquireSuites(&basic);
  if (result == kvNoErr) result = DispatchWithSuites(basic, caller, selector, message);
  if (result != kvNoErr && IsMouseDown(basic, caller, selector)) HaltStroke();
  if (IsReported(result)) ReportError(record, result);
  // A failed release cannot be shown any more, but it is not lost: the host
  // gets it when the message itself succeeded.
  const KvError released = ReleaseSuites(&basic);
  return result != kvNoErr ? result : released;
}

}  // namespace

}  // namespace kavro

extern "C" KV_EXPORT KvError KV_CALL PluginMain(const char *caller, const char *selector,
                                                void *message) {
  return kavro::HandleMessage(caller, selector, message);
}
