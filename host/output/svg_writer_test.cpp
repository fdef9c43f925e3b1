/*
 * Tests WriteSvg by writing small scenes and querying the parsed result by XPath through
 * ParsedSvg. Helpers build the scenes: Square makes a one-path symbol, SampleScene mixes
 * instances, expanded art and awkward names, and RichScene adds gradients, strokes, clips, a blur
 * and a mask. Each test writes its scene afresh and asserts Parsed() before any query, so
 * malformed output stops the test before queries run on it. Expected strings pin down ids,
 * matrices, numbers and escaping exactly as they are written.
 */
#include "host/output/svg_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/output/parsed_svg.h"

namespace kavro::host {
namespace {

using testing::ParsedSvg;

// Identity linear part with (x, y) as the last two fields, which come out as the last two numbers
// of matrix(...), e.g. Translation(100, 50) gives "matrix(1 0 0 1 100 50)".
KvMatrix Translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

// A symbol with one closed square path filled #c33 and a box of four values at plus or minus half;
// the path text uses the integer part of half, so half 5 gives "M -5 -5 L 5 -5 L 5 5 L -5 5 Z".
Symbol Square(const std::string &name, float half) {
  const std::string h = std::to_string(static_cast<int>(half));
  return {name,
          {{"M -" + h + " -" + h + " L " + h + " -" + h + " L " + h + " " + h + " L -" + h + " " +
                h + " Z",
            "#c33"}},
          {-half, half, half, -half}};
}

// Three symbols (one unused, one whose name is no XML id), two layers, both
// kinds of art, titles that need escaping.
SvgScene SampleScene() {
  SvgScene scene;
  // "unused" has no art pointing at index 1, so it must not become a <symbol>; "arrow <&>" turns
  // its space, <, & and > each into _, giving the id "symbol-arrow____".
  scene.symbols = {Square("sq", 5), Square("unused", 5), Square("arrow <&>", 10)};
  // The second title has a leading space, every XML special character and the byte 0xFF, which is
  // not valid UTF-8 and is expected back as U+FFFD; the expanded art uses a quarter-turn matrix
  // with an offset.
  scene.art = WalkOf(std::vector<LayerView>{
      {"Layer 1",
       {{ArtKind::Instance, 0, Translation(100, 50)},
        {ArtKind::Expanded, 0, {0, 1, -1, 0, 20, 30}},
        {ArtKind::Instance, 2, Translation(-40, 0)}}},
      {" Kavro* <&\"'>\xFF",
       {{ArtKind::Instance, 0, Translation(1000, -300)},
        {ArtKind::Instance, 0, {0.5f, 0, 0, 0.5f, 0, 0}}}},
  });
  return scene;
}

// Symbols come out in palette order, only those with an instance; expanded art is not a <use>, so
// four uses remain, in walk order across both layers.
TEST(SvgWriter, WritesEachUsedSymbolOnceAndEachInstanceAsUse) {
  const ParsedSvg svg(WriteSvg(SampleScene()));
  ASSERT_TRUE(svg.Parsed());
  EXPECT_EQ(svg.Values("//svg:symbol/@id"),
            (std::vector<std::string>{"symbol-sq", "symbol-arrow____"}));
  EXPECT_EQ(svg.Values("//svg:symbol/@overflow"), (std::vector<std::string>{"visible", "visible"}));
  EXPECT_EQ(svg.Count("//svg:symbol[@id='symbol-sq']/svg:path"), 1u);
  EXPECT_EQ(
      svg.Values("//svg:use/@href"),
      (std::vector<std::string>{"#symbol-sq", "#symbol-arrow____", "#symbol-sq", "#symbol-sq"}));
  // Numbers are written in their shortest form: 1 rather than 1.0, and 0.5.
  EXPECT_EQ(svg.Values("//svg:use/@transform"),
            (std::vector<std::string>{"matrix(1 0 0 1 100 50)", "matrix(1 0 0 1 -40 0)",
                                      "matrix(1 0 0 1 1000 -300)", "matrix(0.5 0 0 0.5 0 0)"}));
}

// As Inkscape writes them: a hidden layer is not displayed, a locked one
// is insensitive; a layer that is neither carries neither attribute.
TEST(SvgWriter, WritesAHiddenOrLockedLayerAsEditorsDo) {
  SvgScene scene;
  scene.symbols = {Square("sq", 5)};
  const std::vector<ArtView> art{{ArtKind::Instance, 0, Translation(10, 0)}};
  // The two booleans after the art are hidden then locked, as the expected labels show.
  scene.art = WalkOf(std::vector<LayerView>{{"plain", art},
                                            {"hidden", art, true, false},
                                            {"locked", art, false, true},
                                            {"both", art, true, true}});
  const ParsedSvg svg(WriteSvg(scene));
  ASSERT_TRUE(svg.Parsed());
  const std::string layers = "/svg:svg/svg:g[@inkscape:groupmode='layer']";
  EXPECT_EQ(svg.Values(layers + "[@style='display:none']/@inkscape:label"),
            (std::vector<std::string>{"hidden", "both"}));
  EXPECT_EQ(svg.Values(layers + "[@sodipodi:insensitive='true']/@inkscape:label"),
            (std::vector<std::string>{"locked", "both"}));
  // Only the two hidden layers have a style attribute at all, so the plain and locked layers carry
  // no empty style.
  EXPECT_EQ(svg.Count(layers + "/@style"), 2u);
  // Hidden and locked layers still write their art: one use in each of the four layers.
  EXPECT_EQ(svg.Count("//svg:use"), 4u);
}

TEST(SvgWriter, WritesExpandedArtAsPlainPathsWithTheirMatrix) {
  const ParsedSvg svg(WriteSvg(SampleScene()));
  ASSERT_TRUE(svg.Parsed());
  // The expanded square is a path directly in layer-1, with the art's matrix as its transform and
  // the symbol's d and fill copied.
  EXPECT_EQ(svg.Value("//svg:g[@id='layer-1']/svg:path/@transform"), "matrix(0 1 -1 0 20 30)");
  EXPECT_EQ(svg.Value("//svg:g[@id='layer-1']/svg:path/@d"), "M -5 -5 L 5 -5 L 5 5 L -5 5 Z");
  EXPECT_EQ(svg.Value("//svg:g[@id='layer-1']/svg:path/@fill"), "#c33");
}

TEST(SvgWriter, WritesEachLayerBottomToTopAsAGroupOfTheRootThatFlipsItsArt) {
  const ParsedSvg svg(WriteSvg(SampleScene()));
  ASSERT_TRUE(svg.Parsed());
  const std::string layers = "/svg:svg/svg:g[@inkscape:groupmode='layer']";
  EXPECT_EQ(svg.Values(layers + "/@inkscape:label"),
            (std::vector<std::string>{"Layer 1", " Kavro* <&\"'>\xEF\xBF\xBD"}));
  // Layer ids count from 1 in bottom-to-top order, independent of the titles.
  EXPECT_EQ(svg.Values(layers + "/@id"), (std::vector<std::string>{"layer-1", "layer-2"}));
  EXPECT_EQ(svg.Values(layers + "/@transform"),
            (std::vector<std::string>{"scale(1,-1)", "scale(1,-1)"}));
  // No other flip: not around the layers, not in the symbols' definitions.
  EXPECT_EQ(svg.Count("//*[contains(@transform, 'scale')]"), 2u);
  // No group inside a group: SampleScene's art is plain paths, and layers are never nested.
  EXPECT_EQ(svg.Count("//svg:g//svg:g"), 0u);
  EXPECT_EQ(svg.Count("/svg:svg/svg:defs/svg:symbol"), 2u);
  EXPECT_EQ(svg.Count(layers + "[@id='layer-2']/svg:use"), 2u);
}

// Reads the four viewBox numbers; any that fail to parse stay 0.
std::vector<float> ViewBox(const ParsedSvg &svg) {
  std::istringstream in(svg.Value("/svg:svg/@viewBox"));
  std::vector<float> box(4, 0.0f);
  for (float &v : box) in >> v;
  return box;
}

TEST(SvgWriter, ViewBoxFitsAllArtWithAMargin) {
  const ParsedSvg svg(WriteSvg(SampleScene()));
  ASSERT_TRUE(svg.Parsed());
  const std::vector<float> box = ViewBox(svg);
  // Drawn extent in SVG space (y flipped): x from -50 (the arrow) to 1005,
  // y from -55 (the instance at y 50) to 305 (the one at y -300).
  const float left = box[0], top = box[1], right = box[0] + box[2], bottom = box[1] + box[3];
  EXPECT_LT(left, -50.0f);
  EXPECT_GT(right, 1005.0f);
  EXPECT_LT(top, -55.0f);
  EXPECT_GT(bottom, 305.0f);
  // ... and not much more: the margin is 5% of the larger side.
  EXPECT_GT(left, -110.0f);
  EXPECT_LT(right, 1060.0f);
  // Width and height equal the viewBox size, so one user unit is one unit of the file's size.
  EXPECT_EQ(std::stof(svg.Value("/svg:svg/@width")), box[2]);
  EXPECT_EQ(std::stof(svg.Value("/svg:svg/@height")), box[3]);
}

// An empty scene still gets a non-zero box: 120 by 120, centred on the origin.
TEST(SvgWriter, EmptyDocumentIsAValidFileAroundTheOrigin) {
  const ParsedSvg svg(WriteSvg(SvgScene{}));
  ASSERT_TRUE(svg.Parsed());
  EXPECT_EQ(svg.Value("/svg:svg/@viewBox"), "-60 -60 120 120");
  EXPECT_EQ(svg.Count("//svg:symbol"), 0u);
  EXPECT_EQ(svg.Count("//svg:g[@inkscape:groupmode='layer']"), 0u);
}

// A caption at document y -400 is written at SVG y 400: captions sit outside the flipping layer
// groups and negate y themselves, so their text is not drawn upside down.
TEST(SvgWriter, CaptionsReadUprightOutsideTheDocumentAndWidenTheView) {
  SvgScene scene = SampleScene();
  scene.captions = {{{0, -400}, "Duplicate & Drag <demo>"}, {{10, 20}, "second"}};
  const ParsedSvg svg(WriteSvg(scene));
  ASSERT_TRUE(svg.Parsed());
  EXPECT_EQ(svg.Values("/svg:svg/svg:g[@id='captions']/svg:text"),
            (std::vector<std::string>{"Duplicate & Drag <demo>", "second"}));
  EXPECT_EQ(svg.Values("//svg:text/@y"), (std::vector<std::string>{"400", "-20"}));
  EXPECT_EQ(svg.Count("//svg:g[@transform]//svg:text"), 0u);
  const std::vector<float> box = ViewBox(svg);
  // The caption at y 400 lies below all art, whose bottom is 305, so the viewBox must grow to
  // reach it.
  EXPECT_GT(box[1] + box[3], 400.0f);
}

// Float max is about 3.4e38; each case either fits or must throw HostError before writing.
TEST(SvgWriter, APageAtTheEdgeOfTheFloatRangeIsWrittenOneBeyondItIsRefused) {
  struct PageCase {
    const char *what;
    SvgScene scene;
    bool writable;
  };
  // One symbol on one layer "L"; the captions helper has no symbols and no art.
  const auto art = [](std::vector<ArtView> views) {
    return SvgScene{{Square("sq", 5)}, WalkOf({{"L", std::move(views)}}), {}};
  };
  const auto captions = [](std::vector<Caption> lines) {
    return SvgScene{{}, {}, std::move(lines)};
  };
  // Trace: 3e38 plus 5 fits; -1e38 to 1e38 is 2e38 wide, room for a margin; -3e38 to 3e38 is 6e38
  // wide and overflows; scale 3.3e37 times half 5 spans 3.3e38, which passes 3.4e38 once the 5%
  // margin is added; a single caption at 3.4e38 has no width to overflow.
  const PageCase cases[] = {
      {"art far out", art({{ArtKind::Instance, 0, Translation(3e38f, -3e38f)}}), true},
      {"art on both sides",
       art({{ArtKind::Instance, 0, Translation(-1e38f, 0)},
            {ArtKind::Instance, 0, Translation(1e38f, 0)}}),
       true},
      {"art too far apart",
       art({{ArtKind::Instance, 0, Translation(-3e38f, 0)},
            {ArtKind::Instance, 0, Translation(3e38f, 0)}}),
       false},
      {"art scaled past the range", art({{ArtKind::Instance, 0, {3.3e37f, 0, 0, 1, 0, 0}}}), false},
      {"captions too far apart", captions({{{0, -3e38f}, "a"}, {{0, 3e38f}, "b"}}), false},
      {"a caption at the edge", captions({{{3.4e38f, 0}, "edge"}}), true},
  };
  for (const PageCase &c : cases) {
    if (c.writable) {
      const ParsedSvg svg(WriteSvg(c.scene));
      EXPECT_TRUE(svg.Parsed()) << c.what;
      // For accepted cases every viewBox number must be finite, not merely parseable.
      for (const float v : ViewBox(svg)) EXPECT_TRUE(std::isfinite(v)) << c.what;
    } else {
      EXPECT_THROW(WriteSvg(c.scene), HostError) << c.what;
    }
  }
}

TEST(SvgWriter, SymbolNamesThatSanitiseAlikeGetDistinctIds) {
  SvgScene scene;
  // All three names sanitise to a_b; the first keeps it, later ones get -2 and -3 in palette
  // order, and each title keeps its original name.
  scene.symbols = {Square("a b", 5), Square("a_b", 5), Square("a/b", 5)};
  scene.art = WalkOf({{"L",
                       {{ArtKind::Instance, 0, Translation(0, 0)},
                        {ArtKind::Instance, 1, Translation(0, 0)},
                        {ArtKind::Instance, 2, Translation(0, 0)}}}});
  const ParsedSvg svg(WriteSvg(scene));
  ASSERT_TRUE(svg.Parsed());
  EXPECT_EQ(svg.Values("//svg:symbol/@id"),
            (std::vector<std::string>{"symbol-a_b", "symbol-a_b-2", "symbol-a_b-3"}));
  EXPECT_EQ(svg.Values("//svg:symbol/svg:title"), (std::vector<std::string>{"a b", "a_b", "a/b"}));
}

TEST(SvgWriter, ControlCharactersInTextStillParse) {
  SvgScene scene;
  // Tab and newline are legal XML characters and survive; 0x01 is not legal in XML 1.0 and is
  // expected back as U+FFFD.
  scene.art = WalkOf({{"tab\tnew\nline\x01nul", {}}});
  const ParsedSvg svg(WriteSvg(scene));
  ASSERT_TRUE(svg.Parsed());
  EXPECT_EQ(svg.Value("//svg:g[@inkscape:groupmode='layer']/@inkscape:label"),
            "tab\tnew\nline\xEF\xBF\xBDnul");
}

// The document script rides in the metadata on one line of its own: the
// file without that line is the file written without the script.
TEST(SvgWriter, TheDocumentScriptIsMetadataOfItsOwnNamespaceOnOneLine) {
  // The script holds newlines, a CR, a tab, quotes, <, & and >, non-ASCII UTF-8 and "]]>"; the
  // exact round trip shows the CR is escaped rather than left to XML line-end normalisation.
  const std::string script = "{\n  \"symbols\": [\"a <&> \\\"b\\\" 'c' \xC3\xA9\"],\r\n\t]]>\n}\n";
  const std::string with = WriteSvg(SampleScene(), script);
  const ParsedSvg svg(with);
  ASSERT_TRUE(svg.Parsed());
  EXPECT_EQ(svg.Value("/svg:svg/svg:metadata/*[local-name()='script' and "
                      "namespace-uri()='urn:kavro:document']"),
            script);
  // Cutting from "  <metadata>" to the next newline must give exactly the file written without a
  // script, so the metadata is one line and nothing else changes.
  const std::size_t start = with.find("  <metadata>");
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = with.find('\n', start);
  EXPECT_EQ(with.substr(0, start) + with.substr(end + 1), WriteSvg(SampleScene()));
  EXPECT_EQ(WriteSvg(SampleScene()).find("metadata"), std::string::npos);
  // A script is mostly quotes: as text they stay as they are.
  EXPECT_NE(with.find(R"({&#10;  "symbols": ["a &lt;&amp;&gt; \"b\" 'c')"), std::string::npos);
}

// --- art beyond plain fills -------------------------------------------------

ArtGradient TwoStops() {
  ArtGradient gradient;
  // 80 hex is 128, and 128/255 gives the 0.5019608 stop opacity checked below; the opaque stop has
  // no alpha.
  gradient.stops = {{0, "#ff000080"}, {1, "#0000ff"}};
  return gradient;
}

PathShape StrokedLine(std::vector<float> dashes) {
  PathShape line{"M 0 0 H 10", ArtPaint::None()};
  // Colour #333, width 2, round caps, bevel joins, 4, the dashes and offset 1; the stroke test
  // reads these back, and the 4 is not written as a miter limit.
  line.stroke = {"#333", 2, LineCap::Round, LineJoin::Bevel, 4, std::move(dashes), 1};
  return line;
}

// A group with only children set; the other fields stay default.
ArtGroup Framed(ArtTree children) {
  ArtGroup group;
  group.children = std::move(children);
  return group;
}

// Two symbols that both have a gradient, shown by an instance and by
// expanded art; a group with opacity, a clip of a clip and a blur; a group
// with an alpha mask.
SvgScene RichScene() {
  ArtGroup clipped = Framed({PathShape{"M 0 0 H 10 V 10 H 0 Z", "#36c"}});
  clipped.opacity = 0.5f;
  clipped.blur = 2;
  // The outer clip uses even-odd; its own clip is a second clip, which the writer nests as an
  // inner group.
  clipped.clip = ArtClip{{{"M 0 0 H 6 V 6 Z", FillRule::EvenOdd}}};
  clipped.clip->clip = std::make_shared<const ArtClip>(ArtClip{{{"M 1 1 H 9 V 9 Z"}}});
  ArtGroup masked = Framed({PathShape{"M 0 0 H 10 V 10 H 0 Z", TwoStops()}});
  // An alpha mask over the region 0 0 10 5 with one half-transparent path.
  masked.mask = std::make_shared<const ArtMask>(
      ArtMask{MaskType::Alpha, {0, 0, 10, 5}, {PathShape{"M 0 0 H 10 V 10 Z", "#12345680"}}});
  PathShape turned{"M 0 0 H 4 V 4 Z", TwoStops()};
  // The path's own matrix, so expanded art shows its matrix followed by this one.
  turned.transform = KvMatrix{1, 0, 0, 2, 0, 0};
  SvgScene scene;
  // Both symbols start with a gradient path; only a has an instance, while b is shown only as
  // expanded art.
  scene.symbols = {Symbol{"a", {turned, StrokedLine({1, 2, 3}), clipped}, {0, 10, 10, 0}},
                   Symbol{"b",
                          {PathShape{"M 0 0 H 1 V 1 Z", TwoStops()}, StrokedLine({0, 0}), masked},
                          {0, 10, 10, 0}}};
  scene.art = WalkOf({{"L",
                       {{ArtKind::Instance, 0, Translation(0, 0)},
                        {ArtKind::Expanded, 0, Translation(50, 0)},
                        {ArtKind::Expanded, 1, Translation(0, 50)}}}});
  return scene;
}

TEST(SvgWriterArt, GradientsAreDefinedOnceWithIdsOfTheirOwn) {
  const ParsedSvg svg(WriteSvg(RichScene()));
  ASSERT_TRUE(svg.Parsed());
  // Ids are the symbol id, a dot, a kind, a dash and one counter per symbol shared by every kind:
  // in b the mask takes 2, so the masked child's gradient is paint-3.
  const std::vector<std::string> ids = svg.Values("//svg:linearGradient/@id");
  // Symbol b has no instance, so no <symbol>, but its expanded art needs
  // its definitions.
  EXPECT_EQ(ids,
            (std::vector<std::string>{"symbol-a.paint-1", "symbol-b.paint-1", "symbol-b.paint-3"}));
  // No other element reuses a gradient's id.
  EXPECT_EQ(svg.Count("//@id[. = //svg:linearGradient/@id]"), ids.size());
  // Every reference names a definition; the symbol's and its expanded art's
  // refer to the same.
  for (const std::string &fill : svg.Values("//svg:path/@fill[starts-with(., 'url(')]")) {
    // Strips "url(#" and the closing ")" to get the id.
    const std::string id = fill.substr(5, fill.size() - 6);
    EXPECT_EQ(svg.Count("//svg:linearGradient[@id='" + id + "']"), 1u) << fill;
  }
  // The gradient path in <symbol id='symbol-a'> and in a's expanded art both refer to the one
  // definition.
  EXPECT_EQ(svg.Count("//svg:path[@fill='url(#symbol-a.paint-1)']"), 2u);
  // A colour's alpha becomes the stop's opacity.
  EXPECT_EQ(svg.Values("//svg:linearGradient[@id='symbol-a.paint-1']/svg:stop/@stop-color"),
            (std::vector<std::string>{"#ff0000", "#0000ff"}));
  EXPECT_EQ(svg.Values("//svg:linearGradient[@id='symbol-a.paint-1']/svg:stop/@stop-opacity"),
            (std::vector<std::string>{"0.5019608"}));
}

TEST(SvgWriterArt, StrokesCarryTheirAttributesAndAnOddDashListIsWrittenTwice) {
  const ParsedSvg svg(WriteSvg(RichScene()));
  ASSERT_TRUE(svg.Parsed());
  const std::string line = "//svg:symbol[@id='symbol-a']/svg:path[@stroke='#333']";
  EXPECT_EQ(svg.Value(line + "/@stroke-width"), "2");
  EXPECT_EQ(svg.Value(line + "/@stroke-linecap"), "round");
  EXPECT_EQ(svg.Value(line + "/@stroke-linejoin"), "bevel");
  EXPECT_EQ(svg.Count(line + "/@stroke-miterlimit"), 0u);
  EXPECT_EQ(svg.Value(line + "/@stroke-dasharray"), "1 2 3 1 2 3");
  EXPECT_EQ(svg.Value(line + "/@stroke-dashoffset"), "1");
  // Dashes that add up to nothing draw a solid line.
  EXPECT_EQ(svg.Count("//svg:g[@id='layer-1']/svg:path[@stroke='#333']"), 2u);
  EXPECT_EQ(svg.Count("//svg:g[@id='layer-1']/svg:path[@stroke='#333'][@stroke-dasharray]"), 1u);
}

TEST(SvgWriterArt, ExpandedArtPutsItsMatrixBeforeEachNodesOwn) {
  const ParsedSvg svg(WriteSvg(RichScene()));
  ASSERT_TRUE(svg.Parsed());
  // Six non-use children: a's turned path, line and group, then b's path, line and group; the
  // expanded matrix comes first, then the node's own.
  EXPECT_EQ(
      svg.Values("//svg:g[@id='layer-1']/*[not(self::svg:use)]/@transform"),
      (std::vector<std::string>{"matrix(1 0 0 1 50 0) matrix(1 0 0 2 0 0)", "matrix(1 0 0 1 50 0)",
                                "matrix(1 0 0 1 50 0)", "matrix(1 0 0 1 0 50)",
                                "matrix(1 0 0 1 0 50)", "matrix(1 0 0 1 0 50)"}));
}

TEST(SvgWriterArt, AGroupsClipOfAClipIsAGroupInsideAndItsBlurComesFirst) {
  const ParsedSvg svg(WriteSvg(RichScene()));
  ASSERT_TRUE(svg.Parsed());
  const std::string group = "//svg:symbol[@id='symbol-a']/svg:g";
  // The outer group holds opacity and the first clip; the inner group holds the clip's clip and
  // the blur, and the path sits inside it.
  EXPECT_EQ(svg.Value(group + "/@opacity"), "0.5");
  EXPECT_EQ(svg.Value(group + "/@clip-path"), "url(#symbol-a.clip-2)");
  EXPECT_EQ(svg.Count(group + "/@filter"), 0u);
  EXPECT_EQ(svg.Value(group + "/svg:g/@clip-path"), "url(#symbol-a.clip-3)");
  EXPECT_EQ(svg.Value(group + "/svg:g/@filter"), "url(#symbol-a.blur-4)");
  EXPECT_EQ(svg.Count(group + "/svg:g/svg:path"), 1u);
  EXPECT_EQ(svg.Value("//svg:clipPath[@id='symbol-a.clip-2']/@clipPathUnits"), "userSpaceOnUse");
  EXPECT_EQ(svg.Value("//svg:clipPath[@id='symbol-a.clip-2']/svg:path/@clip-rule"), "evenodd");
  // The blur's region holds three deviations around the square.
  const std::string filter = "//svg:filter[@id='symbol-a.blur-4']";
  EXPECT_EQ(svg.Values(filter + "/@*[name() = 'x' or name() = 'y' or name() = 'width' or "
                                "name() = 'height']"),
            (std::vector<std::string>{"-6", "-6", "22", "22"}));
  EXPECT_EQ(svg.Value(filter + "/svg:feGaussianBlur/@stdDeviation"), "2");
}

TEST(SvgWriterArt, AnAlphaMaskIsALuminanceMaskOfItsArtInWhite) {
  const ParsedSvg svg(WriteSvg(RichScene()));
  ASSERT_TRUE(svg.Parsed());
  const std::string mask = "//svg:mask[@id='symbol-b.mask-2']";
  // maskUnits and maskContentUnits are both userSpaceOnUse, followed by the region 0 0 10 5 from
  // the ArtMask.
  EXPECT_EQ(svg.Values(mask + "/@*[name() != 'id']"),
            (std::vector<std::string>{"userSpaceOnUse", "userSpaceOnUse", "0", "0", "10", "5"}));
  // #12345680 keeps its alpha but becomes white, so the luminance mask reproduces the alpha.
  EXPECT_EQ(svg.Value(mask + "/svg:path/@fill"), "#ffffff80");
  EXPECT_EQ(svg.Count("//svg:g[@mask='url(#symbol-b.mask-2)']"), 1u);
}

}  // namespace
}  // namespace kavro::host
