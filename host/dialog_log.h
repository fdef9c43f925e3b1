// The records of the dialogs a run showed, kept so that they cost little per
// dialog: a run may show the same dialog hundreds of thousands of times (an
// error dialog for every stroke made with no symbol selected). Each distinct
// record is kept once, and each dialog shown adds one index to it.
//
// The distinct records are bounded: together they keep at most ItemLimit()
// items, counting those of their closing states and of their snapshots, and
// each record as one more. A record that would pass it is refused, with a
// message that says so.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/dialog_records.h"

namespace kavro::host {

// The most items the distinct dialog records of a run keep, unless set: a
// run at the bound peaks near 150 MB (docs/performance.md).
inline constexpr std::size_t kDefaultDialogItemLimit = 200'000;

class DialogLog {
 public:
  // Every dialog in the order they closed, as a list of records.
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = DialogRecord;
    using difference_type = std::ptrdiff_t;
    using pointer = const DialogRecord *;
    using reference = const DialogRecord &;

    Iterator() = default;
    Iterator(const DialogLog *log, std::size_t index) : log_(log), index_(index) {}
    reference operator*() const { return (*log_)[index_]; }
    pointer operator->() const { return &**this; }
    Iterator &operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const Iterator &other) const = default;

   private:
    const DialogLog *log_ = nullptr;
    std::size_t index_ = 0;
  };

  // Appends a dialog as it closed. Throws HostError, keeping nothing, when
  // it is a dialog not kept yet and its items do not fit in the room left.
  void Add(const DialogRecord &record);

  std::size_t size() const { return shown_.size(); }
  bool empty() const { return shown_.empty(); }
  // The dialog that closed `index`-th; valid as long as the log.
  const DialogRecord &operator[](std::size_t index) const { return distinct_[shown_[index]]; }
  // The same, or std::out_of_range past the end.
  const DialogRecord &at(std::size_t index) const;
  const DialogRecord &back() const { return (*this)[size() - 1]; }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

  void SetItemLimit(std::size_t limit) { itemLimit_ = limit; }
  std::size_t ItemLimit() const { return itemLimit_; }
  // The items the distinct records keep, and how many more they may keep.
  std::size_t ItemsKept() const { return itemsKept_; }
  std::size_t ItemRoom() const { return itemLimit_ - std::min(itemsKept_, itemLimit_); }
  std::size_t DistinctRecords() const { return distinct_.size(); }

  // What a refusal says: `dialog "NAME": the run's dialog records are full...`.
  std::string FullText(const std::string &dialogName) const;

 private:
  std::vector<DialogRecord> distinct_;
  // Each distinct record by a key of its exact contents (floats by their
  // bits, so that 0 and -0 stay apart).
  std::unordered_map<std::string, uint32_t> indexByKey_;
  std::vector<uint32_t> shown_;
  std::size_t itemLimit_ = kDefaultDialogItemLimit;
  std::size_t itemsKept_ = 0;
};

// The items a record counts for: those of its closing state and its
// snapshots, and one for the record itself.
std::size_t ItemsOf(const DialogRecord &record);

}  // namespace kavro::host
