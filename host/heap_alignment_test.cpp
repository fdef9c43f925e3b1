// Allocates every type of the host that asks for more alignment than 8
// bytes, the way the host allocates it and a number of times, between
// allocations of other sizes, and checks each address against the type's
// alignment. The compiler may read such an object with aligned vector loads:
// on a heap that gives less than the type asks for, they fault.
//
// A program of its own, without a test framework, so that every build runs
// it: the 32-bit Windows build under Wine, where the system allocator
// promises 8 bytes and nothing more. Prints the pointer size, so that a run
// shows which build ran; exits 1 with one line per misplaced object.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/document_model.h"
#include "host/host.h"
#include "host/host_impl.h"
#include "host/real_math.h"

namespace {

using kavro::host::Document;
using kavro::host::Host;
using kavro::host::Rotation;
using kavro::host::RotationCache;
using kavro::host::SymbolEntry;

// Enough objects, between allocations of sizes that step by 4 bytes, that a
// heap aligning to 8 bytes only places some of them off a 16-byte boundary.
constexpr int kObjects = 48;

int gMisplaced = 0;
int gChecked = 0;

void Check(const char *what, const void *address, std::size_t alignment) {
  ++gChecked;
  const auto offset = reinterpret_cast<std::uintptr_t>(address) % alignment;
  if (offset == 0) return;
  ++gMisplaced;
  std::printf("%s at %p: %u bytes off the %u-byte alignment it asks for\n", what, address,
              static_cast<unsigned>(offset), static_cast<unsigned>(alignment));
}

// Small blocks of varied sizes kept alive beside the objects checked.
std::vector<std::unique_ptr<char[]>> gSpacers;
void Spacer(int i) { gSpacers.push_back(std::make_unique<char[]>(4 + 4 * (i % 5))); }

// Each type alone, from std::make_unique and in a std::vector.
template <class T>
void CheckHeap(const char *name) {
  static_assert(alignof(T) > 8, "only over-aligned types need the check");
  std::vector<std::unique_ptr<T>> single;
  std::vector<std::vector<T>> arrays;
  for (int i = 0; i < kObjects; ++i) {
    Spacer(i);
    Check(name, single.emplace_back(std::make_unique<T>()).get(), alignof(T));
    Spacer(i);
    Check(name, arrays.emplace_back(1 + i % 3).data(), alignof(T));
  }
}

// The host's own allocations: a host's state, and a document's symbols.
void CheckHostAllocations() {
  static_assert(alignof(Host::Impl) > 8 && alignof(SymbolEntry) > 8);
  // One host is active at a time: each goes before the next, and the small
  // blocks made between them move the next one's state elsewhere.
  for (int i = 0; i < kObjects; ++i) {
    Spacer(i);
    const Host host;
    Check("a host's state (Host::Impl)", kavro::host::gActiveHost, alignof(Host::Impl));
  }
  Document document;
  for (int i = 0; i < kObjects; ++i) {
    Spacer(i);
    Check("a document's symbol (SymbolEntry)",
          &document.AddSymbol("dot " + std::to_string(i), {{"M0 0 L1 0 L1 1 Z", "#000"}}),
          alignof(SymbolEntry));
  }
}

}  // namespace

int main() {
  CheckHeap<SymbolEntry>("SymbolEntry");
  CheckHeap<Rotation>("Rotation");
  CheckHeap<RotationCache>("RotationCache");
  CheckHostAllocations();
  std::printf("pointer size %u: %d objects checked, %d misplaced\n",
              static_cast<unsigned>(sizeof(void *)), gChecked, gMisplaced);
  return gMisplaced == 0 ? 0 : 1;
}
