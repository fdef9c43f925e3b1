/* The 22 suites a module acquires through the basic suite, in the order the
 * module acquires them around each message (and releases them in the same
 * order). The host serves exactly these; the order is visible in the
 * host's call log.
 *
 * KV_SUITES(X) expands X(type, name, version, short name) once per suite:
 * the suite's table type, its name and version constants, and the short
 * name that tables of either side build their own names from (for
 * instance `sAIArt` for the module's pointer to KvAIArtSuite). */
#ifndef KAVRO_HOSTAPI_KV_SUITES_H
#define KAVRO_HOSTAPI_KV_SUITES_H

#include "hostapi/adm_basic_suite.h"
#include "hostapi/adm_dialog_suite.h"
#include "hostapi/adm_entry_suite.h"
#include "hostapi/adm_icon_suite.h"
#include "hostapi/adm_item_suite.h"
#include "hostapi/adm_list_suite.h"
#include "hostapi/adm_notifier_suite.h"
#include "hostapi/adm_tracker_suite.h"
#include "hostapi/ai_art_suite.h"
#include "hostapi/ai_document_suite.h"
#include "hostapi/ai_layer_suite.h"
#include "hostapi/ai_md_memory_suite.h"
#include "hostapi/ai_plugin_suite.h"
#include "hostapi/ai_random_suite.h"
#include "hostapi/ai_real_math_suite.h"
#include "hostapi/ai_symbol_palette_suite.h"
#include "hostapi/ai_symbol_suite.h"
#include "hostapi/ai_tool_suite.h"
#include "hostapi/ai_undo_suite.h"
#include "hostapi/ai_user_suite.h"
#include "hostapi/kv_types.h"
#include "hostapi/sp_access_suite.h"
#include "hostapi/sp_blocks_suite.h"

#define KV_SUITES(X)                                                                   \
  X(KvSPBlocksSuite, kvSPBlocksSuiteName, kvSPBlocksSuiteVersion, SPBlocks)            \
  X(KvSPAccessSuite, kvSPAccessSuiteName, kvSPAccessSuiteVersion, SPAccess)            \
  X(KvAIPluginSuite, kvAIPluginSuiteName, kvAIPluginSuiteVersion, AIPlugin)            \
  X(KvAIMdMemorySuite, kvAIMdMemorySuiteName, kvAIMdMemorySuiteVersion, AIMdMemory)    \
  X(KvAIRealMathSuite, kvAIRealMathSuiteName, kvAIRealMathSuiteVersion, AIRealMath)    \
  X(KvAIArtSuite, kvAIArtSuiteName, kvAIArtSuiteVersion, AIArt)                        \
  X(KvAIUserSuite, kvAIUserSuiteName, kvAIUserSuiteVersion, AIUser)                    \
  X(KvAIUndoSuite, kvAIUndoSuiteName, kvAIUndoSuiteVersion, AIUndo)                    \
  X(KvAIRandomSuite, kvAIRandomSuiteName, kvAIRandomSuiteVersion, AIRandom)            \
  X(KvAISymbolSuite, kvAISymbolSuiteName, kvAISymbolSuiteVersion, AISymbol)            \
  X(KvAISymbolPaletteSuite, kvAISymbolPaletteSuiteName, kvAISymbolPaletteSuiteVersion, \
    AISymbolPalette)                                                                   \
  X(KvAIDocumentSuite, kvAIDocumentSuiteName, kvAIDocumentSuiteVersion, AIDocument)    \
  X(KvAILayerSuite, kvAILayerSuiteName, kvAILayerSuiteVersion, AILayer)                \
  X(KvAIToolSuite, kvAIToolSuiteName, kvAIToolSuiteVersion, AITool)                    \
  X(KvADMBasicSuite, kvADMBasicSuiteName, kvADMBasicSuiteVersion, ADMBasic)            \
  X(KvADMDialogSuite, kvADMDialogSuiteName, kvADMDialogSuiteVersion, ADMDialog)        \
  X(KvADMItemSuite, kvADMItemSuiteName, kvADMItemSuiteVersion, ADMItem)                \
  X(KvADMIconSuite, kvADMIconSuiteName, kvADMIconSuiteVersion, ADMIcon)                \
  X(KvADMTrackerSuite, kvADMTrackerSuiteName, kvADMTrackerSuiteVersion, ADMTracker)    \
  X(KvADMListSuite, kvADMListSuiteName, kvADMListSuiteVersion, ADMList)                \
  X(KvADMEntrySuite, kvADMEntrySuiteName, kvADMEntrySuiteVersion, ADMEntry)            \
  X(KvADMNotifierSuite, kvADMNotifierSuiteName, kvADMNotifierSuiteVersion, ADMNotifier)

/* The position of each suite in the list, kvSuiteSPBlocks to
 * kvSuiteADMNotifier, and the number of suites. */
#define KV_SUITE_POSITION(type, name, version, shortName) kvSuite##shortName,
enum KvSuitePosition { KV_SUITES(KV_SUITE_POSITION) kvSuiteCount };
#undef KV_SUITE_POSITION

#endif
