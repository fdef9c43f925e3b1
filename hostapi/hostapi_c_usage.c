/* The seam as a C module uses it: the integer constants are constant
 * expressions (switch cases, static initialisers, static assertions) and the
 * suite list builds a static table. Compiled at full warnings; a constant
 * that stops being usable so fails the build. */
#include "hostapi/ai_tool_suite.h"
#include "hostapi/kv_message.h"
#include "hostapi/kv_suites.h"

_Static_assert(kvSuiteCount == 22, "the module acquires 22 suites");
_Static_assert(kvCancelledErr == 0x53544F50, "'STOP' holds its first character highest");
_Static_assert(kvOutOfMemoryErr < 0, "the out-of-memory code is negative");

typedef struct SuiteRow {
  const char *name;
  int32_t version;
} SuiteRow;

#define KAVRO_SUITE_ROW(type, name, version, shortName) {name, version},
static const SuiteRow kSuiteRows[kvSuiteCount] = {KV_SUITES(KAVRO_SUITE_ROW)};
#undef KAVRO_SUITE_ROW

static const KvAddToolData kFirstTool = {"Tool", "Tip", 0, 0, kvNewToolGroup, kvNewToolGroup};

int kavro_c_usage_is_quiet(KvError code);
int kavro_c_usage_is_quiet(KvError code) {
  switch (code) {
    case kvNoErr:
    case kvCancelledErr:
    case kvSilentErr:
      return 1;
    default:
      return 0;
  }
}

int32_t kavro_c_usage_version(enum KvSuitePosition position);
int32_t kavro_c_usage_version(enum KvSuitePosition position) {
  return kSuiteRows[position].version;
}

const KvAddToolData *kavro_c_usage_first_tool(void);
const KvAddToolData *kavro_c_usage_first_tool(void) { return &kFirstTool; }
