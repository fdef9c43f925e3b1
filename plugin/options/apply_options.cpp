// Storing the options dialog's values: all of them when OK is pressed, the
// "Place on a new layer" box at once whenever it changes.
#include "plugin/options/option_items.h"
#include "plugin/options/options_dialog.h"
#include "plugin/suites/host_suites.h"

namespace kavro {
namespace {

using namespace options;

void StoreNumber(KvDialogHandle dialog, const NumericItem &spec, ToolIndex tool) {
  KvItemHandle item = sADMDialog->GetItem(dialog, spec.id);
  // An item the dialog cannot give leaves its setting as it was.
  if (item == nullptr) return;
  const Setting &setting = *spec.number->setting;
  if (setting.type == schema::SettingType::Integer) {
    schema::EntryOf<int32_t>(*gGlobals, setting, tool) = sADMItem->GetIntValue(item);
  } else {
    schema::EntryOf<float>(*gGlobals, setting, tool) = sADMItem->GetFloatValue(item);
  }
}

// The box's state, or `current` when the dialog cannot give the box.
int32_t BoxValue(KvDialogHandle dialog, int32_t id, int32_t current) {
  KvItemHandle box = sADMDialog->GetItem(dialog, id);
  if (box == nullptr) return current;
  return sADMItem->GetBooleanValue(box) != 0 ? 1 : 0;
}

const CheckBoxItem &CheckBox(int32_t id) {
  for (const CheckBoxItem &spec : kCheckBoxes) {
    if (spec.id == id) return spec;
  }
  return kCheckBoxes.front();  // not reached: EveryReadBoxIsMade
}

void StoreEdgeRotation(KvDialogHandle dialog) {
  KvItemHandle popup = sADMDialog->GetItem(dialog, kEdgeRotationItem);
  KvListHandle list = popup != nullptr ? sADMItem->GetList(popup) : nullptr;
  if (list == nullptr) return;
  KvEntryHandle selected = sADMList->GetActiveEntry(list);
  // With no entry selected the rotation stays as it was.
  if (selected != nullptr) gGlobals->edgeRotation[kFramed] = sADMEntry->GetID(selected);
}

}  // namespace

void KV_CALL ApplyOptions(KvItemHandle item, KvNotifierHandle notifier) {
  KvDialogHandle dialog = sADMItem->GetDialog(item);
  // The dialog closes once this returns; its items stay readable until then.
  sADMItem->DefaultNotify(item, notifier);
  if (dialog == nullptr) return;
  const ToolIndex tool = gGlobals->activeTool;
  for (const NumericItem &spec : kNumericItems) {
    if (spec.storesFor == kEveryTool) StoreNumber(dialog, spec, tool);
  }
  for (const int32_t id : kCheckBoxReadOrder) {
    int32_t &flag = schema::EntryOf<int32_t>(*gGlobals, *CheckBox(id).flag, tool);
    flag = BoxValue(dialog, id, flag);
  }
  // The tool's own items are read last and win over the common ones.
  for (const NumericItem &spec : kNumericItems) {
    if (spec.storesFor == tool) StoreNumber(dialog, spec, tool);
  }
  if (tool == kFramed) StoreEdgeRotation(dialog);
}

void KV_CALL NewLayerChanged(KvItemHandle item, KvNotifierHandle notifier) {
  KvDialogHandle dialog = sADMItem->GetDialog(item);
  sADMItem->DefaultNotify(item, notifier);
  if (dialog == nullptr) return;
  const ToolIndex tool = gGlobals->activeTool;
  gGlobals->newLayer[tool] = BoxValue(dialog, kNewLayerItem, gGlobals->newLayer[tool]);
  KvItemHandle beneath = sADMDialog->GetItem(dialog, kPlaceBeneathItem);
  if (beneath == nullptr) {
    if (gGlobals->newLayer[tool] != 0) gGlobals->placeBeneath[tool] = 0;
    return;
  }
  // Art on a layer of its own cannot go beneath the symbols already there.
  if (gGlobals->newLayer[tool] != 0) {
    gGlobals->placeBeneath[tool] = 0;
    sADMItem->SetBooleanValue(beneath, 0);
    sADMItem->Enable(beneath, 0);
  } else {
    sADMItem->Enable(beneath, 1);
  }
}

}  // namespace kavro
