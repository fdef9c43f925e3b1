#include "host/dialog_actions.h"

#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "host/dialog_manager.h"

namespace kavro::host {
namespace {

// An action the dialog cannot take; the message names the action's fault.
class ActionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string Describe(const DialogItem &item) {
  return "item " + std::to_string(item.frame.id) + " (" + item.frame.type + ")";
}

DialogItem &ActionTarget(const OpenDialog &dialog, int32_t id) {
  DialogItem *item = dialog.Item(id);
  if (item == nullptr) {
    throw ActionError("dialog \"" + dialog.name + "\" has no item " + std::to_string(id));
  }
  return *item;
}

void Require(bool ok, const DialogItem &item, const char *what) {
  if (!ok) throw ActionError(Describe(item) + " " + what);
}

// What the user typed, in six significant digits.
std::string TypedText(double number) {
  std::ostringstream text;
  text << number;
  return text.str();
}

// Typing goes where the user clicked: the item becomes the active one, and
// the new number replaces any selection.
void TypeNumber(DialogItem &item, double number) {
  Require(item.form != NumberForm::None, item, "takes no number");
  MakeActive(item);
  item.textSelected = false;
  const std::optional<double> value = item.TypedValue(number);
  if (!value) throw ActionError(Describe(item) + " cannot hold " + TypedText(number));
  item.value = *value;
  Notify(item, kUserChangedNotifier);
}

// A click on a box already in the wanted state is not made.
void Check(DialogItem &item, std::optional<bool> wanted) {
  Require(item.Is(kCheckBoxType), item, "is not a check box");
  if (wanted && *wanted == item.checked) return;
  Notify(item, kUserChangedNotifier);
}

void ChoosePopupEntry(DialogItem &item, int32_t index) {
  Require(item.list != nullptr, item, "is not a popup list");
  const auto &entries = item.list->entries;
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) {
    throw ActionError(Describe(item) + " has no entry " + std::to_string(index) + " (it has " +
                      std::to_string(entries.size()) + ")");
  }
  item.list->selected = entries[static_cast<std::size_t>(index)].get();
  Notify(item, kUserChangedNotifier);
}

void Press(DialogItem &item) {
  Require(item.IsPushButton(), item, "is not a button");
  Notify(item, kUserChangedNotifier);
}

// Records every item as it stands, within the room the run's dialog
// records have: a script of many snapshots is refused, not kept without
// bound.
void TakeSnapshot(OpenDialog &dialog, const std::string &name) {
  std::vector<DialogItemRecord> items = RecordItems(dialog);
  if (items.size() > dialog.snapshotRoom) throw ActionError(dialog.recordsFull);
  dialog.snapshots.push_back({name, std::move(items)});
  dialog.snapshotRoom -= dialog.snapshots.back().items.size();
}

void TakeAction(OpenDialog &dialog, const DialogAction &action) {
  using Kind = DialogAction::Kind;
  if (action.kind == Kind::Snapshot) return TakeSnapshot(dialog, action.name);
  DialogItem &item = ActionTarget(dialog, action.item);
  // A greyed item ignores the user, as on screen.
  if (!item.enabled) return;
  switch (action.kind) {
    case Kind::Set:
      return TypeNumber(item, action.number);
    case Kind::Check:
      return Check(item, action.checked);
    case Kind::Popup:
      return ChoosePopupEntry(item, action.entry);
    case Kind::Press:
      return Press(item);
    case Kind::Snapshot:
      return;
  }
}

// The button that answers for the user when nothing more is done in the
// dialog: Cancel where the dialog has one, else OK.
DialogItem *DefaultButton(const OpenDialog &dialog) {
  for (const int32_t id : {kCancelItem, kOkItem}) {
    DialogItem *item = dialog.Item(id);
    if (item != nullptr && item->Is(kTextPushButtonType)) return item;
  }
  return nullptr;
}

void CloseByDefaultButton(OpenDialog &dialog) {
  DialogItem *button = DefaultButton(dialog);
  if (button == nullptr) {
    dialog.closedBy = kCancelItem;
    return;
  }
  Notify(*button, kUserChangedNotifier);
  // A handler that keeps the dialog open would leave it open for ever: the
  // host closes it as the user would.
  if (!dialog.closedBy) dialog.closedBy = button->frame.id;
}

}  // namespace

void DialogActionQueue::Queue(std::vector<DialogAction> actions, uint64_t faultsFired) {
  pending_.assign(std::make_move_iterator(actions.begin()), std::make_move_iterator(actions.end()));
  outcome_ = {};
  faultsFiredBefore_ = faultsFired;
}

DialogActionsOutcome DialogActionQueue::TakeOutcome(uint64_t faultsFired) {
  DialogActionsOutcome outcome = std::exchange(outcome_, {});
  outcome.faulted = faultsFired != faultsFiredBefore_;
  pending_.clear();
  faultsFiredBefore_ = 0;
  return outcome;
}

void DialogActionQueue::Play(OpenDialog &dialog) {
  TakeActions(dialog);
  if (user_ != nullptr) TakeUserActions(dialog);
  if (!dialog.closedBy) CloseByDefaultButton(dialog);
  if (user_ != nullptr) user_->Closed(RecordOf(dialog));
}

void DialogActionQueue::TakeUserActions(OpenDialog &dialog) {
  while (!dialog.closedBy) {
    const std::optional<DialogAction> action = user_->NextAction(RecordOf(dialog));
    if (!action) return;
    try {
      TakeAction(dialog, *action);
    } catch (const ActionError &error) {
      user_->Refused(error.what());
    }
  }
}

void DialogActionQueue::TakeActions(OpenDialog &dialog) {
  while (!dialog.closedBy && !pending_.empty()) {
    const DialogAction action = pending_.front();
    pending_.pop_front();
    ++outcome_.taken;
    try {
      TakeAction(dialog, action);
    } catch (const ActionError &error) {
      outcome_.failedAction = outcome_.taken - 1;
      outcome_.failure = error.what();
      pending_.clear();
    }
  }
}

}  // namespace kavro::host
