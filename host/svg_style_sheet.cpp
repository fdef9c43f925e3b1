/*
 * Turns CSS text into rules and selector entries, then orders the declarations that apply to an
 * element. Add blanks the comments, keeps the sheet's text in texts_, and walks its rules with
 * AddRules. @media recurses into AddRules; a qualified rule has its declarations parsed and is
 * kept only when matters_ accepts one of them. Each selector of a kept rule becomes an Entry:
 * right-to-left compounds read by SelectorReader, with a packed specificity. Cascade tests every
 * entry through Matches, sorts the matches and appends declarations in priority order. Errors
 * surface as CssError with offsets into the sheet's text.
 */
#include "host/svg_style_sheet.h"

#include <algorithm>
#include <array>

#include "host/safe_text.h"
#include "host/svg_import_syntax.h"

namespace kavro::host::svg {
namespace {

// How deeply @media rules may nest, and how many compounds one selector may
// chain: far beyond a real sheet, and they keep the recursion bounded.
constexpr std::size_t kMaxAtRuleNesting = 32;
constexpr std::size_t kMaxCompounds = 64;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }
// Bytes of 0x80 and above count as name characters, so a UTF-8 name reads as one name.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// ASCII letters only; other bytes pass through unchanged.
std::string LowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
  return lower;
}

// Where the string starting with the quote at `pos` ends (past its closing
// quote, or the end of the text).
std::size_t PastString(std::string_view text, std::size_t pos) {
  // Precondition: text[pos] is the opening quote. A backslash skips the next character, so an
  // escaped quote does not close the string.
  const char quote = text[pos];
  for (++pos; pos < text.size(); ++pos) {
    if (text[pos] == '\\') {
      ++pos;
    } else if (text[pos] == quote) {
      return pos + 1;
    }
  }
  // An unterminated string runs to the end of the text.
  return text.size();
}

// The first of `stops` at `pos` or after it that lies outside strings,
// parentheses and brackets (and braces, unless a brace is a stop), or the
// end of the text.
std::size_t FindOutside(std::string_view text, std::size_t pos, std::string_view stops) {
  // One counter serves all three bracket kinds without pairing them, so "(]" closes. Depth never
  // drops below zero.
  int depth = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    // The stop test comes before the depth update, so a '{' stop returns at the brace rather than
    // entering it. Example: FindOutside("a(b;c);d", 0, ";") returns 6.
    if (depth == 0 && stops.find(c) != std::string_view::npos) return pos;
    if (c == '"' || c == '\'') {
      pos = PastString(text, pos);
      continue;
    }
    if (c == '(' || c == '[' || c == '{') ++depth;
    if ((c == ')' || c == ']' || c == '}') && depth > 0) --depth;
    ++pos;
  }
  return text.size();
}

// The parts of `text` between top-level `separator`s.
std::vector<std::string_view> SplitOutside(std::string_view text, char separator) {
  // At least one part is always returned. "a,b," gives "a", "b" and an empty last part, and empty
  // text gives one empty part.
  std::vector<std::string_view> parts;
  for (std::size_t pos = 0;;) {
    const std::size_t end = FindOutside(text, pos, std::string_view(&separator, 1));
    parts.push_back(text.substr(pos, end - pos));
    if (end == text.size()) return parts;
    pos = end + 1;
  }
}

// --- media queries -------------------------------------------------------------

bool MediaTypeApplies(std::string_view type) {
  // Only these media types hold; "print" or any other type makes its query false.
  return SameWord(type, "all") || SameWord(type, "screen");
}

// One feature in its parentheses, without them: "prefers-color-scheme: dark".
bool MediaFeatureApplies(std::string_view feature) {
  const std::size_t colon = feature.find(':');
  const std::string name = LowerCase(Trimmed(feature.substr(0, colon)));
  // Without a colon the feature is tested alone, in boolean form, with an empty value.
  const std::string value =
      colon == std::string_view::npos ? "" : LowerCase(Trimmed(feature.substr(colon + 1)));
  struct Known {
    const char *name;
    const char *holds;  // the value that holds; the feature's other values do not
  };
  static constexpr std::array<Known, 4> kKnown{{{"prefers-color-scheme", "light"},
                                                {"prefers-reduced-motion", "no-preference"},
                                                {"prefers-contrast", "no-preference"},
                                                {"forced-colors", "none"}}};
  for (const Known &known : kKnown) {
    if (name != known.name) continue;
    // Alone, a feature holds unless its value is one that means "none".
    const std::string_view holds = known.holds;
    // "(prefers-color-scheme)" holds ("light" is not a none value), "(prefers-reduced-motion)"
    // does not, and "(prefers-color-scheme: dark)" does not, since "dark" differs from "light".
    return value.empty() ? holds != "none" && holds != "no-preference" : value == holds;
  }
  // Only a bare "(color)" holds; "(color: 8)" and every unlisted feature throw.
  if (name == "color" && value.empty()) return true;
  throw CssError("the media feature '(" + Excerpt(Trimmed(feature)) +
                     ")' is not supported (it depends on where the drawing is shown)",
                 0);
}

// A small state machine. A leading "not" or "only" sets negated (only "not" makes it true). After
// each feature or media type the next word must be "and".
bool MediaQueryApplies(std::string_view query) {
  bool negated = false, holds = true, first = true, expectAnd = false;
  std::size_t pos = 0;
  while (true) {
    while (pos < query.size() && IsSpace(query[pos])) ++pos;
    if (pos == query.size()) break;
    if (query[pos] == '(') {
      if (expectAnd) throw CssError("cannot read the media query '" + Excerpt(query) + "'", 0);
      const std::size_t close = FindOutside(query, pos + 1, ")");
      if (close == query.size()) throw CssError("a media query without ')'", 0);
      // The feature is tested before `holds` is combined, so an unsupported feature throws even
      // after the query has already failed.
      holds = MediaFeatureApplies(query.substr(pos + 1, close - pos - 1)) && holds;
      pos = close + 1;
      expectAnd = true;
      first = false;
      continue;
    }
    std::size_t end = pos;
    while (end < query.size() && IsNameChar(query[end])) ++end;
    const std::string_view word = query.substr(pos, end - pos);
    if (word.empty()) throw CssError("cannot read the media query '" + Excerpt(query) + "'", 0);
    pos = end;
    if (expectAnd) {
      if (!SameWord(word, "and")) {
        throw CssError("the media query '" + Excerpt(query) + "' is not supported", 0);
      }
      expectAnd = false;
    } else if (first && (SameWord(word, "not") || SameWord(word, "only"))) {
      negated = SameWord(word, "not");
    } else {
      holds = MediaTypeApplies(word) && holds;
      expectAnd = true;
      first = false;
    }
  }
  // A query that is empty or ends on "and", "not" or "only" is refused.
  if (!expectAnd) throw CssError("cannot read the media query '" + Excerpt(query) + "'", 0);
  return negated ? !holds : holds;
}

// --- selectors -----------------------------------------------------------------

// A selector that is well-formed CSS but which the importer cannot honour,
// or one it cannot read; the rule that holds it is refused if it matters.
class SelectorError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Pseudo-classes that hold only while the user interacts with the drawing:
// never in a drawing as it is shown.
bool IsDynamicPseudoClass(std::string_view name) {
  static constexpr std::array<std::string_view, 8> kNames{
      "hover",        "active",  "focus",  "focus-visible",
      "focus-within", "visited", "target", "target-within"};
  // Compared in lower case, so ":HOVER" counts as dynamic.
  return std::find(kNames.begin(), kNames.end(), LowerCase(name)) != kNames.end();
}

// Reads one selector of a list in a single pass. ids_, classes_ and types_ grow as parts are read,
// so Read is meant to run once per reader. text_ views the caller's text, which must outlive the
// reader.
class SelectorReader {
 public:
  explicit SelectorReader(std::string_view text) : text_(text) {}

  // The compounds of the selector, right to left, and its specificity.
  std::vector<CompoundSelector> Read(uint32_t &specificity) {
    std::vector<CompoundSelector> compounds;
    SkipSpace();
    while (true) {
      // Compound throws on an empty selector, so "a,,b" or a trailing comma in a list is refused.
      compounds.push_back(Compound());
      // Whitespace between compounds is a descendant combinator unless a '>' follows it; the '>'
      // branch also consumes the spaces after it.
      const bool spaced = SkipSpace();
      if (AtEnd()) break;
      if (Peek() == '+' || Peek() == '~') {
        Unsupported("sibling combinators");
      } else if (Peek() == '>') {
        ++pos_;
        SkipSpace();
        compounds.back().toNext = CompoundSelector::Combinator::Child;
      } else if (spaced) {
        compounds.back().toNext = CompoundSelector::Combinator::Descendant;
      } else {
        // Reached when a character such as ')' follows a compound with no space before it.
        Unreadable();
      }
      // Checked only when more text follows, so a selector may hold at most 64 compounds.
      if (compounds.size() == kMaxCompounds) Unsupported("a selector of so many parts");
    }
    // Stored right to left: each compound keeps how the one to its left
    // relates to it.
    std::reverse(compounds.begin(), compounds.end());
    // Worked example: "g > .a b" is read as [g Child, .a Descendant, b None]. Reversed and shifted
    // it becomes [b Descendant, .a Child, g None]: .a is an ancestor of b, and g is the parent of
    // .a.
    for (std::size_t i = 0; i + 1 < compounds.size(); ++i) {
      compounds[i].toNext = compounds[i + 1].toNext;
    }
    compounds.back().toNext = CompoundSelector::Combinator::None;
    // Ten bits per count, each capped at 1023 so no count carries into the next. "#a .b c" gives
    // (1<<20)|(1<<10)|1, and integer order then compares ids, then classes, then types.
    specificity = (std::min<uint32_t>(ids_, 1023) << 20) |
                  (std::min<uint32_t>(classes_, 1023) << 10) | std::min<uint32_t>(types_, 1023);
    return compounds;
  }

 private:
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return text_[pos_]; }
  bool SkipSpace() {
    const std::size_t start = pos_;
    while (!AtEnd() && IsSpace(Peek())) ++pos_;
    // True when any space was skipped, which is how Read detects a descendant combinator.
    return pos_ > start;
  }
  [[noreturn]] void Unreadable() const {
    throw SelectorError("cannot read the selector '" + Excerpt(Trimmed(text_)) + "'");
  }
  [[noreturn]] void Unsupported(const std::string &what) const {
    throw SelectorError("the selector '" + Excerpt(Trimmed(text_)) + "' is not supported (" + what +
                        " are not read)");
  }

  std::string Name() {
    const std::size_t start = pos_;
    while (!AtEnd() && IsNameChar(Peek())) ++pos_;
    // Compound can enter Name at a backslash, so an escape at the start is also reported as
    // unsupported rather than unreadable.
    if (!AtEnd() && Peek() == '\\') Unsupported("escapes in selectors");
    if (pos_ == start) Unreadable();
    return std::string(text_.substr(start, pos_ - start));
  }

  CompoundSelector Compound() {
    CompoundSelector compound;
    // A compound needs at least one part: a type, '*', or a simple selector.
    bool any = false;
    if (!AtEnd() && Peek() == '*') {
      ++pos_;
      any = true;
    } else if (!AtEnd() && (IsNameChar(Peek()) || Peek() == '\\')) {
      compound.type = Name();
      ++types_;
      any = true;
    }
    // A '|' after the type or '*' is a namespace prefix, as in "svg|rect".
    if (!AtEnd() && Peek() == '|') Unsupported("namespace prefixes");
    while (!AtEnd()) {
      const char c = Peek();
      if (c == '#' || c == '.') {
        ++pos_;
        SimpleSelector simple;
        simple.kind = c == '#' ? SimpleSelector::Kind::Id : SimpleSelector::Kind::Class;
        simple.name = Name();
        ++(c == '#' ? ids_ : classes_);
        compound.simple.push_back(std::move(simple));
      } else if (c == '[') {
        ++pos_;
        compound.simple.push_back(AttributeSelector());
        // Attribute selectors weigh as classes in specificity.
        ++classes_;
      } else if (c == ':') {
        // Pseudo yields a never-matching selector, so the whole compound fails to match while its
        // specificity still counts.
        compound.simple.push_back(Pseudo());
      } else {
        break;
      }
      any = true;
    }
    if (!any) Unreadable();
    return compound;
  }

  SimpleSelector AttributeSelector() {
    SimpleSelector simple;
    simple.kind = SimpleSelector::Kind::Attribute;
    SkipSpace();
    simple.name = Name();
    SkipSpace();
    // A '|' is allowed only as the start of the "|=" operator.
    if (!AtEnd() && Peek() == '|' && text_.substr(pos_, 2) != "|=") {
      Unsupported("namespace prefixes");
    }
    if (AtEnd()) Unreadable();
    // "[name]" keeps the default Exists operator.
    if (Peek() == ']') {
      ++pos_;
      return simple;
    }
    static constexpr std::array<std::pair<std::string_view, SimpleSelector::Operator>, 6> kOps{{
        {"=", SimpleSelector::Operator::Equals},
        {"~=", SimpleSelector::Operator::Includes},
        {"|=", SimpleSelector::Operator::DashMatch},
        {"^=", SimpleSelector::Operator::Prefix},
        {"$=", SimpleSelector::Operator::Suffix},
        {"*=", SimpleSelector::Operator::Substring},
    }};
    // Each operator begins with a different character, so the table order cannot pick the wrong
    // one.
    const auto op = std::find_if(kOps.begin(), kOps.end(), [&](const auto &entry) {
      return text_.substr(pos_, entry.first.size()) == entry.first;
    });
    if (op == kOps.end()) Unreadable();
    simple.op = op->second;
    pos_ += op->first.size();
    SkipSpace();
    if (!AtEnd() && (Peek() == '"' || Peek() == '\'')) {
      const std::size_t end = PastString(text_, pos_);
      const std::string_view quoted = text_.substr(pos_ + 1, end - pos_ - 2);
      // An unterminated quote is refused unless the text ends in that same quote character.
      if (end == text_.size() && text_.back() != text_[pos_]) Unreadable();
      if (quoted.find('\\') != std::string_view::npos) Unsupported("escapes in selectors");
      simple.value = std::string(quoted);
      pos_ = end;
    } else {
      // An unquoted value must be made of name characters, as in [x=10].
      simple.value = Name();
    }
    SkipSpace();
    // A word after the value is a flag, such as the "i" in [a=b i].
    if (!AtEnd() && IsNameChar(Peek())) Unsupported("attribute selector flags");
    if (AtEnd() || Peek() != ']') Unreadable();
    ++pos_;
    return simple;
  }

  // :hover and the like, and pseudo-elements, never match a drawn element;
  // other pseudo-classes are not read.
  SimpleSelector Pseudo() {
    ++pos_;
    // A second colon marks a pseudo-element.
    const bool element = !AtEnd() && Peek() == ':';
    if (element) ++pos_;
    const std::string name = Name();
    // Covers forms such as :not(...) and :nth-child(2).
    if (!AtEnd() && Peek() == '(') Unsupported("functional pseudo-classes such as :" + name + "()");
    if (element) {
      // Pseudo-elements weigh as types and dynamic pseudo-classes as classes, as CSS counts them.
      ++types_;
    } else if (IsDynamicPseudoClass(name)) {
      ++classes_;
    } else {
      // Structural pseudo-classes such as :first-child or :root throw.
      Unsupported("pseudo-classes such as :" + name);
    }
    // A default-built SimpleSelector is Kind::Never.
    return SimpleSelector{};
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  uint32_t ids_ = 0, classes_ = 0, types_ = 0;
};

// Matches a whole whitespace-separated word, case-sensitively. An empty word never matches, since
// only non-empty words are compared.
bool HasWord(std::string_view list, std::string_view word) {
  while (!list.empty()) {
    while (!list.empty() && IsSpace(list.front())) list.remove_prefix(1);
    std::size_t end = 0;
    while (end < list.size() && !IsSpace(list[end])) ++end;
    if (end > 0 && list.substr(0, end) == word) return true;
    list.remove_prefix(end);
  }
  return false;
}

bool SimpleMatches(const SimpleSelector &simple, const StyledElement &element) {
  using Op = SimpleSelector::Operator;
  switch (simple.kind) {
    case SimpleSelector::Kind::Never:
      return false;
    case SimpleSelector::Kind::Id:
      // An element without an id yields an empty optional, which compares unequal, so it never
      // matches.
      return element.Attribute("id") == std::string_view(simple.name);
    case SimpleSelector::Kind::Class: {
      const std::optional<std::string_view> classes = element.Attribute("class");
      return classes && HasWord(*classes, simple.name);
    }
    case SimpleSelector::Kind::Attribute:
      break;
  }
  const std::optional<std::string_view> found = element.Attribute(simple.name);
  if (!found) return false;
  const std::string_view value = *found, wanted = simple.value;
  switch (simple.op) {
    case Op::Exists:
      return true;
    case Op::Equals:
      return value == wanted;
    // An empty value or one with whitespace never matches, so [a~=""] and [a~="x y"] fail.
    case Op::Includes:
      return !wanted.empty() && wanted.find_first_of(" \t\n\r\f") == std::string_view::npos &&
             HasWord(value, wanted);
    // "en" matches "en" and "en-US" but not "english".
    case Op::DashMatch:
      return value == wanted ||
             (value.size() > wanted.size() && value.substr(0, wanted.size()) == wanted &&
              value[wanted.size()] == '-');
    case Op::Prefix:
      // An empty value never matches for ^=, $= or *=.
      return !wanted.empty() && value.substr(0, wanted.size()) == wanted;
    case Op::Suffix:
      return !wanted.empty() && value.size() >= wanted.size() &&
             value.substr(value.size() - wanted.size()) == wanted;
    case Op::Substring:
      return !wanted.empty() && value.find(wanted) != std::string_view::npos;
  }
  return false;
}

bool CompoundMatches(const CompoundSelector &compound, const StyledElement &element) {
  // The type comparison is case-sensitive. Elements outside SVG's namespace have an empty Name, so
  // no type selector matches them.
  if (!compound.type.empty() && element.Name() != compound.type) return false;
  return std::all_of(compound.simple.begin(), compound.simple.end(),
                     [&](const SimpleSelector &simple) { return SimpleMatches(simple, element); });
}

// How a match from one compound leftwards ended. A failure past every
// ancestor fails completely: no ancestor further up can do better, which
// keeps descendant combinators from trying every chain of ancestors.
enum class Outcome { Matches, FailsHere, FailsCompletely };

}  // namespace

std::string WithoutComments(std::string_view text) {
  std::string result(text);
  for (std::size_t pos = 0; pos < result.size();) {
    if (result[pos] == '"' || result[pos] == '\'') {
      pos = PastString(result, pos);
    } else if (result.compare(pos, 2, "/*") == 0) {
      // An unterminated comment blanks everything up to the end of the text.
      const std::size_t end = std::min(result.find("*/", pos + 2), result.size());
      const std::size_t stop = std::min(end + 2, result.size());
      for (; pos < stop; ++pos) {
        // Line breaks survive and every other character becomes a space, so the length and all
        // offsets stay unchanged.
        if (result[pos] != '\n') result[pos] = ' ';
      }
    } else {
      ++pos;
    }
  }
  return result;
}

std::vector<Declaration> ParseDeclarations(std::string_view block) {
  std::vector<Declaration> declarations;
  std::size_t offset = 0;
  // offset tracks where each part starts in the block, adding 1 for the ';' consumed, so errors
  // report positions in the block.
  for (const std::string_view part : SplitOutside(block, ';')) {
    const std::size_t at = offset;
    offset += part.size() + 1;
    // Empty parts from ";;" or a trailing ';' are skipped.
    if (Trimmed(part).empty()) continue;
    const std::size_t colon = part.find(':');
    if (colon == std::string_view::npos) throw CssError("a declaration without ':'", at);
    const std::string_view name = Trimmed(part.substr(0, colon));
    if (name.empty() || !std::all_of(name.begin(), name.end(), IsNameChar)) {
      throw CssError("cannot read the property name '" + Excerpt(name) + "'", at);
    }
    // Custom properties are dropped only after their name has been checked.
    if (name.substr(0, 2) == "--") continue;
    std::string_view value = Trimmed(part.substr(colon + 1));
    bool important = false;
    // The '!' is looked for outside strings and brackets. "red !important" yields "red" marked
    // important, while "red ! foo" throws.
    if (const std::size_t bang = FindOutside(value, 0, "!"); bang != value.size()) {
      if (!SameWord(Trimmed(value.substr(bang + 1)), "important")) {
        throw CssError("cannot read the value of " + Excerpt(name), at);
      }
      important = true;
      value = Trimmed(value.substr(0, bang));
    }
    // Values stay views into `block`, so the caller's text must outlive the declarations.
    declarations.push_back({LowerCase(name), value, important});
  }
  return declarations;
}

bool MediaApplies(std::string_view queries) {
  if (Trimmed(queries).empty()) return true;
  const std::vector<std::string_view> list = SplitOutside(queries, ',');
  // any_of stops at the first query that holds, so "screen, (hover)" returns true without reaching
  // the unsupported (hover).
  return std::any_of(list.begin(), list.end(), MediaQueryApplies);
}

// A deque keeps each stored string in place as later sheets are added, so the views in
// declarations and the offset arithmetic in AddRules stay valid. The text must be stored before
// AddRules, which reads texts_.back(). If AddRules throws, the rules added before the fault
// remain.
void StyleSheet::Add(std::string_view text) {
  texts_.push_back(WithoutComments(text));
  const std::string_view sheet = texts_.back();
  AddRules(sheet, 0);
}

void StyleSheet::AddRules(std::string_view text, std::size_t depth) {
  // Depth 0 is the sheet's top level; each @media level adds one.
  if (depth > kMaxAtRuleNesting) throw CssError("at-rules nest too deep", 0);
  const std::string_view sheet = texts_.back();
  // Converts a position in `text`, which is a view inside the last sheet, into an offset from that
  // sheet's start.
  const auto offsetOf = [&](std::size_t pos) {
    return static_cast<std::size_t>(text.data() - sheet.data()) + pos;
  };
  for (std::size_t pos = 0; pos < text.size();) {
    if (IsSpace(text[pos])) {
      ++pos;
      continue;
    }
    // The markers of an HTML comment around a sheet are skipped.
    if (text.compare(pos, 4, "<!--") == 0 || text.compare(pos, 3, "-->") == 0) {
      pos += text[pos] == '<' ? 4 : 3;
      continue;
    }
    const std::size_t start = pos;
    const bool atRule = text[pos] == '@';
    // An at-rule ends at ';' or '{'; a qualified rule only at '{'. Without either, the prelude
    // runs to the end.
    const std::size_t stop = FindOutside(text, pos, atRule ? ";{" : "{");
    const std::string_view prelude = text.substr(pos, stop - pos);
    std::optional<std::string_view> block;
    pos = stop + 1;
    if (stop < text.size() && text[stop] == '{') {
      // An unclosed block runs to the end of the text.
      const std::size_t end = FindOutside(text, pos, "}");
      block = text.substr(pos, end - pos);
      pos = end + 1;
    }
    // Errors from the nested AddRules and from declaration parsing already carry sheet offsets at
    // or past start, so max keeps them, while an offset-0 error gets the rule's start.
    try {
      if (atRule) {
        AddAtRule(prelude, block, depth);
      } else if (block) {
        AddQualifiedRule(prelude, *block);
      }  // a selector without a block at the end of a sheet is dropped
    } catch (const CssError &error) {
      // Offsets inside a rule count from its start; nested rules already
      // count from the sheet's.
      throw CssError(error.what(), std::max(error.offset(), offsetOf(start)));
    }
  }
}

void StyleSheet::AddAtRule(std::string_view prelude, std::optional<std::string_view> block,
                           std::size_t depth) {
  // The at-rule's name is the run of name characters after '@'; the trimmed rest is its condition.
  std::size_t end = 1;
  while (end < prelude.size() && IsNameChar(prelude[end])) ++end;
  const std::string name = LowerCase(prelude.substr(1, end - 1));
  const std::string_view condition = Trimmed(prelude.substr(end));
  if (name == "media") {
    // @media without a block, or whose queries fail, adds nothing. MediaApplies may still throw
    // for an unsupported feature.
    if (block && MediaApplies(condition)) AddRules(*block, depth + 1);
    return;
  }
  if (name == "import") {
    throw CssError("@import is not supported (the style sheet it names is not read)", 0);
  }
  if (name == "namespace") {
    // Any prelude containing SVG's namespace URI is accepted, with or without a prefix.
    if (condition.find("http://www.w3.org/2000/svg") == std::string_view::npos) {
      throw CssError("@namespace is supported for SVG's namespace only", 0);
    }
    return;
  }
  static constexpr std::array<std::string_view, 7> kApplied{
      "supports", "layer", "container", "scope", "starting-style", "document", "-moz-document"};
  // These at-rules throw rather than being skipped.
  if (std::find(kApplied.begin(), kApplied.end(), name) != kApplied.end()) {
    throw CssError("@" + name + " is not supported", 0);
  }
  // @charset, @font-face, @keyframes, @page, @counter-style, @property and
  // at-rules unknown to CSS set nothing a filled shape shows.
}

bool StyleSheet::RuleMatters(const std::vector<Declaration> &declarations) const {
  return std::any_of(declarations.begin(), declarations.end(),
                     [&](const Declaration &declaration) { return matters_(declaration.name); });
}

void StyleSheet::AddQualifiedRule(std::string_view prelude, std::string_view block) {
  std::vector<Declaration> declarations;
  try {
    // Declaration offsets are converted from the block to the sheet, using the block's position in
    // the last stored text.
    declarations = ParseDeclarations(block);
  } catch (const CssError &error) {
    const std::string_view sheet = texts_.back();
    throw CssError(error.what(),
                   static_cast<std::size_t>(block.data() - sheet.data()) + error.offset());
  }
  // A rule that sets nothing that matters is dropped before its selectors are read, so an
  // unsupported selector in it never throws.
  if (!RuleMatters(declarations)) return;
  // The index runs across all sheets added, so it also gives the source order.
  const std::size_t rule = rules_.size();
  rules_.push_back({std::move(declarations)});
  // Each selector of the list becomes its own entry with its own specificity, all sharing the rule
  // index.
  for (const std::string_view selector : SplitOutside(prelude, ',')) {
    Entry entry;
    entry.rule = rule;
    try {
      entry.compounds = SelectorReader(selector).Read(entry.specificity);
    } catch (const SelectorError &error) {
      // Offset 0 is replaced with the rule's start by the catch in AddRules.
      throw CssError(error.what(), 0);
    }
    entries_.push_back(std::move(entry));
  }
}

// Only kept rules are searched, so a property set only in dropped rules is not reported. Names are
// stored in lower case, so `property` must be lower case to match.
bool StyleSheet::Sets(std::string_view property) const {
  return std::any_of(rules_.begin(), rules_.end(), [&](const Rule &rule) {
    return std::any_of(
        rule.declarations.begin(), rule.declarations.end(),
        [&](const Declaration &declaration) { return declaration.name == property; });
  });
}

// Recursion starts at the rightmost compound (index 0) on the element and moves leftwards through
// ancestors; its depth is bounded by the compound count. tests_ is never reset, so the limit
// covers every match made with this sheet.
bool StyleSheet::Matches(const Entry &entry, const StyledElement &element) const {
  const auto from = [&](const auto &self, std::size_t index, const StyledElement &at) -> Outcome {
    if (++tests_ > kMaxSelectorTests) {
      throw CssError("the style sheet's selectors take too long to match against the elements", 0);
    }
    const CompoundSelector &compound = entry.compounds[index];
    if (!CompoundMatches(compound, at)) return Outcome::FailsHere;
    if (index + 1 == entry.compounds.size()) return Outcome::Matches;
    const StyledElement *parent = at.Parent();
    if (compound.toNext == CompoundSelector::Combinator::Child) {
      // A child combinator tries only the parent; the root has none, so the match fails
      // completely.
      return parent == nullptr ? Outcome::FailsCompletely : self(self, index + 1, *parent);
    }
    for (; parent != nullptr; parent = parent->Parent()) {
      const Outcome outcome = self(self, index + 1, *parent);
      // Worked example: for "a b c", if no ancestor above some b is an a, no higher b can have one
      // either, so FailsCompletely ends the search without trying higher starts.
      if (outcome != Outcome::FailsHere) return outcome;
    }
    return Outcome::FailsCompletely;
  };
  return from(from, 0, element) == Outcome::Matches;
}

std::vector<Declaration> StyleSheet::Cascade(const StyledElement &element,
                                             const std::vector<Declaration> &presentation,
                                             const std::vector<Declaration> &styleAttribute) const {
  struct Match {
    uint32_t specificity;
    std::size_t rule;
  };
  std::vector<Match> matches;
  // An entry is tested for each selector, so a rule whose selectors match more than once
  // contributes its declarations more than once.
  for (const Entry &entry : entries_) {
    if (Matches(entry, element)) matches.push_back({entry.specificity, entry.rule});
  }
  // Ties on specificity fall back to rule index. Example: "rect{fill:blue}" (1) sorts before
  // ".a{fill:red}" (1<<10), so red comes later and wins.
  std::sort(matches.begin(), matches.end(), [](const Match &a, const Match &b) {
    return a.specificity != b.specificity ? a.specificity < b.specificity : a.rule < b.rule;
  });
  // Presentation declarations are copied whole, whatever their important flag.
  std::vector<Declaration> ordered(presentation);
  const auto append = [&](const std::vector<Declaration> &declarations, bool important) {
    for (const Declaration &declaration : declarations) {
      if (declaration.important == important) ordered.push_back(declaration);
    }
  };
  // Normal declarations of the rules, then the style attribute, then the important ones in the
  // same order, so later entries override earlier ones.
  for (const bool important : {false, true}) {
    for (const Match &match : matches) append(rules_[match.rule].declarations, important);
    append(styleAttribute, important);
  }
  return ordered;
}

}  // namespace kavro::host::svg
