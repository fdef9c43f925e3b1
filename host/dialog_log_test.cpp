// The log of a run's dialogs: each distinct record kept once, every dialog
// shown in its place, and the bound on what the distinct records keep.
#include "host/dialog_log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/host_error.h"

namespace kavro::host {
namespace {

DialogItemRecord Label(const std::string &text, ItemValue value = {}) {
  DialogItemRecord item;
  item.id = 2;
  item.type = "ADM Text Static Type";
  item.text = text;
  item.value = value;
  return item;
}

// A dialog of `labels` items, the first of them showing `text`.
DialogRecord Dialog(const std::string &text, std::size_t labels = 1, ItemValue value = {}) {
  DialogRecord record;
  record.name = "Error Dialog";
  record.frame = 16051;
  record.closedBy = 1;
  record.items.push_back(Label(text, value));
  for (std::size_t i = 1; i < labels; ++i) record.items.push_back(Label("more"));
  return record;
}

std::vector<std::string> TextsOf(const DialogLog &log) {
  std::vector<std::string> texts;
  for (const DialogRecord &record : log) texts.push_back(record.items.at(0).text);
  return texts;
}

TEST(DialogLog, KeepsEachDistinctRecordOnceAndEveryDialogInItsPlace) {
  DialogLog log;
  for (const char *text : {"a", "b", "a", "a", "b", "c"}) log.Add(Dialog(text));
  EXPECT_EQ(log.size(), 6u);
  EXPECT_EQ(log.DistinctRecords(), 3u);
  EXPECT_EQ(TextsOf(log), (std::vector<std::string>{"a", "b", "a", "a", "b", "c"}));
  EXPECT_EQ(&log[0], &log[3]);  // one record for every time it was shown
  EXPECT_EQ(log.ItemsKept(), 3u * 2u);
  EXPECT_THROW(log.at(6), std::out_of_range);
}

TEST(DialogLog, RecordsThatPrintDifferentlyStayApart) {
  DialogLog log;
  // Equal as numbers, but the dump writes 0 and -0, and 1 as an integer and
  // as a float, apart.
  log.Add(Dialog("x", 1, 0.0f));
  log.Add(Dialog("x", 1, -0.0f));
  log.Add(Dialog("x", 1, int32_t{1}));
  log.Add(Dialog("x", 1, 1.0f));
  DialogRecord snapshotted = Dialog("x", 1, 1.0f);
  snapshotted.snapshots.push_back({"now", snapshotted.items});
  log.Add(snapshotted);
  EXPECT_EQ(log.DistinctRecords(), 5u);
  EXPECT_EQ(std::get<float>(log[1].items[0].value), 0.0f);
  EXPECT_TRUE(std::signbit(std::get<float>(log[1].items[0].value)));
}

TEST(DialogLog, ARecordPastTheBoundIsRefusedAndARepeatedOneStillShown) {
  DialogLog log;
  log.SetItemLimit(10);
  log.Add(Dialog("a", 4));  // 4 items and the record: 5 kept
  log.Add(Dialog("b", 4));  // 10 kept: the bound is reached, not passed
  EXPECT_EQ(log.ItemRoom(), 0u);
  try {
    log.Add(Dialog("c"));
    FAIL() << "a record past the bound was kept";
  } catch (const HostError &error) {
    EXPECT_STREQ(error.what(),
                 "dialog \"Error Dialog\": the run's dialog records are full (the dialogs that "
                 "differ keep at most 10 items)");
  }
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(log.DistinctRecords(), 2u);
  // A dialog shown again costs an index, not room.
  log.Add(Dialog("a", 4));
  EXPECT_EQ(TextsOf(log), (std::vector<std::string>{"a", "b", "a"}));
}

}  // namespace
}  // namespace kavro::host
