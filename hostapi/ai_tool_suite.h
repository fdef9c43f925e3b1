/* "AI Tool Suite" 9: the plug-in's tools in the host's toolbox. */
#ifndef KAVRO_HOSTAPI_AI_TOOL_SUITE_H
#define KAVRO_HOSTAPI_AI_TOOL_SUITE_H

#include "hostapi/kv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

KV_STRING_CONSTANT(kvAIToolSuiteName, "AI Tool Suite");
KV_CONSTANT(int32_t, kvAIToolSuiteVersion, 9);

/* Group number asking for a new toolbox group. */
KV_CONSTANT(int16_t, kvNewToolGroup, -2);

/* Describes a tool to AddTool. The strings are copied by the host. */
typedef struct KvAddToolData {
  const char *title;
  const char *tooltip;
  uint32_t reserved; /* not read by the host */
  KvIconRef icon;    /* from the ADM Icon Suite */
  int16_t group;     /* tool number of the group's first tool, or kvNewToolGroup */
  int16_t toolset;   /* likewise for the tool set */
} KvAddToolData;

typedef struct KvAIToolSuite {
  /* [start-up] Adds a tool titled `title` for `plugin` and writes its
   * handle to *tool. `options` is kept with the tool. The tool stays in the
   * toolbox until the module's shutdown.
   * Returns kvNoErr, or kvBadParameterErr when `plugin` is not the one of
   * the message record, `title`, `data` or `tool` is null, `data->icon` is
   * not an icon of GetFromResource, `data->group` or `data->toolset` is
   * neither kvNewToolGroup nor the number of a tool in the toolbox, or the
   * toolbox holds 32767 tools already. */
  KvError(KV_CALL *AddTool)(KvPluginRef plugin, const char *title, const KvAddToolData *data,
                            int32_t options, KvToolHandle *tool);
  /* [any message] Writes the toolbox number of the tool titled `title` to
   * *number; numbers count from 1 in the order the tools were added.
   * Returns kvNoErr, or kvBadParameterErr when `title` or `number` is null or
   * no tool has that title. */
  KvError(KV_CALL *GetToolNumberFromName)(const char *title, int16_t *number);
} KvAIToolSuite;

#ifdef __cplusplus
}
#endif

#endif
