// The sixteen tools by name: their positions in the tool set, which is also
// the order the module registers them in and the column of each tool in the
// per-tool arrays of the settings block.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace kavro {

// Position of a tool in the tool set. Kept as a plain integer because the
// settings block stores one (the active tool) that may hold any value, and
// every reader checks it against kToolCount.
using ToolIndex = int32_t;

// The tools in tool-set order.
enum Tool : ToolIndex {
  kDuplicate,
  kDrag,
  kSawtooth,
  kFramed,
  kRandom,
  kCircular,
  kScaledown,
  kBounce,
  kSpiral,
  kCheckerboard,
  kPainter,
  kStarburst,
  kSingleshot,
  kCross,
  kDiagonal,
  kRing,
};

inline constexpr ToolIndex kToolCount = kRing + 1;
// The tools before the first single-shot tool have an options dialog; the
// single-shot tools keep their parameters apart and have none.
inline constexpr ToolIndex kDialogToolCount = kStarburst;

// A set of tools, bit k for the tool of ToolIndex k.
using ToolSet = uint16_t;
static_assert(kToolCount <= 16, "a ToolSet has a bit for every tool");

inline constexpr ToolSet kAllTools = static_cast<ToolSet>((1u << kToolCount) - 1);
inline constexpr ToolSet kDialogTools = static_cast<ToolSet>((1u << kDialogToolCount) - 1);

constexpr ToolSet Tools(std::initializer_list<ToolIndex> tools) {
  ToolSet set = 0;
  for (const ToolIndex tool : tools) set = static_cast<ToolSet>(set | (1u << tool));
  return set;
}
constexpr ToolSet DialogToolsBut(ToolIndex tool) {
  return static_cast<ToolSet>(kDialogTools & ~(1u << tool));
}
// False for an index outside the tool set.
constexpr bool Has(ToolSet set, ToolIndex tool) {
  return tool >= 0 && tool < kToolCount && ((set >> tool) & 1u) != 0;
}

}  // namespace kavro
