// The SVG file as the document: every SVG that kavro writes carries the
// script that replays it, and kavro run takes such a file as its script.
#include "app/svg_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/demo_script.h"
#include "app/kavro_runner.h"

namespace kavro::app {
namespace {

using testing::KavroFolder;
using testing::KavroRun;

// The SVG without its metadata line.
std::string WithoutMetadata(const std::string &svg) {
  // Cuts from the first "  <metadata>" to the end of its line, newline included; an SVG without
  // such a line is returned unchanged.
  const std::size_t start = svg.find("  <metadata>");
  if (start == std::string::npos) return svg;
  return svg.substr(0, start) + svg.substr(svg.find('\n', start) + 1);
}

// One filled path and no metadata: the file the session script imports as a symbol, and, read as a
// document, the "plain_svg" case with no script.
constexpr const char *kLeafSvg =
    "<svg xmlns='http://www.w3.org/2000/svg'>"
    "<g fill='#2a7'><path d='M 0 0 H 20 V 10 Z'/></g></svg>\n";

// Two strokes, one of an SVG symbol added on the way, random draws from a
// list that --seed replaces.
constexpr const char *kSessionScript = R"({
  "symbols": ["arrow", {"name": "leaf", "svg": "leaf.svg"}], "selected": "arrow",
  "random": {"sequence": [0.5, 0.25, 0.75, 0.125, 0.625, 0.375, 0.875, 0.0625]},
  "captions": [{"at": [0, 40], "text": "two <strokes> & \"more\""}],
  "messages": [
    {"message": "stroke", "tool": "Duplicate", "path": [[0, 0], [60, 0]]},
    {"message": "add_symbol", "symbol": {"name": "dot", "svg": "leaf.svg"}},
    {"message": "select_symbol", "symbol": "dot"},
    {"message": "stroke", "tool": "Duplicate", "path": [[0, -50], [30, -20]]}]})";

// One way to make the first SVG: `name` is what PrintTo shows for the case, and `firstRun` is
// followed by the output options.
struct Replay {
  const char *name;
  const char *firstRun;  // the arguments of the run of the script
};

// gtest prints a parameter with a PrintTo found by argument lookup, so a failing case shows this
// name.
void PrintTo(const Replay &replay, std::ostream *out) { *out << replay.name; }

class ReplayTest : public ::testing::TestWithParam<Replay> {};

// The SVG replays to the same dump and to the same SVG, byte for byte, and
// without its script it is the SVG of --svg-without-script.
TEST_P(ReplayTest, TheSvgReplaysToTheSameDumpAndTheSameSvg) {
  KavroFolder folder;
  folder.Write("leaf.svg", kLeafSvg);
  folder.Write("session.json", kSessionScript);
  folder.Write("gallery.json", std::string(DemoScript()));
  // The first run writes the SVG with its script and a JSON dump; the bare run below repeats it
  // without the script, for comparison.
  const KavroRun first =
      folder.Run(std::string(GetParam().firstRun) + " --svg one.svg --json one.json");
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const KavroRun bare =
      folder.Run(std::string(GetParam().firstRun) + " --svg bare.svg --svg-without-script");
  ASSERT_EQ(bare.exitCode, 0) << bare.err;
  // Moved away from the SVG files the script named: the document needs none.
  std::filesystem::create_directory(folder.Path("elsewhere"));
  // In the new folder leaf.svg is not beside the document, so the replay succeeds only if the
  // carried script holds the symbol's art itself.
  std::filesystem::rename(folder.Path("one.svg"), folder.Path("elsewhere/one.svg"));
  // The SVG itself is given as the script; IsXmlText tells it from JSON.
  const KavroRun again = folder.Run("run elsewhere/one.svg --svg two.svg --json two.json");
  ASSERT_EQ(again.exitCode, 0) << again.err;
  const std::string one = folder.Read("elsewhere/one.svg");
  // Equal dumps mean the replay drew the same art, random draws included.
  EXPECT_EQ(folder.Read("two.json"), folder.Read("one.json"));
  // The second SVG carries the same script again, so writing and replaying a document gives back
  // the same bytes.
  EXPECT_EQ(folder.Read("two.svg"), one);
  EXPECT_NE(one.find("<metadata><kavro:script xmlns:kavro=\"urn:kavro:document\">"),
            std::string::npos);
  EXPECT_EQ(folder.Read("bare.svg").find("<metadata"), std::string::npos);
  // The scripted SVG differs from the bare one only by its metadata line.
  EXPECT_EQ(WithoutMetadata(one), folder.Read("bare.svg"));
}

// The first case's seed is 2^64 - 1, the largest a uint64_t holds; the second has no --seed, so
// its draws come from the script's own sequence; the third replays the demo gallery script.
INSTANTIATE_TEST_SUITE_P(Scripts, ReplayTest,
                         ::testing::Values(Replay{"session_with_svg_symbols_and_a_seed",
                                                  "run session.json --seed 18446744073709551615"},
                                           Replay{"session_of_its_drawn_sequence",
                                                  "run session.json"},
                                           Replay{"demo_gallery", "run gallery.json"}));

// The script the SVG carries is the script as the page exports it.
TEST(SvgDocument, TheCarriedScriptIsTheExportedForm) {
  KavroFolder folder;
  folder.Write("leaf.svg", kLeafSvg);
  folder.Write("session.json", kSessionScript);
  ASSERT_EQ(folder.Run("run session.json --seed 7 --svg one.svg").exitCode, 0);
  const std::string script = ScriptOfSvg(folder.Read("one.svg"));
  // nlohmann::json keeps object members sorted, and ScriptText puts "messages" last, so "captions"
  // is first.
  EXPECT_EQ(script.rfind("{\n  \"captions\": [", 0), 0u) << script;
  // With --seed 7, "random" holds the seed and no longer the sequence, written compactly on one
  // line.
  EXPECT_NE(script.find("\n  \"random\": {\"seed\":7},\n"), std::string::npos) << script;
  // The symbol file is no longer named: SymbolEntry wrote its art into the script instead.
  EXPECT_EQ(script.find("leaf.svg"), std::string::npos) << script;
  // The add_symbol message's symbol is written with its shapes too, one message per line, indented
  // four spaces.
  EXPECT_NE(
      script.find("\n    {\"message\":\"add_symbol\",\"symbol\":{\"name\":\"dot\",\"shapes\""),
      std::string::npos)
      << script;
}

constexpr const char *kSvgHead = "<svg xmlns='http://www.w3.org/2000/svg'>";

std::string InMetadata(const std::string &content) {
  return std::string(kSvgHead) + "<metadata>" + content + "</metadata></svg>\n";
}

// The prefix "k" differs from "kavro": the script is found by its namespace URI, whatever prefix
// names it.
std::string OurScript(const std::string &escaped) {
  return "<k:script xmlns:k='urn:kavro:document'>" + escaped + "</k:script>";
}

// The quotes are XML entities, which the parser turns back into {"messages": []}.
const std::string kScript = "{&quot;messages&quot;: []}";

struct BadDocument {
  const char *name;
  std::string svg;
  std::string error;  // the line after "kavro: doc.svg: "
};

void PrintTo(const BadDocument &bad, std::ostream *out) { *out << bad.name; }

class BadDocumentTest : public ::testing::TestWithParam<BadDocument> {};

// Every refused document must exit with 2, print one line and write neither output file.
TEST_P(BadDocumentTest, OneLineExitTwoAndNothingWritten) {
  KavroFolder folder;
  folder.Write("doc.svg", GetParam().svg);
  const KavroRun run = folder.Run("run doc.svg --svg out.svg --json out.json");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "kavro: doc.svg: " + GetParam().error + "\n");
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"doc.svg"});
}

// The message for each case with no Kavro script.
const std::string kNoDocument =
    "holds no Kavro document (an SVG without Kavro's script in its metadata); a script can "
    "still import it as a symbol: {\"svg\": FILE}";

INSTANTIATE_TEST_SUITE_P(
    Svg, BadDocumentTest,
    ::testing::Values(
        BadDocument{"plain_svg", kLeafSvg, kNoDocument},
        BadDocument{"metadata_of_another_namespace",
                    InMetadata("<k:script xmlns:k='urn:other'>" + kScript + "</k:script>"),
                    kNoDocument},
        BadDocument{"our_namespace_outside_the_metadata",
                    std::string(kSvgHead) + OurScript(kScript) + "</svg>", kNoDocument},
        BadDocument{"two_scripts", InMetadata(OurScript(kScript) + OurScript(kScript)),
                    "holds more than one Kavro script in its metadata"},
        BadDocument{"markup_in_the_script", InMetadata(OurScript("{<b/>\"messages\": []}")),
                    "its Kavro script holds markup, not text alone"},
        BadDocument{"escaped_text_that_is_no_json", InMetadata(OurScript("&lt;messages&gt;")),
                    "the Kavro script in its metadata: line 1, column 1: invalid JSON: syntax "
                    "error while parsing value - invalid literal; last read: '<'"},
        BadDocument{"a_script_with_a_misspelt_field",
                    InMetadata(OurScript("{&quot;mesages&quot;: []}")),
                    "the Kavro script in its metadata: unknown field \"mesages\" (fields: "
                    "symbols, selected, random, messages, captions)"},
        BadDocument{"not_well_formed", InMetadata(OurScript(kScript)).substr(0, 90),
                    "not well-formed XML: unexpected end of data"},
        BadDocument{"nested_without_end",
                    std::string(kSvgHead) + "<metadata>" + OurScript(kScript) + "</metadata>" +
                        [] {
                          // A million unclosed groups are not well-formed either, but the depth
                          // limit of 128 is met first and reported.
                          std::string deep;
                          for (int i = 0; i < 1000000; ++i) deep += "<g>";
                          return deep;
                        }(),
                    "elements nest deeper than 128 levels"},
        BadDocument{"entities_that_multiply",
                    "<!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">"
                    "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;\">]>" +
                        InMetadata(OurScript("{&quot;&c;&quot;: []}")),
                    "the Kavro script in its metadata: unknown field \"&c;\" (fields: "
                    "symbols, selected, random, messages, captions)"}));

// 16 << 20 spaces are 16 MiB, so with the SVG in front the file is past the limit, and it is
// refused by its size alone.
TEST(SvgDocument, AFilePastTheSizeOfAnyScriptIsRefusedBeforeItIsRead) {
  KavroFolder folder;
  folder.Write("doc.svg", InMetadata(OurScript(kScript)) + std::string(16 << 20, ' '));
  const KavroRun run = folder.Run("run doc.svg --svg out.svg");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "kavro: doc.svg: is larger than 16 MiB, more than a script may be\n");
  EXPECT_FALSE(folder.Exists("out.svg"));
}

TEST(SvgDocument, AnSvgIsToldFromAJsonScriptByItsFirstCharacter) {
  // After the byte-order mark EF BB BF, the space, newline and tab are skipped before the '<'.
  EXPECT_TRUE(IsXmlText("\xEF\xBB\xBF \n\t<svg/>"));
  // An XML declaration also starts with '<', so it counts as XML.
  EXPECT_TRUE(IsXmlText("<?xml version='1.0'?><svg/>"));
  EXPECT_FALSE(IsXmlText("  {\"messages\": []}"));
  // Empty text has no '<' to find and is not XML.
  EXPECT_FALSE(IsXmlText(""));
}

}  // namespace
}  // namespace kavro::app
