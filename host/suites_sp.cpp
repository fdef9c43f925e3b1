// The basic suite and the SP suites: acquiring suites, memory blocks, the
// module's access, the plug-in's options, movable memory.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <link.h>
#endif

#include "host/host_impl.h"

namespace kavro::host {

namespace {

// --- finding suites by the address of their name --------------------------

// The addresses at which suites were named, when they lie in memory that
// nobody can write, which proves that the text there is still the name found
// the first time. A module names its suites by the same pointers in every
// message: each is found again by a hash of the pointer alone, with no
// dependence on the calls before it and no byte of the name read.
//
// A place not taken holds kNoAddress, which no caller can name, so that not
// even a null name matches it.
constexpr char kNoAddress[] = "";

// One remembered address, with what handing out its suite needs at hand.
struct RememberedName {
  const char *address = kNoAddress;
  int32_t version = 0;
  uint32_t index = 0;
  const void *table = nullptr;
};

constexpr int kPlaceBits = 7;
constexpr std::size_t kPlaceCount = std::size_t{1} << kPlaceBits;
// An address that meets another in a memo holding this many already starts
// it afresh, so that a multiplier that gives each its own place is quickly
// found.
constexpr std::size_t kMostRemembered = 32;
constexpr uint64_t kFirstMultiplier = 0x9E3779B97F4A7C15u;

std::size_t PlaceOf(const char *address, uint64_t multiplier) {
  const auto bits = static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(address));
  return static_cast<std::size_t>((bits * multiplier) >> (64 - kPlaceBits));
}

constexpr std::array<const char *, kPlaceCount> EveryPlaceFree() {
  std::array<const char *, kPlaceCount> addresses{};
  addresses.fill(kNoAddress);
  return addresses;
}

// Each part of a place lies in an array of its own rather than in one array
// of records: a place's number, scaled by the size of the part, then reaches
// every part from the memo's address, with no multiplication by the size of
// a record on the way of every acquire and release.
struct NameMemo {
  uint64_t multiplier = kFirstMultiplier;
  std::size_t count = 0;
  std::array<const char *, kPlaceCount> address = EveryPlaceFree();
  std::array<int32_t, kPlaceCount> version{};
  std::array<uint32_t, kPlaceCount> index{};
  std::array<const void *, kPlaceCount> table{};

  std::size_t PlaceFor(const char *name) const { return PlaceOf(name, multiplier); }
  // Whether `name` is remembered at `place`, and for `version`.
  bool Holds(std::size_t place, const char *name, int32_t wanted) const {
    return address[place] == name && version[place] == wanted;
  }
  RememberedName At(std::size_t place) const {
    return {address[place], version[place], index[place], table[place]};
  }
  void Put(std::size_t place, const RememberedName &name) {
    address[place] = name.address;
    version[place] = name.version;
    index[place] = name.index;
    table[place] = name.table;
  }
};

NameMemo gNameMemo;

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Whether [begin, end) lies in a segment that a loaded object maps without
// write access. Asked once per new address of a name, never per call.
bool IsReadOnlyImage(const void *begin, std::size_t size) {
  struct Query {
    std::uintptr_t begin;
    std::uintptr_t end;
  } query{reinterpret_cast<std::uintptr_t>(begin), reinterpret_cast<std::uintptr_t>(begin) + size};
  const auto inSegment = [](dl_phdr_info *info, std::size_t, void *data) -> int {
    const Query &range = *static_cast<const Query *>(data);
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
      const ElfW(Phdr) &segment = info->dlpi_phdr[i];
      if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) != 0) continue;
      const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
      if (range.begin >= start && range.end <= start + segment.p_memsz) return 1;
    }
    return 0;
  };
  return dl_iterate_phdr(inSegment, &query) != 0;
}
#else
// Without a portable way to ask, every name is looked up by its text.
bool IsReadOnlyImage(const void *, std::size_t) { return false; }
#endif

// Whether every address of `names` has a place of its own under
// `multiplier`.
bool EachApart(std::span<const RememberedName> names, uint64_t multiplier) {
  std::array<bool, kPlaceCount> taken{};
  for (const RememberedName &name : names) {
    bool &place = taken[PlaceOf(name.address, multiplier)];
    if (place) return false;
    place = true;
  }
  return true;
}

// Gives the new address a place, choosing another multiplier when its place
// is taken; a memo full already starts afresh. Rare: once per address.
void Remember(const RememberedName &added) {
  const std::size_t place = gNameMemo.PlaceFor(added.address);
  if (gNameMemo.address[place] == kNoAddress) {
    gNameMemo.Put(place, added);
    ++gNameMemo.count;
    return;
  }
  std::array<RememberedName, kMostRemembered + 1> names;
  std::size_t count = 0;
  if (gNameMemo.count < kMostRemembered) {
    for (std::size_t taken = 0; taken < kPlaceCount; ++taken) {
      if (gNameMemo.address[taken] != kNoAddress) names[count++] = gNameMemo.At(taken);
    }
  }
  names[count++] = added;
  // A few dozen tries at most for so few addresses in so many places; the
  // bound only ensures an end: the new address alone has a place.
  constexpr int kMostTries = 1 << 16;
  uint64_t multiplier = gNameMemo.multiplier;
  int tries = 0;
  do {
    // Another odd multiplier, far from the last: a small step would move
    // every address by less than a place.
    multiplier *= kFirstMultiplier;
    if (++tries == kMostTries) {
      names[0] = added;
      count = 1;
    }
  } while (!EachApart(std::span(names.data(), count), multiplier));
  gNameMemo = NameMemo{};
  gNameMemo.multiplier = multiplier;
  gNameMemo.count = count;
  for (const RememberedName &name : std::span(names.data(), count)) {
    gNameMemo.Put(gNameMemo.PlaceFor(name.address), name);
  }
}

// The index of the suite named `name` whatever its version, or -1.
int FindSuiteIndex(const char *name) {
  if (const std::size_t place = gNameMemo.PlaceFor(name); gNameMemo.address[place] == name) {
    return static_cast<int>(gNameMemo.index[place]);
  }
  const SuiteEntry *suite = FindSuite(name);
  if (suite == nullptr) return -1;
  const auto index = static_cast<std::size_t>(suite - kSuites);
  if (IsReadOnlyImage(name, std::strlen(name) + 1)) {
    Remember({name, suite->version, static_cast<uint32_t>(index), suite->table});
  }
  return static_cast<int>(index);
}

// The index of the suite named `name` if it is served at `version`, or -1.
int FindSuiteIndex(const char *name, int32_t version) {
  const int index = FindSuiteIndex(name);
  return index >= 0 && kSuites[index].version == version ? index : -1;
}

// --- basic suite -------------------------------------------------------------

// Hands out the suite at `index`. Nothing here or in the release below can
// throw, so that the common call, neither recorded nor faulted, needs no
// guard.
void Hand(Host::Impl &host, std::size_t index, const void **suite) noexcept {
  ++host.held[index];
  *suite = kSuites[index].table;
}

// Gives back one hold of the suite at `index`; false, changing nothing, when
// it is not held.
bool TakeBack(Host::Impl &host, std::size_t index) noexcept {
  int &held = host.held[index];
  if (held == 0) return false;
  --held;
  return true;
}

// Acquiring and releasing as every other suite call goes: recorded, faulted,
// refused, or looked up by the name's text.
[[gnu::noinline]] KvError ServeAcquire(const char *name, int32_t version, const void **suite) {
  if (suite != nullptr) *suite = nullptr;
  return Serve(
      Op::AcquireSuite,
      [&](Host::Impl &host) {
        if (name == nullptr || suite == nullptr) return kvBadParameterErr;
        const int index = FindSuiteIndex(name, version);
        if (index < 0) return kvSuiteNotFoundErr;
        Hand(host, static_cast<std::size_t>(index), suite);
        return kvNoErr;
      },
      name);
}

[[gnu::noinline]] KvError ServeRelease(const char *name, int32_t version) {
  return Serve(
      Op::ReleaseSuite,
      [&](Host::Impl &host) {
        if (name == nullptr) return kvBadParameterErr;
        const int index = FindSuiteIndex(name, version);
        if (index < 0 || !TakeBack(host, static_cast<std::size_t>(index))) {
          host.hostErrors.push_back(std::string("released suite \"") + name + "\" version " +
                                    std::to_string(version) + ", which is not held");
          return kvSuiteNotHeldErr;
        }
        return kvNoErr;
      },
      name);
}

// A module acquires and releases every suite around every message, naming
// them by the same addresses each time: such a call, neither recorded nor
// faulted, is answered at once. Every other goes the way of all suite calls.
KvError KV_CALL AcquireSuite(const char *name, int32_t version, const void **suite) {
  Host::Impl *host = gHostOnFastPath;
  if (host == nullptr || suite == nullptr) return ServeAcquire(name, version, suite);
  const std::size_t place = gNameMemo.PlaceFor(name);
  if (!gNameMemo.Holds(place, name, version)) return ServeAcquire(name, version, suite);
  ++host->held[gNameMemo.index[place]];
  *suite = gNameMemo.table[place];
  return kvNoErr;
}

KvError KV_CALL ReleaseSuite(const char *name, int32_t version) {
  Host::Impl *host = gHostOnFastPath;
  if (host == nullptr) return ServeRelease(name, version);
  const std::size_t place = gNameMemo.PlaceFor(name);
  if (!gNameMemo.Holds(place, name, version) || !TakeBack(*host, gNameMemo.index[place])) {
    return ServeRelease(name, version);
  }
  return kvNoErr;
}

// A module routes a message by comparing its caller and selector with each
// one it knows; most differ in their first byte, and are told apart without
// a call. The rest are compared whole, the first byte again, which spares the
// test for an empty text that starting after it would need.
KvBool SameText(const char *a, const char *b) {
  if (a == nullptr || b == nullptr || a[0] != b[0]) return KvBool{0};
  return KvBool{std::strcmp(a, b) == 0};
}

[[gnu::noinline]] KvBool ServeIsEqual(const char *a, const char *b) {
  return ServeValue(Op::IsEqual, KvBool{0}, [&](Host::Impl &) { return SameText(a, b); });
}

// A module routes every message by comparing texts: such a call, neither
// recorded nor faulted, is answered at once.
KvBool KV_CALL IsEqual(const char *a, const char *b) {
  return gHostOnFastPath != nullptr ? SameText(a, b) : ServeIsEqual(a, b);
}

// --- SP Blocks Suite ---------------------------------------------------------

KvError KV_CALL AllocateBlock(uint32_t size, const char *name, void **block) {
  return Serve(Op::AllocateBlock, [&](Host::Impl &host) {
    if (name == nullptr || block == nullptr) return kvBadParameterErr;
    *block = host.Allocate(size, name);
    return kvNoErr;
  });
}

KvError KV_CALL FreeBlock(void *block) {
  return Serve(Op::FreeBlock, [&](Host::Impl &host) {
    if (block == nullptr) return kvBadParameterErr;
    if (!host.Free(block, true)) {
      ReportMisuse(host, Op::FreeBlock, "freed a block it does not own");
      return kvBadParameterErr;
    }
    return kvNoErr;
  });
}

// --- SP Access Suite ---------------------------------------------------------

KvError KV_CALL GetPluginAccess(KvPluginRef plugin, KvAccessRef *access) {
  return Serve(Op::GetPluginAccess, [&](Host::Impl &host) {
    if (plugin != &host.plugin || access == nullptr) return kvBadParameterErr;
    *access = &host.access;
    return kvNoErr;
  });
}

KvError KV_CALL GetAccessInfo(KvAccessRef access, KvAccessInfo *info) {
  return Serve(Op::GetAccessInfo, [&](Host::Impl &host) {
    if (access != &host.access || info == nullptr) return kvBadParameterErr;
    info->instance = host.instance;
    return kvNoErr;
  });
}

// --- AI Plugin Suite ---------------------------------------------------------

KvError KV_CALL GetPluginOptions(KvPluginRef plugin, int32_t *options) {
  return Serve(Op::GetPluginOptions, [&](Host::Impl &host) {
    if (plugin != &host.plugin || options == nullptr) return kvBadParameterErr;
    *options = host.pluginOptions;
    return kvNoErr;
  });
}

KvError KV_CALL SetPluginOptions(KvPluginRef plugin, int32_t options) {
  return Serve(Op::SetPluginOptions, [&](Host::Impl &host) {
    if (plugin != &host.plugin) return kvBadParameterErr;
    host.pluginOptions = options;
    return kvNoErr;
  });
}

// --- AI MdMemory Suite -------------------------------------------------------

KvError KV_CALL NewMemory(uint32_t size, void **memory) {
  return Serve(Op::NewMemory, [&](Host::Impl &host) {
    if (memory == nullptr) return kvBadParameterErr;
    *memory = host.Allocate(size, std::nullopt);
    return kvNoErr;
  });
}

KvError KV_CALL DisposeMemory(void *memory) {
  return Serve(Op::DisposeMemory, [&](Host::Impl &host) {
    if (memory == nullptr) return kvBadParameterErr;
    if (!host.Free(memory, false)) {
      ReportMisuse(host, Op::DisposeMemory, "disposed of memory it does not own");
      return kvBadParameterErr;
    }
    return kvNoErr;
  });
}

}  // namespace

const KvBasicSuite kBasicSuite{AcquireSuite, ReleaseSuite, IsEqual};
const KvSPBlocksSuite kSPBlocksSuite{AllocateBlock, FreeBlock};
const KvSPAccessSuite kSPAccessSuite{GetPluginAccess, GetAccessInfo};
const KvAIPluginSuite kAIPluginSuite{GetPluginOptions, SetPluginOptions};
const KvAIMdMemorySuite kAIMdMemorySuite{NewMemory, DisposeMemory};

constexpr SuiteEntry kSuites[kSuiteCount] = {
#define KAVRO_SUITE_ENTRY(type, name, version, shortName) {name, version, &k##shortName##Suite},
    KV_SUITES(KAVRO_SUITE_ENTRY)
#undef KAVRO_SUITE_ENTRY
};

namespace {

// Suites are found by a perfect hash of the name's first eight bytes and its
// length: a module acquires all 22 of them around every message, so the
// look-up reads one slot and compares one name, whatever the suite, eight
// bytes at a time.
constexpr std::size_t kWordBytes = 8;
constexpr int kSlotBits = 6;
constexpr std::size_t kSlotCount = std::size_t{1} << kSlotBits;
constexpr int8_t kNoSuite = -1;

// Eight bytes as a little-endian number: one load once compiled.
constexpr uint64_t Word(const char *bytes) {
  uint64_t word = 0;
  if (std::endian::native == std::endian::little && !std::is_constant_evaluated()) {
    std::memcpy(&word, bytes, kWordBytes);
  } else {
    for (std::size_t i = 0; i < kWordBytes; ++i) {
      word |= uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    }
  }
  return word;
}

// Some names differ only after their eighth byte, and then in length.
constexpr std::size_t Slot(const char *name, std::size_t length, uint64_t multiplier) {
  return static_cast<std::size_t>(((Word(name) ^ length) * multiplier) >> (64 - kSlotBits));
}

constexpr std::size_t NameLength(const char *name) { return std::char_traits<char>::length(name); }

// Whether two names of `length` bytes, at least eight, are the same: whole
// words, the last one overlapping its predecessor where the length is not a
// multiple of eight, so that no load reaches past either name.
bool SameName(const char *a, const char *b, std::size_t length) {
  for (std::size_t at = 0; at + kWordBytes < length; at += kWordBytes) {
    if (Word(a + at) != Word(b + at)) return false;
  }
  const std::size_t last = length - kWordBytes;
  return Word(a + last) == Word(b + last);
}

struct SuiteSlots {
  uint64_t multiplier = 0;
  std::array<int8_t, kSlotCount> suite{};
  std::array<std::size_t, kSuiteCount> nameLength{};
};

// Tries odd multipliers from the golden ratio's until the suites' names fall
// into distinct slots.
constexpr SuiteSlots PlaceSuites() {
  for (uint64_t multiplier = 0x9E3779B97F4A7C15u;; multiplier += 2) {
    SuiteSlots slots{multiplier, {}, {}};
    slots.suite.fill(kNoSuite);
    bool distinct = true;
    for (int i = 0; i < kSuiteCount && distinct; ++i) {
      const char *name = kSuites[i].name;
      slots.nameLength[static_cast<std::size_t>(i)] = NameLength(name);
      const std::size_t slot = Slot(name, NameLength(name), multiplier);
      distinct = slots.suite[slot] == kNoSuite;
      slots.suite[slot] = static_cast<int8_t>(i);
    }
    if (distinct) return slots;
  }
}

constexpr bool EveryNameFillsAWord() {
  for (const SuiteEntry &entry : kSuites) {
    if (NameLength(entry.name) < kWordBytes) return false;
  }
  return true;
}
static_assert(EveryNameFillsAWord(), "a suite name shorter than a word needs another hash");

constexpr SuiteSlots kSuiteSlots = PlaceSuites();

}  // namespace

const SuiteEntry *FindSuite(const char *name) {
  const std::size_t length = std::strlen(name);
  // Shorter than every suite's name, and too short to hash.
  if (length < kWordBytes) return nullptr;
  const int8_t index = kSuiteSlots.suite[Slot(name, length, kSuiteSlots.multiplier)];
  if (index == kNoSuite) return nullptr;
  const auto suite = static_cast<std::size_t>(index);
  if (kSuiteSlots.nameLength[suite] != length) return nullptr;
  return SameName(kSuites[suite].name, name, length) ? &kSuites[suite] : nullptr;
}

const SuiteEntry *FindSuiteRemembering(const char *name) {
  if (name == nullptr) return nullptr;
  const int index = FindSuiteIndex(name);
  return index < 0 ? nullptr : &kSuites[index];
}

void ForgetSuiteNameAddresses() { gNameMemo = NameMemo{}; }

}  // namespace kavro::host
