/*
 * Tests the output staging through its public calls. Each test builds files in a scratch folder,
 * calls WriteOutputs, StagedOutputs, CheckOutputPaths or IsStandardOutput, and then compares the
 * folder's names and contents with what the user had before. Failures are caused from outside the
 * code under test: a file size limit, a FIFO whose reader hangs up, a folder put where a rename
 * lands, a writer that throws, and signals sent to a forked child. Parameterized suites list bad
 * places, paths given twice, inputs reached by other names and leftover temporaries, each as a
 * setup function with the expected message or result.
 */
#include "app/output_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

// Returns the message of the OutputError that `write` throws, or "(no error)", so a missing
// failure shows as a mismatched string in EXPECT_EQ. Exceptions of other types are not caught here
// and pass through.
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
  // The mode includes group_read, which a new file would not be expected to get from nothing, so
  // the last check can tell that the replacement took the old file's mode.
  fs::permissions(folder.Path("b.json"),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const std::string text(100000, 'x');
  WriteOutputs({{folder.Path("a.svg"), TextContent(text), "--svg"},
                {folder.Path("b.json"), TextContent("new\n"), "--json"}});
  EXPECT_EQ(folder.Read("a.svg"), text);
  EXPECT_EQ(folder.Read("b.json"), "new\n");
  // Exactly the two names: neither a temporary nor a second name of the replaced b.json may be
  // left in the folder.
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"a.svg", "b.json"}));
  // The replaced file keeps its permissions.
  EXPECT_EQ(fs::status(folder.Path("b.json")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(OutputFiles, AFileThatCannotBeWrittenLeavesTheOthersAsTheyWere) {
  KavroFolder folder;
  folder.Write("a.svg", "the user's drawing");
  // The second file's folder is missing, so the whole call fails before a.svg, which comes first,
  // is touched.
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
  // SIGXFSZ is ignored, because its default action would kill the process when a write passes
  // RLIMIT_FSIZE; ignored, the write fails with EFBIG instead. Only the soft limit is lowered and
  // the hard limit is kept, so the destructor can raise the soft limit back again.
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
    // With 4096 bytes allowed, "small" fits but the 10000 bytes of the second file do not. Its
    // temporary therefore fails partway, after the first file's temporary has already been
    // written, and both must vanish.
    const FileSizeLimit limit(4096);
    error = ErrorOf([&] {
      WriteOutputs({{folder.Path("a.svg"), TextContent("small"), "--svg"},
                    {folder.Path("b.json"), TextContent(std::string(10000, 'j')), "--json"}});
    });
  }
  // "File too large" is the system's text for EFBIG. The limit's scope has already closed here, so
  // the reads below run without it.
  EXPECT_EQ(error, folder.Path("b.json").string() + ": cannot be written: File too large");
  EXPECT_EQ(folder.Read("b.json"), "the user's dump");
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"b.json"});
}

TEST(OutputFiles, ALinkStaysALinkAndItsTargetIsReplacedInItsOwnFolder) {
  KavroFolder folder;
  fs::create_directory(folder.Path("art"));
  folder.Write("art/old.svg", "old");
  // A relative target is resolved from the link's own folder, so this link reaches art/old.svg.
  // The next link is absolute and names a file that does not exist yet.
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
  // The temporaries go beside the targets in art, so that folder is listed too, to prove that
  // nothing was left there.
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
  // The reader's content is compared whole. It must arrive complete and in order, even though the
  // pipe cannot hold it all at once.
  EXPECT_EQ(reader.Read(), svg);
  EXPECT_TRUE(fs::is_fifo(folder.Path("pipe")));
  EXPECT_EQ(folder.Read("b.json"), "json");
}

TEST(OutputFiles, AFifoWhoseReaderLeavesFailsBeforeAnyFileIsReplaced) {
  KavroFolder folder;
  folder.Write("b.json", "the user's dump");
  FifoReader reader(folder.Path("pipe"), /*hangUp=*/true);
  // The failure is expected as a message, so a write into a pipe with no reader must fail with
  // EPIPE and not end the test process by SIGPIPE. b.json is listed first, yet stays as it was:
  // the stream's failure comes before any rename.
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
  // The second call below replaces a file that already exists under this longest name. Both the
  // new-file path and the replacing path must therefore work with it.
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
    // The constructor writes all three temporaries now. The test then changes c.json before Commit
    // is called.
    StagedOutputs staged({{folder.Path("a.svg"), TextContent("new svg"), "--svg"},
                          {folder.Path("b.json"), TextContent("new json"), "--json"},
                          {folder.Path("c.json"), TextContent("new dump"), "--json"}});
    // Something takes the last place between the checks and the renames.
    fs::remove(folder.Path("c.json"));
    // A folder, here not even empty, now stands where the last rename lands, so that rename fails
    // with EISDIR after a.svg and b.json have already been renamed into place.
    fs::create_directories(folder.Path("c.json/inside"));
    EXPECT_EQ(ErrorOf([&] { staged.Commit(); }),
              folder.Path("c.json").string() + ": cannot be written: Is a directory");
  }
  // The checks run after the object's scope has ended, so they cover both the rollback in Commit
  // and the cleanup in the destructor: a.svg is back, b.json is gone, and no temporary remains.
  EXPECT_EQ(folder.Read("a.svg"), "the user's drawing");
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"a.svg", "c.json"}));
}

TEST(OutputFiles, StagedOutputsThatAreNotCommittedLeaveNothing) {
  KavroFolder folder;
  folder.Write("a.svg", "the user's drawing");
  {
    // Without Commit, the destructor alone must remove both temporaries, including the one for the
    // empty content.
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
  // The old descriptor 1 is duplicated first, so it can be put back later. stdout is flushed
  // before dup2, so that bytes already buffered by stdio go to the old target and not into the
  // file. The file is opened without O_CREAT, so it must exist beforehand; each test here writes
  // it first.
  explicit StandardOutputInto(const fs::path &path) : saved_(dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    const int file = open(path.c_str(), O_WRONLY | O_APPEND);
    dup2(file, STDOUT_FILENO);
    // After dup2, descriptor 1 refers to the file, so the extra descriptor can be closed.
    close(file);
  }
  ~StandardOutputInto() {
    // Flushing before the restore sends any bytes written in the meantime into the file, not to
    // the saved output.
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
    // IsStandardOutput compares the files themselves: "other" is a real file that stdout does not
    // reach, and "missing" does not exist at all.
    EXPECT_TRUE(IsStandardOutput(folder.Path("log")));
    EXPECT_FALSE(IsStandardOutput(folder.Path("other")));
    EXPECT_FALSE(IsStandardOutput(folder.Path("missing")));
    // The path is a plain file, with standardOutput left false. Because stdout reaches this file,
    // it is written through the stream and not replaced by a rename.
    WriteOutputs({{folder.Path("log"), TextContent("<svg/>\n"), "--svg"}});
  }
  // Appended, not replaced: the shell's ">>" holds.
  EXPECT_EQ(folder.Read("log"), "earlier lines\n<svg/>\n");
}

// A writer that fails halfway, as one does that meets a number it cannot
// write, after more than the stream buffers has gone out.
void FailsHalfway(std::ostream &out) {
  out << std::string(200000, 'x');
  // This is a std::runtime_error and not an OutputError, so ErrorOf would let it through; the test
  // below uses EXPECT_THROW instead.
  throw std::runtime_error("a number to write is not finite");
}

TEST(OutputFiles, AWriterThatThrowsLeavesNoFileBehindAndTouchesNoStream) {
  KavroFolder folder;
  folder.Write("b.json", "the user's dump");
  folder.Write("log", "earlier lines\n");
  // The failing writer comes after a good file, then before one, and then it is the one whose file
  // is the redirected standard output.
  const std::vector<std::vector<OutputFile>> runs = {
      {{folder.Path("a.svg"), TextContent("new"), "--svg"},
       {folder.Path("b.json"), FailsHalfway, "--json"}},
      {{folder.Path("b.json"), FailsHalfway, "--json"},
       {folder.Path("a.svg"), TextContent("new"), "--svg"}},
      {{folder.Path("log"), FailsHalfway, "--svg"},
       {folder.Path("a.svg"), TextContent("new"), "--json"}},
  };
  for (const std::vector<OutputFile> &files : runs) {
    // stdout is redirected again for each run and restored at the end of each iteration.
    const StandardOutputInto redirected(folder.Path("log"));
    EXPECT_THROW(WriteOutputs(files), std::runtime_error);
  }
  EXPECT_EQ(folder.Read("b.json"), "the user's dump");
  // The log still holds only its first line, so none of the 200000 bytes the writer produced
  // reached the stream.
  EXPECT_EQ(folder.Read("log"), "earlier lines\n");
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"b.json", "log"}));
}

TEST(OutputFiles, AStreamGetsWhatItsWriterWroteWhole) {
  KavroFolder folder;
  folder.Write("log", "earlier lines\n");
  const std::string text(300000, 'l');  // several times what the buffers hold
  {
    const StandardOutputInto redirected(folder.Path("log"));
    // Commit copies the staged content into the stream, so the whole text must follow the earlier
    // line, in order and without a gap.
    WriteOutputs({{folder.Path("log"), [&](std::ostream &out) { out << text; }, "--svg"}});
  }
  EXPECT_EQ(folder.Read("log"), "earlier lines\n" + text);
}

// One refused case: `setUp` prepares the folder, the paths are relative to it, and the message
// must match once "{}" is replaced.
struct BadPlace {
  const char *name;
  std::function<void(const KavroFolder &)> setUp;
  std::vector<std::string> paths;  // in the folder; "--svg", then "--json"
  std::string error;               // "{}" stands for the folder
};

// gtest prints the case name instead of dumping the struct's bytes in test names and failures.
void PrintTo(const BadPlace &bad, std::ostream *out) { *out << bad.name; }

class BadPlaceTest : public ::testing::TestWithParam<BadPlace> {};

TEST_P(BadPlaceTest, IsRefusedBeforeARunWithOneLine) {
  KavroFolder folder;
  GetParam().setUp(folder);
  // `before` is taken after setUp, so the final check shows that neither call added or removed a
  // name.
  const std::vector<std::string> before = folder.Files();
  std::vector<OutputFile> files;
  for (const std::string &path : GetParam().paths) {
    // Joining as text keeps a trailing slash and "./" exactly as the case wrote them. The first
    // path gets --svg and any later one gets --json.
    files.push_back({folder.Root().string() + "/" + path, TextContent("new"),
                     files.empty() ? "--svg" : "--json"});
  }
  std::string expected = GetParam().error;
  // Every "{}" is replaced: "{}/gone/x.svg: the folder {}/gone does not exist" holds two of them,
  // and both become the root.
  for (std::size_t at = expected.find("{}"); at != std::string::npos; at = expected.find("{}")) {
    expected.replace(at, 2, folder.Root().string());
  }
  // The check alone and the full write must both refuse the case with the same one line.
  EXPECT_EQ(ErrorOf([&] { CheckOutputPaths(files); }), expected);
  EXPECT_EQ(ErrorOf([&] { WriteOutputs(files); }), expected);
  EXPECT_EQ(folder.Files(), before);
}

// The setup for cases that need no files made beforehand.
void Nothing(const KavroFolder &) {}

// Binding a Unix socket creates its file in the folder. That file stays after the listener is
// closed, which is all the test needs.
void MakeSocket(const KavroFolder &folder) {
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = folder.Path("socket").string();
  // sun_path must hold the path and its terminating NUL, which the memcpy below copies with size()
  // + 1.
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
                   // Two links that point at each other, so resolving either one never ends and
                   // fails with ELOOP.
                   fs::create_symlink("b", f.Path("a"));
                   fs::create_symlink("a", f.Path("b"));
                 },
                 {"a"},
                 "{}/a: cannot be written: Too many levels of symbolic links"},
        BadPlace{"link_into_missing_folder",
                 [](const KavroFolder &f) { fs::create_symlink("gone/x.svg", f.Path("l")); },
                 {"l"},
                 "{}/l: the folder {}/gone does not exist"}));

// In each of these cases, the message names the path given first.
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
                   // "linked" is another name for "sub", so both paths reach one file through
                   // different folders.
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
                   // One file with two names: the check compares the file itself, not its names.
                   fs::create_hard_link(f.Path("a.svg"), f.Path("b.svg"));
                 },
                 {"a.svg", "b.svg"},
                 "{}/a.svg: given for both --svg and --json"},
        BadPlace{"one_fifo",
                 [](const KavroFolder &f) { mkfifo(f.Path("p").c_str(), 0600); },
                 {"p", "./p"},
                 "{}/p: given for both --svg and --json"}));

// An output that is one of the run's inputs, by whatever name reaches it.
struct InputInTheWay {
  // Names the case in test output, through PrintTo below.
  const char *name;
  // Makes the other name, if any, under which `output` reaches in.svg.
  std::function<void(const KavroFolder &)> setUp;
  std::string output;  // in the folder, for --svg; the input is "in.svg"
};

void PrintTo(const InputInTheWay &bad, std::ostream *out) { *out << bad.name; }

class InputInTheWayTest : public ::testing::TestWithParam<InputInTheWay> {};

TEST_P(InputInTheWayTest, IsRefusedAndNothingIsWritten) {
  KavroFolder folder;
  folder.Write("in.svg", "the user's symbol");
  GetParam().setUp(folder);
  const std::vector<std::string> before = folder.Files();
  // new.json is no input, so the refusal must come from the second output, which carries --svg.
  const std::vector<OutputFile> files = {
      {folder.Path("new.json"), TextContent("new"), "--json"},
      {folder.Path(GetParam().output), TextContent("new"), "--svg"}};
  const std::vector<RunInput> inputs = {{folder.Path("script.json"), "the script"},
                                        {folder.Path("in.svg"), "an SVG file of the script"}};
  // The message gives the output as the user named it, the option, the input's path and its role.
  const std::string expected = folder.Path(GetParam().output).string() +
                               ": --svg would replace the run's input " +
                               folder.Path("in.svg").string() + " (an SVG file of the script)";
  // Both the check alone and the full write must throw exactly ReplacesAnInput. ADD_FAILURE
  // records a call that did not throw, and the loop goes on to the next one.
  for (const std::function<void()> &check : std::vector<std::function<void()>>{
           [&] { CheckOutputPaths(files, inputs); }, [&] { WriteOutputs(files, inputs); }}) {
    try {
      check();
      ADD_FAILURE() << "no error";
    } catch (const ReplacesAnInput &error) {
      EXPECT_EQ(error.what(), expected);
    }
  }
  EXPECT_EQ(folder.Read("in.svg"), "the user's symbol");
  EXPECT_EQ(folder.Files(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Names, InputInTheWayTest,
    ::testing::Values(
        InputInTheWay{"same_name", Nothing, "in.svg"},
        InputInTheWay{"through_dot_dot",
                      [](const KavroFolder &f) { fs::create_directory(f.Path("sub")); },
                      "sub/../in.svg"},
        InputInTheWay{"symbolic_link",
                      [](const KavroFolder &f) { fs::create_symlink("in.svg", f.Path("l.svg")); },
                      "l.svg"},
        InputInTheWay{"link_to_a_link",
                      [](const KavroFolder &f) {
                        // A chain of two links, l2 to l1 to in.svg, is followed to its end.
                        fs::create_symlink("in.svg", f.Path("l1"));
                        fs::create_symlink("l1", f.Path("l2"));
                      },
                      "l2"},
        InputInTheWay{
            "linked_folder",
            [](const KavroFolder &f) { fs::create_directory_symlink(".", f.Path("here")); },
            "here/in.svg"},
        InputInTheWay{"hard_link",
                      [](const KavroFolder &f) {
                        // A second hard link has no link to follow; only comparing the files shows
                        // that it is in.svg.
                        fs::create_hard_link(f.Path("in.svg"), f.Path("second.svg"));
                      },
                      "second.svg"}));

TEST(OutputFiles, AFileLikeAnInputButNotItIsWritten) {
  KavroFolder folder;
  folder.Write("in.svg", "the user's symbol");
  // A copy has the same content but is a different file, so it may be written.
  fs::copy_file(folder.Path("in.svg"), folder.Path("copy.svg"));
  WriteOutputs({{folder.Path("copy.svg"), TextContent("new"), "--svg"}},
               {{folder.Path("in.svg"), "an SVG file of the script"},
                {folder.Path("gone.svg"), "an SVG file of the script"}});
  EXPECT_EQ(folder.Read("copy.svg"), "new");
  EXPECT_EQ(folder.Read("in.svg"), "the user's symbol");
}

TEST(OutputFiles, AStandardOutputThatIsAnInputIsRefused) {
  KavroFolder folder;
  folder.Write("in.svg", "the user's symbol");
  const std::vector<RunInput> inputs = {{folder.Path("in.svg"), "an SVG file of the script"}};
  {
    const StandardOutputInto redirected(folder.Path("in.svg"));
    // The path is "-", with standardOutput set. Stdout reaches in.svg, so the file that stdout
    // reaches is compared with the inputs.
    EXPECT_THROW(WriteOutputs({{"-", TextContent("new"), "--json", true}}, inputs),
                 ReplacesAnInput);
  }
  EXPECT_EQ(folder.Read("in.svg"), "the user's symbol");
}

// The names in `folder` that outputs on their way take.
std::vector<std::string> Temporaries(const KavroFolder &folder) {
  std::vector<std::string> names;
  for (const std::string &name : folder.Files()) {
    // rfind from position 0 is a test for names that start with the prefix.
    if (name.rfind(".kavro-", 0) == 0) names.push_back(name);
  }
  return names;
}

// Runs `body` in a child process and returns the signal that ended it, or
// -1 when it ended otherwise. `whileRunning` runs meanwhile, with the
// child's process number.
int EndingSignal(
    const std::function<void()> &body,
    const std::function<void(pid_t)> &whileRunning = [](pid_t) {}) {
  // The child runs `body` and leaves through _exit, so neither its exit handlers nor gtest's
  // teardown run in the child.
  const pid_t child = fork();
  if (child == 0) {
    body();
    _exit(0);
  }
  whileRunning(child);
  int status = 0;
  waitpid(child, &status, 0);
  // -1 covers any ordinary exit, whatever its status.
  return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

// One signal to test with, with the name gtest prints for the case.
struct EndingSignalCase {
  const char *name;
  int signal;
};

void PrintTo(const EndingSignalCase &ending, std::ostream *out) { *out << ending.name; }

class EndingSignalTest : public ::testing::TestWithParam<EndingSignalCase> {};

// Many outputs, more than one block of names holds, the last of which is
// ended by the signal halfway through its writing.
TEST_P(EndingSignalTest, WhileWritingRemovesEveryTemporary) {
  KavroFolder folder;
  folder.Write("a.svg", "the user's drawing");
  const int signal = GetParam().signal;
  const int ended = EndingSignal([&] {
    std::vector<OutputFile> files = {{folder.Path("a.svg"), TextContent("new"), "--svg"}};
    // This gives 102 outputs in all: a.svg, 100 dialogs and last.json.
    for (int i = 0; i < 100; ++i) {
      files.push_back({folder.Path("dialog-" + std::to_string(i) + ".svg"),
                       TextContent(std::string(1000, 'd')), "--dialogs"});
    }
    files.push_back({folder.Path("last.json"),
                     [signal](std::ostream &out) {
                       // The flush pushes the bytes out of the stream's buffer into the temporary,
                       // so the signal comes while a temporary holds content.
                       out << std::string(200000, 'j');
                       out.flush();
                       raise(signal);
                     },
                     "--json"});
    WriteOutputs(std::move(files));
  });
  // The process must still end by that very signal, so the removal may not turn its end into an
  // ordinary exit.
  EXPECT_EQ(ended, signal);
  // Every temporary is gone, including a.svg's replacement; only the user's file is left.
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"a.svg"});
  EXPECT_EQ(folder.Read("a.svg"), "the user's drawing");
}

// The FIFO is open for reading and never read: the writer fills it and
// waits, until the signal comes.
TEST_P(EndingSignalTest, WhileAWriteIntoAFifoWaitsRemovesEveryTemporary) {
  KavroFolder folder;
  folder.Write("a.svg", "the user's drawing");
  ASSERT_EQ(mkfifo(folder.Path("pipe").c_str(), 0600), 0);
  // O_NONBLOCK lets the open return without waiting for a writer. The descriptor is never read, so
  // the pipe fills up.
  const int reader = open(folder.Path("pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const int ended = EndingSignal(
      [&] {
        WriteOutputs({{folder.Path("a.svg"), TextContent("new"), "--svg"},
                      {folder.Path("pipe"), TextContent(std::string(1 << 20, 'p')), "--json"}});
      },
      [&](pid_t child) {
        // Full when the writer waits: then the temporary is there to remove.
        const int capacity = fcntl(reader, F_GETPIPE_SZ);
        const auto deadline = std::chrono::steady_clock::now() + testing::kFifoPatience;
        int queued = 0;
        // The polling stops when the pipe is full or when the deadline passes. The check after it
        // then fails the test rather than letting it hang.
        while ((ioctl(reader, FIONREAD, &queued) != 0 || queued < capacity) &&
               std::chrono::steady_clock::now() < deadline) {
          usleep(1000);
        }
        EXPECT_EQ(queued, capacity);
        // The one named temporary is a.svg's: the stream's staging file has no name.
        EXPECT_EQ(Temporaries(folder).size(), 1u);
        kill(child, GetParam().signal);
      });
  // The reader is closed only after the child has ended, so the writer never saw a reader leave.
  close(reader);
  EXPECT_EQ(ended, GetParam().signal);
  // The FIFO itself stays; only the temporary is removed.
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"a.svg", "pipe"}));
  EXPECT_EQ(folder.Read("a.svg"), "the user's drawing");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignalTest,
                         ::testing::Values(EndingSignalCase{"interrupt", SIGINT},
                                           EndingSignalCase{"terminate", SIGTERM},
                                           EndingSignalCase{"hang_up", SIGHUP},
                                           EndingSignalCase{"abort", SIGABRT}));

TEST(OutputFiles, AnIgnoredSignalStaysIgnored) {
  KavroFolder folder;
  const int ended = EndingSignal([&] {
    // Ignored before the staging begins, so the raise below must do nothing: the run ends normally
    // and commits the file.
    std::signal(SIGHUP, SIG_IGN);
    WriteOutputs({{folder.Path("a.svg"),
                   [](std::ostream &out) {
                     out << "drawn";
                     raise(SIGHUP);
                   },
                   "--svg"}});
  });
  EXPECT_EQ(ended, -1);
  EXPECT_EQ(folder.Read("a.svg"), "drawn");
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"a.svg"});
}

// A process that has ended, whose number no process has for now.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  // Reaping the child frees its number, so no zombie holds it.
  waitpid(child, nullptr, 0);
  return child;
}

struct LeftOver {
  const char *name;
  // `make` receives the name prefix of an ended process; `removed` tells whether the next write
  // beside the file deletes it.
  std::function<void(const KavroFolder &, const std::string &)> make;  // makes "leftover"
  bool removed;
};

void PrintTo(const LeftOver &leftOver, std::ostream *out) { *out << leftOver.name; }

class LeftOverTest : public ::testing::TestWithParam<LeftOver> {};

// The temporaries a killed process left are removed by the next run that
// writes beside them, when they are provably such leftovers.
TEST_P(LeftOverTest, IsRemovedOnlyWhenProvablyALeftOver) {
  KavroFolder folder;
  // Each case builds its file from the prefix of a process that has just ended, unless it needs
  // another process number.
  GetParam().make(folder, TemporaryNamePrefix(EndedProcess()));
  const std::vector<std::string> before = folder.Files();
  WriteOutputs({{folder.Path("a.svg"), TextContent("new"), "--svg"}});
  // When the leftover is removed, only a.svg is expected; otherwise all earlier names are, plus
  // a.svg. The list is sorted because a.svg is appended last.
  std::vector<std::string> expected = GetParam().removed ? std::vector<std::string>{} : before;
  expected.push_back("a.svg");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Files(), expected);
}

void WriteNamed(const KavroFolder &folder, const std::string &name) {
  folder.Write(name, "half a drawing");
}

INSTANTIATE_TEST_SUITE_P(
    Names, LeftOverTest,
    ::testing::Values(LeftOver{"ended_process",
                               [](const KavroFolder &f, const std::string &prefix) {
                                 // The one case expected removed: the right pattern, this system's
                                 // tag, a dead process, and a plain file of the user's with one
                                 // name.
                                 WriteNamed(f, prefix + "0123456789abcdef.tmp");
                               },
                               true},
                      LeftOver{"living_process",
                               [](const KavroFolder &f, const std::string &) {
                                 // Process 1 is always running in its process namespace, so its
                                 // file stays.
                                 WriteNamed(f, TemporaryNamePrefix(1) + "0123456789abcdef.tmp");
                               },
                               false},
                      LeftOver{"this_process",
                               [](const KavroFolder &f, const std::string &) {
                                 // The running process itself is alive, so this file stays.
                                 WriteNamed(f,
                                            TemporaryNamePrefix(getpid()) + "0123456789abcdef.tmp");
                               },
                               false},
                      LeftOver{"another_system",
                               [](const KavroFolder &f, const std::string &prefix) {
                                 std::string name = prefix + "0123456789abcdef.tmp";
                                 // Index 7 is the first character after ".kavro-", the start of
                                 // the system tag. Swapping 'f' and 'e' always changes that
                                 // character.
                                 name[7] = name[7] == 'f' ? 'e' : 'f';
                                 WriteNamed(f, name);
                               },
                               false},
                      LeftOver{"second_name_of_a_replaced_file",
                               [](const KavroFolder &f, const std::string &prefix) {
                                 // It has the same prefix but ends in ".old", the second name of a
                                 // replaced file, which is never removed.
                                 WriteNamed(f, prefix + "0123456789abcdef.old");
                               },
                               false},
                      LeftOver{"not_our_pattern",
                               [](const KavroFolder &f, const std::string &prefix) {
                                 // These differ from the removed case in one way each: capital
                                 // letters, one character short, a trailing '~', and no system or
                                 // process part.
                                 WriteNamed(f, prefix + "0123456789ABCDEF.tmp");
                                 WriteNamed(f, prefix + "0123456789abcde.tmp");
                                 WriteNamed(f, prefix + "0123456789abcdef.tmp~");
                                 WriteNamed(f, ".kavro-0123456789abcdef.tmp");
                               },
                               false},
                      LeftOver{"symbolic_link",
                               [](const KavroFolder &f, const std::string &prefix) {
                                 WriteNamed(f, "drawing.svg");
                                 // A link with the leftover's name is not a regular file, so it
                                 // stays, and so does the file it points to.
                                 fs::create_symlink("drawing.svg",
                                                    f.Path(prefix + "0123456789abcdef.tmp"));
                               },
                               false},
                      LeftOver{"file_with_another_name",
                               [](const KavroFolder &f, const std::string &prefix) {
                                 WriteNamed(f, "drawing.svg");
                                 // The file has a second name, drawing.svg, so it stays.
                                 fs::create_hard_link(f.Path("drawing.svg"),
                                                      f.Path(prefix + "0123456789abcdef.tmp"));
                               },
                               false},
                      LeftOver{"folder",
                               [](const KavroFolder &f, const std::string &prefix) {
                                 // A folder with the pattern is not a regular file, so it stays.
                                 fs::create_directory(f.Path(prefix + "0123456789abcdef.tmp"));
                               },
                               false}));

}  // namespace
}  // namespace kavro::app
