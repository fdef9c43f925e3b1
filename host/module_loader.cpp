#include "host/module_loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#ifndef __EMSCRIPTEN__
#include <link.h>
#endif

#include "host/host_error.h"
#include "host/plugin_properties.h"
#include "host/safe_text.h"

namespace kavro::host {
namespace {

#ifdef __EMSCRIPTEN__
// A WebAssembly module: its sections after the magic number and version,
// each an id byte and a LEB128 size; custom sections (id 0) start with their
// name.
class WasmImage {
 public:
  WasmImage(const std::filesystem::path &file, std::vector<uint8_t> bytes)
      : file_(file), bytes_(std::move(bytes)) {
    static constexpr uint8_t kMagicAndVersion[] = {0, 'a', 's', 'm', 1, 0, 0, 0};
    if (bytes_.size() < sizeof kMagicAndVersion ||
        std::memcmp(bytes_.data(), kMagicAndVersion, sizeof kMagicAndVersion) != 0) {
      Fail("not a WebAssembly module");
    }
  }

  const std::vector<uint8_t> &Bytes() const { return bytes_; }

  std::vector<uint8_t> Section(std::string_view wanted) const {
    for (size_t at = kFirstSection; at < bytes_.size();) {
      const SectionSpan section = NextSection(at);
      at = section.end;
      if (section.id != kCustomSection) continue;
      size_t body = section.body;
      if (Name(body, section.end) != wanted) continue;
      return {bytes_.begin() + static_cast<std::ptrdiff_t>(body),
              bytes_.begin() + static_cast<std::ptrdiff_t>(section.end)};
    }
    Fail("no section " + std::string(wanted) +
         " (the module's resources are added to it when the module is built)");
  }

  // True when the module exports a function called `name` that it defines
  // itself: an export may also hand on a function the module imports, and
  // imported functions come first in the index space of functions.
  bool DefinesExportedFunction(std::string_view name) const {
    uint32_t importedFunctions = 0;
    for (size_t at = kFirstSection; at < bytes_.size();) {
      const SectionSpan section = NextSection(at);
      at = section.end;
      size_t cursor = section.body;
      if (section.id == kImportSection) {
        importedFunctions = CountImportedFunctions(cursor, section.end);
      } else if (section.id == kExportSection) {
        for (uint32_t count = Leb(cursor, section.end); count > 0; --count) {
          const std::string_view exported = Name(cursor, section.end);
          const uint8_t kind = Byte(cursor, section.end);
          const uint32_t index = Leb(cursor, section.end);
          if (kind == kFunctionKind && exported == name && index >= importedFunctions) return true;
        }
      }
    }
    return false;
  }

 private:
  static constexpr size_t kFirstSection = 8;
  static constexpr uint8_t kCustomSection = 0;
  static constexpr uint8_t kImportSection = 2;
  static constexpr uint8_t kExportSection = 7;
  static constexpr uint8_t kFunctionKind = 0;
  static constexpr uint8_t kTableKind = 1;
  static constexpr uint8_t kMemoryKind = 2;
  static constexpr uint8_t kGlobalKind = 3;
  static constexpr uint8_t kTagKind = 4;

  struct SectionSpan {
    uint8_t id;
    size_t body;
    size_t end;
  };

  SectionSpan NextSection(size_t at) const {
    const uint8_t id = Byte(at, bytes_.size());
    const uint32_t size = Leb(at, bytes_.size());
    if (size > bytes_.size() - at) Fail("a section runs past the end of the file");
    return {id, at, at + size};
  }

  uint32_t CountImportedFunctions(size_t cursor, size_t end) const {
    uint32_t functions = 0;
    for (uint32_t count = Leb(cursor, end); count > 0; --count) {
      Name(cursor, end);
      Name(cursor, end);
      switch (Byte(cursor, end)) {
        case kFunctionKind:
          Leb(cursor, end);
          ++functions;
          break;
        case kTableKind:
          Byte(cursor, end);
          SkipLimits(cursor, end);
          break;
        case kMemoryKind:
          SkipLimits(cursor, end);
          break;
        case kGlobalKind:
          Byte(cursor, end);
          Byte(cursor, end);
          break;
        case kTagKind:
          Byte(cursor, end);
          Leb(cursor, end);
          break;
        default:
          Fail("an import of an unknown kind");
      }
    }
    return functions;
  }

  void SkipLimits(size_t &cursor, size_t end) const {
    const uint32_t flags = Leb(cursor, end);
    Leb(cursor, end);
    if ((flags & 1) != 0) Leb(cursor, end);
  }

  std::string_view Name(size_t &cursor, size_t end) const {
    const uint32_t length = Leb(cursor, end);
    if (length > end - cursor) Fail("a name runs past the end of its section");
    const std::string_view name(reinterpret_cast<const char *>(&bytes_[cursor]), length);
    cursor += length;
    return name;
  }

  uint8_t Byte(size_t &cursor, size_t end) const {
    if (cursor >= end) Fail("a section ends too early");
    return bytes_[cursor++];
  }

  // An unsigned LEB128 number of at most 32 bits (five bytes).
  uint32_t Leb(size_t &cursor, size_t end) const {
    uint32_t value = 0;
    for (unsigned shift = 0; shift < 35; shift += 7) {
      const uint8_t byte = Byte(cursor, end);
      value |= static_cast<uint32_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) return value;
    }
    Fail("a number runs past five bytes");
  }

  [[noreturn]] void Fail(const std::string &what) const {
    throw HostError(PrintableText(file_.string()) + ": " + what);
  }

  std::filesystem::path file_;
  std::vector<uint8_t> bytes_;
};
using ModuleImage = WasmImage;
#else
constexpr uint8_t kElfClass32 = 1;
constexpr uint8_t kElfClass64 = 2;
constexpr uint8_t kElfLittleEndian = 1;
constexpr uint32_t kSectionWithoutData = 8;       // SHT_NOBITS
constexpr uint32_t kDynamicSymbols = 11;          // SHT_DYNSYM
constexpr uint64_t kExecutable = 0x4;             // SHF_EXECINSTR
constexpr uint16_t kExtendedIndex = 0xFFFF;       // SHN_XINDEX
constexpr uint16_t kFirstReservedIndex = 0xFF00;  // SHN_LORESERVE
constexpr uint8_t kFunction = 2;                  // STT_FUNC
constexpr uint8_t kGlobal = 1;                    // STB_GLOBAL
constexpr uint8_t kWeak = 2;                      // STB_WEAK
constexpr uint8_t kDefaultVisibility = 0;         // STV_DEFAULT
constexpr uint8_t kProtectedVisibility = 3;       // STV_PROTECTED

// Where the fields we need sit in the file header, in a section header and
// in a symbol, for one ELF class.
struct ElfLayout {
  size_t wordSize;
  size_t sectionTableOffset;
  size_t sectionEntrySizeOffset;
  size_t sectionCountOffset;
  size_t namesIndexOffset;
  size_t sectionFlagsField;
  size_t sectionOffsetField;
  size_t sectionSizeField;
  size_t sectionLinkField;
  size_t sectionEntrySizeField;
  size_t symbolSize;
  size_t symbolInfoField;
  size_t symbolOtherField;
  size_t symbolSectionField;
};

constexpr ElfLayout kElf32{4, 0x20, 0x2E, 0x30, 0x32, 8, 16, 20, 24, 36, 16, 12, 13, 14};
constexpr ElfLayout kElf64{8, 0x28, 0x3A, 0x3C, 0x3E, 8, 24, 32, 40, 56, 24, 4, 5, 6};

// What the host reads of one section header.
struct SectionHeader {
  uint64_t nameOffset;
  uint64_t type;
  uint64_t flags;
  uint64_t offset;
  uint64_t size;
  uint64_t link;
  uint64_t entrySize;
};

class ElfImage {
 public:
  ElfImage(const std::filesystem::path &file, std::vector<uint8_t> bytes)
      : file_(file), bytes_(std::move(bytes)) {
    if (bytes_.size() < 0x40 || bytes_[0] != 0x7F || bytes_[1] != 'E' || bytes_[2] != 'L' ||
        bytes_[3] != 'F') {
      Fail("not an ELF file");
    }
    if (bytes_[5] != kElfLittleEndian) Fail("not a little-endian ELF file");
    if (bytes_[4] == kElfClass32) {
      layout_ = &kElf32;
    } else if (bytes_[4] == kElfClass64) {
      layout_ = &kElf64;
    } else {
      Fail("unknown ELF class");
    }
  }

  std::vector<uint8_t> Section(std::string_view wanted) const {
    const SectionTable table = Sections();
    for (uint64_t index = 0; index < table.count; ++index) {
      const SectionHeader section = Header(table, index);
      if (SectionName(table, section) != wanted) continue;
      if (section.type == kSectionWithoutData) {
        Fail("section " + std::string(wanted) + " has no data in the file");
      }
      return Bytes(section, "section " + std::string(wanted));
    }
    Fail("no section " + std::string(wanted) +
         " (the module's resources are added to it when the module is built)");
  }

  // True when the file's dynamic symbols hold a function called `name` that
  // the file itself defines, in one of its sections of code, and exports.
  // Names the file only uses, from the libraries it depends on, are
  // undefined symbols of the file and do not count.
  bool DefinesExportedFunction(std::string_view name) const {
    const SectionTable table = Sections();
    for (uint64_t index = 0; index < table.count; ++index) {
      const SectionHeader symbols = Header(table, index);
      if (symbols.type != kDynamicSymbols) continue;
      if (symbols.entrySize < layout_->symbolSize) Fail("dynamic symbols too small");
      if (symbols.link >= table.count) Fail("dynamic symbol names index out of range");
      const SectionHeader names = Header(table, symbols.link);
      CheckRange(symbols.offset, symbols.size, "dynamic symbols");
      for (uint64_t symbol = 0; symbol < symbols.size / symbols.entrySize; ++symbol) {
        const uint64_t at = symbols.offset + symbol * symbols.entrySize;
        if (Text(names, Read(at, 4)) == name && IsExportedFunction(table, at)) return true;
      }
    }
    return false;
  }

 private:
  // Where the section headers are and how many there are.
  struct SectionTable {
    uint64_t offset;
    uint64_t entrySize;
    uint64_t count;
    uint64_t namesIndex;
  };

  SectionTable Sections() const {
    SectionTable table{Word(layout_->sectionTableOffset), Read(layout_->sectionEntrySizeOffset, 2),
                       Read(layout_->sectionCountOffset, 2), Read(layout_->namesIndexOffset, 2)};
    if (table.offset == 0) Fail("no section headers");
    if (table.entrySize < layout_->sectionEntrySizeField + layout_->wordSize) {
      Fail("section headers too small");
    }
    // Files with many sections keep the real count and names index in the
    // first section header.
    if (table.count == 0) {
      table.count = Field(table.offset, layout_->sectionSizeField, layout_->wordSize);
    }
    if (table.namesIndex == kExtendedIndex) {
      table.namesIndex = Field(table.offset, layout_->sectionLinkField, 4);
    }
    if (table.offset > bytes_.size() ||
        table.count > (bytes_.size() - table.offset) / table.entrySize) {
      Fail("section headers run past the end of the file");
    }
    if (table.namesIndex >= table.count) Fail("section names index out of range");
    return table;
  }

  SectionHeader Header(const SectionTable &table, uint64_t index) const {
    const uint64_t at = table.offset + index * table.entrySize;
    const size_t word = layout_->wordSize;
    return {Field(at, 0, 4),
            Field(at, 4, 4),
            Field(at, layout_->sectionFlagsField, word),
            Field(at, layout_->sectionOffsetField, word),
            Field(at, layout_->sectionSizeField, word),
            Field(at, layout_->sectionLinkField, 4),
            Field(at, layout_->sectionEntrySizeField, word)};
  }

  std::string_view SectionName(const SectionTable &table, const SectionHeader &section) const {
    return Text(Header(table, table.namesIndex), section.nameOffset);
  }

  // The NUL-terminated text at `offset` of string table `strings`; empty
  // when it lies outside the table.
  std::string_view Text(const SectionHeader &strings, uint64_t offset) const {
    CheckRange(strings.offset, strings.size, "string tables");
    if (offset >= strings.size) return {};
    const char *text = reinterpret_cast<const char *>(&bytes_[strings.offset + offset]);
    return {text, strnlen(text, strings.size - offset)};
  }

  std::vector<uint8_t> Bytes(const SectionHeader &section, const std::string &what) const {
    CheckRange(section.offset, section.size, what);
    return {bytes_.begin() + static_cast<std::ptrdiff_t>(section.offset),
            bytes_.begin() + static_cast<std::ptrdiff_t>(section.offset + section.size)};
  }

  bool IsExportedFunction(const SectionTable &table, uint64_t symbol) const {
    const uint64_t info = Read(symbol + layout_->symbolInfoField, 1);
    const uint64_t visibility = Read(symbol + layout_->symbolOtherField, 1) & 0x3;
    const uint64_t sectionIndex = Read(symbol + layout_->symbolSectionField, 2);
    const uint64_t binding = info >> 4;
    // Index 0 marks an undefined symbol; reserved indexes are no sections.
    if ((info & 0xF) != kFunction || (binding != kGlobal && binding != kWeak) ||
        (visibility != kDefaultVisibility && visibility != kProtectedVisibility) ||
        sectionIndex == 0 || sectionIndex >= kFirstReservedIndex || sectionIndex >= table.count) {
      return false;
    }
    return (Header(table, sectionIndex).flags & kExecutable) != 0;
  }

  [[noreturn]] void Fail(const std::string &what) const {
    throw HostError(PrintableText(file_.string()) + ": " + what);
  }

  void CheckRange(uint64_t offset, uint64_t size, const std::string &what) const {
    if (offset > bytes_.size() || size > bytes_.size() - offset) {
      Fail(what + " run past the end of the file");
    }
  }

  uint64_t Read(uint64_t offset, size_t width) const {
    CheckRange(offset, width, "headers");
    uint64_t value = 0;
    for (size_t i = width; i-- > 0;) value = (value << 8) | bytes_[offset + i];
    return value;
  }
  uint64_t Word(uint64_t offset) const { return Read(offset, layout_->wordSize); }
  uint64_t Field(uint64_t header, size_t field, size_t width) const {
    return Read(header + field, width);
  }

  std::filesystem::path file_;
  std::vector<uint8_t> bytes_;
  const ElfLayout *layout_ = nullptr;
};
using ModuleImage = ElfImage;
#endif

std::string LoaderError() {
  const char *error = dlerror();
  return error != nullptr ? PrintableText(error) : "unknown error";
}

// What a file that is not a regular file is, for a message.
std::string KindOfSpecialFile(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

// Closes a file descriptor when it goes out of scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor &) = delete;
  FileDescriptor &operator=(const FileDescriptor &) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

// The whole of a module file. Only a regular file of at most
// kMaxModuleFileSize bytes is read: opening does not wait for a pipe's
// writer, and what the file is is asked of the open file itself, so it
// cannot change between the question and the reading.
std::vector<uint8_t> ReadModuleFile(const std::filesystem::path &file) {
  const std::string name = PrintableText(file.string());
  const FileDescriptor fd(open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat status {};
  if (fd.Get() < 0 || fstat(fd.Get(), &status) != 0) {
    throw HostError(name + ": cannot open the module file: " + std::strerror(errno));
  }
  if (!S_ISREG(status.st_mode)) {
    throw HostError(name + ": " + KindOfSpecialFile(status.st_mode) + ", not a module file");
  }
  const auto tooLarge = [&] {
    return HostError(name + ": larger than a module file can be (" +
                     std::to_string(kMaxModuleFileSize >> 20) + " MiB at most)");
  };
  if (static_cast<uint64_t>(status.st_size) > kMaxModuleFileSize) throw tooLarge();
  std::vector<uint8_t> bytes(static_cast<size_t>(status.st_size));
  size_t filled = 0;
  // The file may grow while it is read: one byte past the limit is enough
  // to know it is too large.
  for (;;) {
    if (filled == bytes.size()) {
      if (bytes.size() > kMaxModuleFileSize) throw tooLarge();
      bytes.resize(bytes.size() + 1);
    }
    const ssize_t got = read(fd.Get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      throw HostError(name + ": cannot read the module file: " + std::strerror(errno));
    }
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

#ifdef __EMSCRIPTEN__
// Emscripten's loader gives back the module it already holds for a file name
// it has opened before, static data and all, even after dlclose. So each load
// opens a copy of the very bytes just checked, under a name of its own that
// is removed once loaded: the loader reads no other file than the one
// checked, and a module loaded again starts afresh (the memory of the one
// unloaded stays allocated).
void *OpenCopy(const std::string &name, const std::vector<uint8_t> &bytes) {
  std::string copy = (std::filesystem::temp_directory_path() / "kavro-module-XXXXXX").string();
  const FileDescriptor fd(mkstemp(copy.data()));
  if (fd.Get() < 0) throw HostError(name + ": cannot copy the module: " + std::strerror(errno));
  bool written = true;
  for (size_t done = 0; written && done < bytes.size();) {
    const ssize_t wrote = write(fd.Get(), bytes.data() + done, bytes.size() - done);
    written = wrote > 0 || (wrote < 0 && errno == EINTR);
    if (wrote > 0) done += static_cast<size_t>(wrote);
  }
  if (!written) {
    const std::string error = std::strerror(errno);
    unlink(copy.c_str());
    throw HostError(name + ": cannot copy the module: " + error);
  }
  void *handle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
  unlink(copy.c_str());
  if (handle == nullptr) throw HostError(name + ": cannot load the module: " + LoaderError());
  return handle;
}

// Emscripten's dlsym looks a name up among the exports of that module alone.
bool LiesInModule(void *, void *address) { return address != nullptr; }
#else
void *OpenFile(const std::string &name, const std::filesystem::path &file) {
  void *handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) throw HostError(name + ": cannot load the module: " + LoaderError());
  return handle;
}

struct MemoryRange {
  uintptr_t start;
  uintptr_t end;
};

// Where the segments of `object` of `type` lie in memory, those with every
// bit of `flags` only.
std::vector<MemoryRange> SegmentsOf(const dl_phdr_info &object, uint32_t type, uint32_t flags) {
  std::vector<MemoryRange> ranges;
  for (ElfW(Half) i = 0; i < object.dlpi_phnum; ++i) {
    const ElfW(Phdr) &segment = object.dlpi_phdr[i];
    if (segment.p_type != type || (segment.p_flags & flags) != flags) continue;
    const uintptr_t start = object.dlpi_addr + segment.p_vaddr;
    ranges.push_back({start, start + segment.p_memsz});
  }
  return ranges;
}

// `range` without the part `hole` covers: nothing, one range or two.
std::vector<MemoryRange> Without(const MemoryRange &range, const MemoryRange &hole) {
  if (hole.end <= range.start || hole.start >= range.end) return {range};
  std::vector<MemoryRange> left;
  if (range.start < hole.start) left.push_back({range.start, hole.start});
  if (hole.end < range.end) left.push_back({hole.end, range.end});
  return left;
}

// The search of dl_iterate_phdr for the object loaded at `base`.
struct DataSearch {
  uintptr_t base;
  std::vector<MemoryRange> ranges;
  bool found = false;
};

// Visits one loaded object; for the one searched, keeps its writable
// segments without what the loader makes read-only once it has relocated
// them, and ends the walk.
int CollectWritableData(dl_phdr_info *object, size_t, void *data) {
  auto &search = *static_cast<DataSearch *>(data);
  if (object->dlpi_addr != search.base) return 0;
  search.found = true;
  search.ranges = SegmentsOf(*object, PT_LOAD, PF_W);
  for (const MemoryRange &relro : SegmentsOf(*object, PT_GNU_RELRO, 0)) {
    std::vector<MemoryRange> left;
    for (const MemoryRange &range : search.ranges) {
      for (const MemoryRange &part : Without(range, relro)) left.push_back(part);
    }
    search.ranges = std::move(left);
  }
  return 1;
}

// The writable data of the object `handle` loaded.
std::vector<MemoryRange> WritableData(void *handle, const std::string &name) {
  link_map *own = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &own) != 0) {
    throw HostError(name + ": cannot find the loaded module: " + LoaderError());
  }
  DataSearch search{own->l_addr, {}};
  dl_iterate_phdr(CollectWritableData, &search);
  if (!search.found) throw HostError(name + ": cannot find the loaded module's segments");
  return search.ranges;
}

// The process's own memory is read and written through /proc/self/mem, by
// the kernel: the sanitizers' bookkeeping of the module's variables (the
// poisoned gaps between them) is neither read nor changed.
FileDescriptor OpenOwnMemory(int mode, const std::string &name) {
  const int memory = ::open("/proc/self/mem", mode | O_CLOEXEC);
  if (memory < 0) {
    throw HostError(name + ": cannot open the process's memory: " + std::strerror(errno));
  }
  return FileDescriptor(memory);
}

std::vector<uint8_t> ReadOwnMemory(const MemoryRange &range, const std::string &name) {
  std::vector<uint8_t> bytes(range.end - range.start);
  const FileDescriptor memory = OpenOwnMemory(O_RDONLY, name);
  if (::pread(memory.Get(), bytes.data(), bytes.size(), static_cast<off_t>(range.start)) !=
      static_cast<ssize_t>(bytes.size())) {
    throw HostError(name + ": cannot read the module's data: " + std::strerror(errno));
  }
  return bytes;
}

void WriteOwnMemory(uintptr_t address, const std::vector<uint8_t> &bytes, const std::string &name) {
  const FileDescriptor memory = OpenOwnMemory(O_WRONLY, name);
  if (::pwrite(memory.Get(), bytes.data(), bytes.size(), static_cast<off_t>(address)) !=
      static_cast<ssize_t>(bytes.size())) {
    throw HostError(name + ": cannot restore the module's data: " + std::strerror(errno));
  }
}

// True when `address` lies in the very object that `handle` loaded, not in a
// library it depends on.
bool LiesInModule(void *handle, void *address) {
  link_map *own = nullptr;
  link_map *owner = nullptr;
  Dl_info info{};
  return dlinfo(handle, RTLD_DI_LINKMAP, &own) == 0 &&
         dladdr1(address, &info, reinterpret_cast<void **>(&owner), RTLD_DL_LINKMAP) != 0 &&
         owner == own;
}
#endif

}  // namespace

#ifndef __EMSCRIPTEN__
std::vector<uint8_t> ReadElfSection(const std::filesystem::path &file, std::string_view name) {
  return ElfImage(file, ReadModuleFile(file)).Section(name);
}
#endif

ModuleLibrary::ModuleLibrary(const std::filesystem::path &file)
    : file_(std::filesystem::absolute(file)) {
  // Everything is read and checked first: a file that is no sound module is
  // refused before the dynamic loader runs any of its code.
  const ModuleImage image(file, ReadModuleFile(file));
  const std::string name = PrintableText(file_.string());
  resources_ = ResourceTable::Parse(
      image.Section(kResourceSectionName),
      PrintableText(file.string()) + " section " + std::string(kResourceSectionName));
  entryName_ = ReadPluginProperties(resources_, name).entryName;
  CheckParsedResources(resources_, name);
  // Only the module's own function may be called: looked up through the
  // loader, a name the module merely uses would be found in the libraries it
  // depends on (`abort`, `exit`...).
  if (!image.DefinesExportedFunction(entryName_)) throw HostError(NoEntry(name));
#ifdef __EMSCRIPTEN__
  checkedBytes_ = image.Bytes();
#endif
  Open(name);
}

ModuleLibrary::~ModuleLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
#ifndef __EMSCRIPTEN__
  else if (residentHandle_ != nullptr)
    dlclose(residentHandle_);
#endif
}

std::string ModuleLibrary::NoEntry(const std::string &name) const {
  return name + ": the module defines and exports no function " +
         PrintableText(Excerpt(entryName_)) + " (its property list's entry point)";
}

void ModuleLibrary::Open(const std::string &name) {
#ifdef __EMSCRIPTEN__
  handle_ = OpenCopy(name, checkedBytes_);
#else
  handle_ = OpenFile(name, file_);
#endif
  void *entry = dlsym(handle_, entryName_.c_str());
  // The loader reads the symbols through the program headers, which may
  // disagree with the section headers read above.
  if (entry == nullptr || !LiesInModule(handle_, entry)) {
    dlclose(handle_);
    handle_ = nullptr;
    throw HostError(NoEntry(name));
  }
  entry_ = reinterpret_cast<KvPluginMainProc>(entry);
}

void ModuleLibrary::Close() {
  const std::string name = PrintableText(file_.string());
  if (handle_ == nullptr) throw HostError(name + ": the module is not loaded");
  void *handle = handle_;
  handle_ = nullptr;
  entry_ = nullptr;
#ifndef __EMSCRIPTEN__
  if (residentHandle_ != nullptr) return;
#endif
  if (dlclose(handle) != 0) {
    throw HostError(name + ": cannot unload the module: " + LoaderError());
  }
  CheckUnloaded();
}

void ModuleLibrary::CheckUnloaded() const {
#ifndef __EMSCRIPTEN__
  if (residentHandle_ != nullptr) return;
  if (void *still = dlopen(file_.c_str(), RTLD_NOW | RTLD_NOLOAD); still != nullptr) {
    dlclose(still);
    throw HostError(PrintableText(file_.string()) +
                    ": the module stayed loaded after unloading (it has data the loader cannot "
                    "drop, such as unique symbols)");
  }
#endif
}

void ModuleLibrary::Reopen() {
  const std::string name = PrintableText(file_.string());
  if (handle_ != nullptr) throw HostError(name + ": the module is loaded already");
#ifndef __EMSCRIPTEN__
  if (residentHandle_ != nullptr) {
    for (const FreshData &data : freshData_) WriteOwnMemory(data.address, data.bytes, name);
    handle_ = residentHandle_;
    entry_ = residentEntry_;
    return;
  }
#endif
  CheckUnloaded();
  Open(name);
}

#ifndef __EMSCRIPTEN__
void ModuleLibrary::StayResident() {
  const std::string name = PrintableText(file_.string());
  if (handle_ == nullptr) throw HostError(name + ": the module is not loaded");
  freshData_.clear();
  for (const MemoryRange &range : WritableData(handle_, name)) {
    freshData_.push_back({range.start, ReadOwnMemory(range, name)});
  }
  residentHandle_ = handle_;
  residentEntry_ = entry_;
}
#endif

}  // namespace kavro::host
