#include "app/removed_on_signal.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#ifndef _WIN32
#include <signal.h>
#include <unistd.h>
#endif

namespace kavro::app {

#ifdef _WIN32

RemovedOnSignal::RemovedOnSignal(const std::filesystem::path &) {}

void RemovedOnSignal::Release() {}

#else

namespace {

constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGABRT};

// Registered names, in blocks that are added to and never taken away, so
// that the handler can walk them at any moment.
struct NameBlock {
  static constexpr std::size_t kSlots = 64;
  std::array<std::atomic<char *>, kSlots> names{};
  std::atomic<NameBlock *> next{nullptr};
};
static_assert(std::atomic<char *>::is_always_lock_free);
static_assert(std::atomic<NameBlock *>::is_always_lock_free);

NameBlock firstBlock;
// What each of kEndingSignals did before the handler took it.
std::array<struct sigaction, kEndingSignals.size()> previousActions{};

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kEndingSignals) sigaddset(&set, signal);
  return set;
}

extern "C" void RemoveRegisteredAndEnd(int signal) {
  const int savedErrno = errno;
  for (NameBlock *block = &firstBlock; block != nullptr; block = block->next.load()) {
    for (std::atomic<char *> &slot : block->names) {
      if (const char *name = slot.load(); name != nullptr) ::unlink(name);
    }
  }
  // The signal, held back while this handler runs, arrives again as soon as
  // it returns, and does what it did before: by default, ends the program.
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    if (kEndingSignals[i] == signal) sigaction(signal, &previousActions[i], nullptr);
  }
  ::raise(signal);
  errno = savedErrno;
}

void InstallHandler() {
  struct sigaction handler {};
  handler.sa_handler = RemoveRegisteredAndEnd;
  handler.sa_mask = EndingSignals();
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    struct sigaction current {};
    sigaction(kEndingSignals[i], nullptr, &current);
    if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN) continue;
    previousActions[i] = current;
    sigaction(kEndingSignals[i], &handler, nullptr);
  }
}

char *CopyOf(const std::string &text) {
  char *copy = new char[text.size() + 1];
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// Puts `name` into the first free slot, adding a block when all are taken.
std::atomic<char *> *Register(char *name) {
  static std::once_flag installed;
  std::call_once(installed, InstallHandler);
  for (NameBlock *block = &firstBlock;;) {
    for (std::atomic<char *> &slot : block->names) {
      char *empty = nullptr;
      if (slot.load() == nullptr && slot.compare_exchange_strong(empty, name)) return &slot;
    }
    NameBlock *next = block->next.load();
    if (next == nullptr) {
      auto *added = new NameBlock();
      if (block->next.compare_exchange_strong(next, added)) {
        next = added;
      } else {
        delete added;
      }
    }
    block = next;
  }
}

}  // namespace

RemovedOnSignal::RemovedOnSignal(const std::filesystem::path &path)
    : slot_(Register(CopyOf(path.native()))) {}

// The name leaves its slot before it is freed: a handler that interrupts
// this thread sees it whole or not at all. (The kavro command has one
// thread, so the handler always interrupts the thread that releases.)
void RemovedOnSignal::Release() {
  if (slot_ == nullptr) return;
  delete[] slot_->exchange(nullptr);
  slot_ = nullptr;
}

#endif

RemovedOnSignal::RemovedOnSignal(RemovedOnSignal &&other) noexcept
    : slot_(std::exchange(other.slot_, nullptr)) {}

RemovedOnSignal &RemovedOnSignal::operator=(RemovedOnSignal &&other) noexcept {
  if (this != &other) {
    Release();
    slot_ = std::exchange(other.slot_, nullptr);
  }
  return *this;
}

}  // namespace kavro::app
