/*
 * Turns a script's "tool" reference into an index into the titles of the tools the module
 * registered. A reference by position is taken as it stands if it falls inside the list. A
 * reference by name is trimmed and lower-cased, then compared first with whole titles and, only
 * when none matches, with each title's last word. Exactly one match is returned; none, several or
 * a position past the end throws ScriptError at `where`, naming the known tools or the titles that
 * matched.
 */
#include "app/tool_names.h"

#include <algorithm>
#include <cctype>

namespace kavro::app {
namespace {

// The reverse search's base() points one past the last non-space, so "  Drag  " gives "Drag"; for
// all-space or empty text, first is the end and last the beginning, and the result is empty.
std::string Trimmed(const std::string &text) {
  const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  const auto first = std::find_if_not(text.begin(), text.end(), isSpace);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
  return first < last ? std::string(first, last) : std::string();
}

// Each char is cast to unsigned char before tolower, since bytes above 127 as signed chars would
// be negative values that tolower does not accept.
std::string Folded(const std::string &text) {
  std::string folded = Trimmed(text);
  std::transform(folded.begin(), folded.end(), folded.begin(), [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  });
  return folded;
}

// After trimming, the title is split at its last space or tab, so "A Drag" gives "Drag" and a
// one-word title is returned whole.
std::string LastWord(const std::string &title) {
  const std::string trimmed = Trimmed(title);
  const std::size_t space = trimmed.find_last_of(" \t");
  return space == std::string::npos ? trimmed : trimmed.substr(space + 1);
}

// `key` picks what of each title is compared and is folded here; `name` must already be folded by
// the caller.
std::vector<int> Matches(const std::vector<std::string> &titles, const std::string &name,
                         std::string (*key)(const std::string &)) {
  std::vector<int> found;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    if (Folded(key(titles[i])) == name) found.push_back(static_cast<int>(i));
  }
  return found;
}

// Lists last words, so titles "A Drag" and "B Duplicate" read "tools: Drag, Duplicate".
std::string ToolList(const std::vector<std::string> &titles) {
  if (titles.empty()) return "the module registered no tools at start-up";
  std::string list = "tools:";
  for (std::size_t i = 0; i < titles.size(); ++i)
    list += (i == 0 ? " " : ", ") + LastWord(titles[i]);
  return list;
}

}  // namespace

std::string DisplayTitle(const std::string &title) { return Trimmed(title); }

int ResolveTool(const ToolRef &ref, const std::vector<std::string> &titles,
                const std::string &where) {
  if (ref.position) {
    if (static_cast<std::size_t>(*ref.position) < titles.size()) return *ref.position;
    throw ScriptError(where, "\"tool\": no tool at position " + std::to_string(*ref.position) +
                                 " (" + ToolList(titles) + ")");
  }
  const std::string name = Folded(ref.name);
  // Whole titles are tried first, so a name that equals one whole title is not made ambiguous by
  // other titles that merely end in the same word.
  std::vector<int> found = Matches(titles, name, [](const std::string &t) { return t; });
  if (found.empty()) found = Matches(titles, name, LastWord);
  if (found.size() == 1) return found[0];
  if (found.empty()) {
    throw ScriptError(where, "\"tool\": unknown tool " + QuotedForError(ref.name) + " (" +
                                 ToolList(titles) + ")");
  }
  std::string names;
  // Every matching title is listed trimmed, separated by commas.
  for (const int i : found) names += (names.empty() ? "" : ", ") + DisplayTitle(titles[i]);
  throw ScriptError(where,
                    "\"tool\": " + QuotedForError(ref.name) + " matches several tools: " + names);
}

}  // namespace kavro::app
