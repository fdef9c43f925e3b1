#include "app/output_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/kavro_runner.h"

namespace kavro::app {
namespace {

namespace fs = std::filesystem;
using testing::FifoReader;
using testing::KavroFolder;

std::string ErrorOf(const std::function<void()> &write) {
  try {
    write();
  } catch (const OutputError &error) {
    return error.what();
  }
  return "(no error)";
}

TEST(OutputFiles, WritesEveryFileWholeAndReplacesOldOnes) {
  KavroFolder folder;
  folder.Write("b.json", "old");
  fs::permissions(folder.Path("b.json"),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const std::string text(100000, 'x');
  WriteOutputs({{folder.Path("a.svg"), TextContent(text), "--svg"},
                {folder.Path("b.json"), TextContent("new\n"), "--json"}});
  EXPECT_EQ(folder.Read("a.svg"), text);
  EXPECT_EQ(folder.Read("b.json"), "new\n");
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"a.svg", "b.json"}));
  // The replaced file keeps its permissions.
  EXPECT_EQ(fs::status(folder.Path("b.json")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(OutputFiles, AFileThatCannotBeWrittenLeavesTheOthersAsTheyWere) {
  KavroFolder folder;
  folder.Write("a.svg", "the user's drawing");
  EXPECT_EQ(ErrorOf([&] {
              WriteOutputs({{folder.Path("a.svg"), TextContent("new"), "--svg"},
                            {folder.Path("gone/b.json"), TextContent("new"), "--json"}});
            }),
            folder.Path("gone/b.json").string() + ": the folder " + folder.Path("gone").string() +
                " does not exist");
  EXPECT_EQ(folder.Read("a.svg"), "the user's drawing");
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"a.svg"});
}

// Files may grow to `bytes` at most while it lives; past that a write fails
// with EFBIG, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    signal_ = std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limited{bytes, saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, signal_);
  }

 private:
  rlimit saved_{};
  void (*signal_)(int) = nullptr;
};

TEST(OutputFiles, ATemporaryThatCannotBeWrittenWholeLeavesNothingBehind) {
  KavroFolder folder;
  folder.Write("b.json", "the user's dump");
  std::string error;
  {
    const FileSizeLimit limit(4096);
    error = ErrorOf([&] {
      WriteOutputs({{folder.Path("a.svg"), TextContent("small"), "--svg"},
                    {folder.Path("b.json"), TextContent(std::string(10000, 'j')), "--json"}});
    });
  }
  EXPECT_EQ(error, folder.Path("b.json").string() + ": cannot be written: File too large");
  EXPECT_EQ(folder.Read("b.json"), "the user's dump");
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"b.json"});
}

TEST(OutputFiles, ALinkStaysALinkAndItsTargetIsReplacedInItsOwnFolder) {
  KavroFolder folder;
  fs::create_directory(folder.Path("art"));
  folder.Write("art/old.svg", "old");
  fs::create_symlink("art/old.svg", folder.Path("old-link.svg"));
  fs::create_symlink(folder.Path("art/new.json"), folder.Path("new-link.json"));
  WriteOutputs({{folder.Path("old-link.svg"), TextContent("svg"), "--svg"},
                {folder.Path("new-link.json"), TextContent("json"), "--json"}});
  EXPECT_TRUE(fs::is_symlink(folder.Path("old-link.svg")));
  EXPECT_TRUE(fs::is_symlink(folder.Path("new-link.json")));
  EXPECT_EQ(folder.Read("art/old.svg"), "svg");
  EXPECT_EQ(folder.Read("art/new.json"), "json");
  // No temporary file left in either folder.
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"art", "new-link.json", "old-link.svg"}));
  std::vector<std::string> art;
  for (const auto &entry : fs::directory_iterator(folder.Path("art"))) {
    art.push_back(entry.path().filename().string());
  }
  std::sort(art.begin(), art.end());
  EXPECT_EQ(art, (std::vector<std::string>{"new.json", "old.svg"}));
}

TEST(OutputFiles, AFifoIsWrittenStraightInto) {
  KavroFolder folder;
  FifoReader reader(folder.Path("pipe"));
  const std::string svg(200000, 's');  // more than a pipe holds at once
  WriteOutputs({{folder.Path("pipe"), TextContent(svg), "--svg"},
                {folder.Path("b.json"), TextContent("json"), "--json"}});
  EXPECT_EQ(reader.Read(), svg);
  EXPECT_TRUE(fs::is_fifo(folder.Path("pipe")));
  EXPECT_EQ(folder.Read("b.json"), "json");
}

TEST(OutputFiles, AFifoWhoseReaderLeavesFailsBeforeAnyFileIsReplaced) {
  KavroFolder folder;
  folder.Write("b.json", "the user's dump");
  FifoReader reader(folder.Path("pipe"), /*hangUp=*/true);
  EXPECT_EQ(
      ErrorOf([&] {
        WriteOutputs({{folder.Path("b.json"), TextContent("new"), "--json"},
                      {folder.Path("pipe"), TextContent(std::string(1 << 20, 's')), "--svg"}});
      }),
      folder.Path("pipe").string() + ": cannot be written: Broken pipe");
  EXPECT_EQ(folder.Read("b.json"), "the user's dump");
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"b.json", "pipe"}));
}

TEST(OutputFiles, ALongFileNameWorks) {
  KavroFolder folder;
  const std::string name = std::string(251, 'n') + ".svg";  // 255 bytes, the most a name has
  WriteOutputs({{folder.Path(name), TextContent("first"), "--svg"}});
  WriteOutputs({{folder.Path(name), TextContent("second"), "--svg"}});
  EXPECT_EQ(folder.Read(name), "second");
  EXPECT_EQ(folder.Files(), std::vector<std::string>{name});
}

TEST(OutputFiles, ARenameThatFailsPutsBackWhatTheEarlierOnesReplaced) {
  KavroFolder folder;
  folder.Write("a.svg", "the user's drawing");
  folder.Write("c.json", "the user's dump");
  {
    StagedOutputs staged({{folder.Path("a.svg"), TextContent("new svg"), "--svg"},
                          {folder.Path("b.json"), TextContent("new json"), "--json"},
                          {folder.Path("c.json"), TextContent("new dump"), "--json"}});
    // Something takes the last place between the checks and the renames.
    fs::remove(folder.Path("c.json"));
    fs::create_directories(folder.Path("c.json/inside"));
    EXPECT_EQ(ErrorOf([&] { staged.Commit(); }),
              folder.Path("c.json").string() + ": cannot be written: Is a directory");
  }
  EXPECT_EQ(folder.Read("a.svg"), "the user's drawing");
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"a.svg", "c.json"}));
}

TEST(OutputFiles, StagedOutputsThatAreNotCommittedLeaveNothing) {
  KavroFolder folder;
  folder.Write("a.svg", "the user's drawing");
  {
    StagedOutputs staged({{folder.Path("a.svg"), TextContent("new"), "--svg"},
                          {folder.Path("b"), TextContent(""), "--json"}});
  }
  EXPECT_EQ(folder.Read("a.svg"), "the user's drawing");
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"a.svg"});
}

// Points the program's standard output at a file, as a shell's ">>" does,
// for as long as it lives.
class StandardOutputInto {
 public:
  explicit StandardOutputInto(const fs::path &path) : saved_(dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    const int file = open(path.c_str(), O_WRONLY | O_APPEND);
    dup2(file, STDOUT_FILENO);
    close(file);
  }
  ~StandardOutputInto() {
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

TEST(OutputFiles, TheStandardOutputIsWrittenAsTheShellOpenedIt) {
  KavroFolder folder;
  folder.Write("log", "earlier lines\n");
  folder.Write("other", "");
  {
    const StandardOutputInto redirected(folder.Path("log"));
    EXPECT_TRUE(IsStandardOutput(folder.Path("log")));
    EXPECT_FALSE(IsStandardOutput(folder.Path("other")));
    EXPECT_FALSE(IsStandardOutput(folder.Path("missing")));
    WriteOutputs({{folder.Path("log"), TextContent("<svg/>\n"), "--svg"}});
  }
  // Appended, not replaced: the shell's ">>" holds.
  EXPECT_EQ(folder.Read("log"), "earlier lines\n<svg/>\n");
}

// A writer that fails halfway, as one does that meets a number it cannot
// write, after more than the stream buffers has gone out.
void FailsHalfway(std::ostream &out) {
  out << std::string(200000, 'x');
  throw std::runtime_error("a number to write is not finite");
}

TEST(OutputFiles, AWriterThatThrowsLeavesNoFileBehindAndTouchesNoStream) {
  KavroFolder folder;
  folder.Write("b.json", "the user's dump");
  folder.Write("log", "earlier lines\n");
  const std::vector<std::vector<OutputFile>> runs = {
      {{folder.Path("a.svg"), TextContent("new"), "--svg"},
       {folder.Path("b.json"), FailsHalfway, "--json"}},
      {{folder.Path("b.json"), FailsHalfway, "--json"},
       {folder.Path("a.svg"), TextContent("new"), "--svg"}},
      {{folder.Path("log"), FailsHalfway, "--svg"},
       {folder.Path("a.svg"), TextContent("new"), "--json"}},
  };
  for (const std::vector<OutputFile> &files : runs) {
    const StandardOutputInto redirected(folder.Path("log"));
    EXPECT_THROW(WriteOutputs(files), std::runtime_error);
  }
  EXPECT_EQ(folder.Read("b.json"), "the user's dump");
  EXPECT_EQ(folder.Read("log"), "earlier lines\n");
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"b.json", "log"}));
}

TEST(OutputFiles, AStreamGetsWhatItsWriterWroteWhole) {
  KavroFolder folder;
  folder.Write("log", "earlier lines\n");
  const std::string text(300000, 'l');  // several times what the buffers hold
  {
    const StandardOutputInto redirected(folder.Path("log"));
    WriteOutputs({{folder.Path("log"), [&](std::ostream &out) { out << text; }, "--svg"}});
  }
  EXPECT_EQ(folder.Read("log"), "earlier lines\n" + text);
}

struct BadPlace {
  const char *name;
  std::function<void(const KavroFolder &)> setUp;
  std::vector<std::string> paths;  // in the folder; "--svg", then "--json"
  std::string error;               // "{}" stands for the folder
};

void PrintTo(const BadPlace &bad, std::ostream *out) { *out << bad.name; }

class BadPlaceTest : public ::testing::TestWithParam<BadPlace> {};

TEST_P(BadPlaceTest, IsRefusedBeforeARunWithOneLine) {
  KavroFolder folder;
  GetParam().setUp(folder);
  const std::vector<std::string> before = folder.Files();
  std::vector<OutputFile> files;
  for (const std::string &path : GetParam().paths) {
    files.push_back({folder.Root().string() + "/" + path, TextContent("new"),
                     files.empty() ? "--svg" : "--json"});
  }
  std::string expected = GetParam().error;
  for (std::size_t at = expected.find("{}"); at != std::string::npos; at = expected.find("{}")) {
    expected.replace(at, 2, folder.Root().string());
  }
  EXPECT_EQ(ErrorOf([&] { CheckOutputPaths(files); }), expected);
  EXPECT_EQ(ErrorOf([&] { WriteOutputs(files); }), expected);
  EXPECT_EQ(folder.Files(), before);
}

void Nothing(const KavroFolder &) {}

void MakeSocket(const KavroFolder &folder) {
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = folder.Path("socket").string();
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
  close(listener);
}

INSTANTIATE_TEST_SUITE_P(
    Places, BadPlaceTest,
    ::testing::Values(
        BadPlace{"folder",
                 [](const KavroFolder &f) { fs::create_directory(f.Path("sub")); },
                 {"sub"},
                 "{}/sub: is a folder"},
        BadPlace{"missing_folder",
                 Nothing,
                 {"gone/x.svg"},
                 "{}/gone/x.svg: the folder {}/gone does not exist"},
        BadPlace{"file_as_folder",
                 [](const KavroFolder &f) { f.Write("file", "text"); },
                 {"file/x.svg"},
                 "{}/file/x.svg: {}/file is not a folder"},
        BadPlace{"no_file_name", Nothing, {"sub/"}, "\"{}/sub/\" names no file"},
        BadPlace{"socket",
                 MakeSocket,
                 {"socket"},
                 "{}/socket: is a socket (outputs go to files, FIFOs and character devices)"},
        BadPlace{"link_loop",
                 [](const KavroFolder &f) {
                   fs::create_symlink("b", f.Path("a"));
                   fs::create_symlink("a", f.Path("b"));
                 },
                 {"a"},
                 "{}/a: cannot be written: Too many levels of symbolic links"},
        BadPlace{"link_into_missing_folder",
                 [](const KavroFolder &f) { fs::create_symlink("gone/x.svg", f.Path("l")); },
                 {"l"},
                 "{}/l: the folder {}/gone does not exist"}));

INSTANTIATE_TEST_SUITE_P(
    SameFileTwice, BadPlaceTest,
    ::testing::Values(
        BadPlace{
            "same_name", Nothing, {"a.svg", "a.svg"}, "{}/a.svg: given for both --svg and --json"},
        BadPlace{"through_dot",
                 Nothing,
                 {"a.svg", "./a.svg"},
                 "{}/a.svg: given for both --svg and --json"},
        BadPlace{"through_dot_dot",
                 [](const KavroFolder &f) { fs::create_directory(f.Path("sub")); },
                 {"sub/../a.svg", "a.svg"},
                 "{}/sub/../a.svg: given for both --svg and --json"},
        BadPlace{"through_a_link_to_a_new_file",
                 [](const KavroFolder &f) { fs::create_symlink("a.svg", f.Path("l")); },
                 {"a.svg", "l"},
                 "{}/a.svg: given for both --svg and --json"},
        BadPlace{"through_a_linked_folder",
                 [](const KavroFolder &f) {
                   fs::create_directory(f.Path("sub"));
                   fs::create_directory_symlink("sub", f.Path("linked"));
                 },
                 {"sub/a.svg", "linked/a.svg"},
                 "{}/sub/a.svg: given for both --svg and --json"},
        BadPlace{"through_a_link_to_a_file",
                 [](const KavroFolder &f) {
                   f.Write("a.svg", "old");
                   fs::create_symlink("a.svg", f.Path("l"));
                 },
                 {"l", "a.svg"},
                 "{}/l: given for both --svg and --json"},
        BadPlace{"hard_link",
                 [](const KavroFolder &f) {
                   f.Write("a.svg", "old");
                   fs::create_hard_link(f.Path("a.svg"), f.Path("b.svg"));
                 },
                 {"a.svg", "b.svg"},
                 "{}/a.svg: given for both --svg and --json"},
        BadPlace{"one_fifo",
                 [](const KavroFolder &f) { mkfifo(f.Path("p").c_str(), 0600); },
                 {"p", "./p"},
                 "{}/p: given for both --svg and --json"}));

}  // namespace
}  // namespace kavro::app
