// Output files written whole or not at all.
//
// The content of each file comes from a writer that streams it: nothing
// holds a whole output in memory. A writer that throws leaves no file
// behind, as a failed write does.
//
// A regular file (new, or replaced whole) is written to a temporary file
// beside it and renamed onto it; through a symbolic link, beside the link's
// target. A FIFO or a character device (/dev/null, a terminal) is written
// straight into, and the program's own standard output or error is written
// to that stream, as the shell opened it. Any other special file is refused.
//
// No output may be one of the files the run reads, whatever name reaches it
// (a link, a second hard link): the files themselves are compared.
//
// The temporaries are named ".kavro-<system>-<process>-<random>.tmp", where
// <system> tells this machine's running system (its boot and its process
// namespace) and <process> is the writing process. A signal that ends the
// program removes them (removed_on_signal.h). One left by a process killed
// outright is removed by a later run that writes beside it, once it is
// proven to be such a leftover: its name has the pattern and this system's
// tag, no process of that number lives, and it is a regular file of the
// user's own with no other name. The second names kept of files being
// replaced (".old") are never removed that way: after a crash one may hold
// the only copy of the user's earlier file.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace kavro::app {

// A file that cannot be written; the message names it as the user did.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes an output's content into the stream it is given, which buffers it.
// What it throws passes through the staging, which then writes nothing.
using ContentWriter = std::function<void(std::ostream &)>;

// A writer of content already made (a small picture, a test's text).
ContentWriter TextContent(std::string text);

// A file the run reads, which no output may replace or write into.
struct RunInput {
  std::filesystem::path path;
  std::string role;  // for messages: "the script"
};

// An output that is one of the run's inputs: a bad command line, not a file
// that cannot be written.
class ReplacesAnInput : public OutputError {
 public:
  using OutputError::OutputError;
};

struct OutputFile {
  std::filesystem::path path;  // for the standard output, what the user gave: "-"
  ContentWriter write;
  std::string option;  // what asked for it, for messages: "--svg"
  // The program's standard output, whatever it is; `path` names no file.
  bool standardOutput = false;
};

// Checks before a run that every file can be put in its place: its folder
// exists, it is no folder and no special file but a FIFO or a character
// device, and no two of them reach the same file (through a link, "." or
// ".." too). The contents are not looked at. Throws OutputError, and
// ReplacesAnInput for a file that is one of `inputs`.
void CheckOutputPaths(const std::vector<OutputFile> &files,
                      const std::vector<RunInput> &inputs = {});

// Whether `path` is the file the program's standard output goes to (as
// /dev/stdout is, or the file the shell redirected it to).
bool IsStandardOutput(const std::filesystem::path &path);

// Outputs on their way: the constructor checks them as CheckOutputPaths does
// and runs each writer: a regular file's into its temporary beside it, a
// stream's into an unnamed temporary file, so that a writer that fails
// halfway has sent nothing into the stream. Commit copies the streams' content
// into them and then renames the temporaries into place. A failure anywhere
// leaves the user's files as they were and no new one: a rename that fails
// puts back what the earlier renames replaced. Whatever is not committed is
// removed with the object.
class StagedOutputs {
 public:
  explicit StagedOutputs(std::vector<OutputFile> files, const std::vector<RunInput> &inputs = {});
  ~StagedOutputs();
  StagedOutputs(const StagedOutputs &) = delete;
  StagedOutputs &operator=(const StagedOutputs &) = delete;

  // Throws OutputError.
  void Commit();

  struct Staged;

 private:
  // Writes the temporaries, and keeps each file that a later failure may
  // have to put back under a second name.
  void WriteAside();
  // Removes the temporaries and the second names that are left.
  void RemoveAside();
  void RollBack(std::size_t failed, std::string &message);

  std::vector<OutputFile> files_;
  std::vector<Staged> staged_;  // one per file, pointing into files_
};

// Stages `files` and commits them. Throws OutputError.
void WriteOutputs(std::vector<OutputFile> files, const std::vector<RunInput> &inputs = {});

// The start of the names that the process `processId` of this system gives
// its temporaries: ".kavro-<system>-<process>-".
std::string TemporaryNamePrefix(long processId);

}  // namespace kavro::app
