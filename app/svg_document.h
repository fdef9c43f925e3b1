// The document an SVG file carries: the script that replays it, kept in the
// SVG's <metadata> (docs/script-format.md), so that an SVG that Kavro wrote
// opens again as the document it shows.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "app/script.h"

namespace kavro::app {

// Whether `text` is XML rather than a JSON script: after a byte-order mark
// and white space, it starts with '<'.
bool IsXmlText(std::string_view text);

// An SVG file that holds no document script: one to import as a symbol.
class NoDocumentInSvg : public ScriptError {
 public:
  NoDocumentInSvg();
};

// The script an SVG file carries: the text of the one <kavro:script> element
// (namespace host::kDocumentNamespace) in a <metadata> child of its root.
// Throws ScriptError without a place for a file that is not well-formed XML,
// nests deeper or holds more elements than the host's SVG limits, holds no
// such script (NoDocumentInSvg) or more than one, and for a script that
// ParseScript refuses.
std::string ScriptOfSvg(std::string_view svg);

// A script as a document keeps it, and as the page exports it: its members
// in the JSON object's order, "messages" last, one message per line.
std::string ScriptText(const nlohmann::json &script);

// A script's entry for a symbol of its own drawn as `art`.
nlohmann::json SymbolEntry(const std::string &name, const host::ArtTree &art);

// The script of a run, read from `text` as `script`, as its document keeps
// it: the art of its SVG symbols written into it, so that it needs no other
// file, and the seed the run was given in place of its random draws.
// Throws ScriptError when it is larger than a script may be.
std::string DocumentScript(std::string_view text, const Script &script,
                           std::optional<uint64_t> seed);

}  // namespace kavro::app
