/*
 * Opens the modal options dialog for a tool that has options, and builds its items from the tables
 * in option_items.h. EditToolOptions first stores the message's tool in gGlobals->activeTool,
 * because BuildOptionsDialog and the notifiers ApplyOptions, NewLayerChanged and ShowOptionsPage
 * all read it. Every item is made for every tool and starts with the active tool's stored values.
 * The page notifier decides which items show, and the builder fires it once before the dialog
 * appears.
 */
#include "plugin/options/options_dialog.h"

#include "plugin/options/option_items.h"
#include "plugin/settings/tool_registry.h"
#include "plugin/suites/host_suites.h"

namespace kavro {
namespace {

using namespace options;

constexpr const char *kDialogName = "Tool Dialog 0";
constexpr int32_t kFrameId = 16200;
constexpr int32_t kNoUnits = 0;

// Every item is made through this one call, with its table rect and both trailing arguments null;
// callers treat a null handle as an item not made and skip its setup.
KvItemHandle Create(KvDialogHandle dialog, int32_t id, const char *type, const KvItemRect &rect) {
  return sADMDialog->CreateItem(dialog, id, type, &rect, nullptr, nullptr);
}

// The limits go on before the value, an order the call-log test checks. Integer limits are
// truncated casts of the range's bounds; the Spiral arms range gives 1 and 50. Several items can
// bind one setting (Spiral's arms item 14 shows count[kSpiral]), so each of them starts with the
// same stored value.
void CreateNumericItem(KvDialogHandle dialog, const NumericItem &spec, ToolIndex tool) {
  KvItemHandle item = Create(dialog, spec.id, kvADMSpinEditType, spec.rect);
  if (item == nullptr) return;
  sADMItem->SetUnits(item, kNoUnits);
  const NumberRange &number = *spec.number;
  if (number.setting->type == schema::SettingType::Integer) {
    sADMItem->SetMinIntValue(item, static_cast<int32_t>(number.low));
    sADMItem->SetMaxIntValue(item, static_cast<int32_t>(number.high));
    sADMItem->SetIntValue(item, schema::EntryOf<int32_t>(*gGlobals, *number.setting, tool));
  } else {
    sADMItem->SetMinFloatValue(item, number.low);
    sADMItem->SetMaxFloatValue(item, number.high);
    sADMItem->SetFloatValue(item, schema::EntryOf<float>(*gGlobals, *number.setting, tool));
  }
}

KvItemHandle CreateText(KvDialogHandle dialog, const TextItem &spec, const char *type) {
  KvItemHandle item = Create(dialog, spec.id, type, spec.rect);
  if (item != nullptr) sADMItem->SetText(item, spec.text);
  return item;
}

// Only the new-layer box gets a notifier; ApplyOptions reads the others back, and only on OK. The
// place-beneath box is not greyed here even when the new layer is on, so it stays usable until box
// 53 changes.
void CreateCheckBox(KvDialogHandle dialog, const CheckBoxItem &spec, ToolIndex tool) {
  KvItemHandle item = Create(dialog, spec.id, kvADMTextCheckBoxType, spec.rect);
  if (item == nullptr) return;
  sADMItem->SetBooleanValue(item, schema::EntryOf<int32_t>(*gGlobals, *spec.flag, tool));
  sADMItem->SetText(item, spec.text);
  if (spec.id == kNewLayerItem) sADMItem->SetNotifyProc(item, NewLayerChanged);
}

void CreatePageButton(KvDialogHandle dialog, int32_t id, const KvItemRect &rect) {
  KvItemHandle item = Create(dialog, id, kvADMPicturePushButtonType, rect);
  if (item != nullptr) sADMItem->SetNotifyProc(item, ShowOptionsPage);
}

// Cancel gets no notifier, so closing by it stores nothing beyond what NewLayerChanged has already
// stored.
void CreateOkAndCancel(KvDialogHandle dialog) {
  KvItemHandle ok = Create(dialog, kOkButton.id, kvADMTextPushButtonType, kOkButton.rect);
  if (ok != nullptr) {
    sADMItem->SetNotifyProc(ok, ApplyOptions);
    sADMItem->SetText(ok, kOkButton.text);
  }
  CreateText(dialog, kCancelButton, kvADMTextPushButtonType);
}

// Only the Framed tool's popup has entries, one per edge rotation, showing
// the tool's own.
void CreateEdgeRotationPopup(KvDialogHandle dialog, ToolIndex tool) {
  KvItemHandle item = Create(dialog, kEdgeRotationItem, kvADMPopupListType, kEdgeRotationRect);
  // The popup is made for every tool so the page layout can hide it, but only Framed gets entries;
  // every other tool gets it empty.
  if (tool != kFramed || item == nullptr) return;
  KvListHandle list = sADMItem->GetList(item);
  if (list == nullptr) return;
  for (int32_t index = 0; index < static_cast<int32_t>(kEdgeRotationEntries.size()); ++index) {
    KvEntryHandle entry = sADMList->InsertEntry(list, index);
    // A list that took no entry here numbers the later ones differently:
    // the popup ends at the first entry it could not take.
    if (entry == nullptr) return;
    sADMEntry->SetText(entry, kEdgeRotationEntries[static_cast<std::size_t>(index)]);
    // The id equals the index, and ApplyOptions stores that id as the rotation: choosing " Turn 1"
    // stores 1.
    sADMEntry->SetID(entry, index);
  }
  // A rotation outside the list selects nothing.
  KvEntryHandle chosen = sADMList->IndexEntry(list, gGlobals->edgeRotation[kFramed]);
  if (chosen != nullptr) sADMEntry->Select(chosen, 1);
}

}  // namespace

// Without globals there is nothing to show or store, so no dialog opens. A tool that FindToolIndex
// does not know keeps the previous active tool, and that tool's dialog opens.
KvError EditToolOptions(KvToolMessage *message) {
  if (gGlobals == nullptr) return kvNoErr;
  if (const std::optional<ToolIndex> tool = FindToolIndex(message->tool)) {
    gGlobals->activeTool = *tool;
  }
  // Only the tools before the single-shot ones have options; any other
  // value, a block never set by a tool among them, opens nothing.
  const ToolIndex active = gGlobals->activeTool;
  if (active < 0 || active >= kDialogToolCount) return kvNoErr;
  const int32_t closedBy = sADMDialog->Modal(message->base.plugin, kDialogName, kFrameId, 0,
                                             BuildOptionsDialog, nullptr);
  // Modal returns the id of the item that closed the dialog; Cancel, or any other close, gives
  // kvCancelledErr.
  return closedBy == kOkItem ? kvNoErr : kvCancelledErr;
}

KvError KV_CALL BuildOptionsDialog(KvDialogHandle dialog) {
  const ToolIndex tool = gGlobals->activeTool;
  for (const NumericItem &spec : kNumericItems) CreateNumericItem(dialog, spec, tool);
  for (const TextItem &spec : kNumericLabels) CreateText(dialog, spec, kvADMTextStaticType);
  for (const CheckBoxItem &spec : kCheckBoxes) CreateCheckBox(dialog, spec, tool);
  CreatePageButton(dialog, kToolPageButton, kToolPageButtonRect);
  CreatePageButton(dialog, kSettingsPageButton, kSettingsPageButtonRect);
  CreateText(dialog, kToolPageLabel, kvADMTextStaticType);
  CreateText(dialog, kSettingsPageLabel, kvADMTextStaticType);
  CreateOkAndCancel(dialog);
  CreateEdgeRotationPopup(dialog, tool);
  // Lays out the Tool page, and sets the tool's title, before the dialog
  // shows.
  KvItemHandle toolPage = sADMDialog->GetItem(dialog, kToolPageButton);
  if (toolPage != nullptr) sADMItem->Notify(toolPage, kvADMUserChangedNotifier);
  return kvNoErr;
}

}  // namespace kavro
