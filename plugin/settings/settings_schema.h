// The per-tool settings as the options dialog and scripts know them: each
// setting's name, its column in the settings block and its type, and for the
// numbers the range each tool's options dialog allows. The dialog's items
// point into these tables, and the command line reads them to write
// settings into a running module's block; nothing else spells them.
#pragma once

#include <array>
#include <cstddef>
#include <new>
#include <optional>
#include <string_view>

#include "plugin/settings/plugin_globals.h"
#include "plugin/settings/tool_registry.h"

namespace kavro::schema {

enum class SettingType { Integer, Real, Flag };

// One per-tool array of the settings block. Integers and flags are int32_t
// entries, reals are floats.
struct Setting {
  std::string_view name;  // the member's name, which scripts use too
  std::size_t offset;     // byte offset of the tool-0 entry in PluginGlobals
  SettingType type;
};

inline constexpr Setting kCopies{"copies", offsetof(PluginGlobals, copies), SettingType::Integer};
inline constexpr Setting kCount{"count", offsetof(PluginGlobals, count), SettingType::Integer};
inline constexpr Setting kEdgeRotation{"edgeRotation", offsetof(PluginGlobals, edgeRotation),
                                       SettingType::Integer};
inline constexpr Setting kAngle{"angle", offsetof(PluginGlobals, angle), SettingType::Real};
inline constexpr Setting kJitter{"jitter", offsetof(PluginGlobals, jitter), SettingType::Real};
inline constexpr Setting kScale{"scale", offsetof(PluginGlobals, scale), SettingType::Real};
inline constexpr Setting kRangeLow{"rangeLow", offsetof(PluginGlobals, rangeLow),
                                   SettingType::Real};
inline constexpr Setting kRangeHigh{"rangeHigh", offsetof(PluginGlobals, rangeHigh),
                                    SettingType::Real};
inline constexpr Setting kKeepProportional{
    "keepProportional", offsetof(PluginGlobals, keepProportional), SettingType::Flag};
inline constexpr Setting kLockHorizontal{"lockHorizontal", offsetof(PluginGlobals, lockHorizontal),
                                         SettingType::Flag};
inline constexpr Setting kTrailCursor{"trailCursor", offsetof(PluginGlobals, trailCursor),
                                      SettingType::Flag};
inline constexpr Setting kScaleToBounds{"scaleToBounds", offsetof(PluginGlobals, scaleToBounds),
                                        SettingType::Flag};
inline constexpr Setting kPlaceBeneath{"placeBeneath", offsetof(PluginGlobals, placeBeneath),
                                       SettingType::Flag};
inline constexpr Setting kRandomSkip{"randomSkip", offsetof(PluginGlobals, randomSkip),
                                     SettingType::Flag};
inline constexpr Setting kRandomSymbol{"randomSymbol", offsetof(PluginGlobals, randomSymbol),
                                       SettingType::Flag};
inline constexpr Setting kPaletteOrder{"paletteOrder", offsetof(PluginGlobals, paletteOrder),
                                       SettingType::Flag};
inline constexpr Setting kAlignSymbols{"alignSymbols", offsetof(PluginGlobals, alignSymbols),
                                       SettingType::Flag};
inline constexpr Setting kAngleFollowsCursor{
    "angleFollowsCursor", offsetof(PluginGlobals, angleFollowsCursor), SettingType::Flag};
inline constexpr Setting kFlipAlternate{"flipAlternate", offsetof(PluginGlobals, flipAlternate),
                                        SettingType::Flag};
inline constexpr Setting kRandomAngle{"randomAngle", offsetof(PluginGlobals, randomAngle),
                                      SettingType::Flag};
inline constexpr Setting kReverseSpiral{"reverseSpiral", offsetof(PluginGlobals, reverseSpiral),
                                        SettingType::Flag};
inline constexpr Setting kNewLayer{"newLayer", offsetof(PluginGlobals, newLayer),
                                   SettingType::Flag};
inline constexpr Setting kExpandSymbol{"expandSymbol", offsetof(PluginGlobals, expandSymbol),
                                       SettingType::Flag};

// Every setting, in the order they are listed to users.
inline constexpr std::array<const Setting *, 23> kSettings = {
    &kCopies,         &kCount,        &kEdgeRotation,
    &kAngle,          &kJitter,       &kScale,
    &kRangeLow,       &kRangeHigh,    &kKeepProportional,
    &kLockHorizontal, &kTrailCursor,  &kScaleToBounds,
    &kPlaceBeneath,   &kRandomSkip,   &kRandomSymbol,
    &kPaletteOrder,   &kAlignSymbols, &kAngleFollowsCursor,
    &kFlipAlternate,  &kRandomAngle,  &kReverseSpiral,
    &kNewLayer,       &kExpandSymbol,
};

// The values the options dialog allows for a number, on the dialogs of the
// tools in `tools`: the tools that have that number. Named after what the
// dialog calls the number.
struct NumberRange {
  const Setting *setting;
  ToolSet tools;
  float low;
  float high;
};

inline constexpr NumberRange kCopiesRange{&kCopies, kDialogTools, 2, 1000};
inline constexpr NumberRange kCountRange{&kCount, Tools({kDuplicate, kFramed, kCheckerboard}), 2,
                                         1000};
inline constexpr NumberRange kTwistsRange{&kCount, Tools({kScaledown}), 0, 40};
inline constexpr NumberRange kBounceRange{&kCount, Tools({kBounce}), 1, 40};
inline constexpr NumberRange kSpiralArmsRange{&kCount, Tools({kSpiral}), 1, 50};
inline constexpr NumberRange kEdgeRotationRange{&kEdgeRotation, Tools({kFramed}), 0, 3};
inline constexpr NumberRange kAngleRange{&kAngle, kDialogTools, 0, 360};
inline constexpr NumberRange kJitterRange{&kJitter, DialogToolsBut(kRandom), -200, 200};
inline constexpr NumberRange kScaleRange{&kScale, DialogToolsBut(kRandom), -1000, 1000};
inline constexpr NumberRange kMinScaleRange{&kRangeLow, Tools({kRandom}), 3, 200};
inline constexpr NumberRange kMaxScaleRange{&kRangeHigh, Tools({kRandom}), 3, 200};
inline constexpr NumberRange kInitialGapRange{&kRangeLow, Tools({kCircular}), 0, 2000};
inline constexpr NumberRange kSymbolDecayRange{&kRangeHigh, Tools({kCircular}), 3, 200};
inline constexpr NumberRange kSpiralDecayRange{&kRangeLow, Tools({kSpiral}), 3, 200};

inline constexpr std::array<const NumberRange *, 14> kNumberRanges = {
    &kCopiesRange,      &kCountRange,        &kTwistsRange,   &kBounceRange,
    &kSpiralArmsRange,  &kEdgeRotationRange, &kAngleRange,    &kJitterRange,
    &kScaleRange,       &kMinScaleRange,     &kMaxScaleRange, &kInitialGapRange,
    &kSymbolDecayRange, &kSpiralDecayRange,
};

// A tool's number ranges must not overlap: a tool has one range per number.
// Settings are told apart by their offsets: GCC's sanitizer builds do not
// take the addresses of two different objects as comparable at compile time.
constexpr bool NoToolHasTwoRanges() {
  for (const Setting *setting : kSettings) {
    ToolSet seen = 0;
    for (const NumberRange *range : kNumberRanges) {
      if (range->setting->offset != setting->offset) continue;
      if ((seen & range->tools) != 0) return false;
      seen = static_cast<ToolSet>(seen | range->tools);
    }
  }
  return true;
}
static_assert(NoToolHasTwoRanges(), "one range per tool and number");

// Null for a name that is no setting.
constexpr const Setting *FindSetting(std::string_view name) {
  for (const Setting *setting : kSettings) {
    if (setting->name == name) return setting;
  }
  return nullptr;
}

// The range of `setting` for `tool`, or none when the tool does not have the
// number. A flag is a setting of every tool, 0 or 1: the single-shot tools
// read some flags too, though no dialog shows them theirs.
constexpr std::optional<NumberRange> RangeFor(const Setting &setting, ToolIndex tool) {
  if (setting.type == SettingType::Flag) {
    if (!Has(kAllTools, tool)) return std::nullopt;
    return NumberRange{&setting, kAllTools, 0, 1};
  }
  for (const NumberRange *range : kNumberRanges) {
    if (range->setting == &setting && Has(range->tools, tool)) return *range;
  }
  return std::nullopt;
}

static_assert(sizeof(float) == sizeof(int32_t), "every entry is one 32-bit slot");

// Byte offset in the block of the entry of `setting` for `tool`.
constexpr std::size_t EntryOffset(const Setting &setting, ToolIndex tool) {
  return setting.offset + static_cast<std::size_t>(tool) * sizeof(int32_t);
}

// The entry of `setting` for `tool`: an int32_t for an integer or a flag, a
// float for a real.
template <typename Entry>
Entry &EntryOf(PluginGlobals &globals, const Setting &setting, ToolIndex tool) {
  // The block is standard-layout and the offsets come from offsetof, so the
  // address is that of the entry itself.
  std::byte *address = reinterpret_cast<std::byte *>(&globals) + EntryOffset(setting, tool);
  return *std::launder(reinterpret_cast<Entry *>(address));
}

// The ToolIndex of the tool the module registers with `title`, or none: the
// module registers its tools in tool-set order, but a caller that only sees
// the registered titles finds a tool's index by its title.
constexpr std::optional<ToolIndex> FindToolByTitle(std::string_view title) {
  for (ToolIndex tool = 0; tool < kToolCount; ++tool) {
    if (title == kToolNames[static_cast<std::size_t>(tool)].title) return tool;
  }
  return std::nullopt;
}

}  // namespace kavro::schema
