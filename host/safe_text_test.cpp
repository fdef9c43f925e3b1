/*
 * Checks PrintableText against a table of texts and their expected escaped forms, and checks that
 * Excerpt keeps short texts whole and cuts long ones between whole characters. Each table case
 * carries a name, printed through PrintTo so that a failure names the case.
 */
#include "host/safe_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kavro::host {
namespace {

struct TextCase {
  const char *name;
  std::string text;
  std::string shown;
};

void PrintTo(const TextCase &c, std::ostream *out) { *out << c.name; }

class PrintableTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(PrintableTextTest, EscapesWhatCouldBreakOrDisguiseALine) {
  EXPECT_EQ(PrintableText(GetParam().text), GetParam().shown);
}

// From overlong_slash on, each text decodes to something DecodeUtf8 refuses (the overlong 0x2F,
// the surrogate 0xD800, a sequence cut short, or 0x110000 past Unicode), so every one of its bytes
// is escaped on its own.
INSTANTIATE_TEST_SUITE_P(
    Texts, PrintableTextTest,
    ::testing::Values(TextCase{"plain", "script.json: line 3", "script.json: line 3"},
                      TextCase{"utf8_kept", "caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x8E\xA8",
                               "caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x8E\xA8"},
                      TextCase{"backslash_kept", "C:\\kavro\\out.svg", "C:\\kavro\\out.svg"},
                      TextCase{"line_breaks", "a\nb\rc\td", "a\\nb\\rc\\td"},
                      TextCase{"terminal_escape", "\x1B[2J\x07", "\\x1B[2J\\x07"},
                      TextCase{"nul_and_delete", std::string("a\0b\x7F", 4), "a\\x00b\\x7F"},
                      TextCase{"c1_control", "a\xC2\x85z", "a\\u0085z"},
                      TextCase{"direction_override", "txt.\xE2\x80\xAEgvs", "txt.\\u202Egvs"},
                      TextCase{"line_separator", "a\xE2\x80\xA8z", "a\\u2028z"},
                      TextCase{"stray_bytes", "a\xFF\xC3z", "a\\xFF\\xC3z"},
                      TextCase{"overlong_slash", "\xC0\xAF", "\\xC0\\xAF"},
                      TextCase{"surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
                      TextCase{"cut_sequence", "ok\xE2\x86", "ok\\xE2\\x86"},
                      TextCase{"past_unicode", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"}));

TEST(Excerpt, KeepsShortTextsWhole) {
  EXPECT_EQ(Excerpt("Drag"), "Drag");
  // Exactly the limit in characters is kept whole, with no dots.
  EXPECT_EQ(Excerpt(std::string(kExcerptCharacters, 'x')), std::string(kExcerptCharacters, 'x'));
  EXPECT_EQ(Excerpt(""), "");
}

TEST(Excerpt, CutsLongTextsBetweenWholeCharacters) {
  EXPECT_EQ(Excerpt(std::string(100000, 'x')), std::string(kExcerptCharacters, 'x') + "...");
  // Three two-byte characters: the cut falls after the second, not inside it.
  EXPECT_EQ(Excerpt("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9...");
  // A stray byte is one character.
  EXPECT_EQ(Excerpt("\xFF\xFF\xFF", 2), "\xFF\xFF...");
  // Excerpt leaves stray bytes raw; escaping comes after cutting, and the dots are printable so
  // they stay as they are.
  EXPECT_EQ(PrintableText(Excerpt("\xFF\xFF\xFF", 2)), "\\xFF\\xFF...");
}

}  // namespace
}  // namespace kavro::host
