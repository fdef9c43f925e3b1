// CSS as the SVG importer reads it: the style sheets of <style> elements,
// the declarations of style attributes, selectors matched against a
// document's elements, and the cascade that orders what sets an element's
// properties. What the importer cannot honour, where it matters for what is
// drawn, throws CssError rather than being skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kavro::host::svg {

// A style sheet that cannot be honoured, or a declaration block that cannot
// be read; offset() is where in the sheet's text (or the block's) the fault
// lies.
class CssError : public std::runtime_error {
 public:
  CssError(const std::string &what, std::size_t offset)
      : std::runtime_error(what), offset_(offset) {}
  std::size_t offset() const { return offset_; }

 private:
  std::size_t offset_;
};

// One property set to a value. The name is lower case (CSS property names
// ignore case); the value is trimmed and without its "!important".
struct Declaration {
  std::string name;
  std::string_view value;
  bool important = false;
};

// The text of a style sheet or a style attribute with its comments turned
// into spaces (line breaks kept), so that offsets into it stay offsets into
// the original.
std::string WithoutComments(std::string_view text);

// The declarations of a block ("fill: red; opacity: .5 !important"), in
// order, their values viewing `block`, which must be free of comments.
// Custom properties (--name) are left out. Throws CssError for a
// declaration without a name or a colon.
std::vector<Declaration> ParseDeclarations(std::string_view block);

// Whether a media query list ("screen and (prefers-color-scheme: dark)")
// holds for a screen with a light colour scheme and no preference for
// reduced motion or more contrast, as a browser shows a drawing. An empty
// list holds. Throws CssError for a feature that depends on the window, the
// device or a setting this cannot know.
bool MediaApplies(std::string_view queries);

// An element as selectors see it.
class StyledElement {
 public:
  // The element's local name in SVG's namespace, or empty for an element of
  // another namespace (which no type selector matches).
  virtual std::string_view Name() const = 0;
  // The value of an attribute without a namespace prefix.
  virtual std::optional<std::string_view> Attribute(std::string_view name) const = 0;
  // The parent element, or null for the root.
  virtual const StyledElement *Parent() const = 0;

 protected:
  ~StyledElement() = default;
};

// The most selector tests one import may make: each test of a compound
// selector against an element counts. It bounds the work of a hostile file
// (many rules and many elements); real drawings need a small fraction.
inline constexpr std::size_t kMaxSelectorTests = 50'000'000;

// A simple selector of a compound: #id, .class, [attribute...], or one that
// never matches a drawn element (:hover, ::before).
struct SimpleSelector {
  enum class Kind { Id, Class, Attribute, Never };
  enum class Operator { Exists, Equals, Includes, DashMatch, Prefix, Suffix, Substring };
  Kind kind = Kind::Never;
  Operator op = Operator::Exists;
  std::string name;
  std::string value;
};

struct CompoundSelector {
  enum class Combinator { None, Descendant, Child };
  std::string type;  // empty for any element
  std::vector<SimpleSelector> simple;
  Combinator toNext = Combinator::None;  // how the compound to its left relates
};

// The rules of a document's style sheets, in source order.
class StyleSheet {
 public:
  // Whether a property matters for what is drawn: a rule with such a
  // property and a selector that cannot be honoured is refused, one
  // without is skipped.
  using Matters = bool (*)(std::string_view property);
  explicit StyleSheet(Matters matters) : matters_(matters) {}

  // Adds the rules of one sheet after those added before. Type, class, id,
  // universal and attribute selectors ([a], =, ~=, |=, ^=, $=, *=) are
  // read, combined by descendant and child combinators, in selector lists.
  // Rules inside @media apply when MediaApplies; @charset, @font-face,
  // @keyframes, @page and at-rules unknown to CSS are skipped, as a browser
  // skips them. Throws CssError for @import (the sheet it names cannot be
  // read), @supports, @layer, @container and @scope, and for a selector
  // that cannot be read or honoured in a rule that sets a property that
  // matters.
  void Add(std::string_view text);

  bool Empty() const { return entries_.empty(); }
  // Whether some rule sets the property.
  bool Sets(std::string_view property) const;

  // Everything that sets an element's properties, lowest priority first, as
  // CSS cascades it: its presentation attributes, the rules that match it
  // (by specificity, then source order), its style attribute, the
  // important declarations of the rules, and the style attribute's
  // important ones. Applying them in order leaves each property as the
  // cascade decides. Throws CssError past kMaxSelectorTests.
  std::vector<Declaration> Cascade(const StyledElement &element,
                                   const std::vector<Declaration> &presentation,
                                   const std::vector<Declaration> &styleAttribute) const;

 private:
  struct Rule {
    std::vector<Declaration> declarations;
  };
  // One selector of a rule's selector list.
  struct Entry {
    std::vector<CompoundSelector> compounds;  // right to left, with the combinator to the next
    uint32_t specificity = 0;
    std::size_t rule = 0;  // index in rules_, which is also the source order
  };

  // The rules of `text`, a part of the last sheet added, inside `depth`
  // at-rules.
  void AddRules(std::string_view text, std::size_t depth);
  void AddAtRule(std::string_view prelude, std::optional<std::string_view> block,
                 std::size_t depth);
  void AddQualifiedRule(std::string_view prelude, std::string_view block);
  bool RuleMatters(const std::vector<Declaration> &declarations) const;
  bool Matches(const Entry &entry, const StyledElement &element) const;

  Matters matters_;
  std::deque<std::string> texts_;  // the sheets' texts, which declarations view
  std::vector<Rule> rules_;
  std::vector<Entry> entries_;
  mutable std::size_t tests_ = 0;
};

}  // namespace kavro::host::svg
