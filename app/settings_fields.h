// The per-tool settings a script may write into the plug-in's settings block,
// with the ranges the options dialog allows: the module's settings schema,
// used as a debugger would use it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/script.h"
#include "plugin/settings/settings_schema.h"

namespace kavro::app {

// Null for a name that is no setting.
const schema::Setting *FindSettingField(std::string_view name);
// "copies, count, ..." for error messages.
std::string SettingFieldNames();

// The module's index of the tool it registers as `title`; none for a title
// it does not know, which has no settings.
std::optional<ToolIndex> SettingsToolOf(std::string_view title);

// Checks one value of a settings message for the tool `tool` (named
// `toolName` in errors) and gives the slot to write. Throws ScriptError at
// `where` for a value of the wrong type, out of range, or for a setting the
// tool does not have.
SlotWrite CheckSetting(const SettingValue &value, std::optional<ToolIndex> tool,
                       const std::string &toolName, const std::string &where);

}  // namespace kavro::app
