/*
 * Builds modal dialogs from numbered dialog resources, runs them, and turns them into records.
 * RunModal opens a dialog from its frame and pushes it on the open stack through a scope object,
 * which pops it however the run ends. It then lets the init procedure add or change items, plays
 * the queued actions unless init failed, and adds the dialog's record to the log. The Find
 * functions map the plug-in's opaque handles back to objects by searching only the dialogs on the
 * stack, so a handle of a closed dialog finds nothing. Item records read each item's current text
 * and value in the number form it was last given.
 */
#include "host/dialog_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "host/float_text.h"
#include "host/host_error.h"
#include "host/resources.h"

namespace kavro::host {
namespace {

// The types CreateDialogItem accepts; a run-time item of any other type is refused.
constexpr const char *kItemTypes[] = {kSpinEditType,          kTextStaticType,     kCheckBoxType,
                                      kPicturePushButtonType, kTextPushButtonType, kPopupListType};

bool IsKnownType(const std::string &type) {
  return std::any_of(std::begin(kItemTypes), std::end(kItemTypes),
                     [&](const char *known) { return type == known; });
}

// Throws HostError when the frame id is outside 0..0xFFFF or no numbered dialog resource has it.
// Frame items are marked fromFrame, so their records say their rectangles are in dialog units.
std::unique_ptr<OpenDialog> OpenFromFrame(const ResourceTable &resources, const std::string &name,
                                          int32_t frameId, void *userData) {
  std::span<const uint8_t> bytes;
  // An id outside the 16-bit range skips the lookup and leaves bytes empty, so the error below
  // reports it the same way as a missing frame.
  if (frameId >= 0 && frameId <= 0xFFFF) {
    bytes = resources.FindNumbered(kResDialog, static_cast<uint16_t>(frameId));
  }
  if (bytes.empty()) {
    throw HostError("dialog \"" + name + "\": the module has no dialog frame " +
                    std::to_string(frameId));
  }
  auto dialog = std::make_unique<OpenDialog>();
  dialog->name = name;
  dialog->frameId = frameId;
  dialog->frame = ParseDialogFrame(bytes, "dialog frame " + std::to_string(frameId));
  dialog->title = dialog->frame.title;
  dialog->userData = userData;
  for (const FrameItem &frameItem : dialog->frame.items) {
    auto item = std::make_unique<DialogItem>();
    // The back pointer lets item operations reach the dialog; the dialog owns the item through its
    // unique_ptr, so the pointer lives as long as the dialog.
    item->dialog = dialog.get();
    item->frame = frameItem;
    item->fromFrame = true;
    dialog->items.push_back(std::move(item));
  }
  return dialog;
}

// --- records ---------------------------------------------------------------------

ItemValue NumberValue(NumberForm form, double number) {
  // Integer form rounds and clamps through IntegerOf, so 7.5 gives 8. Any other form, None
  // included, gives a float.
  if (form == NumberForm::Integer) return IntegerOf(number);
  return static_cast<float>(number);
}

ItemValue Limit(NumberForm form, const std::optional<double> &limit) {
  // An unset limit records an empty value.
  if (!limit) return {};
  return NumberValue(form, *limit);
}

std::string NumberText(NumberForm form, double number) {
  // The text is made from the value narrowed to float, so it matches the float the record holds.
  if (form == NumberForm::Integer) return std::to_string(IntegerOf(number));
  return FloatText(static_cast<float>(number));
}

// What the item shows: a number's value, a popup's selected entry.
std::string TextOf(const DialogItem &item) {
  // A number's text comes before the frame text. A popup with nothing selected falls back to the
  // frame text.
  if (item.form != NumberForm::None) return NumberText(item.form, item.value);
  if (item.list && item.list->selected != nullptr) return item.list->selected->text;
  return item.frame.text;
}

ItemValue ValueOf(const DialogItem &item) {
  if (item.form != NumberForm::None) return NumberValue(item.form, item.value);
  // A check box records its bool. A popup records the selected entry's index, and a popup with
  // nothing selected records an empty value.
  if (item.Is(kCheckBoxType)) return item.checked;
  if (item.list) {
    if (const auto index = item.list->SelectedIndex()) return *index;
  }
  return {};
}

DialogItemRecord RecordOf(const OpenDialog &dialog, const DialogItem &item) {
  const DialogBox &box = item.frame.box;
  DialogItemRecord record;
  record.id = item.frame.id;
  record.type = item.frame.type;
  // The box is origin and size, while the record's rect is left, top, right, bottom; x 10 with
  // width 50 gives right 60.
  record.rect = {box.x, box.y, box.x + box.width, box.y + box.height};
  record.inDialogUnits = item.fromFrame;
  record.text = TextOf(item);
  record.value = ValueOf(item);
  record.min = Limit(item.form, item.minimum);
  record.max = Limit(item.form, item.maximum);
  if (item.list) {
    for (const auto &entry : item.list->entries) record.entries.push_back(entry->text);
  }
  record.visible = item.visible;
  record.enabled = item.enabled;
  // Only the item the dialog's active pointer names is recorded active.
  record.active = dialog.active == &item;
  record.textSelected = item.textSelected;
  return record;
}

// Keeps the open-dialog stack right however the run ends.
class OpenDialogScope {
 public:
  using Stack = std::vector<std::unique_ptr<OpenDialog>>;
  // Pushing here and popping in the destructor keeps the stack balanced even when init, the
  // actions or adding the record throws.
  OpenDialogScope(Stack &open, std::unique_ptr<OpenDialog> dialog) : open_(open) {
    open_.push_back(std::move(dialog));
  }
  ~OpenDialogScope() { open_.pop_back(); }
  OpenDialogScope(const OpenDialogScope &) = delete;
  OpenDialogScope &operator=(const OpenDialogScope &) = delete;
  // The innermost dialog is this scope's one only while no later push is left on the stack.
  OpenDialog &Dialog() const { return *open_.back(); }

 private:
  Stack &open_;
};

}  // namespace

// std::round goes half away from zero, so 2.5 gives 3 and -2.5 gives -3. 3e9 clamps to 2147483647
// and -3e9 to -2147483648.
int32_t IntegerOf(double number) {
  // A float value or limit the item kept from before it took integers may
  // lie past 32 bits: the integer form shows the nearest it can.
  return static_cast<int32_t>(std::clamp(std::round(number), double{INT32_MIN}, double{INT32_MAX}));
}

// Linear search by pointer. Gives nullopt when nothing is selected or when the selected entry is
// not in this list.
std::optional<int32_t> EntryList::SelectedIndex() const {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].get() == selected) return static_cast<int32_t>(i);
  }
  return std::nullopt;
}

// The order matters: round first, then apply the limits, then check the range. So an integer item
// limited to 2..50 takes 3e9 as 50 instead of failing, and 7.5 becomes 8 before the limits apply.
std::optional<double> DialogItem::TypedValue(double typed) const {
  double held = form == NumberForm::Integer ? std::round(typed) : typed;
  if (minimum) held = std::max(held, *minimum);
  if (maximum) held = std::min(held, *maximum);
  // The range test is negated so that a NaN also yields none.
  if (form == NumberForm::Integer && !(held >= INT32_MIN && held <= INT32_MAX)) return {};
  if (form == NumberForm::Float) {
    // A NaN or a magnitude past the largest float yields none; 1e300 and -1e39 fail, while 3e38
    // passes.
    if (!(std::abs(held) <= std::numeric_limits<float>::max())) return {};
    // The value is narrowed to float precision, so what is stored equals the float the item
    // reports.
    held = static_cast<float>(held);
  }
  return held;
}

std::vector<DialogItemRecord> RecordItems(const OpenDialog &dialog) {
  std::vector<DialogItemRecord> records;
  for (const auto &item : dialog.items) records.push_back(RecordOf(dialog, *item));
  return records;
}

DialogRecord RecordOf(const OpenDialog &dialog) {
  DialogRecord record;
  record.name = dialog.name;
  record.frame = dialog.frameId;
  record.title = dialog.title;
  record.width = dialog.frame.box.width;
  record.height = dialog.frame.box.height;
  // A zero font size records no font.
  if (dialog.frame.fontSize != 0) {
    record.font = std::to_string(dialog.frame.fontSize) + " " + dialog.frame.fontFace;
  }
  // A dialog with no closing item recorded is recorded as closed by 0.
  record.closedBy = dialog.closedBy.value_or(0);
  record.snapshots = dialog.snapshots;
  record.items = RecordItems(dialog);
  return record;
}

DialogItem *OpenDialog::Item(int32_t id) const {
  for (const auto &item : items) {
    if (item->frame.id == id) return item.get();
  }
  return nullptr;
}

int32_t DialogManager::RunModal(const ResourceTable &resources, const std::string &name,
                                int32_t frameId, KvDialogInitProc init, void *userData) {
  OpenDialogScope scope(open_, OpenFromFrame(resources, name, frameId, userData));
  OpenDialog &dialog = scope.Dialog();
  // The dialog's snapshots may take only the room the log has when it opens. A snapshot past that
  // room is refused with the same message the log uses when it is full.
  dialog.snapshotRoom = records_.ItemRoom();
  dialog.recordsFull = records_.FullText(name);
  // A dialog whose initialisation fails is never shown.
  if (init != nullptr && init(&dialog) != kvNoErr) {
    // Zero stands for no button. The actions are not played, but the dialog is still recorded.
    dialog.closedBy = 0;
  } else {
    actions_.Play(dialog);
  }
  // Add throws HostError when a new distinct record would pass the log's bound. The scope still
  // pops the dialog.
  records_.Add(RecordOf(dialog));
  // The closing item's identifier, or 0 after a failed init.
  return *dialog.closedBy;
}

// Compares each item's opaque base pointer with the handle across all open dialogs, so only
// handles of items still open are found.
DialogItem *DialogManager::FindItem(KvItemHandle handle) const {
  for (const auto &dialog : open_) {
    for (const auto &item : dialog->items) {
      if (static_cast<KvItemOpaque *>(item.get()) == handle) return item.get();
    }
  }
  return nullptr;
}

// Only dialogs still on the open stack are found.
OpenDialog *DialogManager::FindDialog(KvDialogHandle handle) const {
  for (const auto &dialog : open_) {
    if (static_cast<KvDialogOpaque *>(dialog.get()) == handle) return dialog.get();
  }
  return nullptr;
}

// Only popups have a list, so other items are skipped.
EntryList *DialogManager::FindList(KvListHandle handle) const {
  for (const auto &dialog : open_) {
    for (const auto &item : dialog->items) {
      if (item->list && static_cast<KvListOpaque *>(item->list.get()) == handle) {
        return item->list.get();
      }
    }
  }
  return nullptr;
}

// Searches every entry of every popup in every open dialog.
ListEntry *DialogManager::FindEntry(KvEntryHandle handle) const {
  for (const auto &dialog : open_) {
    for (const auto &item : dialog->items) {
      if (!item->list) continue;
      for (const auto &listed : item->list->entries) {
        if (static_cast<KvEntryOpaque *>(listed.get()) == handle) return listed.get();
      }
    }
  }
  return nullptr;
}

DialogItem *CreateDialogItem(OpenDialog &dialog, int32_t id, const std::string &type,
                             const KvItemRect &rect, KvItemNotifyProc notify, void *userData) {
  // An unknown type returns null and adds nothing to the dialog.
  if (!IsKnownType(type)) return nullptr;
  auto item = std::make_unique<DialogItem>();
  item->dialog = &dialog;
  item->frame.id = id;
  item->frame.type = type;
  // The place is left, top, right, bottom, while the box keeps origin and size; {10, 10, 60, 30}
  // gives width 50 and height 20.
  item->frame.box = {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
  item->notify = notify;
  item->userData = userData;
  // Only popups get an entry list, so list operations on any other item find none.
  if (type == kPopupListType) item->list = std::make_unique<EntryList>();
  dialog.items.push_back(std::move(item));
  // Items made this way are not marked fromFrame, so their records do not claim dialog units.
  return dialog.items.back().get();
}

void MakeActive(DialogItem &item) {
  OpenDialog &dialog = *item.dialog;
  // Activating the item that is already active keeps its text selection.
  if (dialog.active == &item) return;
  // Clearing every item's selection keeps the rule that only the active item shows selected text.
  for (const auto &other : dialog.items) other->textSelected = false;
  dialog.active = &item;
}

void Notify(DialogItem &item, const char *notifierType) {
  KvNotifierOpaque notifier{notifierType};
  if (item.notify != nullptr) {
    // With a procedure installed, the default handling runs only if that procedure calls it
    // itself.
    item.notify(&item, &notifier);
  } else {
    HandleByDefault(item, notifier);
  }
}

void HandleByDefault(DialogItem &item, const KvNotifierOpaque &notifier) {
  // Only user-changed notifications act, and none does once the dialog has a closing item.
  if (std::strcmp(notifier.type, kUserChangedNotifier) != 0 || item.dialog->closedBy) return;
  if (item.Is(kCheckBoxType)) {
    item.checked = !item.checked;
    return;
  }
  const bool closes = item.frame.id == kOkItem || item.frame.id == kCancelItem;
  // Only text push buttons with id 1 or 2 close the dialog; a picture button with those ids does
  // nothing here.
  if (closes && item.Is(kTextPushButtonType)) item.dialog->closedBy = item.frame.id;
}

}  // namespace kavro::host
