// Where the module's failure reports are read from: the dialog it shows
// them in. The front end's one piece of knowledge of the module's dialogs,
// so that the host's dump stays a dump of any module.
#pragma once

#include "host/output/json_dump.h"
#include "plugin/shell/error_dialog.h"

namespace kavro::app {

inline constexpr host::ErrorDialogForm kModuleErrorDialog{kErrorFrameId, kErrorMessageItem,
                                                          kErrorCodeItem};

}  // namespace kavro::app
