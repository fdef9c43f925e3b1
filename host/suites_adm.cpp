// The dialog manager's suites: string lists, alerts, modal dialogs with
// their items, popup lists and entries, icons and the modifier keys.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>

#include "host/host_impl.h"

namespace kavro::host {
namespace {

// --- ADM Basic Suite -----------------------------------------------------------

KvError KV_CALL GetIndexString(KvPluginRef plugin, int32_t listId, int32_t index, char *buffer,
                               int32_t maxLength) {
  // Answers kvBadParameterErr for another plug-in's reference, a null buffer or no room; otherwise
  // copies the string, cut to maxLength - 1 bytes and always terminated. A string that does not
  // exist, or an id outside 0 to 0xFFFF, leaves an empty string and still answers kvNoErr. The sum
  // is taken in 64 bits so listId + index cannot overflow: list 100, index 1 reads string 101.
  return Serve(Op::GetIndexString, [&](Host::Impl &host) {
    if (plugin != &host.plugin || buffer == nullptr || maxLength <= 0) return kvBadParameterErr;
    // Entry `index` of list `listId` is string `listId + index`.
    const int64_t id = int64_t{listId} + index;
    std::optional<std::string> text;
    if (id >= 0 && id <= 0xFFFF) text = host.resources.String(static_cast<uint16_t>(id));
    // With maxLength 4, "second entry" becomes "sec" and its terminator.
    const size_t length =
        text ? std::min(text->size(), static_cast<size_t>(maxLength) - 1) : size_t{0};
    if (length > 0) std::memcpy(buffer, text->data(), length);
    buffer[length] = '\0';
    return kvNoErr;
  });
}

void KV_CALL ErrorAlert(const char *text) {
  // Each alert is kept in order in host.alerts; a null text is kept as an empty one.
  ServeVoid(Op::ErrorAlert,
            [&](Host::Impl &host) { host.alerts.emplace_back(text != nullptr ? text : ""); });
}

// --- ADM Icon Suite ------------------------------------------------------------

KvIconRef KV_CALL GetFromResource(KvPluginRef plugin, int32_t base, int32_t index) {
  // Reads the active host itself rather than going through Serve, and answers 0 when there is
  // none.
  Host::Impl *host = gActiveHost;
  if (host == nullptr) return 0;
  // Always an icon: one that failed to load (or was made to fail) has the
  // unknown type.
  const bool failed = host->slowPath && host->TakeSlowPath(Op::GetFromResource, nullptr) != kvNoErr;
  try {
    const int64_t id = int64_t{base} + index;
    const bool found = !failed && plugin == &host->plugin && id >= 0 && id <= 0xFFFF &&
                       host->resources.HasIcon(static_cast<uint16_t>(id));
    // Every call appends a record, so each call gets a new handle even for the same id; a handle
    // is kFirstIconRef plus the record's index. An id outside 0 to 0xFFFF is stored cut to 16 bits
    // but is never found, so its type is unknown.
    host->icons.push_back(
        {found ? kResourceIconType : kvUnknownIconType, static_cast<uint16_t>(id)});
    return static_cast<KvIconRef>(kFirstIconRef + host->icons.size() - 1);
  } catch (...) {
    // An exception here is handed to CodeForCurrentException and the plug-in gets 0.
    host->CodeForCurrentException();
    return 0;
  }
}

int32_t KV_CALL GetType(KvIconRef icon) {
  return ServeValue(Op::GetType, kvUnknownIconType, [&](Host::Impl &host) {
    // Handles below kFirstIconRef or past the last record give the unknown type without a misuse
    // report.
    if (icon < kFirstIconRef || icon - kFirstIconRef >= host.icons.size()) {
      return kvUnknownIconType;
    }
    return host.icons[icon - kFirstIconRef].type;
  });
}

// --- ADM Tracker Suite ---------------------------------------------------------

int32_t KV_CALL GetModifiers(KvTrackerHandle) {
  // Answers whatever host.modifiers holds; the tracker handle is ignored.
  return ServeValue(Op::GetModifiers, int32_t{0}, [&](Host::Impl &host) { return host.modifiers; });
}

// --- the objects of open dialogs -----------------------------------------------

// Runs `body` on the object behind `handle`, found by `find` among the open
// dialogs; a handle of none of them is the plug-in's misuse, answered with
// `fallback`.
template <class Value, class Find, class Body>
Value OnObject(Op op, Value fallback, Find &&find, Body &&body) {
  // find sees the dialogs as const, so looking up cannot change them; null means the handle
  // belongs to no open dialog, and the call reports misuse and answers fallback without running
  // body.
  return ServeValue(op, fallback, [&](Host::Impl &host) {
    auto *object = find(std::as_const(host.dialogs));
    if (object == nullptr) {
      ReportMisuse(host, op, "a dialog object that is not open");
      return fallback;
    }
    return body(*object);
  });
}

template <class Value, class Body>
Value OnDialog(Op op, KvDialogHandle dialog, Value fallback, Body &&body) {
  return OnObject(
      op, fallback, [&](const DialogManager &dialogs) { return dialogs.FindDialog(dialog); }, body);
}

template <class Value, class Body>
Value OnItem(Op op, KvItemHandle item, Value fallback, Body &&body) {
  return OnObject(
      op, fallback, [&](const DialogManager &dialogs) { return dialogs.FindItem(item); }, body);
}

template <class Body>
void OnItem(Op op, KvItemHandle item, Body &&body) {
  // The void forms give body a bool result that is thrown away, so suite functions without a
  // result share the same lookup and misuse report.
  OnItem(op, item, false, [&](DialogItem &open) {
    body(open);
    return true;
  });
}

template <class Value, class Body>
Value OnList(Op op, KvListHandle list, Value fallback, Body &&body) {
  return OnObject(
      op, fallback, [&](const DialogManager &dialogs) { return dialogs.FindList(list); }, body);
}

template <class Value, class Body>
Value OnEntry(Op op, KvEntryHandle entry, Value fallback, Body &&body) {
  return OnObject(
      op, fallback, [&](const DialogManager &dialogs) { return dialogs.FindEntry(entry); }, body);
}

template <class Body>
void OnEntry(Op op, KvEntryHandle entry, Body &&body) {
  OnEntry(op, entry, false, [&](ListEntry &open) {
    body(open);
    return true;
  });
}

// Runs `body` on a numeric item; other items take no numbers.
template <class Value, class Body>
Value OnNumber(Op op, KvItemHandle item, Value fallback, Body &&body) {
  return OnItem(op, item, fallback, [&](DialogItem &open) {
    // Spin edits are the only items with numbers; any other item is reported as misuse and body
    // does not run.
    if (!open.Is(kSpinEditType)) {
      ReportMisuse(*gActiveHost, op, "a number for an item that is not a spin edit");
      return fallback;
    }
    return body(open);
  });
}

template <class Body>
void OnNumber(Op op, KvItemHandle item, Body &&body) {
  OnNumber(op, item, false, [&](DialogItem &open) {
    body(open);
    return true;
  });
}

// --- ADM Dialog Suite ----------------------------------------------------------

int32_t KV_CALL Modal(KvPluginRef plugin, const char *name, int32_t frameId, int32_t,
                      KvDialogInitProc init, void *userData) {
  return ServeValue(Op::Modal, int32_t{0}, [&](Host::Impl &host) {
    // Unlike a bad object handle, a dialog for another plug-in is thrown as a HostError. A null
    // name is passed on as an empty one, and the fourth argument is ignored.
    if (plugin != &host.plugin) throw HostError("a dialog was opened for an unknown plug-in");
    return host.dialogs.RunModal(host.resources, name != nullptr ? name : "", frameId, init,
                                 userData);
  });
}

KvItemHandle KV_CALL GetItem(KvDialogHandle dialog, int32_t itemId) {
  return ServeValue(Op::GetItem, KvItemHandle{nullptr}, [&](Host::Impl &host) {
    // Looks the dialog up directly rather than through OnDialog, so an unknown dialog or item id
    // answers null without a misuse report.
    const OpenDialog *open = host.dialogs.FindDialog(dialog);
    return KvItemHandle{open != nullptr ? open->Item(itemId) : nullptr};
  });
}

void *KV_CALL GetUserData(KvDialogHandle dialog) {
  return ServeValue(Op::GetUserData, static_cast<void *>(nullptr), [&](Host::Impl &host) {
    // The same here: an unknown dialog gives null, not misuse.
    const OpenDialog *open = host.dialogs.FindDialog(dialog);
    return open != nullptr ? open->userData : nullptr;
  });
}

KvItemHandle KV_CALL CreateItem(KvDialogHandle dialog, int32_t itemId, const char *type,
                                const KvItemRect *rect, KvItemNotifyProc notify, void *userData) {
  return OnDialog(Op::CreateItem, dialog, KvItemHandle{nullptr}, [&](OpenDialog &open) {
    // A null type or rect never reaches CreateDialogItem; it and a type CreateDialogItem does not
    // know share one misuse report, and the plug-in gets null.
    DialogItem *item = type != nullptr && rect != nullptr
                           ? CreateDialogItem(open, itemId, type, *rect, notify, userData)
                           : nullptr;
    if (item == nullptr) {
      ReportMisuse(*gActiveHost, Op::CreateItem, "an item of no known type, or without a place");
    }
    return KvItemHandle{item};
  });
}

void KV_CALL DialogSetText(KvDialogHandle dialog, const char *title) {
  OnDialog(Op::DialogSetText, dialog, false, [&](OpenDialog &open) {
    open.title = title != nullptr ? title : "";
    return true;
  });
}

// --- ADM Item Suite ------------------------------------------------------------

void KV_CALL ItemSetText(KvItemHandle item, const char *text) {
  OnItem(Op::ItemSetText, item,
         [&](DialogItem &open) { open.frame.text = text != nullptr ? text : ""; });
}

void KV_CALL SetNotifyProc(KvItemHandle item, KvItemNotifyProc proc) {
  OnItem(Op::SetNotifyProc, item, [&](DialogItem &open) { open.notify = proc; });
}

void KV_CALL DefaultNotify(KvItemHandle item, KvNotifierHandle notifier) {
  OnItem(Op::DefaultNotify, item, [&](DialogItem &open) {
    if (notifier == nullptr) {
      // A null notifier is reported and nothing is handled; returning ReportMisuse's void result
      // only ends the lambda.
      return ReportMisuse(*gActiveHost, Op::DefaultNotify, "a notification that is not live");
    }
    HandleByDefault(open, *notifier);
  });
}

void KV_CALL ItemNotify(KvItemHandle item, const char *notifierType) {
  OnItem(Op::ItemNotify, item, [&](DialogItem &open) {
    if (notifierType == nullptr) {
      return ReportMisuse(*gActiveHost, Op::ItemNotify, "a notification without a type");
    }
    Notify(open, notifierType);
  });
}

KvDialogHandle KV_CALL GetDialog(KvItemHandle item) {
  return OnItem(Op::GetDialog, item, KvDialogHandle{nullptr},
                [](DialogItem &open) { return KvDialogHandle{open.dialog}; });
}

KvListHandle KV_CALL GetList(KvItemHandle item) {
  // An item without a list gives null.
  return OnItem(Op::GetList, item, KvListHandle{nullptr},
                [](DialogItem &open) { return KvListHandle{open.list.get()}; });
}

void KV_CALL Show(KvItemHandle item, KvBool show) {
  OnItem(Op::Show, item, [&](DialogItem &open) { open.visible = show != 0; });
}

void KV_CALL Enable(KvItemHandle item, KvBool enable) {
  OnItem(Op::Enable, item, [&](DialogItem &open) { open.enabled = enable != 0; });
}

void KV_CALL Activate(KvItemHandle item, KvBool activate) {
  OnItem(Op::Activate, item, [&](DialogItem &open) {
    // Deactivating clears the dialog's active item only when it is this item, so deactivating
    // another item keeps the active one where it is.
    if (activate != 0) {
      MakeActive(open);
    } else if (open.dialog->active == &open) {
      open.dialog->active = nullptr;
    }
  });
}

void KV_CALL SelectAll(KvItemHandle item) {
  OnItem(Op::SelectAll, item, [](DialogItem &open) { open.textSelected = true; });
}

void KV_CALL SetUnits(KvItemHandle item, int32_t units) {
  OnNumber(Op::SetUnits, item, [&](DialogItem &open) { open.units = units; });
}

void KV_CALL SetBooleanValue(KvItemHandle item, KvBool value) {
  OnItem(Op::SetBooleanValue, item, [&](DialogItem &open) { open.checked = value != 0; });
}

KvBool KV_CALL GetBooleanValue(KvItemHandle item) {
  return OnItem(Op::GetBooleanValue, item, KvBool{0},
                [](DialogItem &open) { return KvBool{open.checked ? 1 : 0}; });
}

void KV_CALL SetIntValue(KvItemHandle item, int32_t value) {
  OnNumber(Op::SetIntValue, item, [&](DialogItem &open) {
    // The form follows the last value or limit set: a float limit set after SetIntValue makes the
    // item Float again.
    open.form = NumberForm::Integer;
    open.value = value;
  });
}

int32_t KV_CALL GetIntValue(KvItemHandle item) {
  // The stored value goes through IntegerOf whatever form the item has.
  return OnNumber(Op::GetIntValue, item, int32_t{0},
                  [](DialogItem &open) { return IntegerOf(open.value); });
}

// A number no item can show: the plug-in's misuse; the item keeps its own.
bool RefuseNonFinite(Op op, float value) {
  // Returns true after reporting NaN or an infinity; the caller then leaves the item unchanged.
  if (std::isfinite(value)) return false;
  ReportMisuse(*gActiveHost, op, "a number that is not finite");
  return true;
}

void KV_CALL SetFloatValue(KvItemHandle item, float value) {
  OnNumber(Op::SetFloatValue, item, [&](DialogItem &open) {
    if (RefuseNonFinite(Op::SetFloatValue, value)) return;
    open.form = NumberForm::Float;
    open.value = value;
  });
}

float KV_CALL GetFloatValue(KvItemHandle item) {
  return OnNumber(Op::GetFloatValue, item, 0.0f,
                  [](DialogItem &open) { return static_cast<float>(open.value); });
}

// A limit sets the item's form too: an item with integer limits takes whole
// numbers even before its value is set.
template <class Number>
void SetLimit(Op op, KvItemHandle item, Number limit, std::optional<double> DialogItem::*which) {
  OnNumber(op, item, [&](DialogItem &open) {
    // The limit is widened to float only for this check, so an int32 limit always passes; which
    // points at the item's minimum or maximum, where the limit is kept as a double.
    if (RefuseNonFinite(op, static_cast<float>(limit))) return;
    open.form = std::is_integral_v<Number> ? NumberForm::Integer : NumberForm::Float;
    open.*which = limit;
  });
}

void KV_CALL SetMinIntValue(KvItemHandle item, int32_t value) {
  SetLimit(Op::SetMinIntValue, item, value, &DialogItem::minimum);
}

void KV_CALL SetMaxIntValue(KvItemHandle item, int32_t value) {
  SetLimit(Op::SetMaxIntValue, item, value, &DialogItem::maximum);
}

void KV_CALL SetMinFloatValue(KvItemHandle item, float value) {
  SetLimit(Op::SetMinFloatValue, item, value, &DialogItem::minimum);
}

void KV_CALL SetMaxFloatValue(KvItemHandle item, float value) {
  SetLimit(Op::SetMaxFloatValue, item, value, &DialogItem::maximum);
}

// --- ADM List Suite ------------------------------------------------------------

KvEntryHandle KV_CALL InsertEntry(KvListHandle list, int32_t index) {
  return OnList(Op::InsertEntry, list, KvEntryHandle{nullptr}, [&](EntryList &open) {
    // The index may equal the size, which appends: a list of three takes 0 to 3. The entry points
    // back at its list, which Select relies on; the list owns it through unique_ptr, and the
    // handle is the raw pointer.
    if (index < 0 || static_cast<std::size_t>(index) > open.entries.size()) {
      ReportMisuse(*gActiveHost, Op::InsertEntry, "an index past the end of the list");
      return KvEntryHandle{nullptr};
    }
    auto entry = std::make_unique<ListEntry>();
    entry->list = &open;
    const auto at = open.entries.insert(open.entries.begin() + index, std::move(entry));
    return KvEntryHandle{at->get()};
  });
}

KvEntryHandle KV_CALL IndexEntry(KvListHandle list, int32_t index) {
  return OnList(Op::IndexEntry, list, KvEntryHandle{nullptr}, [&](EntryList &open) {
    // Unlike InsertEntry, an index outside the list gives null without a misuse report.
    const bool inside = index >= 0 && static_cast<std::size_t>(index) < open.entries.size();
    return KvEntryHandle{inside ? open.entries[static_cast<std::size_t>(index)].get() : nullptr};
  });
}

KvEntryHandle KV_CALL GetActiveEntry(KvListHandle list) {
  return OnList(Op::GetActiveEntry, list, KvEntryHandle{nullptr}, [](EntryList &open) {
    // selected is held as a pointer to const, so the const_cast is needed to hand it out as a
    // handle.
    return KvEntryHandle{const_cast<ListEntry *>(open.selected)};
  });
}

// --- ADM Entry Suite -----------------------------------------------------------

void KV_CALL EntrySetText(KvEntryHandle entry, const char *text) {
  OnEntry(Op::EntrySetText, entry,
          [&](ListEntry &open) { open.text = text != nullptr ? text : ""; });
}

void KV_CALL SetID(KvEntryHandle entry, int32_t entryId) {
  OnEntry(Op::SetID, entry, [&](ListEntry &open) { open.id = entryId; });
}

int32_t KV_CALL GetID(KvEntryHandle entry) {
  return OnEntry(Op::GetID, entry, int32_t{0}, [](ListEntry &open) { return open.id; });
}

void KV_CALL Select(KvEntryHandle entry, KvBool select) {
  OnEntry(Op::Select, entry, [&](ListEntry &open) {
    // A list holds one selection: selecting an entry replaces it, and deselecting clears it only
    // when this entry is the selected one.
    if (select != 0) {
      open.list->selected = &open;
    } else if (open.list->selected == &open) {
      open.list->selected = nullptr;
    }
  });
}

// --- held, never called --------------------------------------------------------

KvBool KV_CALL IsNotifierType(KvNotifierHandle notifier, const char *type) {
  // The host is not used; a null notifier or type gives false, otherwise the type strings are
  // compared.
  return ServeValue(Op::IsNotifierType, KvBool{0}, [&](Host::Impl &) {
    const bool same =
        notifier != nullptr && type != nullptr && std::strcmp(notifier->type, type) == 0;
    return KvBool{same ? 1 : 0};
  });
}

}  // namespace

// Each suite table is filled by position, so its functions must stay in the order of the suite
// struct's fields.
const KvADMBasicSuite kADMBasicSuite{GetIndexString, ErrorAlert};
const KvADMDialogSuite kADMDialogSuite{Modal, GetItem, GetUserData, CreateItem, DialogSetText};
const KvADMItemSuite kADMItemSuite{
    ItemSetText,     SetNotifyProc,  DefaultNotify,  ItemNotify,
    GetDialog,       GetList,        Show,           Enable,
    Activate,        SelectAll,      SetUnits,       SetBooleanValue,
    GetBooleanValue, SetIntValue,    GetIntValue,    SetFloatValue,
    GetFloatValue,   SetMinIntValue, SetMaxIntValue, SetMinFloatValue,
    SetMaxFloatValue};
const KvADMIconSuite kADMIconSuite{GetFromResource, GetType};
const KvADMTrackerSuite kADMTrackerSuite{GetModifiers};
const KvADMListSuite kADMListSuite{InsertEntry, IndexEntry, GetActiveEntry};
const KvADMEntrySuite kADMEntrySuite{EntrySetText, SetID, GetID, Select};
const KvADMNotifierSuite kADMNotifierSuite{IsNotifierType};

}  // namespace kavro::host
