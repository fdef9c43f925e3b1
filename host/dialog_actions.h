// The user's side of the modal dialogs: the actions a script queued, played
// into each dialog the messages open until one of them closes it.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "host/dialog_records.h"

namespace kavro::host {

struct OpenDialog;

// A person at the screen, who answers a dialog once the queued actions are
// used up: the web page's user, where a script has no more to say.
class DialogUser {
 public:
  virtual ~DialogUser() = default;
  // The user's next action in the dialog, shown as `dialog` records it
  // (the items as they stand now); none leaves the dialog to its default
  // button, as when a script's actions run out.
  virtual std::optional<DialogAction> NextAction(const DialogRecord &dialog) = 0;
  // The dialog could not take the action NextAction gave, for `reason`
  // (an item it does not have, a number the item cannot hold); the user is
  // asked again.
  virtual void Refused(const std::string &reason) = 0;
  // The dialog has closed, by the item `dialog.closedBy`.
  virtual void Closed(const DialogRecord &dialog) = 0;
};

// The script's actions waiting for the dialogs of the current messages,
// taken in order: each dialog takes actions until one closes it.
class DialogActionQueue {
 public:
  // Replaces the actions not yet taken. `faultsFired` is the fault table's
  // count now, so that the outcome can tell whether a fault fired since.
  void Queue(std::vector<DialogAction> actions, uint64_t faultsFired);
  // How the queued actions went, given the fault table's count now; clears
  // the queue.
  DialogActionsOutcome TakeOutcome(uint64_t faultsFired);

  // The user asked for actions when the queued ones run out; null for none.
  // The user's actions are not counted in the outcome: one the dialog
  // cannot take is refused to the user, who is asked again.
  void SetUser(DialogUser *user) { user_ = user; }

  // Plays actions into the dialog until one closes it. When they run out
  // first, the user (if any) is asked for more; when none come, the dialog
  // is closed with its Cancel button, else its OK button. A failed queued
  // action ends the playing: the rest are dropped.
  void Play(OpenDialog &dialog);

 private:
  void TakeActions(OpenDialog &dialog);
  void TakeUserActions(OpenDialog &dialog);

  DialogUser *user_ = nullptr;
  std::deque<DialogAction> pending_;
  DialogActionsOutcome outcome_;
  uint64_t faultsFiredBefore_ = 0;
};

}  // namespace kavro::host
