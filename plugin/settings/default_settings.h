// The settings every start-up begins from.
#pragma once

#include "plugin/settings/plugin_globals.h"

namespace kavro {

// Writes the default of every per-tool setting of the tools with an options
// dialog (the single-shot tools have no per-tool defaults) and of every
// single-shot parameter in `shotParams`. Nothing else is touched: tool
// handles, the active tool, running values, points and the entries without a
// default keep what the block held.
void WriteDefaultSettings(PluginGlobals &globals);

}  // namespace kavro
