/*
 * Keeps dialog records deduplicated: each record is turned into a byte key that covers every
 * field, and Add either reuses the index of an equal record already kept or stores a new one,
 * provided its items fit in the room left under the limit. Lookups go through the list of indices
 * that Add appends to, one per dialog shown.
 */
#include "host/dialog_log.h"

#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "host/host_error.h"

namespace kavro::host {
namespace {

// A record's exact contents as bytes: two records with the same key print
// and draw the same.
class RecordKey {
 public:
  explicit RecordKey(const DialogRecord &record) {
    Text(record.name);
    Number(record.frame);
    Text(record.title);
    Number(record.width);
    Number(record.height);
    Text(record.font);
    Number(record.closedBy);
    // Every list and string is written with its count or length first, so "ab" followed by "c" and
    // "a" followed by "bc" give different keys.
    Number(record.snapshots.size());
    for (const DialogSnapshot &snapshot : record.snapshots) {
      Text(snapshot.name);
      Items(snapshot.items);
    }
    Items(record.items);
  }

  // Moves the key out, so it is meant to be taken once.
  std::string Take() { return std::move(key_); }

 private:
  template <class T>
  void Number(T number) {
    static_assert(std::is_arithmetic_v<T>);
    char bytes[sizeof number];
    std::memcpy(bytes, &number, sizeof number);
    key_.append(bytes, sizeof number);
  }

  void Text(const std::string &text) {
    Number(text.size());
    key_ += text;
  }

  void Value(const ItemValue &value) {
    // The alternative's index comes first, so equal bytes held in different alternatives do not
    // collide; an empty value adds only its index.
    Number(value.index());
    std::visit(
        [&](const auto &held) {
          if constexpr (!std::is_same_v<std::decay_t<decltype(held)>, std::monostate>) {
            Number(held);
          }
        },
        value);
  }

  void Items(const std::vector<DialogItemRecord> &items) {
    Number(items.size());
    for (const DialogItemRecord &item : items) {
      Number(item.id);
      Text(item.type);
      for (const int32_t edge : item.rect) Number(edge);
      Text(item.text);
      Value(item.value);
      Value(item.min);
      Value(item.max);
      Number(item.entries.size());
      for (const std::string &entry : item.entries) Text(entry);
      for (const bool flag :
           {item.inDialogUnits, item.visible, item.enabled, item.active, item.textSelected}) {
        Number(flag);
      }
    }
  }

  std::string key_;
};

}  // namespace

std::size_t ItemsOf(const DialogRecord &record) {
  // A record of 5 items with two snapshots of 5 items each counts 1 + 5 + 5 + 5 = 16.
  std::size_t items = 1 + record.items.size();
  for (const DialogSnapshot &snapshot : record.snapshots) items += snapshot.items.size();
  return items;
}

void DialogLog::Add(const DialogRecord &record) {
  std::string key = RecordKey(record).Take();
  const auto found = indexByKey_.find(key);
  // A record already kept costs only one index and never meets the limit, even when the room left
  // is zero.
  if (found != indexByKey_.end()) {
    shown_.push_back(found->second);
    return;
  }
  const std::size_t items = ItemsOf(record);
  if (items > ItemRoom()) throw HostError(FullText(record.name));
  // Reserving first lets the final push_back succeed once the record is stored, and a failed
  // emplace removes the record again, so a throw leaves the log unchanged.
  shown_.reserve(shown_.size() + 1);
  distinct_.push_back(record);
  try {
    indexByKey_.emplace(std::move(key), static_cast<uint32_t>(distinct_.size() - 1));
  } catch (...) {
    distinct_.pop_back();
    throw;
  }
  shown_.push_back(static_cast<uint32_t>(distinct_.size() - 1));
  itemsKept_ += items;
}

const DialogRecord &DialogLog::at(std::size_t index) const {
  if (index >= size()) throw std::out_of_range("no dialog " + std::to_string(index));
  return (*this)[index];
}

std::string DialogLog::FullText(const std::string &dialogName) const {
  return "dialog \"" + dialogName + "\": the run's dialog records are full (the dialogs that " +
         "differ keep at most " + std::to_string(itemLimit_) + " items)";
}

}  // namespace kavro::host
