// The user's side of the modal dialogs: the actions a script queued, played
// into each dialog the messages open until one of them closes it.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "host/dialog_records.h"

namespace kavro::host {

struct OpenDialog;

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

  // Plays actions into the dialog until one closes it. When they run out
  // first, the user closes it with its Cancel button, else its OK button.
  // A failed action ends the playing: the rest are dropped.
  void Play(OpenDialog &dialog);

 private:
  void TakeActions(OpenDialog &dialog);

  std::deque<DialogAction> pending_;
  DialogActionsOutcome outcome_;
  uint64_t faultsFiredBefore_ = 0;
};

}  // namespace kavro::host
