// The web page's document: a live host session that the page drives one
// request at a time, kept written down as the `kavro run` script that
// replays it. Every change goes through the script's own reader and
// player, so that the exported script replays on the command line to the
// same document, byte for byte.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/script.h"
#include "app/session.h"

namespace kavro::web {

// The person at the page, who answers the modal dialogs while a message
// runs. Ask blocks until the user acts.
class PageUser {
 public:
  virtual ~PageUser() = default;
  // Shows the dialog (`dialogJson`: an entry of the JSON dump's "dialogs",
  // with "width" and "height" besides) and returns the user's next action
  // as the JSON text of a script's dialog action; none gives up.
  virtual std::optional<std::string> Ask(const std::string &dialogJson) = 0;
  // The dialog the user last saw has closed.
  virtual void Closed(const std::string &dialogJson) = 0;
};

// An answer that carries only an error: the line the page shows.
std::string ErrorAnswer(const std::string &error);

class PageSession {
 public:
  // Starts a new document with the built-in symbols and seed 0 and the
  // module at `module` started. Throws app::ModuleError when it cannot be
  // loaded.
  PageSession(std::filesystem::path module, PageUser &user);
  ~PageSession();
  PageSession(const PageSession &) = delete;
  PageSession &operator=(const PageSession &) = delete;

  // Handles one request (JSON text: {"op": ..., ...}; web/page/host has the
  // list) and answers with JSON text: {"ok": true, "state": {...}, ...}, or
  // {"ok": false, "error": "one line"} with the document as it was.
  std::string Handle(std::string_view request);

  // The art of the document as the last answer's state counted it, layer
  // after layer, bottom to top: 8 floats per object (symbol index, kind
  // (0 instance, 1 expanded), and its matrix a b c d tx ty).
  const std::vector<float> &Art() const { return art_; }

 private:
  class DialogBridge;
  using Json = nlohmann::json;

  Json Dispatch(const Json &request);
  Json NewDocument(const Json &request);
  Json Send(const Json &message);
  Json ImportSvg(const Json &request);
  Json OpenScript(const Json &request);
  // Opens a script, or the document an SVG file carries; answers
  // "document": false, the document left as it was, for an SVG that holds
  // none.
  Json Open(const Json &request);
  std::string ExportScript() const;
  std::string ExportSvg() const;
  Json Toolbox() const;

  // Replaces the session by one that plays `script` from its start. Throws
  // what the script's reader or player throws, leaving no session.
  void Rebuild(const Json &script);
  // Plays `script` anew; when it fails, plays the script of the document
  // as it was, and rethrows.
  void RebuildOrRestore(const Json &script);
  void PlayMessage(app::ScriptMessage message);
  // The tools as the module registered them, or as it last did while it
  // has none (before its start-up, after its shut-down).
  std::vector<std::string> Titles() const;
  // Keeps the titles of now; true when they changed.
  bool RememberTitles();
  Json State();

  std::filesystem::path module_;
  std::unique_ptr<DialogBridge> dialogs_;
  Json script_;  // the document as a script: symbols, selected, random, messages, captions
  std::unique_ptr<app::Session> session_;
  app::MessageSequence sequence_;
  std::vector<app::ScriptSymbol> symbols_;  // the palette, as the script's messages may name it
  std::vector<std::string> titles_;         // the tools as the module last registered them
  std::vector<host::Caption> captions_;
  std::size_t failuresShown_ = 0;
  bool symbolsChanged_ = true;
  bool toolsChanged_ = true;
  std::vector<float> art_;
};

}  // namespace kavro::web
