#include "plugin/settings/tool_registry.h"

#include "plugin/settings/default_settings.h"
#include "plugin/suites/host_suites.h"

namespace kavro {

namespace {

// Every later tool joins the toolbox group and tool set that the host opened
// for the first tool. The numbers are the host's to give; a failed look-up would put
// the other tools in a group of their own, so it ends the registration.
KvError JoinFirstToolsGroup(KvAddToolData &data) {
  if (KvError error = sAITool->GetToolNumberFromName(kToolNames.front().title, &data.group)) {
    return error;
  }
  return sAITool->GetToolNumberFromName(kToolNames.front().title, &data.toolset);
}

}  // namespace

KvError RegisterTools(const KvMessage *message) {
  // One record for all sixteen tools: title, tooltip and icon change per
  // tool, the group numbers stay as tool 0 left them.
  KvAddToolData data{};
  data.group = kvNewToolGroup;
  data.toolset = kvNewToolGroup;
  for (ToolIndex tool = 0; tool < kToolCount; ++tool) {
    const KvIconRef icon = sADMIcon->GetFromResource(message->plugin, kToolIconBase, tool + 1);
    if (sADMIcon->GetType(icon) == kvUnknownIconType) return kvIconErr;
    data.title = kToolNames[tool].title;
    data.tooltip = kToolNames[tool].tooltip;
    data.icon = icon;
    const KvError code = sAITool->AddTool(message->plugin, data.title, &data, kToolOptions,
                                          &gGlobals->toolHandles[tool]);
    if (code != kvNoErr) return code;
    if (tool == kDuplicate) {
      if (KvError error = JoinFirstToolsGroup(data)) return error;
    }
  }
  WriteDefaultSettings(*gGlobals);
  return kvNoErr;
}

std::optional<ToolIndex> FindToolIndex(KvToolHandle tool) {
  for (ToolIndex index = 0; index < kToolCount; ++index) {
    if (gGlobals->toolHandles[index] == tool) return index;
  }
  return std::nullopt;
}

}  // namespace kavro
