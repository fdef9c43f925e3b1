// The JSON form of art: what the writer writes, the reader reads back the
// same; what the reader refuses, it names.
#include "host/output/art_json.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/host_error.h"

namespace kavro::host {
namespace {

using Json = nlohmann::json;

// Every property away from its default, somewhere in the tree.
ArtTree RichArt() {
  // Moves x1, y2, units, spread and the transform away from their defaults, so each of those
  // fields is written.
  ArtGradient linear;
  linear.x1 = 0.25f;
  linear.y2 = 1;
  linear.units = GradientUnits::UserSpaceOnUse;
  linear.spread = SpreadMethod::Reflect;
  linear.transform = {2, 0, 0.5f, 1, 3, -4};
  linear.stops = {{0, "#ff000080"}, {0.5f, "#00ff00ff"}, {1, "#0000ffff"}};
  // The radial gradient serves as the stroke paint, so a gradient is also written and read through
  // the stroke.
  ArtGradient radial;
  radial.kind = GradientKind::Radial;
  radial.fx = 0.25f;
  radial.fr = 0.1f;
  radial.spread = SpreadMethod::Repeat;
  radial.stops = {{0, "#ffffffff"}};

  // The linear gradient is this shape's fill.
  PathShape stroked{"M 0 0 C 1 2 3 4 5 6 Z", linear};
  stroked.fillRule = FillRule::EvenOdd;
  // Sets every stroke field away from its default, in the order of ArtStroke's members: paint,
  // width, cap, join, miter limit, dashes and dash offset.
  stroked.stroke = {radial, 2.5f, LineCap::Round, LineJoin::Bevel, 7, {3, 1, 2}, 0.5f};
  stroked.transform = KvMatrix{1, 0, 0, 3, 0, 0};

  // The clip has a shape with the evenodd rule and a translation, and also a nested clip, so both
  // ClipJson and ReadClip recurse.
  ArtClip clip{{{"M 0 0 H 9 V 9 Z", FillRule::EvenOdd, KvMatrix{1, 0, 0, 1, 1, 1}}}};
  clip.clip = std::make_shared<const ArtClip>(ArtClip{{{"M 1 1 H 5 V 5 Z"}}});
  ArtGroup inner;
  inner.children = {PathShape{"M 2 2 H 3 V 3 Z", ArtPaint::None()}};
  // Uses the alpha type, a region that is not the default, and mask art of its own.
  inner.mask = std::make_shared<const ArtMask>(
      ArtMask{MaskType::Alpha, {-1, -2, 30, 40}, {PathShape{"M 0 0 H 4 V 4 Z", "#00000080"}}});
  ArtGroup outer;
  // The inner group carries only a mask, so its written keys are just "group" and "mask", as
  // checked below.
  outer.children = {stroked, inner};
  outer.opacity = 0.5f;
  outer.clip = clip;
  outer.blur = 1.5f;
  outer.transform = KvMatrix{0, 1, -1, 0, 10, 20};
  // The plain shape comes first, so the rich group is at index 1 of the written list.
  return {PathShape{"M 0 0 H 1 V 1 Z", "#c33"}, outer};
}

TEST(ArtJson, WritesAPlainShapeAsItAlwaysWas) {
  const ArtTree plain{{"M 0 0 H 1 V 1 Z", "#c33"}, {"M 1 1 H 2 V 2 Z", ArtPaint::None()}};
  // Comparing the exact text pins the key order, path before fill, and a none fill written as
  // "none".
  EXPECT_EQ(
      ArtJson(plain).dump(),
      R"([{"path":"M 0 0 H 1 V 1 Z","fill":"#c33"},{"path":"M 1 1 H 2 V 2 Z","fill":"none"}])");
}

TEST(ArtJson, ReadsBackWhatItWritesThroughText) {
  const ArtTree art = RichArt();
  const std::string text = ArtJson(art).dump();
  // Goes through dump and parse, so the round trip includes text. On a failure, the streamed text
  // is printed.
  EXPECT_EQ(ReadArtJson(Json::parse(text)), art) << text;
  // Defaults are left out; a gradient is written whole.
  const auto keys = [](const nlohmann::ordered_json &object) {
    std::vector<std::string> names;
    for (auto it = object.begin(); it != object.end(); ++it) names.push_back(it.key());
    return names;
  };
  const nlohmann::ordered_json written = ArtJson(art);
  const nlohmann::ordered_json &group = written[1];
  // The outer group has no mask, so "mask" must be absent from its keys.
  EXPECT_EQ(keys(group),
            (std::vector<std::string>{"group", "opacity", "clip", "blur", "transform"}));
  EXPECT_EQ(
      keys(group["group"][0]),
      (std::vector<std::string>{"path", "fill", "fillRule", "stroke", "strokeWidth", "lineCap",
                                "lineJoin", "miterLimit", "dashes", "dashOffset", "transform"}));
  // The stroke's radial gradient is written whole, with every coordinate even at its default.
  EXPECT_EQ(keys(group["group"][0]["stroke"]),
            (std::vector<std::string>{"type", "cx", "cy", "r", "fx", "fy", "fr", "units", "spread",
                                      "transform", "stops"}));
  EXPECT_EQ(keys(group["group"][1]), (std::vector<std::string>{"group", "mask"}));
}

struct BadNode {
  const char *name;
  const char *json;
  const char *message;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const BadNode &c, std::ostream *out) { *out << c.name; }

class BadArtJson : public ::testing::TestWithParam<BadNode> {};

// Reading must throw a HostError. Returning normally fails the test, and any other exception
// escapes the catch and fails it too.
TEST_P(BadArtJson, IsRefusedInOneLineNamingTheNodeAndTheField) {
  try {
    ReadArtJson(Json::parse(GetParam().json));
    FAIL() << "accepted " << GetParam().json;
  } catch (const HostError &error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

// These cases show the naming scheme: "shape 1.2" for a nested group, shape 1 "fill" stop 2 for a
// gradient stop, and "shape 1 mask 1" for mask art. A negative width, an opacity of 2 and
// out-of-order stops are refused by CheckArt after reading.
INSTANTIATE_TEST_SUITE_P(
    Nodes, BadArtJson,
    ::testing::Values(
        BadNode{"not_a_list", R"({"path": "M 0 0 H 1 V 1 Z"})",
                "\"shapes\" must be a list of shapes and groups"},
        BadNode{"no_path", R"([{"fill": "#c33"}])", "shape 1: \"path\" must be SVG path data"},
        BadNode{"bad_colour", R"([{"path": "M 0 0 H 1 V 1 Z", "stroke": "#12"}])",
                "shape 1: \"stroke\" must be a colour like \"#c33\", \"#cc3333\" or \"red\""},
        BadNode{"width_a_text", R"([{"path": "M 0 0 H 1 V 1 Z", "strokeWidth": "2"}])",
                "shape 1: \"strokeWidth\" must be a number"},
        BadNode{"negative_width", R"([{"path": "M 0 0 H 1 V 1 Z", "strokeWidth": -2}])",
                "shape 1: \"strokeWidth\" must not be below 0, not -2"},
        BadNode{"beyond_float", R"([{"path": "M 0 0 H 1 V 1 Z", "dashOffset": 1e39}])",
                "shape 1: \"dashOffset\" is beyond the range of single precision"},
        BadNode{"unknown_cap", R"([{"path": "M 0 0 H 1 V 1 Z", "lineCap": "flat"}])",
                "shape 1: \"lineCap\" must be \"butt\" or \"round\" or \"square\""},
        BadNode{"short_transform", R"([{"path": "M 0 0 H 1 V 1 Z", "transform": [1, 0, 0, 1]}])",
                "shape 1: \"transform\" must be a matrix of six numbers [a, b, c, d, tx, ty]"},
        BadNode{"misspelt_field", R"([{"path": "M 0 0 H 1 V 1 Z", "strokewidth": 2}])",
                "shape 1: unknown field \"strokewidth\" (fields: path, fill, fillRule, stroke, "
                "strokeWidth, lineCap, lineJoin, miterLimit, dashes, dashOffset, transform)"},
        BadNode{"opacity_in_a_nested_group",
                R"([{"group": [{"path": "M 0 0 H 1 V 1 Z"}, {"group": [], "opacity": 2}]}])",
                "shape 1.2: \"opacity\" must not be above 1, not 2"},
        BadNode{"children_not_a_list", R"([{"group": {"path": "M 0 0 H 1 V 1 Z"}}])",
                "shape 1: \"group\" must be a list of shapes and groups"},
        BadNode{"gradient_stop_out_of_order",
                R"([{"path": "M 0 0 H 1 V 1 Z", "fill": {"type": "linear", "stops": [
                   {"offset": 0.5, "color": "#000000ff"}, {"offset": 0.2, "color": "#ffffffff"}]}}])",
                "shape 1 \"fill\" stop 2: \"offset\" must not be below 0.5, not 0.2"},
        BadNode{"gradient_of_no_type", R"([{"path": "M 0 0 H 1 V 1 Z", "fill": {"stops": []}}])",
                "shape 1 \"fill\": \"type\" must be \"linear\" or \"radial\""},
        BadNode{"clip_shape_without_path", R"([{"group": [], "clip": {"shapes": [{}]}}])",
                "shape 1 clip 1: \"path\" must be SVG path data"},
        BadNode{"mask_region_short", R"([{"group": [], "mask": {"region": [0, 0, 1], "art": []}}])",
                "shape 1 mask: \"region\" must be [x, y, width, height]"},
        BadNode{"mask_art_bad",
                R"([{"group": [], "mask": {"region": [0, 0, 1, 1], "art": [{"path": 3}]}}])",
                "shape 1 mask 1: \"path\" must be SVG path data"}));

}  // namespace
}  // namespace kavro::host
