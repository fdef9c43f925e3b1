/*
 * Keeps the page's document as a script JSON beside a live app::Session that plays it: Handle
 * parses each request, Dispatch routes it, and the answer carries the resulting state. A change
 * either plays one message (Send, PlayMessage) and appends it to script_["messages"] only after it
 * played, or rebuilds the whole session from a new script (Rebuild), falling back to the previous
 * script on failure (RebuildOrRestore). While a message runs, DialogBridge stands between the host
 * and the PageUser and records the dialog actions the user took. State flattens the layers' art
 * into art_ and sends symbols, toolbox changes and new host failures only when there is something
 * new.
 */
#include "web/bridge/page_session.h"

#include <charconv>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <utility>

#include "app/svg_document.h"
#include "app/tool_names.h"
#include "host/output/art_json.h"
#include "host/output/host_snapshot.h"
#include "host/output/json_dump.h"
#include "host/output/svg_writer.h"
#include "host/platform/group_images.h"
#include "host/resources.h"
#include "host/safe_text.h"
#include "host/svg_import.h"

namespace kavro::web {
namespace {

using Json = nlohmann::json;

// A request's fault: its one line is the answer's error.
class RequestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Looks up a required member; a missing one becomes a RequestError that names it, so the answer's
// error says which field the page left out.
const Json &Field(const Json &request, const char *name) {
  const auto found = request.find(name);
  if (found == request.end()) {
    throw RequestError(std::string("the request has no \"") + name + "\"");
  }
  return *found;
}

// Like Field, but the member must also be a JSON string; a number where text is expected is
// refused, not converted.
std::string StringField(const Json &request, const char *name) {
  const Json &value = Field(request, name);
  if (!value.is_string()) throw RequestError(std::string("\"") + name + "\" must be a string");
  return value.get<std::string>();
}

// The script of a fresh document: every built-in symbol with the first one selected (null when
// there are none), the given seed and no messages.
Json NewScript(uint64_t seed) {
  const std::vector<std::string> builtins = host::Host::BuiltinSymbolNames();
  return {{"symbols", builtins},
          {"selected", builtins.empty() ? Json(nullptr) : Json(builtins.front())},
          {"random", {{"seed", seed}}},
          {"messages", Json::array()}};
}

// A seed as the page shows it: decimal digits of a 64-bit number.
uint64_t ReadSeed(const std::string &text) {
  uint64_t seed = 0;
  // from_chars into an unsigned type rejects a leading minus, so "-1" fails, and a value past
  // 18446744073709551615 fails with result_out_of_range.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  // The end test rejects trailing text such as "12ab", which from_chars alone would read as 12.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
    throw RequestError("the seed must be a whole number from 0 to 18446744073709551615, not \"" +
                       host::Excerpt(text) + "\"");
  }
  return seed;
}

// Base64 with the standard alphabet and '=' padding, three bytes to four digits. For the single
// byte 0x4D ('M') the group is 0x4D0000, its digits are 19 and 16, and the text is "TQ==". An
// empty vector gives an empty string.
std::string Base64(const std::vector<uint8_t> &bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // Each group of up to three bytes takes four characters, so 4 bytes reserve (4+2)/3*4 = 8.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    // A missing second or third byte counts as zero, so the shifts below stay inside the 24-bit
    // group.
    const uint32_t group = uint32_t{bytes[i]} << 16 | (left > 1 ? uint32_t{bytes[i + 1]} << 8 : 0) |
                           (left > 2 ? uint32_t{bytes[i + 2]} : 0);
    text += kDigits[group >> 18 & 63];
    text += kDigits[group >> 12 & 63];
    // With one byte left only two digits carry data; with two bytes left, three do. The remaining
    // places are '='.
    text += left > 1 ? kDigits[group >> 6 & 63] : '=';
    text += left > 2 ? kDigits[group & 63] : '=';
  }
  return text;
}

// An image that could not be decoded becomes JSON null in the answer.
Json ImageJson(const std::optional<platform::RgbaImage> &image) {
  if (!image) return nullptr;
  return {{"width", image->width},
          {"height", image->height},
          {"hotX", image->hotSpotX},
          {"hotY", image->hotSpotY},
          {"rgba", Base64(image->rgba)}};
}

// The cursor the module made current, else the first its resources hold:
// the pointer over the canvas while a tool is chosen.
std::optional<platform::RgbaImage> ToolCursor(const host::Host &host) {
  const host::ResourceTable &resources = host.ModuleResources();
  const host::CursorState cursor = host.Cursor();
  // Ids outside 0..0xFFFF do not fit a uint16_t, so such a cursor is not truncated; it falls
  // through to the module's first cursor group.
  if (cursor.set && cursor.resourceId >= 0 && cursor.resourceId <= 0xFFFF) {
    return platform::DecodeGroupImage(resources, platform::GroupKind::Cursor,
                                      static_cast<uint16_t>(cursor.resourceId));
  }
  // Only cursor groups with numeric names qualify; a group named by a string is skipped.
  for (const host::Resource &resource : resources.All()) {
    if (resource.type.number == host::kResCursorGroup && resource.name.number) {
      return platform::DecodeGroupImage(resources, platform::GroupKind::Cursor,
                                        *resource.name.number);
    }
  }
  return std::nullopt;
}

// Each symbol goes out with its shapes in the art JSON form and its bounds as [left, top, right,
// bottom].
Json SymbolsJson(const std::vector<host::Symbol> &symbols) {
  Json list = Json::array();
  for (const host::Symbol &symbol : symbols) {
    const KvRect &b = symbol.bounds;
    list.push_back({{"name", symbol.name},
                    {"shapes", Json(host::ArtJson(symbol.art))},
                    {"bounds", {b.left, b.top, b.right, b.bottom}}});
  }
  return list;
}

// Only these message kinds keep their dialog actions in the script; other messages are logged as
// the page sent them.
bool OpensDialogsOfTheUser(app::MessageKind kind) {
  return kind == app::MessageKind::EditOptions || kind == app::MessageKind::About;
}

}  // namespace

std::string ErrorAnswer(const std::string &error) {
  // The dump is compact and keeps non-ASCII text. Invalid UTF-8 is replaced rather than thrown on,
  // so an error text from anywhere can still be answered.
  return Json{{"ok", false}, {"error", error}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Hands the host's dialogs to the page's user and notes the actions taken,
// which the script of a message that may carry them keeps.
class PageSession::DialogBridge final : public host::DialogUser {
 public:
  explicit DialogBridge(PageUser &user) : user_(user) {}

  // Called before each message plays, so Taken holds only that message's actions.
  void Begin() { taken_ = Json::array(); }
  const Json &Taken() const { return taken_; }

  // Runs on the host's side while a message plays; returning nullopt tells the host that the user
  // gave up.
  std::optional<host::DialogAction> NextAction(const host::DialogRecord &dialog) override {
    const std::string shown = Shown(dialog);
    // An action the page cannot word is the page's fault, not the
    // module's: the user is asked again rather than the dialog failed.
    for (;;) {
      // Blocks in the PageUser until the page answers.
      const std::optional<std::string> answer = user_.Ask(shown);
      if (!answer) return std::nullopt;
      try {
        // The action is parsed before it is recorded, so text that does not parse is never kept;
        // what is pushed is the user's JSON as written.
        host::DialogAction action = app::ParseDialogAction(*answer, "the dialog action");
        taken_.push_back(Json::parse(*answer));
        return action;
      } catch (const std::exception &) {
        continue;
      }
    }
  }

  // The host rejected the action taken last, so it is dropped from Taken and a replay will not
  // send it. An empty list stays empty.
  void Refused(const std::string &) override {
    if (!taken_.empty()) taken_.erase(taken_.size() - 1);
  }

  void Closed(const host::DialogRecord &dialog) override { user_.Closed(Shown(dialog)); }

 private:
  // The dialog's entry from the JSON dump, with its width and height added, as PageUser::Ask
  // describes.
  static std::string Shown(const host::DialogRecord &dialog) {
    Json shown = Json::parse(host::WriteDialogJson(dialog));
    shown["width"] = dialog.width;
    shown["height"] = dialog.height;
    return shown.dump();
  }

  PageUser &user_;
  Json taken_ = Json::array();
};

// The first document is built at once from NewScript(0); a module that cannot load makes the
// constructor throw.
PageSession::PageSession(std::filesystem::path module, PageUser &user)
    : module_(std::move(module)), dialogs_(std::make_unique<DialogBridge>(user)) {
  Rebuild(NewScript(0));
}

// Defined here, where DialogBridge is complete, because the unique_ptr needs the full type to
// destroy it.
PageSession::~PageSession() = default;

// Every failure becomes an ok:false answer. On success, ok and state are added to whatever
// Dispatch returned, so an op's own fields sit beside them.
std::string PageSession::Handle(std::string_view request) {
  try {
    Json parsed = Json::parse(request);
    if (!parsed.is_object()) throw RequestError("a request is a JSON object");
    Json answer = Dispatch(parsed);
    answer["ok"] = true;
    answer["state"] = State();
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
  } catch (const std::exception &error) {
    // Without a session there is no state to report, so only the error goes back.
    if (!session_) return ErrorAnswer(error.what());
    Json answer = {{"ok", false}, {"error", error.what()}, {"state", State()}};
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

// Routes on "op"; an op that is missing or not a string is refused before anything else.
PageSession::Json PageSession::Dispatch(const Json &request) {
  const std::string op = StringField(request, "op");
  // Only when a document could not be played back after a failure.
  if (!session_ && op != "new") throw RequestError("Kavro has no document: start a new one");
  // "state" changes nothing: Handle adds the state to this empty object.
  if (op == "state") return Json::object();
  if (op == "new") return NewDocument(request);
  if (op == "send") return Send(Field(request, "message"));
  if (op == "import_svg") return ImportSvg(request);
  if (op == "open_script") return OpenScript(request);
  if (op == "open") return Open(request);
  if (op == "export_script") return {{"text", ExportScript()}};
  if (op == "export_svg") return {{"text", ExportSvg()}};
  if (op == "toolbox") return Toolbox();
  throw RequestError("unknown request \"" + host::Excerpt(op) + "\"");
}

PageSession::Json PageSession::NewDocument(const Json &request) {
  // The seed arrives as decimal text so that 64-bit values survive the page; a bad seed throws
  // before the document is touched.
  RebuildOrRestore(NewScript(ReadSeed(StringField(request, "seed"))));
  return Json::object();
}

PageSession::Json PageSession::Send(const Json &message) {
  if (!message.is_object()) throw RequestError("\"message\" must be a script message object");
  // A logged "dialog" list comes only from what DialogBridge took; one sent by the page is
  // refused.
  if (message.contains("dialog")) {
    throw RequestError("a message from the page takes its dialog actions from the user");
  }
  Json &messages = script_["messages"];
  // The message's index in the script is passed so that errors read like "messages[10]
  // (delete_layer)". symbols_ lets the message name symbols added by earlier add_symbol messages.
  app::ScriptMessage parsed = app::ParseMessage(message.dump(), messages.size(), symbols_);
  const bool answersDialogs = OpensDialogsOfTheUser(parsed.kind);
  PlayMessage(std::move(parsed));
  Json logged = message;
  // An edit_options or about message gets its recorded actions; when none were kept, it is logged
  // without "dialog".
  if (answersDialogs && !dialogs_->Taken().empty()) logged["dialog"] = dialogs_->Taken();
  // Appended only after PlayMessage returned, so a failing message never enters the script.
  messages.push_back(std::move(logged));
  return Json::object();
}

void PageSession::PlayMessage(app::ScriptMessage message) {
  // Names in the message are resolved against the current tool titles, or against the last ones
  // while the module has none.
  app::ResolveMessage(message, Titles());
  // Kept so that a failed play can put the sequence back exactly.
  const app::MessageSequence before = sequence_;
  sequence_.Advance(message);
  host::Host &host = session_->Host();
  dialogs_->Begin();
  // The bridge is attached only for this play and detached on both paths, so no dialog reaches the
  // page outside a message.
  host.SetDialogUser(dialogs_.get());
  try {
    session_->Play(message);
  } catch (...) {
    host.SetDialogUser(nullptr);
    sequence_ = before;
    // The message may have changed the document before it failed: the
    // document goes back to what its script makes.
    RebuildOrRestore(script_);
    // The original failure goes on to Handle as the answer's error.
    throw;
  }
  host.SetDialogUser(nullptr);
  // The palette grows only after a successful play, in the same order Rebuild uses for the same
  // message.
  if (message.kind == app::MessageKind::AddSymbol) {
    symbols_.push_back(*message.addedSymbol);
    symbolsChanged_ = true;
  }
}

PageSession::Json PageSession::ImportSvg(const Json &request) {
  const std::string name = StringField(request, "name");
  // "file" is used to word the importer's errors; when it is absent, the symbol's name is used.
  const std::string file = request.contains("file") ? StringField(request, "file") : name;
  // A malformed SVG throws here, before the script changes.
  const Json symbol = app::SymbolEntry(name, host::ImportSvg(StringField(request, "svg"), file));
  if (script_["messages"].empty()) {
    // Before anything is drawn the symbol is simply one of the document's.
    Json script = script_;
    script["symbols"].push_back(symbol);
    script["selected"] = name;
    RebuildOrRestore(script);
    return Json::object();
  }
  // Later, the palette grows where the user made it grow: tools that pick
  // symbols at random count the palette as it was before.
  Send({{"message", "add_symbol"}, {"symbol", symbol}});
  // A separate message, so the selection is its own script entry and replays after the add.
  Send({{"message", "select_symbol"}, {"symbol", name}});
  return Json::object();
}

PageSession::Json PageSession::OpenScript(const Json &request) {
  const std::string text = StringField(request, "text");
  // The script's reader checks the text as written (and words its faults
  // with line and column) before the document is touched.
  app::ParseScript(text);
  // Reached only when the text read as a script; a script that then fails to play is rolled back
  // by RebuildOrRestore.
  RebuildOrRestore(Json::parse(text));
  return Json::object();
}

PageSession::Json PageSession::Open(const Json &request) {
  const std::string text = StringField(request, "text");
  // Text that is not XML is taken for a script and gets OpenScript's errors.
  if (!app::IsXmlText(text)) {
    OpenScript(request);
    return {{"document", true}};
  }
  std::string script;
  try {
    // Other faults in the SVG, such as more than one Kavro script, propagate as the answer's
    // error.
    script = app::ScriptOfSvg(text);
  } catch (const app::NoDocumentInSvg &) {
    return {{"document", false}};  // the page offers it as a symbol instead
  }
  // The SVG's embedded script replaces the document, and is rolled back if it fails to play.
  RebuildOrRestore(Json::parse(script));
  return {{"document", true}};
}

// Refused while the module is unloaded or a stroke is running; ExportSvg calls this, so it is
// refused in the same cases.
std::string PageSession::ExportScript() const {
  if (!sequence_.ModuleLoaded()) {
    throw RequestError("the module is unloaded: reload it before exporting the script");
  }
  if (sequence_.StrokeRunning()) {
    throw RequestError("a stroke is running: finish it before exporting the script");
  }
  return app::ScriptText(script_);
}

std::string PageSession::ExportSvg() const {
  // The SVG embeds the exported script, which lets Open read it back as the same document.
  return host::WriteSvg(host::SceneOf(session_->Host(), captions_), ExportScript());
}

PageSession::Json PageSession::Toolbox() const {
  const host::Host &host = session_->Host();
  const host::ResourceTable &resources = host.ModuleResources();
  Json tools = Json::array();
  for (const host::RegisteredTool &tool : host.Tools()) {
    // A tool whose icon names no resource gets a null icon instead of failing the toolbox.
    const std::optional<uint16_t> icon = host.IconResource(tool.icon);
    tools.push_back({{"title", app::DisplayTitle(tool.title)},
                     {"tooltip", tool.tooltip},
                     {"icon", icon ? ImageJson(platform::DecodeGroupImage(
                                         resources, platform::GroupKind::Icon, *icon))
                                   : Json(nullptr)}});
  }
  return {{"tools", std::move(tools)}, {"cursor", ImageJson(ToolCursor(host))}};
}

void PageSession::Rebuild(const Json &script) {
  // The script goes through its own reader as text, the same way a script file does.
  app::Script parsed = app::ParseScript(script.dump());
  // The page holds its symbols' shapes; it has no files beside the script.
  app::ImportSvgSymbols(parsed, [](const std::string &) -> std::string {
    throw app::ScriptError("", "the page reads no files: import the SVG file as a symbol first");
  });
  // One host at a time: the old one goes first.
  session_.reset();
  // The sequence restarts with the session and is advanced again for each replayed message below.
  sequence_ = {};
  app::PlayOptions options;
  options.module = module_;
  auto session = std::make_unique<app::Session>(parsed, options);
  if (parsed.ImpliesStartup()) session->SendImpliedStartup();
  session_ = std::move(session);
  // Cleared so that the fallback in Titles cannot carry tool names over from the old session.
  titles_.clear();
  RememberTitles();
  symbols_ = parsed.symbols;
  // Replays each message as PlayMessage does, remembering titles after each one, so a message
  // after shutdown still resolves names registered before it.
  for (const app::ScriptMessage &message : parsed.messages) {
    app::ScriptMessage resolved = message;
    app::ResolveMessage(resolved, Titles());
    sequence_.Advance(resolved);
    session_->Play(resolved);
    RememberTitles();
    if (resolved.kind == app::MessageKind::AddSymbol) symbols_.push_back(*resolved.addedSymbol);
  }
  // The script and captions are stored only after the whole replay succeeded; a throw above leaves
  // them as they were.
  script_ = script;
  captions_ = parsed.captions;
  // The new session's failures start from zero, so the count already shown restarts too.
  failuresShown_ = 0;
  symbolsChanged_ = true;
  // Both flags make the next state resend the symbols and mark the toolbox changed.
  toolsChanged_ = true;
}

void PageSession::RebuildOrRestore(const Json &script) {
  // The document's script before the attempt, taken as a copy so that the restore does not depend
  // on what Rebuild changed.
  const Json previous = script_;
  try {
    Rebuild(script);
  } catch (...) {
    // Captured before the restore so that the page learns why the new script failed. If the
    // restore itself throws, that exception leaves instead and no session remains; Dispatch then
    // accepts only "new".
    const std::exception_ptr failure = std::current_exception();
    Rebuild(previous);
    std::rethrow_exception(failure);
  }
}

std::vector<std::string> PageSession::Titles() const {
  std::vector<std::string> titles;
  for (const host::RegisteredTool &tool : session_->Host().Tools()) titles.push_back(tool.title);
  // While the module has registered nothing, the titles remembered last are used.
  return titles.empty() ? titles_ : titles;
}

bool PageSession::RememberTitles() {
  std::vector<std::string> titles = Titles();
  const bool changed = titles != titles_;
  titles_ = std::move(titles);
  return changed;
}

PageSession::Json PageSession::State() {
  const host::Host &host = session_->Host();
  Json state;
  Json layers = Json::array();
  // Rebuilt on every state, so Art matches the last answer.
  art_.clear();
  for (const host::LayerView &layer : host.Layers()) {
    layers.push_back({{"title", layer.title},
                      {"count", layer.art.size()},
                      {"hidden", layer.hidden},
                      {"locked", layer.locked}});
    for (const host::ArtView &art : layer.art) {
      const KvMatrix &m = art.matrix;
      // Eight floats per object: the symbol index, 0 for an instance and 1 otherwise, then the
      // matrix a b c d tx ty. Two layers with 3 and 2 objects give 40 floats.
      art_.insert(art_.end(), {static_cast<float>(art.symbolIndex),
                               art.kind == host::ArtKind::Instance ? 0.0f : 1.0f, m.a, m.b, m.c,
                               m.d, m.tx, m.ty});
    }
  }
  state["layers"] = std::move(layers);
  state["currentLayer"] = host.CurrentLayerIndex();
  state["history"] = {{"undo", host.UndoableStrokes()}, {"redo", host.RedoableStrokes()}};
  const Json &random = script_["random"];
  // The seed goes out as decimal text, for example "18446744073709551615", which a JavaScript
  // number could not hold exactly.
  state["seed"] = random.contains("seed") ? Json(random["seed"].dump()) : Json(nullptr);
  state["moduleLoaded"] = host.ModuleLoaded();
  state["strokeActive"] = sequence_.StrokeRunning();
  const std::vector<host::MessageResult> &results = session_->Results();
  state["lastResult"] =
      results.empty() ? Json(nullptr)
                      : Json{{"message", results.back().message}, {"code", results.back().result}};
  const std::vector<std::string> &failures = session_->Failures();
  // Only failures since the last state are sent; failuresShown_ counts those the page already has.
  state["hostErrors"] = std::vector<std::string>(
      failures.begin() + static_cast<std::ptrdiff_t>(failuresShown_), failures.end());
  failuresShown_ = failures.size();
  const std::string selected = host.SelectedSymbol();
  state["selected"] = selected.empty() ? Json(nullptr) : Json(selected);
  state["messages"] = script_["messages"].size();
  // Sent only after a rebuild or an add_symbol set the flag.
  if (symbolsChanged_) state["symbols"] = SymbolsJson(host.Symbols());
  symbolsChanged_ = false;
  // The toolbox changes when the module starts or stops.
  if (RememberTitles() || toolsChanged_) state["toolboxChanged"] = true;
  toolsChanged_ = false;
  return state;
}

}  // namespace kavro::web
