#include "app/output_files.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>
#include <streambuf>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "app/removed_on_signal.h"

#ifdef _WIN32
#include <process.h>

#include <sstream>
#else
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kavro::app {

namespace fs = std::filesystem;

namespace {

// The content of an output that goes into a stream, made before the stream
// is touched.
class Spool {
 public:
  // Runs the writer; an error of the temporary storage is returned, what the
  // writer throws passes through.
  std::error_code Fill(const ContentWriter &write);
#ifdef _WIN32
  // Sends the content into `out`.
  std::error_code CopyTo(std::ostream &out) const;

 private:
  std::string text_;
#else
  // Sends the content into the file open at `descriptor`.
  std::error_code CopyTo(int descriptor);

 private:
  std::unique_ptr<std::FILE, int (*)(std::FILE *)> file_{nullptr, &std::fclose};
#endif
};

}  // namespace

// How a file gets to its place.
enum class Delivery {
  Replace,         // a regular file, new or replaced whole, by a rename
  Stream,          // a FIFO or a character device, written straight into
  StandardStream,  // the program's standard output or error, as opened
};

struct StagedOutputs::Staged {
  const OutputFile *file = nullptr;
  Delivery delivery = Delivery::Replace;
  fs::path place;           // Replace: the file itself, past any links
  bool exists = false;      // Replace: a file is there now
  int descriptor = -1;      // StandardStream: 1 or 2
  fs::path temporary;       // Replace: the new content beside the place
  fs::path backup;          // Replace: the earlier file, until the commit is done
  bool keepBackup = false;  // the earlier file could not be put back
  Spool spool;              // Stream and StandardStream: the content
  RemovedOnSignal temporaryRemoval;
  RemovedOnSignal backupRemoval;
};

namespace {

using Staged = StagedOutputs::Staged;

// As many links as the kernel follows in one path.
constexpr int kMaxLinks = 40;

constexpr const char *kWritableKinds = " (outputs go to files, FIFOs and character devices)";

[[noreturn]] void Fail(const OutputFile &file, const std::string &what) {
  throw OutputError(file.path.string() + ": " + what);
}

// The file's writer, whose failures name the file they were for.
ContentWriter NamingItsFile(const OutputFile &file) {
  return [&file](std::ostream &out) {
    try {
      file.write(out);
    } catch (const OutputError &error) {
      Fail(file, error.what());
    }
  };
}

fs::path FolderOf(const fs::path &path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

std::string Hex(uint64_t bits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (char &digit : text) {
    digit = kDigits[bits >> 60];
    bits <<= 4;
  }
  return text;
}

#ifdef _WIN32

int StandardStreamOf(const fs::path &) { return -1; }

long CurrentProcess() { return _getpid(); }

// Windows has no tag of its running system: leftovers are never proven.
uint64_t SystemTag() { return 0; }

bool IsLeftOverTemporary(const fs::path &) { return false; }

bool SameExistingFile(const fs::path &a, const fs::path &b) {
  std::error_code error;
  return fs::equivalent(a, b, error);
}

std::error_code WriteNewFile(const fs::path &path, const ContentWriter &write) {
  std::error_code error;
  if (fs::exists(path, error)) return std::make_error_code(std::errc::file_exists);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  try {
    write(out);
  } catch (...) {
    out.close();
    fs::remove(path, error);
    throw;
  }
  out.close();
  if (out) return {};
  fs::remove(path, error);
  return std::make_error_code(std::errc::io_error);
}

std::error_code Spool::Fill(const ContentWriter &write) {
  std::ostringstream out;
  write(out);
  text_ = std::move(out).str();
  return {};
}

std::error_code Spool::CopyTo(std::ostream &out) const {
  out.write(text_.data(), static_cast<std::streamsize>(text_.size())).flush();
  return out ? std::error_code() : std::make_error_code(std::errc::io_error);
}

void WriteInto(Staged &staged) {
  std::ofstream out(staged.file->path, std::ios::binary);
  if (staged.spool.CopyTo(out)) Fail(*staged.file, "cannot be written");
}

void WriteToStandardStream(Staged &staged) {
  std::ostream &out = staged.descriptor == 1 ? std::cout : std::cerr;
  if (staged.spool.CopyTo(out)) Fail(*staged.file, "cannot be written");
}

#else

std::error_code LastError() { return {errno, std::generic_category()}; }

bool SameFile(const struct stat &a, const struct stat &b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether both paths reach one file that exists, whatever its type (the
// standard library's equivalent() refuses FIFOs and devices).
bool SameExistingFile(const fs::path &a, const fs::path &b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         SameFile(first, second);
}

// 1 or 2 when `path` is the file of the program's standard output or error,
// else -1.
int StandardStreamOf(const fs::path &path) {
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0) return -1;
  for (const int descriptor : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat stream {};
    if (::fstat(descriptor, &stream) == 0 && SameFile(stream, file)) return descriptor;
  }
  return -1;
}

long CurrentProcess() { return static_cast<long>(::getpid()); }

// A tag of the running system as its processes see it: its boot and its
// process namespace, which together tell what a process number names. 0
// when the system does not tell.
uint64_t SystemTag() {
  static const uint64_t tag = [] {
    std::string boot;
    std::getline(std::ifstream("/proc/sys/kernel/random/boot_id"), boot);
    std::error_code error;
    const fs::path processes = fs::read_symlink("/proc/self/ns/pid", error);
    if (boot.empty() || error) return uint64_t{0};
    // FNV-1a, 64 bits.
    uint64_t hash = 14695981039346656037u;
    for (const char c : boot + " " + processes.string()) {
      hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    }
    return hash == 0 ? uint64_t{1} : hash;
  }();
  return tag;
}

// The process number in a temporary's name, past its prefix
// ".kavro-<system>-": "<process>-<16 hex digits>.tmp"; 0 for another name.
long ProcessOfTemporary(std::string_view rest) {
  constexpr std::string_view kSuffix = ".tmp";
  constexpr std::size_t kRandomDigits = 16;
  if (!rest.ends_with(kSuffix)) return 0;
  rest.remove_suffix(kSuffix.size());
  if (rest.size() < kRandomDigits + 2 || rest[rest.size() - kRandomDigits - 1] != '-') return 0;
  const std::string_view random = rest.substr(rest.size() - kRandomDigits);
  if (!std::all_of(random.begin(), random.end(),
                   [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); })) {
    return 0;
  }
  rest.remove_suffix(kRandomDigits + 1);
  pid_t process = 0;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), process);
  const bool whole = error == std::errc() && end == rest.data() + rest.size() && rest[0] != '0';
  return whole && process > 0 ? process : 0;
}

// Whether `path` is a temporary left by a process of this system that no
// longer runs: one of ours, which nothing will rename or remove.
bool IsLeftOverTemporary(const fs::path &path) {
  const uint64_t tag = SystemTag();
  const std::string name = path.filename().string();
  const std::string prefix = ".kavro-" + Hex(tag) + "-";
  if (tag == 0 || name.rfind(prefix, 0) != 0) return false;
  const long process = ProcessOfTemporary(std::string_view(name).substr(prefix.size()));
  if (process == 0 || process == CurrentProcess()) return false;
  if (::kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH) return false;
  struct stat file {};
  return ::lstat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode) && file.st_uid == ::geteuid() &&
         file.st_nlink == 1;
}

// While it lives, writing into a pipe that nobody reads any more fails with
// EPIPE, instead of the signal ending the program.
class BrokenPipeAsError {
 public:
  BrokenPipeAsError() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
  }
  ~BrokenPipeAsError() {
    // Takes back the signal a failed write raised, so that it does not
    // arrive once it is unblocked.
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE) == 1 && sigismember(&previous_, SIGPIPE) == 0) {
      const timespec now{0, 0};
      sigtimedwait(&pipe_, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  BrokenPipeAsError(const BrokenPipeAsError &) = delete;
  BrokenPipeAsError &operator=(const BrokenPipeAsError &) = delete;

 private:
  sigset_t pipe_;
  sigset_t previous_;
};

std::error_code WriteAll(int descriptor, std::string_view content) {
  while (!content.empty()) {
    const ssize_t written = ::write(descriptor, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

// An output stream's buffer over a file descriptor. A write that fails
// makes the stream bad and is remembered; later output is dropped.
class DescriptorBuffer final : public std::streambuf {
 public:
  explicit DescriptorBuffer(int descriptor) : descriptor_(descriptor), buffer_(kSize) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }
  DescriptorBuffer(const DescriptorBuffer &) = delete;
  DescriptorBuffer &operator=(const DescriptorBuffer &) = delete;

  // Writes what is buffered; the first error met, if any.
  std::error_code Flush() {
    Drain();
    return error_;
  }

 protected:
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return Drain() ? 0 : -1; }

 private:
  static constexpr std::size_t kSize = std::size_t{1} << 16;

  bool Drain() {
    if (!error_) {
      error_ = WriteAll(descriptor_, {pbase(), static_cast<std::size_t>(pptr() - pbase())});
    }
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return !error_;
  }

  int descriptor_;
  std::vector<char> buffer_;
  std::error_code error_;
};

// Runs `write` into the file open at `descriptor`; the first error of the
// file, if any. What the writer throws passes through.
std::error_code WriteContent(int descriptor, const ContentWriter &write) {
  DescriptorBuffer buffer(descriptor);
  std::ostream out(&buffer);
  write(out);
  return buffer.Flush();
}

// Creates the file, which must not exist yet (not even as a link), and
// writes the content into it; a file that cannot be written whole, or whose
// writer throws, is removed.
std::error_code WriteNewFile(const fs::path &path, const ContentWriter &write) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descriptor < 0) return LastError();
  std::error_code error;
  try {
    error = WriteContent(descriptor, write);
  } catch (...) {
    ::close(descriptor);
    ::unlink(path.c_str());
    throw;
  }
  if (::close(descriptor) != 0 && !error) error = LastError();
  if (error) ::unlink(path.c_str());
  return error;
}

// The content waits in an unnamed temporary file, so that a large output
// bound for a pipe takes no memory.
std::error_code Spool::Fill(const ContentWriter &write) {
  file_.reset(std::tmpfile());
  if (file_ == nullptr) return LastError();
  return WriteContent(fileno(file_.get()), write);
}

std::error_code Spool::CopyTo(int descriptor) {
  const int spooled = fileno(file_.get());
  if (::lseek(spooled, 0, SEEK_SET) != 0) return LastError();
  std::vector<char> buffer(std::size_t{1} << 16);
  for (;;) {
    const ssize_t got = ::read(spooled, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return LastError();
    if (got == 0) return {};
    const std::error_code error =
        WriteAll(descriptor, {buffer.data(), static_cast<std::size_t>(got)});
    if (error) return error;
  }
}

// Writes into a FIFO or a device as it is: no file is made or replaced.
// Opening a FIFO waits for its reader, as a shell's redirection does.
void WriteInto(Staged &staged) {
  const OutputFile &file = *staged.file;
  const int descriptor = ::open(file.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) Fail(file, "cannot be written: " + LastError().message());
  struct stat opened {};
  if (::fstat(descriptor, &opened) != 0 || !(S_ISFIFO(opened.st_mode) || S_ISCHR(opened.st_mode))) {
    ::close(descriptor);
    Fail(file, "is no longer a FIFO or a character device");
  }
  const BrokenPipeAsError guard;
  std::error_code error = staged.spool.CopyTo(descriptor);
  if (::close(descriptor) != 0 && !error) error = LastError();
  if (error) Fail(file, "cannot be written: " + error.message());
}

void WriteToStandardStream(Staged &staged) {
  (staged.descriptor == STDOUT_FILENO ? std::cout : std::cerr).flush();
  const BrokenPipeAsError guard;
  const std::error_code error = staged.spool.CopyTo(staged.descriptor);
  if (error) Fail(*staged.file, "cannot be written: " + error.message());
}

#endif

// Where writing through `file`'s path ends: past every symbolic link, so
// that the file replaced is the link's target and the link stays.
fs::path PastLinks(const OutputFile &file) {
  fs::path at = file.path;
  for (int links = 0;; ++links) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(at, error))) return at;
    if (links == kMaxLinks) Fail(file, "too many levels of symbolic links");
    const fs::path target = fs::read_symlink(at, error);
    if (error) Fail(file, "cannot be written: " + error.message());
    at = target.is_absolute() ? target : FolderOf(at) / target;
  }
}

void CheckFolder(const OutputFile &file, const fs::path &place) {
  std::error_code error;
  const fs::file_status folder = fs::status(FolderOf(place), error);
  if (folder.type() == fs::file_type::not_found) {
    Fail(file, "the folder " + FolderOf(place).string() + " does not exist");
  }
  if (folder.type() == fs::file_type::none) Fail(file, "cannot be written: " + error.message());
  if (!fs::is_directory(folder)) Fail(file, FolderOf(place).string() + " is not a folder");
}

Staged Resolve(const OutputFile &file) {
  Staged staged;
  staged.file = &file;
  if (file.standardOutput) {
    staged.delivery = Delivery::StandardStream;
    staged.descriptor = 1;
    return staged;
  }
  if (file.path.empty() || !file.path.has_filename()) {
    throw OutputError("\"" + file.path.string() + "\" names no file");
  }
  std::error_code error;
  const fs::file_status status = fs::status(file.path, error);
  switch (status.type()) {
    case fs::file_type::not_found:
      staged.place = PastLinks(file);
      CheckFolder(file, staged.place);
      return staged;
    case fs::file_type::regular:
      staged.descriptor = StandardStreamOf(file.path);
      if (staged.descriptor >= 0) {
        staged.delivery = Delivery::StandardStream;
        return staged;
      }
      staged.place = PastLinks(file);
      staged.exists = true;
      // A link whose text names no path to the file (a /proc link to a
      // deleted file) cannot be written beside; refuse it rather than make
      // a new file elsewhere.
      if (!SameExistingFile(staged.place, file.path)) {
        Fail(file, "cannot be written: its link names no place for a new file");
      }
      return staged;
    case fs::file_type::fifo:
    case fs::file_type::character:
      staged.descriptor = StandardStreamOf(file.path);
      staged.delivery = staged.descriptor >= 0 ? Delivery::StandardStream : Delivery::Stream;
      return staged;
    case fs::file_type::directory:
      Fail(file, "is a folder");
    case fs::file_type::block:
      Fail(file, std::string("is a block device") + kWritableKinds);
    case fs::file_type::socket:
      Fail(file, std::string("is a socket") + kWritableKinds);
    case fs::file_type::none:
      Fail(file, "cannot be written: " + error.message());
    default:
      Fail(file, std::string("is a special file") + kWritableKinds);
  }
}

// The file `staged` ends up as, for comparing outputs that do not exist yet.
fs::path Destination(const Staged &staged) {
  std::error_code error;
  const fs::path absolute = fs::absolute(staged.place, error);
  const fs::path canonical = fs::weakly_canonical(absolute, error);
  return error ? absolute.lexically_normal() : canonical;
}

bool SameOutput(const Staged &a, const Staged &b) {
  if (a.file->standardOutput || b.file->standardOutput) {
    return a.delivery == Delivery::StandardStream && b.delivery == Delivery::StandardStream &&
           a.descriptor == b.descriptor;
  }
  if (SameExistingFile(a.file->path, b.file->path)) return true;
  return a.delivery == Delivery::Replace && b.delivery == Delivery::Replace && !a.exists &&
         !b.exists && Destination(a) == Destination(b);
}

// Whether writing `file` would write into the file at `input`.
bool WritesInto(const OutputFile &file, const fs::path &input) {
  if (file.standardOutput) return StandardStreamOf(input) == 1;
  return SameExistingFile(file.path, input);
}

void CheckNotAnInput(const OutputFile &file, const std::vector<RunInput> &inputs) {
  for (const RunInput &input : inputs) {
    if (WritesInto(file, input.path)) {
      throw ReplacesAnInput(file.path.string() + ": " + file.option +
                            " would replace the run's input " + input.path.string() + " (" +
                            input.role + ")");
    }
  }
}

std::vector<Staged> ResolveAll(const std::vector<OutputFile> &files,
                               const std::vector<RunInput> &inputs) {
  std::vector<Staged> staged;
  for (const OutputFile &file : files) {
    staged.push_back(Resolve(file));
    CheckNotAnInput(file, inputs);
    for (std::size_t i = 0; i + 1 < staged.size(); ++i) {
      if (SameOutput(staged[i], staged.back())) {
        throw OutputError(files[i].path.string() + ": given for both " + files[i].option + " and " +
                          file.option);
      }
    }
  }
  return staged;
}

// A short hidden name that no other process picks (a long file name must
// not grow past what the file system takes), and that tells which process
// made it.
fs::path NameBeside(const fs::path &place, std::string_view suffix) {
  static std::mt19937_64 generator{std::random_device{}()};
  return FolderOf(place) /
         (TemporaryNamePrefix(CurrentProcess()) + Hex(generator()) + std::string(suffix));
}

// Removes the temporaries that killed processes left in `folder`.
void RemoveLeftOverTemporaries(const fs::path &folder) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    std::error_code ignored;
    if (IsLeftOverTemporary(entry->path())) fs::remove(entry->path(), ignored);
  }
}

// Writes the content to a new file beside the staged file's place.
void WriteTemporary(Staged &staged) {
  for (;;) {
    const fs::path temporary = NameBeside(staged.place, ".tmp");
    // Named before it exists: no moment leaves it behind. The name is this
    // process's own, so nothing else is removed under it.
    RemovedOnSignal removal(temporary);
    const std::error_code error = WriteNewFile(temporary, NamingItsFile(*staged.file));
    if (!error) {
      staged.temporary = temporary;
      staged.temporaryRemoval = std::move(removal);
      return;
    }
    if (error != std::errc::file_exists) {
      Fail(*staged.file, "cannot be written: " + error.message());
    }
  }
}

// Keeps the file at the staged file's place under a second name beside it,
// so that it can be put back after it was replaced: a hard link, or a copy
// where the file system has none.
void KeepEarlier(Staged &staged) {
  const fs::path backup = NameBeside(staged.place, ".old");
  RemovedOnSignal removal(backup);
  std::error_code error;
  fs::create_hard_link(staged.place, backup, error);
  if (error) fs::copy_file(staged.place, backup, error);
  if (error) Fail(*staged.file, "cannot be replaced safely: " + error.message());
  staged.backup = backup;
  staged.backupRemoval = std::move(removal);
}

void RemoveQuietly(const fs::path &path) {
  std::error_code ignored;
  if (!path.empty()) fs::remove(path, ignored);
}

}  // namespace

ContentWriter TextContent(std::string text) {
  return [text = std::move(text)](std::ostream &out) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  };
}

void CheckOutputPaths(const std::vector<OutputFile> &files, const std::vector<RunInput> &inputs) {
  ResolveAll(files, inputs);
}

std::string TemporaryNamePrefix(long processId) {
  return ".kavro-" + Hex(SystemTag()) + "-" + std::to_string(processId) + "-";
}

bool IsStandardOutput(const fs::path &path) { return StandardStreamOf(path) == 1; }

StagedOutputs::StagedOutputs(std::vector<OutputFile> files, const std::vector<RunInput> &inputs)
    : files_(std::move(files)), staged_(ResolveAll(files_, inputs)) {
  try {
    WriteAside();
  } catch (...) {
    RemoveAside();
    throw;
  }
}

void StagedOutputs::WriteAside() {
  std::vector<fs::path> folders;
  for (const Staged &staged : staged_) {
    if (staged.delivery != Delivery::Replace) continue;
    const fs::path folder = FolderOf(staged.place);
    if (std::find(folders.begin(), folders.end(), folder) != folders.end()) continue;
    folders.push_back(folder);
    RemoveLeftOverTemporaries(folder);
  }
  std::size_t lastReplace = staged_.size();
  for (std::size_t i = 0; i < staged_.size(); ++i) {
    Staged &staged = staged_[i];
    if (staged.delivery != Delivery::Replace) {
      const std::error_code error = staged.spool.Fill(NamingItsFile(*staged.file));
      if (error) Fail(*staged.file, "cannot be written: " + error.message());
      continue;
    }
    WriteTemporary(staged);
    if (staged.exists) {
      // The new file keeps the permissions of the one it replaces. Best
      // effort: the file was just made by this program.
      std::error_code ignored;
      fs::permissions(staged.temporary, fs::status(staged.place, ignored).permissions(), ignored);
    }
    lastReplace = i;
  }
  // The last rename is never taken back, so its file needs no second name.
  for (std::size_t i = 0; i < lastReplace; ++i) {
    if (staged_[i].delivery == Delivery::Replace && staged_[i].exists) {
      KeepEarlier(staged_[i]);
    }
  }
}

StagedOutputs::~StagedOutputs() { RemoveAside(); }

void StagedOutputs::RemoveAside() {
  for (Staged &staged : staged_) {
    RemoveQuietly(staged.temporary);
    staged.temporaryRemoval.Release();
    if (!staged.keepBackup) RemoveQuietly(staged.backup);
    staged.backupRemoval.Release();
  }
}

void StagedOutputs::Commit() {
  // Streams first: what went into them cannot be taken back, and a stream
  // that fails then leaves every file as it was.
  for (Staged &staged : staged_) {
    if (staged.delivery == Delivery::Stream) WriteInto(staged);
    if (staged.delivery == Delivery::StandardStream) WriteToStandardStream(staged);
  }
  for (std::size_t i = 0; i < staged_.size(); ++i) {
    Staged &staged = staged_[i];
    if (staged.delivery != Delivery::Replace) continue;
    std::error_code error;
    fs::rename(staged.temporary, staged.place, error);
    if (error) {
      std::string message = staged.file->path.string() + ": cannot be written: " + error.message();
      RollBack(i, message);
      throw OutputError(message);
    }
    staged.temporary.clear();
    staged.temporaryRemoval.Release();
  }
}

// Puts back what the renames before `failed` replaced, and removes the files
// they made. An earlier file that cannot be put back stays under its second
// name, which `message` then tells, as it tells a new file that stays.
void StagedOutputs::RollBack(std::size_t failed, std::string &message) {
  for (std::size_t i = 0; i < failed; ++i) {
    Staged &staged = staged_[i];
    if (staged.delivery != Delivery::Replace) continue;
    std::error_code error;
    if (staged.exists) {
      // Its own from here on: a signal now must not take the only copy.
      staged.backupRemoval.Release();
      fs::rename(staged.backup, staged.place, error);
    } else {
      fs::remove(staged.place, error);
    }
    if (error && staged.exists) {
      staged.keepBackup = true;
      message +=
          "; the earlier " + staged.file->path.string() + " is kept as " + staged.backup.string();
    } else if (error) {
      message += "; the new " + staged.file->path.string() + " could not be removed";
    }
  }
}

void WriteOutputs(std::vector<OutputFile> files, const std::vector<RunInput> &inputs) {
  StagedOutputs(std::move(files), inputs).Commit();
}

}  // namespace kavro::app
