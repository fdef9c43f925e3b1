/*
 * Passes a dialog item's notification to the host's default handler, if the item suite is held.
 */
#include "plugin/shell/dialog_forwarding.h"

#include "plugin/suites/host_suites.h"

namespace kavro {

void KV_CALL ForwardToDefault(KvItemHandle item, KvNotifierHandle notifier) {
  if (sADMItem != nullptr) sADMItem->DefaultNotify(item, notifier);
}

}  // namespace kavro
