// Every host operation the plug-in can call, by suite, for the call log and
// for fault injection.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hostapi/kv_suites.h"
#include "hostapi/sp_basic_suite.h"

namespace kavro::host {

// X(id, suite name constant, operation, a fault can be armed for it)
//
// A fault makes an operation that returns a code return the fault's code. An
// operation of the dialog manager that returns no code fails as it would
// without a dialog to work on: it changes nothing and answers what it
// answers for a handle of no open dialog (no item, no list, no entry, 0,
// false). A failed Modal opens no dialog and returns 0; a failed ErrorAlert
// shows nothing; a failed GetType gives the unknown icon type.
#define KAVRO_HOST_OPERATIONS(X)                                                  \
  X(AcquireSuite, kvSPBasicSuiteName, "AcquireSuite", true)                       \
  X(ReleaseSuite, kvSPBasicSuiteName, "ReleaseSuite", true)                       \
  X(IsEqual, kvSPBasicSuiteName, "IsEqual", false)                                \
  X(AllocateBlock, kvSPBlocksSuiteName, "AllocateBlock", true)                    \
  X(FreeBlock, kvSPBlocksSuiteName, "FreeBlock", true)                            \
  X(GetPluginAccess, kvSPAccessSuiteName, "GetPluginAccess", true)                \
  X(GetAccessInfo, kvSPAccessSuiteName, "GetAccessInfo", true)                    \
  X(GetPluginOptions, kvAIPluginSuiteName, "GetPluginOptions", true)              \
  X(SetPluginOptions, kvAIPluginSuiteName, "SetPluginOptions", true)              \
  X(NewMemory, kvAIMdMemorySuiteName, "NewMemory", true)                          \
  X(DisposeMemory, kvAIMdMemorySuiteName, "DisposeMemory", true)                  \
  X(DegreesToRadians, kvAIRealMathSuiteName, "DegreesToRadians", false)           \
  X(PointAngle, kvAIRealMathSuiteName, "PointAngle", false)                       \
  X(Sqrt, kvAIRealMathSuiteName, "Sqrt", false)                                   \
  X(Sin, kvAIRealMathSuiteName, "Sin", false)                                     \
  X(Cos, kvAIRealMathSuiteName, "Cos", false)                                     \
  X(MatrixConcatTranslate, kvAIRealMathSuiteName, "MatrixConcatTranslate", false) \
  X(MatrixConcatScale, kvAIRealMathSuiteName, "MatrixConcatScale", false)         \
  X(MatrixConcatRotate, kvAIRealMathSuiteName, "MatrixConcatRotate", false)       \
  X(GetArtBounds, kvAIArtSuiteName, "GetArtBounds", true)                         \
  X(DisposeArt, kvAIArtSuiteName, "DisposeArt", true)                             \
  X(NumberToText, kvAIUserSuiteName, "NumberToText", true)                        \
  X(TextToNumber, kvAIUserSuiteName, "TextToNumber", true)                        \
  X(UndoChanges, kvAIUndoSuiteName, "UndoChanges", true)                          \
  X(FloatRnd, kvAIRandomSuiteName, "FloatRnd", false)                             \
  X(CountSymbols, kvAISymbolSuiteName, "CountSymbols", true)                      \
  X(GetNthSymbol, kvAISymbolSuiteName, "GetNthSymbol", true)                      \
  X(GetSymbolDefinition, kvAISymbolSuiteName, "GetSymbolDefinition", true)        \
  X(NewInstance, kvAISymbolSuiteName, "NewInstance", true)                        \
  X(GetInstanceMatrix, kvAISymbolSuiteName, "GetInstanceMatrix", true)            \
  X(SetInstanceMatrix, kvAISymbolSuiteName, "SetInstanceMatrix", true)            \
  X(ExpandInstance, kvAISymbolSuiteName, "ExpandInstance", true)                  \
  X(GetSelectedSymbol, kvAISymbolPaletteSuiteName, "GetSelectedSymbol", true)     \
  X(GetDocument, kvAIDocumentSuiteName, "GetDocument", true)                      \
  X(InsertLayer, kvAILayerSuiteName, "InsertLayer", true)                         \
  X(SetLayerTitle, kvAILayerSuiteName, "SetLayerTitle", true)                     \
  X(AddTool, kvAIToolSuiteName, "AddTool", true)                                  \
  X(GetToolNumberFromName, kvAIToolSuiteName, "GetToolNumberFromName", true)      \
  X(GetIndexString, kvADMBasicSuiteName, "GetIndexString", true)                  \
  X(ErrorAlert, kvADMBasicSuiteName, "ErrorAlert", true)                          \
  X(Modal, kvADMDialogSuiteName, "Modal", true)                                   \
  X(GetItem, kvADMDialogSuiteName, "GetItem", true)                               \
  X(GetUserData, kvADMDialogSuiteName, "GetUserData", true)                       \
  X(CreateItem, kvADMDialogSuiteName, "CreateItem", true)                         \
  X(DialogSetText, kvADMDialogSuiteName, "SetText", true)                         \
  X(ItemSetText, kvADMItemSuiteName, "SetText", true)                             \
  X(SetNotifyProc, kvADMItemSuiteName, "SetNotifyProc", true)                     \
  X(DefaultNotify, kvADMItemSuiteName, "DefaultNotify", true)                     \
  X(ItemNotify, kvADMItemSuiteName, "Notify", true)                               \
  X(GetDialog, kvADMItemSuiteName, "GetDialog", true)                             \
  X(GetList, kvADMItemSuiteName, "GetList", true)                                 \
  X(Show, kvADMItemSuiteName, "Show", true)                                       \
  X(Enable, kvADMItemSuiteName, "Enable", true)                                   \
  X(Activate, kvADMItemSuiteName, "Activate", true)                               \
  X(SelectAll, kvADMItemSuiteName, "SelectAll", true)                             \
  X(SetUnits, kvADMItemSuiteName, "SetUnits", true)                               \
  X(SetBooleanValue, kvADMItemSuiteName, "SetBooleanValue", true)                 \
  X(GetBooleanValue, kvADMItemSuiteName, "GetBooleanValue", true)                 \
  X(SetIntValue, kvADMItemSuiteName, "SetIntValue", true)                         \
  X(GetIntValue, kvADMItemSuiteName, "GetIntValue", true)                         \
  X(SetFloatValue, kvADMItemSuiteName, "SetFloatValue", true)                     \
  X(GetFloatValue, kvADMItemSuiteName, "GetFloatValue", true)                     \
  X(SetMinIntValue, kvADMItemSuiteName, "SetMinIntValue", true)                   \
  X(SetMaxIntValue, kvADMItemSuiteName, "SetMaxIntValue", true)                   \
  X(SetMinFloatValue, kvADMItemSuiteName, "SetMinFloatValue", true)               \
  X(SetMaxFloatValue, kvADMItemSuiteName, "SetMaxFloatValue", true)               \
  /* The icon load returns an icon, not a code: a fault makes the icon one */     \
  /* that failed to load. */                                                      \
  X(GetFromResource, kvADMIconSuiteName, "GetFromResource", true)                 \
  X(GetType, kvADMIconSuiteName, "GetType", true)                                 \
  X(GetModifiers, kvADMTrackerSuiteName, "GetModifiers", true)                    \
  X(InsertEntry, kvADMListSuiteName, "InsertEntry", true)                         \
  X(IndexEntry, kvADMListSuiteName, "IndexEntry", true)                           \
  X(GetActiveEntry, kvADMListSuiteName, "GetActiveEntry", true)                   \
  X(EntrySetText, kvADMEntrySuiteName, "SetText", true)                           \
  X(SetID, kvADMEntrySuiteName, "SetID", true)                                    \
  X(GetID, kvADMEntrySuiteName, "GetID", true)                                    \
  X(Select, kvADMEntrySuiteName, "Select", true)                                  \
  X(IsNotifierType, kvADMNotifierSuiteName, "IsNotifierType", true)

enum class Op : uint8_t {
#define KAVRO_OP_ID(id, suite, op, faultable) id,
  KAVRO_HOST_OPERATIONS(KAVRO_OP_ID)
#undef KAVRO_OP_ID
};

struct OperationInfo {
  const char *name;  // "<suite name>.<op>"
  bool faultable;
};

// "<suite name>.<op>", joined at compile time so that the suite's name is
// spelled only by its constant.
template <size_t SuiteSize, size_t OpSize>
struct OperationName {
  // Each size counts a NUL: one place becomes the dot, the other the NUL.
  char text[SuiteSize + OpSize] = {};

  constexpr OperationName(const char (&suite)[SuiteSize], const char (&op)[OpSize]) {
    size_t at = 0;
    for (size_t i = 0; i + 1 < SuiteSize; ++i) text[at++] = suite[i];
    text[at++] = '.';
    for (size_t i = 0; i + 1 < OpSize; ++i) text[at++] = op[i];
  }
};

namespace operation_names {
#define KAVRO_OP_NAME(id, suite, op, faultable) inline constexpr OperationName id{suite, op};
KAVRO_HOST_OPERATIONS(KAVRO_OP_NAME)
#undef KAVRO_OP_NAME
}  // namespace operation_names

inline constexpr OperationInfo kOperations[] = {
#define KAVRO_OP_INFO(id, suite, op, faultable) {operation_names::id.text, faultable},
    KAVRO_HOST_OPERATIONS(KAVRO_OP_INFO)
#undef KAVRO_OP_INFO
};

inline constexpr size_t kOperationCount = sizeof kOperations / sizeof kOperations[0];

inline const OperationInfo &Info(Op op) { return kOperations[static_cast<size_t>(op)]; }

}  // namespace kavro::host
