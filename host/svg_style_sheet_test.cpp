// The SVG importer's CSS: declaration blocks, media queries, selectors, the
// cascade's order, and what is refused rather than skipped.
#include "host/svg_style_sheet.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kavro::host::svg {
namespace {

// An element of a small hand-built tree.
class TestElement final : public StyledElement {
 public:
  // The parent pointer is stored, not owned, so the parent must outlive this element; leaving it
  // null makes the element a root.
  TestElement(std::string name, std::map<std::string, std::string> attributes,
              const TestElement *parent = nullptr)
      : name_(std::move(name)), attributes_(std::move(attributes)), parent_(parent) {}

  std::string_view Name() const override { return name_; }
  // An absent attribute gives nullopt, which keeps it apart from one set to an empty string; a
  // found value is returned as a view into this element's own map entry.
  std::optional<std::string_view> Attribute(std::string_view name) const override {
    const auto found = attributes_.find(std::string(name));
    if (found == attributes_.end()) return std::nullopt;
    return std::string_view(found->second);
  }
  const StyledElement *Parent() const override { return parent_; }

 private:
  std::string name_;
  std::map<std::string, std::string> attributes_;
  const TestElement *parent_;
};

// The property filter each sheet here is built with: only fill counts, so a rule that sets nothing
// else, such as one setting only cursor, has no effect, and Sets("visibility") stays false.
bool FillMatters(std::string_view property) { return property == "fill"; }

// The fill the cascade leaves on `element`: the value of the last fill.
std::string FillOf(const StyleSheet &sheet, const TestElement &element,
                   const std::string &styleAttribute = "") {
  // Comments are stripped first because ParseDeclarations is always handed comment-free text. The
  // presentation attribute passed to Cascade has the value "attribute", so a result of "attribute"
  // means no rule and no style declaration beat it.
  const std::string block = WithoutComments(styleAttribute);
  // This sentinel is returned only if the cascade yields no fill declaration at all.
  std::string fill = "(none)";
  for (const Declaration &declaration :
       sheet.Cascade(element, {{"fill", "attribute"}}, ParseDeclarations(block))) {
    // Each fill overwrites the one before, so the result is the last fill Cascade yields; in the
    // cases below that is always the strongest one.
    if (declaration.name == "fill") fill = std::string(declaration.value);
  }
  return fill;
}

// <svg><g id="layer" class="art big"><path class="leaf" d="..." lang="en-GB"
// data-kind="leaf-shape"/></g></svg>
struct Tree {
  TestElement svg{"svg", {}};
  // The class value has a leading space, a tab and a trailing space, so "g.art.big" only matches
  // if class lists split on any whitespace.
  TestElement group{"g", {{"id", "layer"}, {"class", " art\tbig "}}, &svg};
  TestElement path{
      "path",
      {{"class", "leaf"}, {"d", "M 0 0"}, {"lang", "en-GB"}, {"data-kind", "leaf-shape"}},
      &group};
};

struct SelectorCase {
  const char *name;
  const char *selector;
  // Whether the selector should match tree.path: a match gives "red", because a rule beats the
  // presentation attribute; no match leaves "attribute".
  bool matches;  // the path
};

class Selectors : public ::testing::TestWithParam<SelectorCase> {};

TEST_P(Selectors, MatchAsCssDoes) {
  const Tree tree;
  StyleSheet sheet(FillMatters);
  sheet.Add(std::string(GetParam().selector) + " { fill: red }");
  EXPECT_EQ(FillOf(sheet, tree.path), GetParam().matches ? "red" : "attribute");
}

// Worked edges: "g svg path" fails because svg is above g, not below it. [data-kind*=''] matches
// nothing even though every string contains the empty one. :hover and ::before are read but never
// match, while :first-child is refused outright (see RefusedSheets).
INSTANTIATE_TEST_SUITE_P(
    SvgStyleSheet, Selectors,
    ::testing::Values(SelectorCase{"Type", "path", true}, SelectorCase{"OtherType", "rect", false},
                      SelectorCase{"TypeIsCaseSensitive", "PATH", false},
                      SelectorCase{"Universal", "*", true}, SelectorCase{"Class", ".leaf", true},
                      SelectorCase{"TypeAndClass", "path.leaf", true},
                      SelectorCase{"ClassOfAnother", ".art", false},
                      SelectorCase{"Id", "#layer path", true},
                      SelectorCase{"DescendantThroughLevels", "svg path", true},
                      SelectorCase{"ClassesInAList", "g.art.big > .leaf", true},
                      SelectorCase{"ChildOfTheWrongParent", "svg > path", false},
                      SelectorCase{"ChildThenDescendant", "svg > g path", true},
                      SelectorCase{"DescendantNeedsAnAncestor", "g svg path", false},
                      SelectorCase{"AttributeExists", "[d]", true},
                      SelectorCase{"AttributeEquals", "[class=\"leaf\"]", true},
                      SelectorCase{"AttributeIncludes", "g[class~=big] path", true},
                      SelectorCase{"AttributeIncludesWholeWordsOnly", "g[class~=bi] path", false},
                      SelectorCase{"AttributeDashMatch", "[lang|=en]", true},
                      SelectorCase{"AttributeDashMatchNeedsTheDash", "[lang|=e]", false},
                      SelectorCase{"AttributePrefix", "[data-kind^='leaf']", true},
                      SelectorCase{"AttributeSuffix", "[data-kind$=shape]", true},
                      SelectorCase{"AttributeSubstring", "[data-kind*=\"f-s\"]", true},
                      SelectorCase{"AttributeEmptySubstringNever", "[data-kind*='']", false},
                      SelectorCase{"ListMatchesAny", "rect, .leaf", true},
                      SelectorCase{"HoverNeverShows", "path:hover", false},
                      SelectorCase{"PseudoElementNeverShows", "path::before", false}),
    [](const ::testing::TestParamInfo<SelectorCase> &test) { return test.param.name; });

TEST(SvgStyleSheet, CascadeOrdersBySpecificitySourceOrderAndImportance) {
  const Tree tree;
  struct Case {
    const char *sheet;
    const char *styleAttribute;
    const char *fill;
  };
  // The first three cases turn on specificity. "#layer .leaf" (one id, one class) beats ".leaf"
  // (one class) and "path" (one type) even though it comes first. ".leaf" and "[class]" tie at one
  // class each, so the later one wins. "g path" (two types) beats "path". After that the order,
  // weakest first, is presentation attribute, rules, style attribute, important rules, important
  // style declarations. "! IMPORTANT", with a space and in capitals, still counts as important.
  const std::vector<Case> cases{
      // Specificity wins over source order; the later of equals wins.
      {"#layer .leaf { fill: id } path { fill: type } .leaf { fill: class }", "", "id"},
      {".leaf { fill: first } [class] { fill: second }", "", "second"},
      {"g path { fill: two-types } path { fill: one-type }", "", "two-types"},
      // The style attribute wins over rules, important rules over it, and
      // its important declarations over them.
      {"#layer path.leaf { fill: rule }", "fill: inline", "inline"},
      {"path { fill: rule !important }", "fill: inline", "rule"},
      {"path { fill: rule ! IMPORTANT }", "fill: inline !important", "inline"},
      {"#layer path { fill: strong !important } path { fill: weak !important }", "", "strong"},
      // Rules only in what applies; presentation attributes are weakest.
      {"rect { fill: other }", "", "attribute"},
      {"@media print { path { fill: print } } @media screen { path { fill: screen } }", "",
       "screen"},
      {"@media (prefers-color-scheme: dark) { path { fill: dark } }", "", "attribute"},
      {"@media not print, speech { path { fill: notprint } }", "", "notprint"},
      {"@font-face { font-family: x } @keyframes k { from { fill: k } } @unknown { path { fill: u "
       "} }",
       "", "attribute"},
      {"<!-- /* a comment { fill: c } */ path { fill: /* inside */ red } -->", "", "red"},
      {"path { stroke: blue; fill: \"a;b\" }", "", "\"a;b\""},
  };
  // A fresh sheet is built for each case so no rules leak between them. The failure message prints
  // the sheet text, because the cases have no names.
  for (const Case &c : cases) {
    StyleSheet sheet(FillMatters);
    sheet.Add(c.sheet);
    EXPECT_EQ(FillOf(sheet, tree.path, c.styleAttribute), c.fill) << c.sheet;
  }
}

// Each Add appends after every earlier one, so the two equal-specificity rules tie and the second
// one wins.
TEST(SvgStyleSheet, SheetsAddedLaterComeLaterInSourceOrder) {
  const Tree tree;
  StyleSheet sheet(FillMatters);
  sheet.Add("path { fill: first }");
  sheet.Add("path { fill: second }");
  EXPECT_EQ(FillOf(sheet, tree.path), "second");
  EXPECT_TRUE(sheet.Sets("fill"));
  EXPECT_FALSE(sheet.Sets("visibility"));
}

// Names are lowercased and trimmed, the custom property --custom is dropped, the empty declaration
// between ";;" is skipped, and "!important" is stripped from the value even with no space before
// it. A missing colon, or "!importance", throws a CssError instead.
TEST(SvgStyleSheet, DeclarationsAreReadWithTheirImportance) {
  const std::string block =
      WithoutComments("FILL : red ; --custom: x; /* c */ opacity:.5!important;;");
  const std::vector<Declaration> declarations = ParseDeclarations(block);
  ASSERT_EQ(declarations.size(), 2u);
  EXPECT_EQ(declarations[0].name, "fill");
  EXPECT_EQ(declarations[0].value, "red");
  EXPECT_FALSE(declarations[0].important);
  EXPECT_EQ(declarations[1].name, "opacity");
  EXPECT_EQ(declarations[1].value, ".5");
  EXPECT_TRUE(declarations[1].important);
  EXPECT_THROW(ParseDeclarations("fill red"), CssError);
  EXPECT_THROW(ParseDeclarations("fill: red !importance"), CssError);
}

// Queries are answered as a screen in light mode with motion allowed and no forced colours. A
// comma list holds if any of its parts holds. Width features and a top-level "or" throw, since
// they cannot be answered this way.
TEST(SvgStyleSheet, MediaQueriesAsAScreenAnswersThem) {
  EXPECT_TRUE(MediaApplies(""));
  EXPECT_TRUE(MediaApplies("screen and (prefers-color-scheme: light)"));
  EXPECT_TRUE(MediaApplies("only screen"));
  EXPECT_FALSE(MediaApplies("print"));
  EXPECT_TRUE(MediaApplies("print, all"));
  EXPECT_FALSE(MediaApplies("(prefers-reduced-motion)"));
  EXPECT_TRUE(MediaApplies("not (forced-colors: active)"));
  EXPECT_THROW(MediaApplies("(min-width: 400px)"), CssError);
  EXPECT_THROW(MediaApplies("screen or print"), CssError);
}

struct RefusedCase {
  const char *name;
  const char *sheet;
  const char *error;
  // The character index in the sheet text where the refused construct starts. For example "path
  // {}\n@import" is 7 characters, then a newline, so @import starts at 8.
  std::size_t offset;
};

class RefusedSheets : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedSheets, SayWhyAndWhere) {
  StyleSheet sheet(FillMatters);
  // FAIL runs only if Add did not throw. The message text is compared exactly, as well as the
  // offset.
  try {
    sheet.Add(GetParam().sheet);
    FAIL() << "accepted";
  } catch (const CssError &error) {
    EXPECT_STREQ(error.what(), GetParam().error);
    EXPECT_EQ(error.offset(), GetParam().offset);
  }
}

// Sibling starts at 19, after the 18-character first rule and its newline. DeclarationWithoutColon
// starts at 6, the space just after "{", because the offset marks where that declaration's text
// begins.
INSTANTIATE_TEST_SUITE_P(
    SvgStyleSheet, RefusedSheets,
    ::testing::Values(
        RefusedCase{"Import", "path {}\n@import 'other.css';",
                    "@import is not supported (the style sheet it names is not read)", 8},
        RefusedCase{"Supports", "@supports (fill: red) { path { fill: red } }",
                    "@supports is not supported", 0},
        RefusedCase{"Sibling", "rect { fill: red }\nrect + path { fill: blue }",
                    "the selector 'rect + path' is not supported (sibling combinators are not "
                    "read)",
                    19},
        RefusedCase{"StructuralPseudoClass", "path:first-child { fill: red }",
                    "the selector 'path:first-child' is not supported (pseudo-classes such as "
                    ":first-child are not read)",
                    0},
        RefusedCase{"Not", ":not(.a) { fill: red }",
                    "the selector ':not(.a)' is not supported (functional pseudo-classes such as "
                    ":not() are not read)",
                    0},
        RefusedCase{"Unreadable", "path..leaf { fill: red }",
                    "cannot read the selector 'path..leaf'", 0},
        RefusedCase{"DeclarationWithoutColon", "path { fill red }", "a declaration without ':'", 6},
        RefusedCase{"MediaFeature", "@media (min-width: 10px) { path { fill: red } }",
                    "the media feature '(min-width: 10px)' is not supported (it depends on where "
                    "the drawing is shown)",
                    0}),
    [](const ::testing::TestParamInfo<RefusedCase> &test) { return test.param.name; });

// Neither "path:first-child" nor "a + b" is refused here, because their rule sets only cursor,
// which FillMatters ignores. The later path rule still applies.
TEST(SvgStyleSheet, SelectorsOfRulesThatSetNothingDrawnAreSkipped) {
  const Tree tree;
  StyleSheet sheet(FillMatters);
  sheet.Add("path:first-child, a + b { cursor: pointer } path { fill: red }");
  EXPECT_EQ(FillOf(sheet, tree.path), "red");
}

TEST(SvgStyleSheet, HostileSheetsStayBounded) {
  // Nesting at-rules deeply is refused before the recursion grows.
  std::string nested;
  // 10,000 "@media screen {" with nothing closed; Add must throw a CssError here rather than run
  // out of stack.
  for (int i = 0; i < 10'000; ++i) nested += "@media screen {";
  StyleSheet deep(FillMatters);
  EXPECT_THROW(deep.Add(nested), CssError);

  // A chain of descendant combinators against a deep chain of elements
  // that never completes fails without trying every chain of ancestors.
  std::vector<std::unique_ptr<TestElement>> chain;
  // 121 nested g elements with no svg anywhere above them; the root has no parent.
  chain.push_back(std::make_unique<TestElement>("g", std::map<std::string, std::string>{}));
  for (int i = 0; i < 120; ++i) {
    chain.push_back(std::make_unique<TestElement>("g", std::map<std::string, std::string>{},
                                                  chain.back().get()));
  }
  std::string selector = "svg";
  // 61 compounds: "svg" followed by 60 "g". There are about 10^35 ways to pick 60 ancestors out of
  // 120, so a search that backtracks over each choice would never finish.
  for (int i = 0; i < 60; ++i) selector += " g";
  StyleSheet sheet(FillMatters);
  sheet.Add(selector + " { fill: red }");
  // The selector cannot match, so the presentation attribute stays.
  EXPECT_EQ(FillOf(sheet, *chain.back()), "attribute");
}

}  // namespace
}  // namespace kavro::host::svg
