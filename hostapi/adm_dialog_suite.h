/* "ADM Dialog Suite" 3: modal dialogs built from a frame in the plug-in's
 * resources. */
#ifndef KAVRO_HOSTAPI_ADM_DIALOG_SUITE_H
#define KAVRO_HOSTAPI_ADM_DIALOG_SUITE_H

#include "hostapi/adm_item_suite.h"
#include "hostapi/kv_types.h"

#ifdef __cplusplus
extern "C" {
#endif

KV_STRING_CONSTANT(kvADMDialogSuiteName, "ADM Dialog Suite");
KV_CONSTANT(int32_t, kvADMDialogSuiteVersion, 3);

/* Called once the dialog and its frame's items exist, before it is shown. */
typedef KvError(KV_CALL *KvDialogInitProc)(KvDialogHandle dialog);

/* The types of items a dialog can make at run time. */
KV_STRING_CONSTANT(kvADMSpinEditType, "ADM Spin Edit Type");
KV_STRING_CONSTANT(kvADMTextStaticType, "ADM Text Static Type");
KV_STRING_CONSTANT(kvADMTextCheckBoxType, "ADM Text Check Box Type");
KV_STRING_CONSTANT(kvADMPicturePushButtonType, "ADM Picture Push Button Type");
KV_STRING_CONSTANT(kvADMTextPushButtonType, "ADM Text Push Button Type");
KV_STRING_CONSTANT(kvADMPopupListType, "ADM Popup List Type");

/* A rectangle of a dialog's item coordinates: origin at the top left of the
 * dialog's content, y growing downwards (top <= bottom). */
typedef struct KvItemRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
} KvItemRect;

typedef struct KvADMDialogSuite {
  /* [any message] Runs the dialog `name` from frame `frameId` of the
   * plug-in's resources until an item closes it; returns that item's
   * identifier. `options` is 0. `init` (may be null) fills the dialog;
   * `userData` is kept for it. A dialog may be run from the procedures of
   * another; the inner one is then the one on top.
   * Returns 0 when `init` returns a code other than kvNoErr (the dialog is
   * then never shown), under a fault (no dialog opens), and when `plugin` is
   * not the one of the message record or the resources have no frame
   * `frameId` (the message then fails on the host's side). */
  int32_t(KV_CALL *Modal)(KvPluginRef plugin, const char *name, int32_t frameId, int32_t options,
                          KvDialogInitProc init, void *userData);
  /* [dialog open] The item with identifier `itemId`, or null when the
   * dialog has none or is not open. */
  KvItemHandle(KV_CALL *GetItem)(KvDialogHandle dialog, int32_t itemId);
  /* [dialog open] The user data given to Modal; null for a dialog that is
   * not open. */
  void *(KV_CALL *GetUserData)(KvDialogHandle dialog);
  /* [dialog open] Adds an item of the named type ("ADM Spin Edit Type",
   * "ADM Text Static Type", "ADM Text Check Box Type", "ADM Picture Push
   * Button Type", "ADM Text Push Button Type", "ADM Popup List Type") at
   * `rect` (copied); `notify` (may be null) receives its notifications, and
   * `userData` is kept for it.
   * Returns the item, owned by the dialog and valid until it closes; null
   * for an unknown or null type or a null `rect`, which the host adds to its
   * list of host errors. */
  KvItemHandle(KV_CALL *CreateItem)(KvDialogHandle dialog, int32_t itemId, const char *type,
                                    const KvItemRect *rect, KvItemNotifyProc notify,
                                    void *userData);
  /* [dialog open] Sets the dialog's title (NUL-terminated, copied); null
   * makes it empty. */
  void(KV_CALL *SetText)(KvDialogHandle dialog, const char *title);
} KvADMDialogSuite;

#ifdef __cplusplus
}
#endif

#endif
