// Files that must not outlive the program: the temporaries of outputs on
// their way. While such a file is registered, a signal that ends the program
// (SIGINT, SIGTERM, SIGHUP, and SIGABRT, which an uncaught exception raises)
// removes it first, then ends the program as the signal would have.
//
// The handler is async-signal-safe: it reads the registered names from
// blocks that are only ever added to, through atomic pointers, and calls
// nothing but unlink, sigaction and raise. A signal the program ignores (as
// "nohup" makes SIGHUP) stays ignored. On Windows nothing is registered.
#pragma once

#include <atomic>
#include <filesystem>

namespace kavro::app {

// A path removed when a signal ends the program, for as long as this object
// holds it. A file is registered before it is created, under a name that
// only this process makes, so that no moment leaves it unregistered.
class RemovedOnSignal {
 public:
  RemovedOnSignal() = default;
  explicit RemovedOnSignal(const std::filesystem::path &path);
  ~RemovedOnSignal() { Release(); }
  RemovedOnSignal(RemovedOnSignal &&other) noexcept;
  RemovedOnSignal &operator=(RemovedOnSignal &&other) noexcept;
  RemovedOnSignal(const RemovedOnSignal &) = delete;
  RemovedOnSignal &operator=(const RemovedOnSignal &) = delete;

  // The file is the caller's again: renamed into place, removed, or kept on
  // purpose.
  void Release();

 private:
  std::atomic<char *> *slot_ = nullptr;
};

}  // namespace kavro::app
