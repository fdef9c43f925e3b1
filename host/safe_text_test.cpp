#include "host/safe_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kavro::host {
namespace {

TEST(EscapedText, KeepsValidTextAndEscapesEverythingElse) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"PluginMain", "PluginMain"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"two\nlines\r\tand", "two\\nlines\\r\\tand"},
      {"C:\\Kavro\\kavro.dll", "C:\\Kavro\\kavro.dll"},
      {std::string("nul\0bell\x07"
                   "del\x7F",
                   13),
       "nul\\x00bell\\x07del\\x7F"},
      {"esc\x1B[31m", "esc\\x1B[31m"},
      {"c1 \xC2\x85 next line", "c1 \\xC2\\x85 next line"},
      {"stray \x80 and \xFF", "stray \\x80 and \\xFF"},
      {"cut \xE2\x82", "cut \\xE2\\x82"},
      {"overlong \xC0\xAF \xE0\x80\xAF", "overlong \\xC0\\xAF \\xE0\\x80\\xAF"},
      {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
      {"past the range \xF4\x90\x80\x80", "past the range \\xF4\\x90\\x80\\x80"},
  };
  for (const auto &c : cases) EXPECT_EQ(EscapedText(c.in), c.out) << c.in;
}

TEST(Excerpt, ShortensLongTokensByCharacters) {
  EXPECT_EQ(Excerpt("abcdef", 6), "abcdef");
  EXPECT_EQ(Excerpt("abcdefg", 6), "abcdef...");
  EXPECT_EQ(Excerpt("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9...");
  EXPECT_EQ(Excerpt("\n\n\n", 2), "\\n\\n...");
  EXPECT_EQ(Excerpt(std::string(100000, 'x')), std::string(40, 'x') + "...");
}

}  // namespace
}  // namespace kavro::host
