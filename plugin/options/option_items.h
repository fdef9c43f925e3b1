// The items of the tool options dialog: one fixed set for every tool that has
// options, each bound to a setting of the settings schema, whose ranges the
// numbers take and whose tools show them. The dialog's construction, its
// pages and the storing of its values all read these tables.
#pragma once

#include <array>
#include <cstdint>

#include "hostapi/adm_dialog_suite.h"
#include "plugin/settings/settings_schema.h"

namespace kavro::options {

inline constexpr int32_t kOkItem = 1;
inline constexpr int32_t kCancelItem = 2;
inline constexpr int32_t kCopiesItem = 3;
inline constexpr int32_t kPlaceBeneathItem = 43;
inline constexpr int32_t kNewLayerItem = 53;
inline constexpr int32_t kEdgeRotationItem = 60;
inline constexpr int32_t kToolPageButton = 61;
inline constexpr int32_t kSettingsPageButton = 62;

using schema::NumberRange;
using schema::Setting;

// A spin edit holding one tool's number, with the range of `number`: an
// integer item for an integer setting, a float item for a real one.
struct NumericItem {
  int32_t id;
  KvItemRect rect;
  const NumberRange *number;
  // The tool whose value the item stores on OK, read after the common items;
  // -1 for the common items, which store for every tool.
  ToolIndex storesFor;
};

inline constexpr ToolIndex kEveryTool = -1;

// In the order the dialog makes them; the common items come first.
inline constexpr std::array<NumericItem, 13> kNumericItems = {{
    {3, {170, 60, 230, 80}, &schema::kCopiesRange, kEveryTool},
    {4, {170, 82, 230, 102}, &schema::kCountRange, kEveryTool},
    {5, {170, 104, 230, 124}, &schema::kAngleRange, kEveryTool},
    {6, {170, 126, 230, 146}, &schema::kJitterRange, kEveryTool},
    {7, {170, 148, 230, 168}, &schema::kScaleRange, kEveryTool},
    {8, {170, 126, 230, 146}, &schema::kMinScaleRange, kEveryTool},
    {9, {170, 148, 230, 168}, &schema::kMaxScaleRange, kEveryTool},
    {10, {170, 170, 230, 190}, &schema::kInitialGapRange, kCircular},
    {11, {170, 192, 230, 212}, &schema::kSymbolDecayRange, kCircular},
    {12, {170, 170, 230, 190}, &schema::kTwistsRange, kScaledown},
    {13, {170, 170, 230, 190}, &schema::kBounceRange, kBounce},
    {14, {170, 170, 230, 190}, &schema::kSpiralArmsRange, kSpiral},
    {15, {170, 192, 230, 212}, &schema::kSpiralDecayRange, kSpiral},
}};

struct TextItem {
  int32_t id;
  KvItemRect rect;
  const char *text;
};

// The labels of the numeric items, in the order the dialog makes them.
inline constexpr std::array<TextItem, 12> kNumericLabels = {{
    {20, {10, 60, 165, 80}, "Copies"},
    {21, {10, 82, 165, 102}, "Copies"},
    {22, {10, 104, 165, 124}, "Angle (o)"},
    {23, {10, 126, 165, 146}, "Jitter (p)"},
    {24, {10, 148, 165, 168}, "Scale (%)"},
    {25, {10, 136, 165, 156}, "Min/Max scale (%)"},
    {26, {10, 170, 165, 190}, "Initial gap (p)"},
    {27, {10, 192, 165, 212}, "Symbol decay (%)"},
    {28, {10, 170, 165, 190}, "Twists"},
    {29, {10, 170, 165, 190}, "Bounce"},
    {30, {10, 170, 165, 190}, "Spiral arms"},
    {31, {10, 192, 165, 212}, "Decay"},
}};

struct CheckBoxItem {
  int32_t id;
  KvItemRect rect;
  const Setting *flag;
  const char *text;
};

// In the order the dialog makes them.
inline constexpr std::array<CheckBoxItem, 15> kCheckBoxes = {{
    {44, {10, 60, 240, 73}, &schema::kRandomSymbol, "Select symbols randomly"},
    {45, {10, 74, 240, 87}, &schema::kPaletteOrder, "Select symbol in palette order"},
    {46, {10, 88, 240, 101}, &schema::kRandomSkip, "Create or not (R)"},
    {41, {10, 102, 240, 115}, &schema::kTrailCursor, "Trail cursor / paint"},
    {43, {10, 116, 240, 129}, &schema::kPlaceBeneath, "Place beneath symbols"},
    {48, {10, 139, 240, 152}, &schema::kAngleFollowsCursor, "Angle matches cursor"},
    {49, {10, 153, 240, 166}, &schema::kFlipAlternate, "Flip alternate symbols"},
    {51, {10, 167, 240, 180}, &schema::kRandomAngle, "Angle (R)"},
    {40, {10, 181, 240, 194}, &schema::kLockHorizontal, "Lock cursor to horizontal"},
    {54, {10, 204, 240, 217}, &schema::kExpandSymbol, "Expand symbol and delete"},
    {53, {10, 218, 240, 231}, &schema::kNewLayer, "Place on a new layer"},
    {47, {10, 241, 240, 254}, &schema::kAlignSymbols, "Align symbols"},
    {50, {10, 255, 240, 268}, &schema::kKeepProportional, "Keep proportional"},
    {52, {10, 269, 240, 281}, &schema::kReverseSpiral, "Reverse spiral direction"},
    {42, {10, 282, 240, 295}, &schema::kScaleToBounds, "Scale to match bounding box"},
}};

constexpr bool EveryItemFitsItsSetting() {
  for (const NumericItem &item : kNumericItems) {
    if (item.number->setting->type == schema::SettingType::Flag) return false;
  }
  for (const CheckBoxItem &box : kCheckBoxes) {
    if (box.flag->type != schema::SettingType::Flag) return false;
  }
  return true;
}
static_assert(EveryItemFitsItsSetting(), "numbers in spin edits, flags in check boxes");

// The order in which OK reads the check boxes back.
inline constexpr std::array<int32_t, 15> kCheckBoxReadOrder = {40, 41, 42, 43, 46, 44, 45, 47,
                                                               48, 49, 50, 51, 52, 54, 53};

constexpr bool EveryReadBoxIsMade() {
  for (const int32_t id : kCheckBoxReadOrder) {
    bool made = false;
    for (const CheckBoxItem &box : kCheckBoxes) made = made || box.id == id;
    if (!made) return false;
  }
  return true;
}
static_assert(EveryReadBoxIsMade(), "OK reads only boxes the dialog makes");

// The page buttons and their labels, the OK and Cancel buttons, the popup.
inline constexpr KvItemRect kToolPageButtonRect = {10, 5, 60, 35};
inline constexpr KvItemRect kSettingsPageButtonRect = {70, 5, 120, 35};
inline constexpr TextItem kToolPageLabel = {63, {16, 40, 66, 55}, "Tool"};
inline constexpr TextItem kSettingsPageLabel = {64, {76, 40, 126, 55}, "Settings"};
inline constexpr TextItem kOkButton = {kOkItem, {40, 305, 120, 325}, "OK"};
inline constexpr TextItem kCancelButton = {kCancelItem, {140, 305, 220, 325}, "Cancel"};
inline constexpr KvItemRect kEdgeRotationRect = {10, 180, 160, 200};

// The Framed tool's choices of edge rotation; an entry's id is its index.
inline constexpr std::array<const char *, 4> kEdgeRotationEntries = {" Edge rotation : unchanged",
                                                                     " Turn 1", " Turn 2", " Flip"};
static_assert(kEdgeRotationEntries.size() ==
                      static_cast<std::size_t>(schema::kEdgeRotationRange.high) + 1 &&
                  schema::kEdgeRotationRange.low == 0,
              "one entry for each edge rotation the setting allows");
static_assert(schema::kEdgeRotationRange.tools == Tools({kFramed}),
              "the popup is the Framed tool's");

// The dialog's title for each tool with options.
inline constexpr std::array<const char *, kDialogToolCount> kDialogTitles = {
    "Duplication Options",    "Drag Options",         "Sawtooth Options",       "Framed Options",
    "Random / Brush Options", "Circular Options",     "Scaledown/zoom Options", "Bounce Options",
    "Spiral Options",         "Checkerboard Options", "Painter Options"};

enum class Page { Tool, Settings };

// An item shown on one page for some tools and hidden for the others.
struct PageItem {
  int32_t id;
  Page page;
  ToolSet tools;
};

inline constexpr std::array<PageItem, 41> kPageItems = {{
    // The Tool page: the numbers with their labels, and the popup.
    {3, Page::Tool, schema::kCopiesRange.tools},
    {20, Page::Tool, schema::kCopiesRange.tools},
    {4, Page::Tool, schema::kCountRange.tools},
    {21, Page::Tool, schema::kCountRange.tools},
    {5, Page::Tool, schema::kAngleRange.tools},
    {22, Page::Tool, schema::kAngleRange.tools},
    {6, Page::Tool, schema::kJitterRange.tools},
    {23, Page::Tool, schema::kJitterRange.tools},
    {7, Page::Tool, schema::kScaleRange.tools},
    {24, Page::Tool, schema::kScaleRange.tools},
    {8, Page::Tool, schema::kMinScaleRange.tools},
    {9, Page::Tool, schema::kMaxScaleRange.tools},
    {25, Page::Tool, schema::kMinScaleRange.tools},
    {10, Page::Tool, schema::kInitialGapRange.tools},
    {26, Page::Tool, schema::kInitialGapRange.tools},
    {11, Page::Tool, schema::kSymbolDecayRange.tools},
    {27, Page::Tool, schema::kSymbolDecayRange.tools},
    {12, Page::Tool, schema::kTwistsRange.tools},
    {28, Page::Tool, schema::kTwistsRange.tools},
    {13, Page::Tool, schema::kBounceRange.tools},
    {29, Page::Tool, schema::kBounceRange.tools},
    {14, Page::Tool, schema::kSpiralArmsRange.tools},
    {30, Page::Tool, schema::kSpiralArmsRange.tools},
    {15, Page::Tool, schema::kSpiralDecayRange.tools},
    {31, Page::Tool, schema::kSpiralDecayRange.tools},
    {kEdgeRotationItem, Page::Tool, schema::kEdgeRotationRange.tools},
    // The Settings page: the check boxes.
    {44, Page::Settings, kDialogTools},
    {45, Page::Settings, kDialogTools},
    {46, Page::Settings, kDialogTools},
    {41, Page::Settings, DialogToolsBut(kRandom)},
    {43, Page::Settings, kDialogTools},
    {48, Page::Settings, kDialogTools},
    {49, Page::Settings, kDialogTools},
    {51, Page::Settings, kDialogTools},
    {40, Page::Settings, kDialogTools},
    {54, Page::Settings, kDialogTools},
    {53, Page::Settings, kDialogTools},
    {47, Page::Settings, Tools({kDuplicate, kCircular, kPainter})},
    {50, Page::Settings, Tools({kRandom})},
    {52, Page::Settings, Tools({kSpiral})},
    {42, Page::Settings, Tools({kDuplicate, kCheckerboard})},
}};

// The ranges of items every page change hides first, in order.
struct ItemRange {
  int32_t first;
  int32_t last;
};
inline constexpr std::array<ItemRange, 4> kHiddenFirst = {
    {{3, 15}, {20, 31}, {40, 54}, {kEdgeRotationItem, kEdgeRotationItem}}};

}  // namespace kavro::options
