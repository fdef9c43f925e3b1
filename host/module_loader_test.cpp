// Loading module files for real: their resources from an ELF section, their
// code through the dynamic loader, unloaded and loaded again.
#include "host/module_loader.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "host/host.h"
#include "host/test_support.h"

namespace kavro::host {
namespace {

// A minimal ELF file: a null section, the section names, and one section
// `name` holding `payload` (or no data in the file, like .bss).
std::vector<uint8_t> MakeElf(bool wide, const std::string &name, const std::string &payload,
                             bool withoutData = false) {
  const size_t headerSize = wide ? 64 : 52;
  const size_t entrySize = wide ? 64 : 40;
  const std::string names = std::string("\0.shstrtab\0", 11) + name + '\0';
  std::vector<uint8_t> out(headerSize);
  auto put = [&](size_t at, uint64_t value, size_t width) {
    if (out.size() < at + width) out.resize(at + width);
    for (size_t i = 0; i < width; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  const uint8_t ident[] = {0x7F, 'E', 'L', 'F', static_cast<uint8_t>(wide ? 2 : 1), 1, 1};
  std::memcpy(out.data(), ident, sizeof ident);
  const size_t namesAt = headerSize;
  const size_t payloadAt = namesAt + names.size();
  const size_t tableAt = payloadAt + payload.size();
  out.insert(out.end(), names.begin(), names.end());
  out.insert(out.end(), payload.begin(), payload.end());
  const size_t word = wide ? 8 : 4;
  put(wide ? 0x28 : 0x20, tableAt, word);
  put(wide ? 0x3A : 0x2E, entrySize, 2);
  put(wide ? 0x3C : 0x30, 3, 2);
  put(wide ? 0x3E : 0x32, 1, 2);
  auto section = [&](size_t index, uint32_t nameOffset, uint32_t type, size_t offset, size_t size) {
    const size_t at = tableAt + index * entrySize;
    put(at, nameOffset, 4);
    put(at + 4, type, 4);
    put(at + (wide ? 24 : 16), offset, word);
    put(at + (wide ? 32 : 20), size, word);
    put(at + entrySize - 1, 0, 1);
  };
  section(0, 0, 0, 0, 0);
  section(1, 1, 3, namesAt, names.size());
  section(2, 11, withoutData ? 8 : 1, payloadAt, payload.size());
  return out;
}

// A folder of this test process's own: ctest runs the tests as parallel
// processes, and they write their files under fixed names.
const std::filesystem::path &ProcessFolder() {
  static const struct Folder {
    std::filesystem::path path = std::filesystem::path(::testing::TempDir()) /
                                 ("kavro-module-loader-" + std::to_string(getpid()));
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } folder;
  return folder.path;
}

std::filesystem::path WriteTemp(const std::string &file, const std::vector<uint8_t> &bytes) {
  const std::filesystem::path path = ProcessFolder() / file;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char *>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string ErrorOf(const std::function<void()> &action) {
  try {
    action();
  } catch (const HostError &error) {
    return error.what();
  }
  return "no error";
}

TEST(ElfSections, AreFoundInBothClasses) {
  for (const bool wide : {false, true}) {
    const auto path = WriteTemp("sections.elf", MakeElf(wide, ".kavro_rsrc", "resource bytes"));
    const auto section = ReadElfSection(path, ".kavro_rsrc");
    EXPECT_EQ(std::string(section.begin(), section.end()), "resource bytes") << wide;
    EXPECT_EQ(ErrorOf([&] { ReadElfSection(path, ".other"); }),
              path.string() +
                  ": no section .other (the module's resources are added to it when the module "
                  "is built)");
  }
}

TEST(ElfSections, RefuseFilesThatCannotHoldThem) {
  const auto bss = WriteTemp("bss.elf", MakeElf(true, ".kavro_rsrc", "", true));
  EXPECT_EQ(ErrorOf([&] { ReadElfSection(bss, ".kavro_rsrc"); }),
            bss.string() + ": section .kavro_rsrc has no data in the file");
  auto cut = MakeElf(true, ".kavro_rsrc", "data");
  cut.resize(cut.size() - 70);
  const auto truncated = WriteTemp("cut.elf", cut);
  EXPECT_EQ(ErrorOf([&] { ReadElfSection(truncated, ".kavro_rsrc"); }),
            truncated.string() + ": section headers run past the end of the file");
  auto big = MakeElf(true, ".kavro_rsrc", "data");
  big[5] = 2;
  const auto bigEndian = WriteTemp("big.elf", big);
  EXPECT_EQ(ErrorOf([&] { ReadElfSection(bigEndian, ".kavro_rsrc"); }),
            bigEndian.string() + ": not a little-endian ELF file");
  EXPECT_EQ(ErrorOf([] { ReadElfSection(KAVRO_HOST_TEST_RES, ".kavro_rsrc"); }),
            std::string(KAVRO_HOST_TEST_RES) + ": not an ELF file");
  EXPECT_EQ(ErrorOf([] { ReadElfSection("/nonexistent/module.so", ".kavro_rsrc"); }),
            "/nonexistent/module.so: cannot open the module file: No such file or directory");
}

TEST(ElfSections, ComeFromTheBuiltModule) {
  EXPECT_EQ(ReadElfSection(KAVRO_HOST_TEST_MODULE, kResourceSectionName), testing::TestResources());
  // A library built without resources says so.
  EXPECT_NE(ErrorOf([] {
              ReadElfSection(KAVRO_PLATFORM_LIBRARY, kResourceSectionName);
            }).find("no section .kavro_rsrc"),
            std::string::npos);
}

// --- files that are no module files ------------------------------------------

TEST(ModuleFiles, OnlyRegularFilesOfASaneSizeAreRead) {
  const std::filesystem::path folder = ProcessFolder() / "special";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "a folder.so");
  ASSERT_EQ(mkfifo((folder / "pipe.so").c_str(), 0600), 0);
  // Sparse: one byte past the limit costs no disk space.
  const std::filesystem::path huge = folder / "huge.so";
  std::ofstream(huge).close();
  std::filesystem::resize_file(huge, kMaxModuleFileSize + 1);
  const struct {
    std::filesystem::path file;
    std::string error;
  } cases[] = {
      {folder / "a folder.so", (folder / "a folder.so").string() + ": a folder, not a module file"},
      {folder / "pipe.so", (folder / "pipe.so").string() + ": a pipe, not a module file"},
      {"/dev/zero", "/dev/zero: a device, not a module file"},
      {huge, huge.string() + ": larger than a module file can be (64 MiB at most)"},
      // A file name's control characters are escaped: the message stays one line.
      {folder / "two\nlines.so",
       folder.string() + "/two\\nlines.so: cannot open the module file: No such file or directory"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(ErrorOf([&] { ReadElfSection(c.file, kResourceSectionName); }), c.error);
    Host host;
    EXPECT_EQ(ErrorOf([&] { host.LoadModule(c.file); }), c.error);
    EXPECT_FALSE(host.ModuleLoaded());
  }
}

// --- damaged modules -----------------------------------------------------------

std::vector<uint8_t> ReadBytes(const std::filesystem::path &file) {
  std::ifstream in(file, std::ios::binary);
  EXPECT_TRUE(in.good()) << file;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t Find(const std::vector<uint8_t> &haystack, const std::vector<uint8_t> &needle) {
  const auto at = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end());
  EXPECT_NE(at, haystack.end()) << "pattern not found";
  EXPECT_EQ(std::search(at + 1, haystack.end(), needle.begin(), needle.end()), haystack.end())
      << "pattern found twice";
  return static_cast<size_t>(at - haystack.begin());
}

// Where the data of numbered resource `type` `name` starts in the bytes of
// a .res file: walks the records (sizes, then type and name, each an
// ordinal or a text).
size_t ResourceDataOffset(const std::vector<uint8_t> &res, uint16_t type, uint16_t name) {
  const auto word = [&](size_t at) { return static_cast<uint16_t>(res[at] | res[at + 1] << 8); };
  const auto skipId = [&](size_t at) {
    if (word(at) == 0xFFFF) return at + 4;
    while (word(at) != 0) at += 2;
    return at + 2;
  };
  for (size_t at = 0; at + 8 <= res.size();) {
    const size_t dataSize = word(at) | size_t{word(at + 2)} << 16;
    const size_t headerSize = word(at + 4) | size_t{word(at + 6)} << 16;
    const size_t nameAt = skipId(at + 8);
    if (word(at + 8) == 0xFFFF && word(at + 10) == type && word(nameAt) == 0xFFFF &&
        word(nameAt + 2) == name) {
      return at + headerSize;
    }
    at = (at + headerSize + dataSize + 3) & ~size_t{3};
  }
  ADD_FAILURE() << "no resource " << type << " " << name;
  return 0;
}

// One change to a built module's bytes, and the line the loader refuses the
// changed module with (after the file's name and ": ").
struct Damage {
  const char *what;
  uint16_t type;  // a resource and where in its data; type 0 for the entry name
  uint16_t id;
  size_t at;
  std::vector<uint8_t> bytes;
  std::string error;
};

// The property list's entry point name, as its 12 bytes of data.
std::vector<uint8_t> EntryName(const std::string &name) {
  std::vector<uint8_t> bytes(name.begin(), name.end());
  bytes.resize(12);
  return bytes;
}

// Does `damage` to the bytes of `module`.
void Spoil(const std::filesystem::path &module, const Damage &damage, std::vector<uint8_t> &bytes) {
  size_t at = 0;
  if (damage.type == 0) {
    // The length word just before the name makes the pattern unique: the
    // module's symbol names hold "PluginMain" too.
    std::vector<uint8_t> entry{12, 0, 0, 0};
    const std::vector<uint8_t> name = EntryName("PluginMain");
    entry.insert(entry.end(), name.begin(), name.end());
    at = Find(bytes, entry) + 4;
  } else {
    const std::vector<uint8_t> res = ReadElfSection(module, kResourceSectionName);
    at = Find(bytes, res) + ResourceDataOffset(res, damage.type, damage.id) + damage.at;
  }
  std::copy(damage.bytes.begin(), damage.bytes.end(), bytes.begin() + static_cast<long>(at));
}

// Copies `module` with `damage` done to it into the test's folder.
std::filesystem::path Damaged(const std::filesystem::path &module, const Damage &damage) {
  std::vector<uint8_t> bytes = ReadBytes(module);
  Spoil(module, damage, bytes);
  return WriteTemp("damaged.so", bytes);
}

void ExpectRefused(const std::filesystem::path &module, const std::vector<Damage> &damages) {
  for (const Damage &damage : damages) {
    SCOPED_TRACE(damage.what);
    const std::filesystem::path file = Damaged(module, damage);
    Host host;
    const std::string error = ErrorOf([&] { host.LoadModule(file); });
    EXPECT_EQ(error, file.string() + ": " + damage.error);
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_FALSE(host.ModuleLoaded());
  }
}

// Resource types by number.
constexpr uint16_t kCursorImage = 1;
constexpr uint16_t kIconImage = 3;
constexpr uint16_t kDialog = 5;
constexpr uint16_t kStrings = 6;
constexpr uint16_t kCursorGroup = 12;
constexpr uint16_t kIconGroup = 14;
// Where fields sit: a group's header is 6 bytes, each entry 14 (its byte
// count at 8, its image number at 12); a bitmap header has width at 4,
// height (both masks) at 8, bits per pixel at 14; a cursor image starts with
// its hot spot.
constexpr size_t kEntry = 6;

TEST(DamagedModules, AreRefusedWithOneLineNamingTheResource) {
  // The test module's icons are 16 x 16 at 4 bits (296 bytes), images 1 and
  // 2; its cursor image 3 is 32 x 32 at 1 bit with its hot spot at (5, 7).
  ExpectRefused(
      KAVRO_HOST_TEST_MODULE,
      {
          {"no images", kIconGroup, 201, 4, {0, 0}, "icon group 201: lists 0 images in 20 bytes"},
          {"a cursor's tag", kIconGroup, 201, 2, {2, 0}, "icon group 201: not an icon group"},
          {"a missing image",
           kIconGroup,
           202,
           kEntry + 12,
           {0x34, 0x12},
           "icon group 202: image 4660: no such image in the module"},
          {"a wrong byte count",
           kIconGroup,
           201,
           kEntry + 8,
           {44, 1},
           "icon group 201: image 1: 296 bytes, the group says 300"},
          {"a wrong size in the group",
           kIconGroup,
           201,
           kEntry,
           {32},
           "icon group 201: image 1: 16 x 16 pixels, the group says 32 x 16"},
          {"a bitmap wider than its data",
           kIconImage,
           1,
           4,
           {64},
           "icon group 201: image 1: the bitmap header announces 64 x 16 pixels at 4 bits, 744 "
           "bytes, but the bitmap has 296"},
          {"a bitmap with an odd height",
           kIconImage,
           2,
           8,
           {33},
           "icon group 202: image 2: the bitmap header gives a size of 16 x 33 (the height "
           "counting both masks)"},
          {"a negative width",
           kIconImage,
           1,
           4,
           {0xF0, 0xFF, 0xFF, 0xFF},
           "icon group 201: image 1: the bitmap header gives a size of -16 x 32 (the height "
           "counting both masks)"},
          {"a header size past the bitmap",
           kIconImage,
           1,
           0,
           {0xE8, 0x03},
           "icon group 201: image 1: the bitmap header gives its own size as 1000 bytes"},
          {"3 bits per pixel",
           kIconImage,
           1,
           14,
           {3},
           "icon group 201: image 1: the bitmap has 3 bits per pixel"},
          {"a hot spot right of the cursor",
           kCursorImage,
           3,
           0,
           {32},
           "cursor group 301: image 3: hot spot (32, 7) lies outside the 32 x 32 cursor"},
          {"a hot spot far below it",
           kCursorImage,
           3,
           2,
           {0xFF, 0xFF},
           "cursor group 301: image 3: hot spot (5, 65535) lies outside the 32 x 32 cursor"},
          {"a cursor half as high",
           kCursorGroup,
           301,
           kEntry + 2,
           {32},
           "cursor group 301: image 3: 32 x 32 pixels, the group says 32 x 16"},
          {"two images in room for one",
           kCursorGroup,
           301,
           4,
           {2},
           "cursor group 301: lists 2 images in 20 bytes"},
          {"more items than the frame holds",
           kDialog,
           901,
           8,
           {9},
           "dialog frame 901 at offset 72: the data ends early"},
          // The frame is 70 bytes; its last word counts the last item's
          // creation data.
          {"creation data past the end",
           kDialog,
           901,
           68,
           {16},
           "dialog frame 901 at offset 70: the data ends early"},
          {"a string longer than its block",
           kStrings,
           7,
           8,
           {0xFF, 0x7F},
           "string block 7 (strings 96 to 111): cut short"},
          {"abort", 0, 0, 0, EntryName("abort"),
           "the module defines and exports no function abort (its property list's entry point)"},
          {"exit", 0, 0, 0, EntryName("exit"),
           "the module defines and exports no function exit (its property list's entry point)"},
          // The module calls it: an undefined symbol of the module, defined in
          // the platform library it depends on.
          {"a function of a dependency", 0, 0, 0, EntryName("LoadCursorA"),
           "the module defines and exports no function LoadCursorA (its property list's entry "
           "point)"},
          {"control characters", 0, 0, 0, EntryName("\x1B[2J\nMain\xFF"),
           "the module defines and exports no function \\x1B[2J\\nMain\\xFF (its property "
           "list's entry point)"},
      });
}

TEST(DamagedModules, TheLoadersOwnLookupMustAgreeThatTheModuleDefinesItsEntry) {
  // The module's dynamic symbol names call its entry point "abort", and so
  // does its property list: its symbol table defines and exports "abort".
  // But the loader finds symbols through a hash table still made for
  // "PluginMain", so it finds the C library's abort instead.
  std::vector<uint8_t> bytes = ReadBytes(KAVRO_HOST_TEST_MODULE);
  const std::vector<uint8_t> names = ReadElfSection(KAVRO_HOST_TEST_MODULE, ".dynstr");
  const std::string entry("\0PluginMain\0", 12);
  const auto name = std::search(names.begin(), names.end(), entry.begin(), entry.end());
  ASSERT_NE(name, names.end());
  const size_t at = Find(bytes, names) + static_cast<size_t>(name - names.begin()) + 1;
  const std::string abort("abort\0Main", 10);
  std::copy(abort.begin(), abort.end(), bytes.begin() + static_cast<long>(at));
  Spoil(KAVRO_HOST_TEST_MODULE, {"abort", 0, 0, 0, EntryName("abort"), ""}, bytes);
  const auto file = WriteTemp("renamed.so", bytes);
  Host host;
  EXPECT_EQ(ErrorOf([&] { host.LoadModule(file); }),
            file.string() +
                ": the module defines and exports no function abort (its property list's entry "
                "point)");
  EXPECT_FALSE(host.ModuleLoaded());
}

#ifdef KAVRO_PLUGIN_MODULE
TEST(DamagedModules, TheRealModuleIsCheckedAsWell) {
  // Its icons are 32 x 32 at 4 bits (744 bytes), images 1 to 16; its cursor
  // image 17 is 32 x 32 with its hot spot at (16, 15).
  ExpectRefused(
      KAVRO_PLUGIN_MODULE,
      {
          {"a bitmap taller than its data",
           kIconImage,
           16,
           8,
           {0, 1},
           "icon group 16066: image 16: the bitmap header announces 32 x 128 pixels at 4 bits, "
           "2664 bytes, but the bitmap has 744"},
          {"a hot spot outside",
           kCursorImage,
           17,
           2,
           {40},
           "cursor group 16001: image 17: hot spot (16, 40) lies outside the 32 x 32 cursor"},
          {"an error dialog cut short",
           kDialog,
           16051,
           8,
           {40},
           "dialog frame 16051 at offset 260: the data ends early"},
          {"abort", 0, 0, 0, EntryName("abort"),
           "the module defines and exports no function abort (its property list's entry point)"},
      });
}
#endif

TEST(ModuleLoading, UnloadingDropsTheModulesStaticsButNotItsSettings) {
  Host host;
  host.LoadModule(KAVRO_HOST_TEST_MODULE);
  EXPECT_TRUE(host.ModuleLoaded());
  EXPECT_EQ(host.SendInterface(kvSelectorStartup), kvNoErr);
  EXPECT_EQ(host.SendRaw("Test", "Bump"), 1);
  EXPECT_EQ(host.SendRaw("Test", "Count"), 3);
  EXPECT_EQ(host.UnloadModule(), kvNoErr);
  EXPECT_FALSE(host.ModuleLoaded());
  EXPECT_NE(host.GlobalsField(), nullptr);
  EXPECT_THROW(host.SendRaw("Test", "Count"), HostError);
  EXPECT_EQ(host.ReloadModule(), kvNoErr);
  // A fresh copy: it has seen only Reload and this message...
  EXPECT_EQ(host.SendRaw("Test", "Count"), 2);
  // ...and has its settings back only through the globals field.
  EXPECT_EQ(host.SendRaw("Test", "Bump"), 2);
  EXPECT_TRUE(host.HostErrors().empty());
}

// A library read once serves host after host, each with the module's
// static data fresh, as the message fuzz target runs it once per input.
TEST(ModuleLoading, AGivenLibraryIsReopenedAfreshByHostAfterHost) {
  auto library = std::make_shared<ModuleLibrary>(KAVRO_HOST_TEST_MODULE);
  EXPECT_THROW(library->Reopen(), HostError);  // open already
  library->Close();
  for (int run = 0; run < 2; ++run) {
    Host host;
    host.LoadModule(library);
    // The module has seen only these messages since it was loaded.
    EXPECT_EQ(host.SendRaw("Test", "Count"), 1);
    EXPECT_EQ(host.SendRaw("Test", "Count"), 2);
    EXPECT_EQ(host.UnloadModule(), kvNoErr);
    EXPECT_EQ(library->Handle(), nullptr);
    EXPECT_EQ(host.ReloadModule(), kvNoErr);
    EXPECT_EQ(host.SendRaw("Test", "Count"), 2);  // Reload and this one
    EXPECT_TRUE(host.HostErrors().empty());
  }
  // The last host closed it as it went.
  EXPECT_EQ(library->Handle(), nullptr);
  EXPECT_NO_THROW(library->CheckUnloaded());
}

// A resident library stays loaded, and host after host finds the module's
// static data as the load left it, as the message fuzz target runs it.
TEST(ModuleLoading, AResidentLibraryIsReopenedWithItsDataAsLoaded) {
  auto library = std::make_shared<ModuleLibrary>(KAVRO_HOST_TEST_MODULE);
  library->StayResident();
  void *const loaded = library->Handle();
  library->Close();
  for (int run = 0; run < 3; ++run) {
    void *still = dlopen(KAVRO_HOST_TEST_MODULE, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_EQ(still, loaded) << "run " << run;
    dlclose(still);
    Host host;
    host.LoadModule(library);
    // The module has seen only these messages since it was loaded.
    EXPECT_EQ(host.SendRaw("Test", "Count"), 1) << "run " << run;
    EXPECT_EQ(host.SendRaw("Test", "Count"), 2) << "run " << run;
    EXPECT_EQ(host.UnloadModule(), kvNoErr);
    EXPECT_EQ(host.ReloadModule(), kvNoErr);
    EXPECT_EQ(host.SendRaw("Test", "Count"), 2);  // Reload and this one
    EXPECT_TRUE(host.HostErrors().empty());
  }
}

// A module that something else keeps loaded would bring its static data
// along: it is never reopened.
TEST(ModuleLoading, AModuleStillLoadedIsNotReopened) {
  auto library = std::make_shared<ModuleLibrary>(KAVRO_HOST_TEST_MODULE);
  void *other = dlopen(KAVRO_HOST_TEST_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(ErrorOf([&] { library->Close(); }).find("stayed loaded"), std::string::npos);
  EXPECT_THROW(library->CheckUnloaded(), HostError);
  EXPECT_NE(ErrorOf([&] { library->Reopen(); }).find("stayed loaded"), std::string::npos);
  {
    Host host;
    EXPECT_THROW(host.LoadModule(library), HostError);
  }
  dlclose(other);
  library->Reopen();
  EXPECT_NE(library->Entry(), nullptr);
}

TEST(ModuleLoading, TheModuleLoadsItsCursorFromItsOwnResources) {
  Host host;
  host.LoadModule(KAVRO_HOST_TEST_MODULE);
  EXPECT_EQ(host.SendTool(kvSelectorTrackCursor, 0, {0, 0}), kvNoErr);
  EXPECT_EQ(host.Cursor().resourceId, 301);
  host.UnloadModule();
  host.ReloadModule();
  EXPECT_EQ(host.SendTool(kvSelectorTrackCursor, 0, {0, 0}), kvNoErr);
  EXPECT_TRUE(host.Cursor().set);
}

TEST(ModuleLoading, RefusesWhatItCannotDo) {
  Host host;
  EXPECT_THROW(host.UnloadModule(), HostError);
  EXPECT_THROW(host.ReloadModule(), HostError);
  EXPECT_THROW(host.SendInterface(kvSelectorStartup), HostError);
  EXPECT_THROW(host.LoadModule("/nonexistent/module.so"), HostError);
  // A file whose resources say nothing of a plug-in.
  const auto noList = WriteTemp("no_list.so", MakeElf(true, ".kavro_rsrc", ""));
  EXPECT_NE(ErrorOf([&] { host.LoadModule(noList); }).find("not a plug-in module"),
            std::string::npos);
  // A file with a plug-in's resources but no code.
  const std::vector<uint8_t> resources = testing::TestResources();
  const auto noCode = WriteTemp(
      "no_code.so", MakeElf(true, ".kavro_rsrc", std::string(resources.begin(), resources.end())));
  EXPECT_EQ(ErrorOf([&] { host.LoadModule(noCode); }),
            noCode.string() +
                ": the module defines and exports no function PluginMain (its property list's "
                "entry point)");
  // A sound module for another machine: only the dynamic loader refuses it.
  std::vector<uint8_t> arm = ReadBytes(KAVRO_HOST_TEST_MODULE);
  arm[18] = 0x28;  // e_machine: 32-bit ARM
  arm[19] = 0;
  const auto foreign = WriteTemp("foreign.so", arm);
  EXPECT_EQ(ErrorOf([&] {
              host.LoadModule(foreign);
            }).rfind(foreign.string() + ": cannot load the module: ", 0),
            0u);
  host.LoadModule(KAVRO_HOST_TEST_MODULE);
  EXPECT_THROW(host.LoadModule(KAVRO_HOST_TEST_MODULE), HostError);
  EXPECT_THROW(host.ReloadModule(), HostError);
  EXPECT_THROW(Host(), HostError);  // one host at a time
}

#ifdef KAVRO_PLUGIN_MODULE
TEST(PluginModule, StartsUnloadsReloadsAndShutsDown) {
  Host host;
  host.LoadModule(KAVRO_PLUGIN_MODULE);
  ASSERT_EQ(host.SendInterface(kvSelectorStartup), kvNoErr);
  EXPECT_EQ(host.Tools().size(), 16u);
  ASSERT_NE(host.GlobalsBlock(), nullptr);
  EXPECT_EQ(host.UnloadModule(), kvNoErr);
  EXPECT_EQ(host.ReloadModule(), kvNoErr);
  EXPECT_EQ(host.SendTool(kvSelectorTrackCursor, host.Tools()[0].handle, {0, 0}), kvNoErr);
  EXPECT_EQ(host.Cursor().resourceId, 16001);
  EXPECT_EQ(host.SendInterface(kvSelectorShutdown), kvNoErr);
  EXPECT_EQ(host.GlobalsBlock(), nullptr);
  host.FinishRun();
  EXPECT_TRUE(host.HostErrors().empty()) << host.HostErrors().front();
}
#endif

}  // namespace
}  // namespace kavro::host
