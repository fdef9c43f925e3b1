/*
 * Checks one setting value from a script against the module's settings schema and turns it into
 * the raw 32-bit word to write at a byte offset of the settings block. CheckSetting looks the
 * field up by name and asks the schema for the range the given tool allows, and a missing range
 * means the tool lacks that setting. It then converts by the setting's type: flags become 1 or 0,
 * integers their 32-bit two's-complement word, and other numbers the bits of a float. The other
 * functions pass through to schema lookups or format the numbers in error messages.
 */
#include "app/settings_fields.h"

#include <cstddef>
#include <cstdint>
#include <sstream>

#include "portable/bit_cast.h"

namespace kavro::app {
namespace {

using schema::NumberRange;
using schema::Setting;
using schema::SettingType;

// Both integer and real values count as numbers, so a number setting may be written as 360 or as
// 30.25; a bool gives none and is refused as a number.
std::optional<double> NumberOf(const std::variant<bool, int64_t, double> &value) {
  if (const int64_t *integer = std::get_if<int64_t>(&value)) return static_cast<double>(*integer);
  if (const double *real = std::get_if<double>(&value)) return *real;
  return std::nullopt;
}

// Default stream formatting, so range ends print without trailing zeros: 1000 prints "1000" and
// -200 prints "-200".
std::string NumberText(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

std::string RangeText(const NumberRange &range) {
  return "from " + NumberText(range.low) + " to " + NumberText(range.high);
}

// Both ends are inclusive: for a range from 2 to 1000, 2 and 1000 pass and 1001 fails.
bool InRange(double number, const NumberRange &range) {
  return number >= range.low && number <= range.high;
}

}  // namespace

const Setting *FindSettingField(std::string_view name) { return schema::FindSetting(name); }

// Names are joined in schema::kSettings order, with ", " between them and nothing after the last.
std::string SettingFieldNames() {
  std::string names;
  for (const Setting *setting : schema::kSettings) {
    if (!names.empty()) names += ", ";
    names += setting->name;
  }
  return names;
}

std::optional<ToolIndex> SettingsToolOf(std::string_view title) {
  return schema::FindToolByTitle(title);
}

SlotWrite CheckSetting(const SettingValue &value, std::optional<ToolIndex> tool,
                       const std::string &toolName, const std::string &where) {
  const Setting *setting = schema::FindSetting(value.field);
  const std::string subject = "\"values\".\"" + value.field + "\"";
  // An unknown field, an absent tool, and a tool the schema gives no range for all end in the same
  // "is not a setting" error.
  const std::optional<NumberRange> range =
      setting == nullptr || !tool ? std::nullopt : schema::RangeFor(*setting, *tool);
  if (!range) throw ScriptError(where, subject + " is not a setting of " + toolName);
  // Reached only with a range, so setting and tool are both present here.
  const std::size_t offset = schema::EntryOffset(*setting, *tool);
  if (setting->type == SettingType::Flag) {
    if (const bool *flag = std::get_if<bool>(&value.value)) return {offset, *flag ? 1u : 0u};
    throw ScriptError(where, subject + " must be true or false");
  }
  if (setting->type == SettingType::Integer) {
    const int64_t *number = std::get_if<int64_t>(&value.value);
    // Integer settings take only an integer value: 3.0 written as a real is refused even when it
    // lies in range.
    if (number == nullptr || !InRange(static_cast<double>(*number), *range)) {
      throw ScriptError(where,
                        subject + " must be an integer " + RangeText(*range) + " for " + toolName);
    }
    // The value is already in range, so narrowing to int32 keeps it, and its two's-complement word
    // is stored: 12 gives 12.
    return {offset, static_cast<uint32_t>(static_cast<int32_t>(*number))};
  }
  // Number settings also take integers: 360 becomes 360.0 before the range check.
  const std::optional<double> number = NumberOf(value.value);
  if (!number || !InRange(*number, *range)) {
    throw ScriptError(where,
                      subject + " must be a number " + RangeText(*range) + " for " + toolName);
  }
  // Narrowed to float only after the range check; the stored word is the float's bits, so 0.1 is
  // stored as the nearest float to 0.1.
  return {offset, portable::BitCast<uint32_t>(static_cast<float>(*number))};
}

}  // namespace kavro::app
