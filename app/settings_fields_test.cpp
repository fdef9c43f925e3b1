/*
 * Table-driven tests of CheckSetting and SettingsToolOf. Each Accepted case gives a value, a tool,
 * the expected slot and the raw bits, and the test compares the returned offset with SlotOffset of
 * that slot. Each Refused case gives the exact error text that follows the common prefix.
 * SettingsToolOf is checked against titles exactly as the module registers them.
 */
#include "app/settings_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "plugin/settings/plugin_globals.h"
#include "portable/bit_cast.h"

namespace kavro::app {
namespace {

// One value the schema accepts for a tool, with the slot index it must land in and the 32-bit word
// it must become.
struct Accepted {
  SettingValue value;
  ToolIndex tool;
  std::size_t slot;
  uint32_t bits;
};

// Used by googletest to describe a case in failure output: the field and the tool's index.
void PrintTo(const Accepted &c, std::ostream *out) { *out << c.value.field << " of " << c.tool; }

class AcceptedSettingTest : public ::testing::TestWithParam<Accepted> {};

// The tool name and place passed in are never seen, since an accepted value throws nothing.
TEST_P(AcceptedSettingTest, WritesTheToolsSlot) {
  const SlotWrite write = CheckSetting(GetParam().value, GetParam().tool, "Tool", "here");
  EXPECT_EQ(write.offset, SlotOffset(GetParam().slot));
  EXPECT_EQ(write.bits, GetParam().bits);
}

// Cases cover integer settings at range ends (1000, 0), reals and integers for number settings
// (30.25, and 360 stored as 360.0f), a negative number, and flags both true and false.
INSTANTIATE_TEST_SUITE_P(
    Values, AcceptedSettingTest,
    ::testing::Values(
        Accepted{{"copies", int64_t{12}}, kDrag, 22 + 1, 12},
        Accepted{{"copies", int64_t{1000}}, kPainter, 22 + 10, 1000},
        Accepted{{"count", int64_t{2}}, kDuplicate, 42, 2},
        Accepted{{"count", int64_t{0}}, kScaledown, 42 + 6, 0},  // twists off
        Accepted{{"count", int64_t{50}}, kSpiral, 42 + 8, 50},
        Accepted{{"edgeRotation", int64_t{3}}, kFramed, 62 + 3, 3},
        Accepted{{"angle", 30.25}, kDuplicate, 82, portable::BitCast<uint32_t>(30.25f)},
        Accepted{{"angle", int64_t{360}}, kPainter, 82 + 10, portable::BitCast<uint32_t>(360.0f)},
        Accepted{{"jitter", -200.0}, kCircular, 102 + 5, portable::BitCast<uint32_t>(-200.0f)},
        Accepted{{"scale", 0.1}, kSawtooth, 122 + 2, portable::BitCast<uint32_t>(0.1f)},
        Accepted{
            {"rangeLow", int64_t{2000}}, kCircular, 142 + 5, portable::BitCast<uint32_t>(2000.0f)},
        Accepted{{"rangeHigh", int64_t{3}}, kRandom, 162 + 4, portable::BitCast<uint32_t>(3.0f)},
        Accepted{{"flipAlternate", true}, kDrag, 382 + 1, 1},
        Accepted{{"trailCursor", false}, kRing, 222 + 15, 0},  // single-shot tools read it
        Accepted{{"expandSymbol", true}, kDuplicate, 462, 1}));

// One value the schema refuses, with the error text expected after the "values" prefix.
struct Refused {
  SettingValue value;
  std::optional<ToolIndex> tool;  // none: a tool the module does not know
  const char *error;
};

// An absent tool prints as "an unknown tool" rather than an index.
void PrintTo(const Refused &c, std::ostream *out) {
  *out << c.value.field << " of " << (c.tool ? std::to_string(*c.tool) : "an unknown tool");
}

class RefusedSettingTest : public ::testing::TestWithParam<Refused> {};

// The expected text is the place, a colon and space, then "values". and the case's error, so each
// case's error starts at the field's quoted name.
TEST_P(RefusedSettingTest, SaysWhy) {
  try {
    CheckSetting(GetParam().value, GetParam().tool, "Tool", "messages[2] (settings)");
    // Reached only when nothing was thrown; an exception other than ScriptError escapes the catch
    // and also fails the test.
    FAIL() << "accepted";
  } catch (const ScriptError &error) {
    EXPECT_EQ(error.what(), std::string("messages[2] (settings): \"values\".") + GetParam().error);
  }
}

// Cases cover values just past a range end (1001, 1, 0, -0.5, 1000.5, 2.5), wrong value types
// (true for angle, an integer for a flag), tools lacking the setting, and both kToolCount and an
// absent tool, which give "is not a setting".
INSTANTIATE_TEST_SUITE_P(
    Values, RefusedSettingTest,
    ::testing::Values(
        Refused{{"copies", int64_t{1001}},
                kDuplicate,
                "\"copies\" must be an integer from 2 to 1000 for Tool"},
        Refused{{"copies", int64_t{5}}, kStarburst, "\"copies\" is not a setting of Tool"},
        Refused{{"count", int64_t{1}},
                kDuplicate,
                "\"count\" must be an integer from 2 to 1000 for Tool"},
        Refused{
            {"count", int64_t{0}}, kBounce, "\"count\" must be an integer from 1 to 40 for Tool"},
        Refused{{"count", int64_t{3}}, kDrag, "\"count\" is not a setting of Tool"},
        Refused{
            {"edgeRotation", int64_t{1}}, kDuplicate, "\"edgeRotation\" is not a setting of Tool"},
        Refused{{"angle", -0.5}, kDuplicate, "\"angle\" must be a number from 0 to 360 for Tool"},
        Refused{{"angle", true}, kDuplicate, "\"angle\" must be a number from 0 to 360 for Tool"},
        Refused{{"jitter", 1.0}, kRandom, "\"jitter\" is not a setting of Tool"},
        Refused{
            {"scale", 1000.5}, kFramed, "\"scale\" must be a number from -1000 to 1000 for Tool"},
        Refused{{"rangeLow", 2.5}, kRandom, "\"rangeLow\" must be a number from 3 to 200 for Tool"},
        Refused{{"rangeHigh", 50.0}, kSpiral, "\"rangeHigh\" is not a setting of Tool"},
        Refused{{"newLayer", int64_t{1}}, kDrag, "\"newLayer\" must be true or false"},
        Refused{{"newLayer", true}, kToolCount, "\"newLayer\" is not a setting of Tool"},
        Refused{{"newLayer", true}, std::nullopt, "\"newLayer\" is not a setting of Tool"}));

// Titles match only exactly as registered, leading space included, and an unknown title gives
// none.
TEST(SettingsToolOf, FindsTheToolByTheTitleTheModuleRegistersItUnder) {
  EXPECT_EQ(SettingsToolOf(" Vrol Duplicate"), kDuplicate);
  EXPECT_EQ(SettingsToolOf(" Vrol Ring"), kRing);
  EXPECT_EQ(SettingsToolOf("Vrol Ring"), std::nullopt) << "the title as registered, spaces and all";
  EXPECT_EQ(SettingsToolOf(" Other Tool"), std::nullopt);
}

}  // namespace
}  // namespace kavro::app
