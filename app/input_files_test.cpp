#include "app/input_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/kavro_runner.h"
#include "app/script.h"

namespace kavro::app {
namespace {

namespace fs = std::filesystem;
using testing::KavroFolder;

// The text read from "input" in the folder, or the error.
std::string ReadOrError(const KavroFolder &folder, HandedPipe handedPipe) {
  try {
    return ReadInputFile(folder.Path("input"), "a script", handedPipe);
  } catch (const ScriptError &error) {
    return std::string("error: ") + error.what();
  }
}

// Stands for the whole text of "input": a large file's expected text is then
// read back when its case runs, rather than built whenever the program starts.
const std::string kItsText = "<the text of input>";

struct Input {
  const char *name;
  std::function<void(const KavroFolder &)> make;  // makes "input"
  std::string whenRefused;                        // what a reader without standard input gets
  std::string whenAllowed;                        // what the script's reader gets
};

std::string Expected(const KavroFolder &folder, const std::string &expected) {
  return expected == kItsText ? folder.Read("input") : expected;
}

void PrintTo(const Input &input, std::ostream *out) { *out << input.name; }

class InputTest : public ::testing::TestWithParam<Input> {};

TEST_P(InputTest, IsReadOnlyFromARegularFile) {
  KavroFolder folder;
  GetParam().make(folder);
  EXPECT_EQ(ReadOrError(folder, HandedPipe::Refused), Expected(folder, GetParam().whenRefused));
  EXPECT_EQ(ReadOrError(folder, HandedPipe::Allowed), Expected(folder, GetParam().whenAllowed));
}

const std::string kFifoRefused = "error: is a FIFO, not a script (only regular files are read)";
const std::string kFifoRefusedButHandedPipes =
    "error: is a FIFO, not a script (only regular files are read, or a pipe the shell hands "
    "over: /dev/stdin or <(...))";
const std::string kTooLarge = "error: is larger than 16 MiB, more than a script may be";

INSTANTIATE_TEST_SUITE_P(
    Files, InputTest,
    ::testing::Values(
        Input{"regular_file", [](const KavroFolder &f) { f.Write("input", "{}"); }, "{}", "{}"},
        Input{"through_a_link",
              [](const KavroFolder &f) {
                f.Write("script.json", "{}");
                fs::create_symlink("script.json", f.Path("input"));
              },
              "{}", "{}"},
        Input{"largest", [](const KavroFolder &f) { f.Write("input", std::string(16 << 20, ' ')); },
              kItsText, kItsText},
        Input{"too_large",
              [](const KavroFolder &f) { f.Write("input", std::string((16 << 20) + 1, ' ')); },
              kTooLarge, kTooLarge},
        Input{"missing", [](const KavroFolder &) {}, "error: no such file", "error: no such file"},
        Input{"folder", [](const KavroFolder &f) { fs::create_directory(f.Path("input")); },
              "error: is a folder, not a script", "error: is a folder, not a script"},
        // Nobody writes into it: a reader that waited would wait for ever.
        Input{"fifo_without_a_writer",
              [](const KavroFolder &f) { ASSERT_EQ(mkfifo(f.Path("input").c_str(), 0600), 0); },
              kFifoRefused, kFifoRefusedButHandedPipes},
        Input{"link_to_a_fifo",
              [](const KavroFolder &f) {
                ASSERT_EQ(mkfifo(f.Path("pipe").c_str(), 0600), 0);
                fs::create_symlink("pipe", f.Path("input"));
              },
              kFifoRefused, kFifoRefusedButHandedPipes}));

// Makes the FIFO "input" the program's standard input, holding `text` and
// no writer any more, for as long as it lives.
class StandardInputFromFifo {
 public:
  StandardInputFromFifo(const KavroFolder &folder, const std::string &text)
      : saved_(dup(STDIN_FILENO)) {
    const fs::path fifo = folder.Path("input");
    EXPECT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int writer = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    EXPECT_EQ(write(writer, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(writer);
    dup2(reader, STDIN_FILENO);
    close(reader);
  }
  ~StandardInputFromFifo() {
    dup2(saved_, STDIN_FILENO);
    close(saved_);
  }
  StandardInputFromFifo(const StandardInputFromFifo &) = delete;
  StandardInputFromFifo &operator=(const StandardInputFromFifo &) = delete;

 private:
  int saved_;
};

TEST(InputFiles, TheStandardInputsPipeIsReadOnlyWhereAllowed) {
  KavroFolder folder;
  const StandardInputFromFifo standardInput(folder, "{\"messages\": []}");
  EXPECT_EQ(ReadOrError(folder, HandedPipe::Refused), kFifoRefused);
  EXPECT_EQ(ReadOrError(folder, HandedPipe::Allowed), "{\"messages\": []}");
}

// An unnamed pipe, as `<(generate-script)` hands over, named by a link as
// /dev/fd/N names it.
TEST(InputFiles, AnUnnamedPipeIsReadOnlyWhereAllowed) {
  KavroFolder folder;
  const std::string text = "{\"messages\": []}";
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(ends[1]);
  fs::create_symlink("/proc/self/fd/" + std::to_string(ends[0]), folder.Path("input"));
  EXPECT_EQ(ReadOrError(folder, HandedPipe::Refused), kFifoRefused);
  EXPECT_EQ(ReadOrError(folder, HandedPipe::Allowed), text);
  close(ends[0]);
}

}  // namespace
}  // namespace kavro::app
