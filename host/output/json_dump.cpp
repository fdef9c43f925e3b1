#include "host/output/json_dump.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "host/float_text.h"
#include "host/output/art_json.h"
#include "host/output/matrix_text.h"
#include "host/output/stream_text.h"

namespace kavro::host {
namespace {

using Json = nlohmann::ordered_json;

// A container printed on one line when it holds only scalars and arrays of
// scalars and fits this width; arrays of scalars always go on one line.
constexpr std::size_t kInlineWidth = 100;

Json MatrixJson(const KvMatrix &m) { return Json::array({m.a, m.b, m.c, m.d, m.tx, m.ty}); }

Json SymbolName(const DumpState &state, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= state.symbols.size()) return nullptr;
  return state.symbols[static_cast<std::size_t>(index)].name;
}

// Every 32-bit slot read both as an integer and as a float. A slot that holds
// an integer may read as a NaN or an infinity, which JSON cannot hold: those
// floats are null, and the integer view keeps the exact bits.
Json GlobalsJson(const DumpState &state) {
  if (!state.globals) return nullptr;
  const std::vector<uint8_t> &bytes = *state.globals;
  Json ints = Json::array();
  Json floats = Json::array();
  for (std::size_t offset = 0; offset + 4 <= bytes.size(); offset += 4) {
    int32_t asInt = 0;
    float asFloat = 0;
    std::memcpy(&asInt, bytes.data() + offset, 4);
    std::memcpy(&asFloat, bytes.data() + offset, 4);
    ints.push_back(asInt);
    floats.push_back(std::isfinite(asFloat) ? Json(asFloat) : Json(nullptr));
  }
  return {{"int", std::move(ints)}, {"float", std::move(floats)}};
}

Json ToolsJson(const DumpState &state) {
  Json tools = Json::array();
  for (const RegisteredTool &tool : state.tools) {
    tools.push_back({{"title", tool.title},
                     {"tooltip", tool.tooltip},
                     {"handle", tool.handle},
                     {"number", tool.number},
                     {"group", tool.group},
                     {"toolset", tool.toolset},
                     {"icon", tool.icon},
                     {"options", tool.options}});
  }
  return tools;
}

Json SymbolsJson(const DumpState &state) {
  Json symbols = Json::array();
  for (const Symbol &symbol : state.symbols) {
    const KvRect &b = symbol.bounds;
    symbols.push_back({{"name", symbol.name},
                       {"bounds", Json::array({b.left, b.top, b.right, b.bottom})},
                       {"art", ArtJson(symbol.art)}});
  }
  return symbols;
}

// The text of item `id` of a dialog; empty when it has no such item.
std::string ItemText(const DialogRecord &dialog, int32_t id) {
  for (const DialogItemRecord &item : dialog.items) {
    if (item.id == id) return item.text;
  }
  return {};
}

Json ErrorJson(const DialogRecord &dialog, const ErrorDialogForm &form) {
  return {{"message", ItemText(dialog, form.messageItem)},
          {"code_text", ItemText(dialog, form.codeItem)}};
}

// The members between "layers" and the lists that grow with the messages.
Json MembersAfterLayers(const DumpState &state) {
  Json dump = Json::object();
  dump["current_layer"] = state.currentLayer;
  dump["history"] = {{"undo", state.history.undo}, {"redo", state.history.redo}};
  dump["globals"] = GlobalsJson(state);
  dump["tools"] = ToolsJson(state);
  dump["plugin_options"] = state.pluginOptions;
  dump["symbols"] = SymbolsJson(state);
  dump["cursor"] = {{"set", state.cursor.set}, {"resource", state.cursor.resourceId}};
  return dump;
}

// --- text -----------------------------------------------------------------
// nlohmann's own printer writes a float through double, which would show
// the float's binary expansion ("0.10000000149011612"); every float here
// came from a float, so it is printed as one. Everything is appended to the
// text being put together: a dump prints thousands of scalars, and a string
// of their own for each would be most of its cost.

// A text as a JSON string. Texts from the plug-in may hold any bytes:
// invalid UTF-8 becomes U+FFFD rather than breaking the file.
void AppendQuoted(std::string &out, std::string_view text) {
  // Keys and most texts are printable ASCII without a quote or a backslash,
  // which nlohmann's printer copies as they stand; others go through it.
  const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    return c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
  });
  if (!plain) {
    out += Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
    return;
  }
  out += '"';
  out += text;
  out += '"';
}

template <class Integer>
void AppendInteger(std::string &out, Integer value) {
  std::array<char, 24> digits{};
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  out.append(digits.data(), end);
}

void AppendScalar(std::string &out, const Json &value) {
  switch (value.type()) {
    case Json::value_t::number_float:
      return AppendFloatText(out, static_cast<float>(value.get<double>()));
    case Json::value_t::string:
      return AppendQuoted(out, value.get_ref<const std::string &>());
    case Json::value_t::number_integer:
      return AppendInteger(out, value.get<int64_t>());
    case Json::value_t::number_unsigned:
      return AppendInteger(out, value.get<uint64_t>());
    case Json::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case Json::value_t::null:
      out += "null";
      return;
    default:
      out += value.dump();
  }
}

std::string ScalarText(const Json &value) {
  std::string text;
  AppendScalar(text, value);
  return text;
}

bool IsScalarArray(const Json &value) {
  return value.is_array() &&
         std::none_of(value.begin(), value.end(), [](const Json &e) { return e.is_structured(); });
}

bool IsFlat(const Json &value) {
  return std::all_of(value.begin(), value.end(),
                     [](const Json &e) { return !e.is_structured() || IsScalarArray(e); });
}

// An object's key as it stands before its value.
void AppendKey(std::string &out, const std::string &key) {
  AppendQuoted(out, key);
  out += ": ";
}

// The value on one line.
void AppendInline(std::string &out, const Json &value) {
  if (!value.is_structured()) return AppendScalar(out, value);
  out += value.is_array() ? '[' : '{';
  bool first = true;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (!first) out += ", ";
    first = false;
    if (value.is_object()) AppendKey(out, it.key());
    AppendInline(out, it.value());
  }
  out += value.is_array() ? ']' : '}';
}

void AppendText(std::string &out, const Json &value, std::size_t indent) {
  if (!value.is_structured() || value.empty() || IsScalarArray(value)) {
    AppendInline(out, value);
    return;
  }
  if (IsFlat(value)) {
    const std::size_t start = out.size();
    AppendInline(out, value);
    if (indent + out.size() - start <= kInlineWidth) return;
    out.resize(start);
  }
  out += value.is_array() ? "[\n" : "{\n";
  bool first = true;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (!first) out += ",\n";
    first = false;
    out.append(indent + 2, ' ');
    if (value.is_object()) AppendKey(out, it.key());
    AppendText(out, it.value(), indent + 2);
  }
  out += '\n';
  out.append(indent, ' ');
  out += value.is_array() ? ']' : '}';
}

// "  KEY: VALUE" as a member of the dump's top level, which is never one line.
void PutMember(std::ostream &out, const std::string &key, const Json &value) {
  std::string text = "  ";
  AppendKey(text, key);
  AppendText(text, value, 2);
  Put(out, text);
}

// A top-level list of objects, laid out as AppendText lays out the whole
// list (each entry from its own line, at depth 4), but written one entry at
// a time: the lists that grow with the messages of a run (results, dialogs)
// are never held as JSON.
class ObjectListWriter {
 public:
  ObjectListWriter(std::ostream &out, const std::string &key)
      : out_(out), keyText_("  " + ScalarText(key) + ": ") {}

  // Starts the next entry, which the caller then writes at depth 4.
  void Next() { Put(out_, entries_++ == 0 ? keyText_ + "[\n    " : std::string(",\n    ")); }

  void Add(const Json &entry) {
    Next();
    text_.clear();
    AppendText(text_, entry, 4);
    Put(out_, text_);
  }

  void Finish() { Put(out_, entries_ == 0 ? keyText_ + "[]" : std::string("\n  ]")); }

 private:
  std::ostream &out_;
  std::string keyText_;
  std::size_t entries_ = 0;
  std::string text_;
};

// --- dialogs --------------------------------------------------------------
// A dump holds the records of every dialog shown, dozens of items each, and
// the same dialog written each time it was shown: they are written straight
// from the records, laid out as AppendText lays out their JSON, rather than
// made into JSON values first.

// An object written member by member, laid out as AppendText lays it out:
// a member on each line, or the whole object on one line when it is flat
// (`mayBeOneLine`: every member a scalar or a list of scalars) and fits the
// width at its indent.
class ObjectText {
 public:
  ObjectText(std::string &out, std::size_t indent, bool mayBeOneLine)
      : out_(out), indent_(indent), mayBeOneLine_(mayBeOneLine), start_(out.size()) {
    out_ += '{';
  }

  // Starts a member; the caller then appends its value to the text.
  std::string &Key(std::string_view key) {
    if (members_ > 0) {
      EndMember();
      out_ += ',';
    }
    out_ += '\n';
    out_.append(indent_ + 2, ' ');
    if (mayBeOneLine_) spans_.push_back({out_.size(), 0});
    ++members_;
    AppendQuoted(out_, key);
    out_ += ": ";
    return out_;
  }

  // Closes the object, which has at least one member.
  void Finish() {
    EndMember();
    if (!FitsOneLine()) {
      out_ += '\n';
      out_.append(indent_, ' ');
      out_ += '}';
      return;
    }
    const std::string lines = out_.substr(start_);
    out_.resize(start_ + 1);
    for (std::size_t i = 0; i < spans_.size(); ++i) {
      if (i > 0) out_ += ", ";
      out_.append(lines, spans_[i].first - start_, spans_[i].second - spans_[i].first);
    }
    out_ += '}';
  }

 private:
  void EndMember() {
    if (mayBeOneLine_) spans_.back().second = out_.size();
  }

  bool FitsOneLine() const {
    if (!mayBeOneLine_) return false;
    std::size_t width = 2 * spans_.size();  // the braces, and ", " between members
    for (const auto &[begin, end] : spans_) width += end - begin;
    return indent_ + width <= kInlineWidth;
  }

  std::string &out_;
  std::size_t indent_;
  bool mayBeOneLine_;
  std::size_t start_;
  std::size_t members_ = 0;
  // Where each member's text lies in `out_`, kept while the object may
  // still go on one line.
  std::vector<std::pair<std::size_t, std::size_t>> spans_;
};

// A list of scalars, always on one line.
template <class List, class AppendEntry>
void AppendScalarList(std::string &out, const List &list, AppendEntry &&append) {
  out += '[';
  bool first = true;
  for (const auto &entry : list) {
    if (!first) out += ", ";
    first = false;
    append(out, entry);
  }
  out += ']';
}

// A list of objects, an entry from each line; `append(out, entry, indent)`
// writes one. `flush` is called after each entry.
template <class List, class AppendEntry, class Flush>
void AppendObjectList(std::string &out, const List &list, std::size_t indent, AppendEntry &&append,
                      Flush &&flush) {
  if (list.empty()) {
    out += "[]";
    return;
  }
  out += "[\n";
  bool first = true;
  for (const auto &entry : list) {
    if (!first) out += ",\n";
    first = false;
    out.append(indent + 2, ' ');
    append(out, entry, indent + 2);
    flush();
  }
  out += '\n';
  out.append(indent, ' ');
  out += ']';
}

void AppendItemValue(std::string &out, const ItemValue &value) {
  std::visit(
      [&](const auto &held) {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::monostate>) {
          out += "null";
        } else if constexpr (std::is_same_v<Held, bool>) {
          out += held ? "true" : "false";
        } else if constexpr (std::is_same_v<Held, float>) {
          AppendFloatText(out, held);
        } else {
          AppendInteger(out, held);
        }
      },
      value);
}

void AppendItem(std::string &out, const DialogItemRecord &item, std::size_t indent) {
  ObjectText object(out, indent, true);
  AppendInteger(object.Key("id"), item.id);
  AppendQuoted(object.Key("type"), item.type);
  AppendScalarList(object.Key("rect"), item.rect, AppendInteger<int32_t>);
  AppendQuoted(object.Key("rect_units"), item.inDialogUnits ? "dialog" : "item");
  AppendQuoted(object.Key("text"), item.text);
  AppendItemValue(object.Key("value"), item.value);
  AppendItemValue(object.Key("min"), item.min);
  AppendItemValue(object.Key("max"), item.max);
  for (const auto &[key, flag] : {std::pair{"visible", item.visible},
                                  {"enabled", item.enabled},
                                  {"active", item.active},
                                  {"text_selected", item.textSelected}}) {
    object.Key(key) += flag ? "true" : "false";
  }
  if (!item.entries.empty()) {
    AppendScalarList(object.Key("entries"), item.entries, AppendQuoted);
  }
  object.Finish();
}

void AppendItems(std::string &out, const std::vector<DialogItemRecord> &items, std::size_t indent) {
  AppendObjectList(out, items, indent, AppendItem, [] {});
}

void AppendSnapshot(std::string &out, const DialogSnapshot &snapshot, std::size_t indent) {
  ObjectText object(out, indent, snapshot.items.empty());
  AppendQuoted(object.Key("name"), snapshot.name);
  AppendItems(object.Key("items"), snapshot.items, indent + 2);
  object.Finish();
}

// A dialog at `indent`, never on one line: its keys alone pass the width.
// `flush` is called after each snapshot, so that a dialog of thousands of
// snapshots need not be held as one text.
template <class Flush>
void AppendDialog(std::string &out, const DialogRecord &dialog, std::size_t indent, Flush &&flush) {
  ObjectText object(out, indent, false);
  AppendQuoted(object.Key("name"), dialog.name);
  AppendInteger(object.Key("frame"), dialog.frame);
  AppendQuoted(object.Key("title"), dialog.title);
  AppendScalarList(object.Key("size"), std::array{dialog.width, dialog.height},
                   AppendInteger<int32_t>);
  AppendQuoted(object.Key("font"), dialog.font);
  AppendInteger(object.Key("closed_by"), dialog.closedBy);
  AppendObjectList(object.Key("snapshots"), dialog.snapshots, indent + 2, AppendSnapshot, flush);
  AppendItems(object.Key("items"), dialog.items, indent + 2);
  object.Finish();
}

// A dialog as an entry of the dump's "dialogs" (depth 4).
void PutDialog(std::ostream &out, const DialogRecord &dialog) {
  std::string text;
  AppendDialog(text, dialog, 4, [&] {
    Put(out, text);
    text.clear();
  });
  Put(out, text);
}

// A top-level list of texts, on one line as AppendText lays out a list of
// scalars, written one text at a time.
void PutTextList(std::ostream &out, const std::string &key, const std::vector<std::string> &texts) {
  Put(out, "  " + ScalarText(key) + ": [");
  for (std::size_t i = 0; i < texts.size(); ++i) {
    Put(out, (i == 0 ? "" : ", ") + ScalarText(texts[i]));
  }
  Put(out, "]");
}

void PutResults(std::ostream &out, const DumpState &state) {
  ObjectListWriter results(out, "results");
  for (const MessageResult &entry : state.results) {
    results.Add({{"message", entry.message}, {"result", entry.result}});
  }
  results.Finish();
}

// The members that grow with the messages, after MembersAfterLayers: each
// is put out entry by entry, and a dialog shown many times is kept once
// (DialogLog) but written each time it was shown.
void PutGrowingMembers(std::ostream &out, const DumpState &state) {
  PutTextList(out, "alerts", state.alerts);
  out << ",\n";
  ObjectListWriter errors(out, "errors");
  if (const std::optional<ErrorDialogForm> &form = state.errorDialog) {
    for (const DialogRecord &dialog : state.dialogs) {
      if (dialog.frame == form->frame) errors.Add(ErrorJson(dialog, *form));
    }
  }
  errors.Finish();
  out << ",\n";
  ObjectListWriter dialogs(out, "dialogs");
  for (const DialogRecord &dialog : state.dialogs) {
    dialogs.Next();
    PutDialog(out, dialog);
  }
  dialogs.Finish();
  out << ",\n";
  ObjectListWriter unplayed(out, "unplayed_dialog_actions");
  for (const UnplayedAction &action : state.unplayedActions) {
    unplayed.Add({{"action", action.action}, {"reason", action.reason}});
  }
  unplayed.Finish();
  out << ",\n";
  PutTextList(out, "host_errors", state.hostErrors);
}

// The dump's "layers", laid out as AppendText lays out the same value, but
// written as the document is walked: a document of a million instances is
// never held as JSON. Each art entry (at depth 8) is one line when it fits
// the width, which all but those with very long symbol names do; that line
// is put together here in one reused string, and any other entry goes
// through AppendText.
class LayersWriter final : public ArtVisitor {
 public:
  LayersWriter(std::ostream &out, const DumpState &state) : out_(out), state_(state) {
    for (int i = 0; i < static_cast<int>(state.symbols.size()); ++i) {
      const std::string name = ScalarText(SymbolName(state, i));
      entryPrefixes_.push_back(
          {EntryPrefix(ArtKind::Instance, name), EntryPrefix(ArtKind::Expanded, name)});
    }
  }

  void BeginLayer(const LayerHead &layer) override {
    out_ << (layers_++ == 0 ? "[\n" : ",\n");
    title_.assign(layer.title);
    hidden_ = layer.hidden;
    locked_ = layer.locked;
    artInLayer_ = 0;
  }

  void Art(const ArtView &art) override {
    line_.clear();
    if (artInLayer_++ == 0) {
      line_ += "    {\n      \"title\": ";
      AppendQuoted(line_, title_);
      if (hidden_) line_ += ",\n      \"hidden\": true";
      if (locked_) line_ += ",\n      \"locked\": true";
      line_ += ",\n      \"art\": [\n        ";
    } else {
      line_ += ",\n        ";
    }
    const std::size_t start = line_.size();
    AppendInlineEntry(art);
    if (kEntryIndent + line_.size() - start > kInlineWidth) {
      line_.resize(start);
      AppendText(line_, EntryJson(art), kEntryIndent);
    }
    Put(out_, line_);
  }

  void EndLayer() override {
    if (artInLayer_ > 0) {
      out_ << "\n      ]\n    }";
      return;
    }
    std::string text = "    ";
    Json empty = {{"title", title_}};
    if (hidden_) empty["hidden"] = true;
    if (locked_) empty["locked"] = true;
    empty["art"] = Json::array();
    AppendText(text, empty, 4);
    Put(out_, text);
  }

  // Closes the list once every layer is written.
  void Finish() { out_ << (layers_ == 0 ? "[]" : "\n  ]"); }

 private:
  static constexpr std::size_t kEntryIndent = 8;

  static const char *KindText(ArtKind kind) {
    return kind == ArtKind::Instance ? "instance" : "expanded";
  }

  // An entry as AppendInline prints it, up to its numbers.
  static std::string EntryPrefix(ArtKind kind, const std::string &nameText) {
    return std::string("{\"kind\": \"") + KindText(kind) + "\", \"symbol\": " + nameText +
           ", \"matrix\": [";
  }

  const std::string &PrefixOf(const ArtView &art) {
    const std::size_t kind = art.kind == ArtKind::Instance ? 0 : 1;
    const bool known =
        art.symbolIndex >= 0 && static_cast<std::size_t>(art.symbolIndex) < entryPrefixes_.size();
    if (known) return entryPrefixes_[static_cast<std::size_t>(art.symbolIndex)][kind];
    unknownPrefix_ = EntryPrefix(art.kind, "null");
    return unknownPrefix_;
  }

  void AppendInlineEntry(const ArtView &art) {
    line_ += PrefixOf(art);
    matrixText_.Append(line_, art.matrix);
    line_ += "]}";
  }

  Json EntryJson(const ArtView &art) const {
    return {{"kind", KindText(art.kind)},
            {"symbol", SymbolName(state_, art.symbolIndex)},
            {"matrix", MatrixJson(art.matrix)}};
  }

  std::ostream &out_;
  const DumpState &state_;
  // Per symbol, the entry's text up to its numbers, for an instance and
  // for expanded art.
  std::vector<std::array<std::string, 2>> entryPrefixes_;
  std::string unknownPrefix_;
  std::size_t layers_ = 0;
  std::string title_;  // the layer being written, and its state
  bool hidden_ = false;
  bool locked_ = false;
  std::size_t artInLayer_ = 0;
  std::string line_;
  MatrixText matrixText_{", "};
};

}  // namespace

void WriteJsonDump(std::ostream &out, const DumpState &state) {
  out << "{\n";
  PutResults(out, state);
  out << ",\n  \"layers\": ";
  LayersWriter layers(out, state);
  Walk(state.art, layers);
  layers.Finish();
  const Json after = MembersAfterLayers(state);
  for (const auto &[key, value] : after.items()) {
    out << ",\n";
    PutMember(out, key, value);
  }
  out << ",\n";
  PutGrowingMembers(out, state);
  out << "\n}\n";
}

std::string WriteJsonDump(const DumpState &state) {
  std::ostringstream out;
  WriteJsonDump(out, state);
  return std::move(out).str();
}

std::string WriteDialogJson(const DialogRecord &dialog) {
  std::string out;
  AppendDialog(out, dialog, 0, [] {});
  return out;
}

}  // namespace kavro::host
