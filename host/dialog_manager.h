// The host's modal dialog manager: a dialog is built from a frame of the
// module's resources, filled by the plug-in's initialisation handler (which
// may add items of its own), played by the user actions a script queued
// (host/dialog_actions.h), and closed by one of its buttons. Each run is
// recorded for the dump and tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/dialog_actions.h"
#include "host/dialog_frame.h"
#include "host/dialog_log.h"
#include "host/dialog_records.h"
#include "hostapi/adm_dialog_suite.h"
#include "hostapi/adm_item_suite.h"

struct KvDialogOpaque {};
struct KvItemOpaque {};
struct KvListOpaque {};
struct KvEntryOpaque {};
struct KvNotifierOpaque {
  const char *type;
};

namespace kavro::host {

// Identifiers of the buttons whose default handling closes a dialog.
inline constexpr int32_t kOkItem = 1;
inline constexpr int32_t kCancelItem = 2;
inline constexpr const char *kUserChangedNotifier = kvADMUserChangedNotifier;

// The item types the dialog manager makes.
inline constexpr const char *kSpinEditType = kvADMSpinEditType;
inline constexpr const char *kTextStaticType = kvADMTextStaticType;
inline constexpr const char *kCheckBoxType = kvADMTextCheckBoxType;
inline constexpr const char *kPicturePushButtonType = kvADMPicturePushButtonType;
inline constexpr const char *kTextPushButtonType = kvADMTextPushButtonType;
inline constexpr const char *kPopupListType = kvADMPopupListType;

class ResourceTable;
struct OpenDialog;
struct EntryList;

struct ListEntry : KvEntryOpaque {
  EntryList *list = nullptr;
  std::string text;
  int32_t id = 0;
};

// The entries of a popup; at most one is selected.
struct EntryList : KvListOpaque {
  std::vector<std::unique_ptr<ListEntry>> entries;
  const ListEntry *selected = nullptr;

  std::optional<int32_t> SelectedIndex() const;
};

// A numeric item's value in integer form: rounded, and held within 32 bits.
int32_t IntegerOf(double number);

// Whether a numeric item holds an integer or a float; set by the last value
// or limit the plug-in gave it.
enum class NumberForm : uint8_t { None, Integer, Float };

struct DialogItem : KvItemOpaque {
  OpenDialog *dialog = nullptr;
  FrameItem frame;  // identifier, type, place and the current text
  bool fromFrame = false;
  KvItemNotifyProc notify = nullptr;
  void *userData = nullptr;
  bool visible = true;
  bool enabled = true;
  bool textSelected = false;
  int32_t units = 0;
  bool checked = false;
  NumberForm form = NumberForm::None;
  double value = 0;
  std::optional<double> minimum;
  std::optional<double> maximum;
  std::unique_ptr<EntryList> list;  // popups only

  bool Is(const char *type) const { return frame.type == type; }
  bool IsPushButton() const { return Is(kTextPushButtonType) || Is(kPicturePushButtonType); }
  // The value the user's typing leaves: held within the limits, whole for
  // integer items; none when the item's form cannot hold it (a float past
  // the float range, an integer past 32 bits).
  std::optional<double> TypedValue(double typed) const;
};

struct OpenDialog : KvDialogOpaque {
  std::string name;
  int32_t frameId = 0;
  DialogFrame frame;
  std::string title;
  void *userData = nullptr;
  std::vector<std::unique_ptr<DialogItem>> items;
  const DialogItem *active = nullptr;
  std::vector<DialogSnapshot> snapshots;
  // The items its snapshots may still keep: the room the run's dialog
  // records had as it opened, less what its snapshots took; no bound for a
  // dialog the manager did not open.
  std::size_t snapshotRoom = std::numeric_limits<std::size_t>::max();
  std::string recordsFull;  // what a snapshot past that room is refused with
  std::optional<int32_t> closedBy;

  DialogItem *Item(int32_t id) const;
};

// The dialogs open now, the records of those closed, and the user actions
// waiting for the next ones. The suites find the objects behind the
// plug-in's handles here.
class DialogManager {
 public:
  // Runs dialog `name` from frame `frameId` of the module's `resources`
  // until an item closes it, and records the run; returns the closing item's
  // identifier. Throws HostError when the module has no such frame.
  int32_t RunModal(const ResourceTable &resources, const std::string &name, int32_t frameId,
                   KvDialogInitProc init, void *userData);

  // The objects of the open dialogs behind the handles; null for a handle
  // of none of them.
  DialogItem *FindItem(KvItemHandle item) const;
  OpenDialog *FindDialog(KvDialogHandle dialog) const;
  EntryList *FindList(KvListHandle list) const;
  ListEntry *FindEntry(KvEntryHandle entry) const;

  // Every dialog run so far, in the order they closed.
  const DialogLog &Records() const { return records_; }
  // Bounds the items the records of distinct dialogs keep (DialogLog).
  void SetRecordItemLimit(std::size_t limit) { records_.SetItemLimit(limit); }
  // The user actions for the dialogs the next messages open.
  DialogActionQueue &Actions() { return actions_; }

 private:
  std::vector<std::unique_ptr<OpenDialog>> open_;  // innermost last
  DialogLog records_;
  DialogActionQueue actions_;
};

// Adds an item made at run time; null for a type the manager does not make.
DialogItem *CreateDialogItem(OpenDialog &dialog, int32_t id, const std::string &type,
                             const KvItemRect &rect, KvItemNotifyProc notify, void *userData);
// Makes the item the one that receives typing; only the active item shows
// its text selected.
void MakeActive(DialogItem &item);
// Every item's state as it stands now.
std::vector<DialogItemRecord> RecordItems(const OpenDialog &dialog);
// The dialog as it stands now, as its record will show it.
DialogRecord RecordOf(const OpenDialog &dialog);
// Hands a notification to the item's notify procedure, or to the default
// handling when the plug-in installed none.
void Notify(DialogItem &item, const char *notifierType);
// The host's own handling of a notification: a pressed OK or Cancel button
// closes its dialog, a clicked check box changes its state.
void HandleByDefault(DialogItem &item, const KvNotifierOpaque &notifier);

}  // namespace kavro::host
