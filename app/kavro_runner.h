// For the tests: runs the real kavro program in a folder of its own, as a
// user would, and reads back what it printed and wrote.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace kavro::app::testing {

struct KavroRun {
  int exitCode = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// A fresh temporary folder, removed with everything in it at the end.
class KavroFolder {
 public:
  KavroFolder() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("kavro-app-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~KavroFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  KavroFolder(const KavroFolder &) = delete;
  KavroFolder &operator=(const KavroFolder &) = delete;

  const std::filesystem::path &Root() const { return path_; }
  std::filesystem::path Path(const std::string &name) const { return path_ / name; }

  void Write(const std::string &name, const std::string &text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
  }

  std::string Read(const std::string &name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  bool Exists(const std::string &name) const { return std::filesystem::exists(path_ / name); }

  // Every file in the folder, hidden ones too, sorted.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Runs "kavro <arguments>" with this folder as the working folder.
  KavroRun Run(const std::string &arguments) const {
    return RunCommandLine("'" KAVRO_APP_PATH "' " + arguments);
  }

  // Runs a shell command line (a copy of the program, with its environment)
  // with this folder as the working folder.
  KavroRun RunCommandLine(const std::string &commandLine) const {
    const std::string command =
        "cd '" + path_.string() + "' && " + commandLine + " >.stdout 2>.stderr";
    const int status = std::system(command.c_str());
    KavroRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = Read(".stdout");
    run.err = Read(".stderr");
    std::filesystem::remove(path_ / ".stdout");
    std::filesystem::remove(path_ / ".stderr");
    return run;
  }

 private:
  std::filesystem::path path_;
};

// How long the FIFO helpers wait for the other end: a program that fails
// before it opens its end must fail the test, not hang it.
constexpr std::chrono::seconds kFifoPatience{60};

inline int MillisecondsUntil(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Makes a FIFO at `path` and reads it on a thread of its own, as the reading
// end of a shell's pipe would: everything until the writer closes its end,
// or, with `hangUp`, nothing: it closes its own end as soon as bytes arrive.
class FifoReader {
 public:
  explicit FifoReader(const std::filesystem::path &path, bool hangUp = false) {
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    // Opened here, without waiting, so that the writer finds a reader.
    const int fifo = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    EXPECT_GE(fifo, 0);
    reader_ = std::thread([this, fifo, hangUp] {
      const auto deadline = std::chrono::steady_clock::now() + kFifoPatience;
      for (char buffer[1 << 16];;) {
        pollfd ready{fifo, POLLIN, 0};
        if (poll(&ready, 1, MillisecondsUntil(deadline)) <= 0) break;
        if (hangUp) break;
        const ssize_t n = read(fifo, buffer, sizeof buffer);
        if (n > 0) read_.append(buffer, static_cast<std::size_t>(n));
        if (n == 0 || (n < 0 && errno != EAGAIN)) break;  // the writer is done
      }
      close(fifo);
    });
  }
  ~FifoReader() {
    if (reader_.joinable()) reader_.join();
  }
  FifoReader(const FifoReader &) = delete;
  FifoReader &operator=(const FifoReader &) = delete;

  // What was read, once the writer is done.
  const std::string &Read() {
    if (reader_.joinable()) reader_.join();
    return read_;
  }

 private:
  std::thread reader_;
  std::string read_;
};

}  // namespace kavro::app::testing
