#include "app/input_files.h"

#include <cerrno>
#include <system_error>
#include <vector>

#include "app/script.h"

#ifdef _WIN32
#include <fstream>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kavro::app {

namespace {

namespace fs = std::filesystem;

constexpr const char *kMaxInputSize = "16 MiB";

[[noreturn]] void Refuse(const std::string &what) { throw ScriptError("", what); }

void AppendChunk(std::string &text, const char *chunk, std::size_t size, const std::string &kind) {
  text.append(chunk, size);
  if (text.size() > kMaxInputBytes) {
    Refuse(std::string("is larger than ") + kMaxInputSize + ", more than " + kind + " may be");
  }
}

#ifdef _WIN32

std::string ReadOpened(const fs::path &path, const std::string &kind) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) Refuse("no such file");
  if (status.type() == fs::file_type::directory) Refuse("is a folder, not " + kind);
  if (status.type() != fs::file_type::regular) Refuse("is a special file, not " + kind);
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) Refuse("cannot be read");
  std::string text;
  std::vector<char> buffer(std::size_t{1} << 16);
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
    AppendChunk(text, buffer.data(), static_cast<std::size_t>(in.gcount()), kind);
  }
  if (in.bad()) Refuse("cannot be read");
  return text;
}

}  // namespace

std::string ReadInputFile(const fs::path &path, const std::string &kind, HandedPipe) {
  return ReadOpened(path, kind);
}

#else

class Descriptor {
 public:
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
  int get() const { return descriptor_; }

 private:
  int descriptor_;
};

std::string ErrorText(int error) { return std::generic_category().message(error); }

bool IsStandardInput(const struct stat &file) {
  struct stat standardInput {};
  return ::fstat(STDIN_FILENO, &standardInput) == 0 && standardInput.st_dev == file.st_dev &&
         standardInput.st_ino == file.st_ino;
}

// Whether `file` is an unnamed pipe, as a shell's `<(...)` hands over: such a
// pipe lives on the kernel's pipe file system, which a pipe made here shows.
// A named FIFO lives on the file system of its folder.
bool IsUnnamedPipe(const struct stat &file) {
  int ends[2];
  if (::pipe(ends) != 0) return false;
  struct stat unnamed {};
  const bool known = ::fstat(ends[0], &unnamed) == 0;
  ::close(ends[0]);
  ::close(ends[1]);
  return known && unnamed.st_dev == file.st_dev;
}

// Refuses a file that is not to be read as `kind`: everything but a regular
// file, and a pipe the shell handed the program where that is allowed.
void CheckKind(const struct stat &file, const std::string &kind, HandedPipe handedPipe) {
  if (S_ISREG(file.st_mode)) return;
  if (S_ISDIR(file.st_mode)) Refuse("is a folder, not " + kind);
  if (S_ISCHR(file.st_mode) || S_ISBLK(file.st_mode)) Refuse("is a device, not " + kind);
  if (S_ISFIFO(file.st_mode)) {
    const bool allowed = handedPipe == HandedPipe::Allowed;
    if (allowed && (IsStandardInput(file) || IsUnnamedPipe(file))) return;
    Refuse("is a FIFO, not " + kind + " (only regular files are read" +
           (allowed ? ", or a pipe the shell hands over: /dev/stdin or <(...))" : ")"));
  }
  Refuse("is a special file, not " + kind);
}

std::string ReadAll(int descriptor, const std::string &kind) {
  std::string text;
  std::vector<char> buffer(std::size_t{1} << 16);
  for (;;) {
    const ssize_t got = ::read(descriptor, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) Refuse("cannot be read: " + ErrorText(errno));
    if (got == 0) return text;
    AppendChunk(text, buffer.data(), static_cast<std::size_t>(got), kind);
  }
}

}  // namespace

std::string ReadInputFile(const fs::path &path, const std::string &kind, HandedPipe handedPipe) {
  // What the name is now decides whether it is opened at all: a device is
  // never opened, as opening some does something.
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0) {
    if (errno == ENOENT) Refuse("no such file");
    Refuse("cannot be read: " + ErrorText(errno));
  }
  CheckKind(named, kind, handedPipe);
  // What was opened decides what is read; opening a FIFO that has no writer
  // does not wait with O_NONBLOCK.
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) Refuse("cannot be read: " + ErrorText(errno));
  struct stat opened {};
  if (::fstat(file.get(), &opened) != 0) Refuse("cannot be read: " + ErrorText(errno));
  CheckKind(opened, kind, handedPipe);
  // A handed pipe is read as the user feeds it: waiting for it.
  ::fcntl(file.get(), F_SETFL, ::fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
  return ReadAll(file.get(), kind);
}

#endif

}  // namespace kavro::app
