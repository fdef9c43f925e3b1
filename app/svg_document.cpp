/*
 * Reads a Kavro script embedded in an SVG's metadata, and builds the script text to embed when an
 * SVG is written. ScriptOfSvg first searches the raw text for the document namespace, bounds the
 * nesting depth and element count, then parses a NUL-terminated copy with RapidXML. It requires an
 * svg root with exactly one script element of the document namespace under a metadata child, and
 * checks that script's text with ParseScript. DocumentScript reparses a script's JSON, swaps in
 * the imported shapes of SVG-file symbols, sets the seed, and lays the result out through
 * ScriptText within the input size limit.
 */
#include "app/svg_document.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <rapidxml/rapidxml.hpp>
#include <vector>

#include "app/input_files.h"
#include "host/output/art_json.h"
#include "host/output/svg_writer.h"
#include "host/svg_import.h"
#include "host/xml_extent.h"

namespace kavro::app {
namespace {

using Json = nlohmann::json;
using Node = rapidxml::xml_node<char>;

// The place is left empty because each message here describes the file as a whole.
[[noreturn]] void Refuse(const std::string &what) { throw ScriptError("", what); }

// RapidXML recurses per level of nesting and allocates per element: both
// are bounded before it runs.
void CheckBounds(std::string_view svg) {
  // The copy handed to RapidXML ends at a NUL, so a NUL inside the text would end the parse early.
  if (svg.find('\0') != std::string_view::npos) Refuse("not well-formed XML: a NUL byte");
  const host::XmlExtent scan = host::MeasureXml(svg);
  if (scan.deepest > host::kMaxSvgNesting) {
    Refuse("elements nest deeper than " + std::to_string(host::kMaxSvgNesting) + " levels");
  }
  // A document's SVG has about one element per art object.
  if (scan.elements > host::kDefaultArtLimit + host::kMaxSvgElements) {
    Refuse("has more elements than a document may hold");
  }
}

std::string_view NameOf(const Node &node) { return {node.name(), node.name_size()}; }

// Drops any prefix, so "svg:metadata" and "metadata" both give "metadata".
std::string_view LocalName(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The namespace of `node`'s name, as the declarations on it and its
// ancestors bind its prefix.
std::string_view NamespaceOf(const Node &node) {
  const std::string_view name = NameOf(node);
  const std::size_t colon = name.find(':');
  // An unprefixed name is bound by "xmlns"; a name such as "k:script" is bound by "xmlns:k".
  const std::string declaration =
      colon == std::string_view::npos ? "xmlns" : "xmlns:" + std::string(name.substr(0, colon));
  // Walks up from the node through its element ancestors, so the nearest declaration wins; the
  // walk stops at the document node, which is not an element.
  for (const Node *at = &node; at != nullptr && at->type() == rapidxml::node_element;
       at = at->parent()) {
    const auto *bound = at->first_attribute(declaration.data(), declaration.size());
    if (bound != nullptr) return {bound->value(), bound->value_size()};
  }
  // Gives an empty view when no declaration binds the prefix.
  return {};
}

// The document scripts in the root's <metadata> children.
std::vector<const Node *> DocumentScripts(const Node &root) {
  std::vector<const Node *> scripts;
  // Only the root's direct metadata children and their direct children are searched; script
  // elements nested deeper are not found.
  for (const Node *metadata = root.first_node(); metadata != nullptr;
       metadata = metadata->next_sibling()) {
    if (metadata->type() != rapidxml::node_element || LocalName(NameOf(*metadata)) != "metadata") {
      continue;
    }
    for (const Node *child = metadata->first_node(); child != nullptr;
         child = child->next_sibling()) {
      // Local name and namespace must both match, so a script element of any other namespace is
      // skipped.
      if (child->type() == rapidxml::node_element && LocalName(NameOf(*child)) == "script" &&
          NamespaceOf(*child) == host::kDocumentNamespace) {
        scripts.push_back(child);
      }
    }
  }
  return scripts;
}

// The text of the script element: character data alone.
std::string TextOf(const Node &script) {
  std::string text;
  for (const Node *child = script.first_node(); child != nullptr; child = child->next_sibling()) {
    // A comment or element inside the script refuses the whole file rather than being skipped.
    if (child->type() != rapidxml::node_data && child->type() != rapidxml::node_cdata) {
      Refuse("its Kavro script holds markup, not text alone");
    }
    text.append(child->value(), child->value_size());
  }
  // The limit applies to the joined text of every data and CDATA piece.
  if (text.size() > kMaxInputBytes) Refuse("its Kavro script is larger than 16 MiB");
  return text;
}

}  // namespace

NoDocumentInSvg::NoDocumentInSvg()
    : ScriptError("",
                  "holds no Kavro document (an SVG without Kavro's script in its metadata); a "
                  "script can still import it as a symbol: {\"svg\": FILE}") {}

// Skips a UTF-8 byte-order mark and leading whitespace, then answers whether the first remaining
// character is '<'; empty or all-whitespace text gives false.
bool IsXmlText(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '<';
}

std::string ScriptOfSvg(std::string_view svg) {
  // When the namespace text appears nowhere, the file is reported as holding no document before
  // any bound check or parse runs.
  if (svg.find(host::kDocumentNamespace) == std::string_view::npos) throw NoDocumentInSvg();
  CheckBounds(svg);
  // RapidXML parses in place and needs a terminating NUL, so it works on a writable copy.
  std::vector<char> buffer(svg.begin(), svg.end());
  buffer.push_back('\0');
  // The document keeps a 64 KiB pool inside it: on the heap, not the stack.
  auto document = std::make_unique<rapidxml::xml_document<char>>();
  try {
    // With parse_validate_closing_tags a closing tag whose name does not match its opening tag is
    // a parse error.
    document->parse<rapidxml::parse_validate_closing_tags>(buffer.data());
  } catch (const rapidxml::parse_error &error) {
    Refuse(std::string("not well-formed XML: ") + error.what());
  }
  const Node *root = document->first_node();
  // The root is matched by local name only; its namespace is not checked.
  if (root == nullptr || LocalName(NameOf(*root)) != "svg") Refuse("not an SVG document");
  const std::vector<const Node *> scripts = DocumentScripts(*root);
  if (scripts.empty()) throw NoDocumentInSvg();
  if (scripts.size() > 1) Refuse("holds more than one Kavro script in its metadata");
  std::string script = TextOf(*scripts.front());
  // The script's checks name places in the script, not in the SVG file.
  try {
    // The parsed script is discarded: this is only a check, and its error is rethrown with the
    // place "the Kavro script in its metadata".
    ParseScript(script);
  } catch (const ScriptError &error) {
    throw ScriptError("the Kavro script in its metadata", error.what());
  }
  return script;
}

// Writes every key except "messages" first, each on its own line in the object's iteration order,
// then "messages" last with one compact message per line. For {"random": R, "messages": [a, b]}
// the text reads {, "random": R, "messages": [, a, b, ], } over separate lines, and an empty list
// is written as "messages": [].
std::string ScriptText(const Json &script) {
  // One message per line: a long session stays readable.
  std::string text = "{\n";
  for (const auto &[key, value] : script.items()) {
    if (key == "messages") continue;
    text += "  " + Json(key).dump() + ": " + value.dump() + ",\n";
  }
  text += "  \"messages\": [";
  // at throws when "messages" is absent; DocumentScript adds an empty list before calling this.
  const Json &messages = script.at("messages");
  for (std::size_t i = 0; i < messages.size(); ++i) {
    text += (i == 0 ? "\n    " : ",\n    ") + messages[i].dump();
  }
  text += messages.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return text;
}

Json SymbolEntry(const std::string &name, const host::ArtTree &art) {
  return {{"name", name}, {"shapes", Json(host::ArtJson(art))}};
}

std::string DocumentScript(std::string_view text, const Script &script,
                           std::optional<uint64_t> seed) {
  Json document = Json::parse(text);
  if (!document.contains("messages")) document["messages"] = Json::array();
  // Symbol entries are addressed by the same index as script.symbols; only those imported from an
  // SVG file are replaced with their name and shapes, and the others stay as written in the text.
  for (std::size_t i = 0; i < script.symbols.size(); ++i) {
    const ScriptSymbol &symbol = script.symbols[i];
    if (!symbol.svgFile.empty()) document["symbols"][i] = SymbolEntry(symbol.name, symbol.art);
  }
  for (const ScriptMessage &message : script.messages) {
    const std::optional<ScriptSymbol> &added = message.addedSymbol;
    if (added && !added->svgFile.empty()) {
      // message.index addresses the message's place in the JSON "messages" array.
      document["messages"][message.index]["symbol"] = SymbolEntry(added->name, added->art);
    }
  }
  // A given seed replaces the whole "random" value with an object holding only that seed.
  if (seed) document["random"] = {{"seed", *seed}};
  std::string written = ScriptText(document);
  // The limit is checked on the laid-out text, after the imported shapes have been added.
  if (written.size() > kMaxInputBytes) {
    Refuse(
        "the document's script is larger than 16 MiB, more than a script may be: write the "
        "SVG without it (--svg-without-script)");
  }
  return written;
}

}  // namespace kavro::app
