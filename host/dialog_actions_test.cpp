// The script's actions played into a dialog made by hand, without a host:
// the queue alone decides what each dialog takes and how the run went.
#include "host/dialog_actions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "host/dialog_manager.h"

namespace kavro::host {
namespace {

constexpr int32_t kCheckBox = 12;
constexpr KvItemRect kPlace = {0, 0, 40, 20};

// OK, Cancel and a check box, with the host's default handling. Filled in
// place: the items point back at their dialog.
void AddItems(OpenDialog &dialog) {
  dialog.name = "Test";
  CreateDialogItem(dialog, kOkItem, kTextPushButtonType, kPlace, nullptr, nullptr);
  CreateDialogItem(dialog, kCancelItem, kTextPushButtonType, kPlace, nullptr, nullptr);
  CreateDialogItem(dialog, kCheckBox, kCheckBoxType, kPlace, nullptr, nullptr);
}

DialogAction Act(DialogAction::Kind kind, int32_t item = 0) {
  DialogAction action;
  action.kind = kind;
  action.item = item;
  return action;
}

struct PlayCase {
  const char *what;
  std::vector<DialogAction> actions;
  int32_t closedBy;
  std::size_t taken;
  std::optional<std::size_t> failedAction;
  bool checked;
};

TEST(DialogActionQueueTest, PlaysUntilAnItemClosesTheDialog) {
  using Kind = DialogAction::Kind;
  const PlayCase cases[] = {
      {"none: Cancel answers", {}, kCancelItem, 0, std::nullopt, false},
      {"OK pressed", {Act(Kind::Press, kOkItem)}, kOkItem, 1, std::nullopt, false},
      {"check then OK",
       {Act(Kind::Check, kCheckBox), Act(Kind::Press, kOkItem), Act(Kind::Press, kCancelItem)},
       kOkItem,
       2,
       std::nullopt,
       true},
      {"an unknown item drops the rest",
       {Act(Kind::Press, 99), Act(Kind::Check, kCheckBox), Act(Kind::Press, kOkItem)},
       kCancelItem,
       1,
       0,
       false},
      {"a check box is not a button",
       {Act(Kind::Check, kCheckBox), Act(Kind::Press, kCheckBox)},
       kCancelItem,
       2,
       1,
       true},
  };
  for (const PlayCase &c : cases) {
    SCOPED_TRACE(c.what);
    OpenDialog dialog;
    AddItems(dialog);
    DialogActionQueue queue;
    queue.Queue(c.actions, 0);
    queue.Play(dialog);
    EXPECT_EQ(dialog.closedBy, c.closedBy);
    EXPECT_EQ(dialog.Item(kCheckBox)->checked, c.checked);
    const DialogActionsOutcome outcome = queue.TakeOutcome(0);
    EXPECT_EQ(outcome.taken, c.taken);
    EXPECT_EQ(outcome.failedAction, c.failedAction);
    EXPECT_EQ(outcome.failure.empty(), !c.failedAction.has_value()) << outcome.failure;
    EXPECT_FALSE(outcome.faulted);
  }
}

TEST(DialogActionQueueTest, QueueingAgainReplacesWhatWasNotTaken) {
  DialogActionQueue queue;
  queue.Queue({Act(DialogAction::Kind::Press, kOkItem), Act(DialogAction::Kind::Press, kOkItem)},
              3);
  OpenDialog first;
  AddItems(first);
  queue.Play(first);
  queue.Queue({Act(DialogAction::Kind::Snapshot)}, 3);
  OpenDialog second;
  AddItems(second);
  queue.Play(second);
  EXPECT_EQ(first.closedBy, kOkItem);
  EXPECT_EQ(second.closedBy, kCancelItem);  // the second OK went with the first queue
  EXPECT_EQ(second.snapshots.size(), 1u);
  EXPECT_EQ(queue.TakeOutcome(3).taken, 1u);  // counted from the second queue
}

TEST(DialogActionQueueTest, TellsWhetherAFaultFiredSinceQueued) {
  DialogActionQueue queue;
  queue.Queue({}, 5);
  EXPECT_FALSE(queue.TakeOutcome(5).faulted);
  queue.Queue({}, 5);
  EXPECT_TRUE(queue.TakeOutcome(6).faulted);
  // Taking the outcome clears the queue: what was left goes unplayed.
  queue.Queue({Act(DialogAction::Kind::Press, kOkItem)}, 0);
  queue.TakeOutcome(0);
  OpenDialog dialog;
  AddItems(dialog);
  queue.Play(dialog);
  EXPECT_EQ(dialog.closedBy, kCancelItem);
}

// A user at the screen who answers with a fixed list of actions, then
// gives up, and remembers the states shown and the close.
class ScriptedUser final : public DialogUser {
 public:
  explicit ScriptedUser(std::vector<DialogAction> answers) : answers_(std::move(answers)) {}

  std::optional<DialogAction> NextAction(const DialogRecord &dialog) override {
    shown.push_back(dialog);
    if (next_ == answers_.size()) return std::nullopt;
    return answers_[next_++];
  }
  void Refused(const std::string &reason) override { refusals.push_back(reason); }
  void Closed(const DialogRecord &dialog) override { closedBy.push_back(dialog.closedBy); }

  std::vector<DialogRecord> shown;
  std::vector<std::string> refusals;
  std::vector<int32_t> closedBy;

 private:
  std::vector<DialogAction> answers_;
  std::size_t next_ = 0;
};

bool CheckedIn(const DialogRecord &dialog) {
  for (const DialogItemRecord &item : dialog.items) {
    if (item.id == kCheckBox) return std::get<bool>(item.value);
  }
  ADD_FAILURE() << "no check box in the record";
  return false;
}

TEST(DialogActionQueueTest, TheUserAnswersWhenTheQueuedActionsRunOut) {
  using Kind = DialogAction::Kind;
  DialogActionQueue queue;
  ScriptedUser user({Act(Kind::Press, 99), Act(Kind::Check, kCheckBox), Act(Kind::Press, kOkItem),
                     Act(Kind::Press, kCancelItem)});
  queue.SetUser(&user);
  queue.Queue({Act(Kind::Check, kCheckBox)}, 0);
  OpenDialog dialog;
  AddItems(dialog);
  queue.Play(dialog);
  EXPECT_EQ(dialog.closedBy, kOkItem);
  EXPECT_FALSE(dialog.Item(kCheckBox)->checked);  // checked by the queue, unchecked by the user
  // Shown after the queued check, again after the action it could not take
  // (item 99), and after its own check; never after OK closed it.
  ASSERT_EQ(user.shown.size(), 3u);
  EXPECT_TRUE(CheckedIn(user.shown[0]));
  EXPECT_TRUE(CheckedIn(user.shown[1]));
  EXPECT_FALSE(CheckedIn(user.shown[2]));
  EXPECT_EQ(user.shown[0].closedBy, 0);
  EXPECT_EQ(user.refusals, std::vector<std::string>{"dialog \"Test\" has no item 99"});
  EXPECT_EQ(user.closedBy, std::vector<int32_t>{kOkItem});
  // Only the queued action counts in the outcome.
  EXPECT_EQ(queue.TakeOutcome(0).taken, 1u);
}

TEST(DialogActionQueueTest, AUserWhoGivesUpLeavesTheDialogToItsDefaultButton) {
  DialogActionQueue queue;
  ScriptedUser user({});
  queue.SetUser(&user);
  OpenDialog dialog;
  AddItems(dialog);
  queue.Play(dialog);
  EXPECT_EQ(dialog.closedBy, kCancelItem);
  EXPECT_EQ(user.shown.size(), 1u);
  EXPECT_EQ(user.closedBy, std::vector<int32_t>{kCancelItem});
}

}  // namespace
}  // namespace kavro::host
