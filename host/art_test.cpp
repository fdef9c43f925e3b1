// What the document refuses of a symbol's art, and how it names it.
#include "host/art.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "host/host.h"
#include "host/host_error.h"

namespace kavro::host {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

PathShape Square() { return {"M 0 0 H 1 V 1 Z", "#000"}; }

// Paints the stroke so that it draws, then lets each case change one of its fields.
PathShape WithStroke(const std::function<void(ArtStroke &)> &change) {
  PathShape shape = Square();
  shape.stroke.paint = "#c33";
  change(shape.stroke);
  return shape;
}

// A group around one square, changed by each case.
ArtGroup Group(const std::function<void(ArtGroup &)> &change) {
  ArtGroup group;
  group.children = {Square()};
  change(group);
  return group;
}

// A square filled with a gradient of the given stops.
PathShape WithGradient(std::vector<GradientStop> stops) {
  ArtGradient gradient;
  gradient.stops = std::move(stops);
  return {"M 0 0 H 1 V 1 Z", gradient};
}

struct BadArt {
  const char *name;
  ArtTree art;
  const char *message;
};

void PrintTo(const BadArt &c, std::ostream *out) { *out << c.name; }

class BadArtTest : public ::testing::TestWithParam<BadArt> {};

// The message names the symbol, the node's position counted from 1 with dots for nesting, and the
// field. A refused symbol leaves the palette empty.
TEST_P(BadArtTest, IsRefusedNamingTheNodeAndTheField) {
  Host host;
  try {
    host.AddSymbol("s", GetParam().art);
    FAIL() << "accepted";
  } catch (const HostError &error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
  EXPECT_TRUE(host.Symbols().empty());
}

// Shape 2 is the second top-level node. For stops, each offset may not be below the one before, so
// 0.25 after 0.5 is refused naming stop 2.
INSTANTIATE_TEST_SUITE_P(
    Values, BadArtTest,
    ::testing::Values(
        BadArt{"negative_width",
               {Square(), WithStroke([](ArtStroke &s) { s.width = -1; })},
               "symbol 's', shape 2: \"strokeWidth\" must not be below 0, not -1"},
        BadArt{"miter_limit_below_one",
               {WithStroke([](ArtStroke &s) { s.miterLimit = 0.5f; })},
               "symbol 's', shape 1: \"miterLimit\" must not be below 1, not 0.5"},
        BadArt{"negative_dash",
               {WithStroke([](ArtStroke &s) {
                 s.dashes = {1, -2};
               })},
               "symbol 's', shape 1: \"dashes\" must not be below 0, not -2"},
        BadArt{"dash_offset_not_a_number",
               {WithStroke([](ArtStroke &s) { s.dashOffset = kNaN; })},
               "symbol 's', shape 1: \"dashOffset\" must be a finite number"},
        BadArt{"opacity_above_one",
               {Group([](ArtGroup &g) { g.opacity = 1.5f; })},
               "symbol 's', shape 1: \"opacity\" must not be above 1, not 1.5"},
        BadArt{"negative_blur_in_a_nested_group",
               {Group([](ArtGroup &g) {
                 g.children.push_back(Group([](ArtGroup &inner) { inner.blur = -1; }));
               })},
               "symbol 's', shape 1.2: \"blur\" must not be below 0, not -1"},
        BadArt{"transform_not_finite",
               {Group([](ArtGroup &g) {
                 g.transform = KvMatrix{1, 0, 0, 1, std::numeric_limits<float>::infinity(), 0};
               })},
               "symbol 's', shape 1: \"transform\" must hold six finite numbers"},
        BadArt{"gradient_without_stops",
               {WithGradient({})},
               "symbol 's', shape 1 \"fill\": a gradient needs at least one stop"},
        BadArt{"stops_out_of_order",
               {WithGradient({{0.5f, "#000000ff"}, {0.25f, "#ffffffff"}})},
               "symbol 's', shape 1 \"fill\" stop 2: \"offset\" must not be below 0.5, not 0.25"},
        BadArt{"mask_of_negative_width",
               {Group([](ArtGroup &g) {
                 g.mask = std::make_shared<const ArtMask>(
                     ArtMask{MaskType::Alpha, {0, 0, -1, 1}, {Square()}});
               })},
               "symbol 's', shape 1 mask: \"region width\" must not be below 0, not -1"},
        BadArt{"bad_path_in_a_clip",
               {Group([](ArtGroup &g) { g.clip = ArtClip{{{"M 0 0 L"}}}; })},
               "symbol 's', shape 1 clip 1: command 'L' at offset 6 needs 2 numbers, found 0"}));

// A group in a group, `depth` deep, around one square.
ArtTree Nested(std::size_t depth) {
  // Depth 0 is the bare square; each pass wraps the tree so far in one more group.
  ArtTree art{Square()};
  for (std::size_t i = 0; i < depth; ++i) {
    ArtGroup group;
    group.children = std::move(art);
    art = {group};
  }
  return art;
}

// One group short of kMaxArtDepth is accepted and kMaxArtDepth is refused. The chain built below
// puts kMaxArtDepth + 1 clips under one group, and that is refused as well.
TEST(ArtLimits, BoundTheDepthAndTheSizeOfTheTree) {
  Host host;
  host.AddSymbol("deep enough", Nested(kMaxArtDepth - 1));
  EXPECT_THROW(host.AddSymbol("too deep", Nested(kMaxArtDepth)), HostError);
  // Clips of clips count as deep as groups.
  ArtClip clip{{{"M 0 0 H 1 V 1 Z"}}};
  for (std::size_t i = 0; i < kMaxArtDepth; ++i) {
    ArtClip outer{{{"M 0 0 H 1 V 1 Z"}}};
    outer.clip = std::make_shared<const ArtClip>(std::move(clip));
    clip = std::move(outer);
  }
  ArtGroup clipped;
  clipped.children = {Square()};
  clipped.clip = clip;
  EXPECT_THROW(host.AddSymbol("clips", {clipped}), HostError);

  // Exactly kMaxArtNodes squares are accepted and one more is refused. Only "deep enough" and "as
  // many as may be" end up in the palette.
  ArtTree many(kMaxArtNodes, ArtNode(Square()));
  host.AddSymbol("as many as may be", many);
  many.push_back(Square());
  try {
    host.AddSymbol("one too many", many);
    FAIL();
  } catch (const HostError &error) {
    EXPECT_STREQ(error.what(),
                 "symbol 'one too many', shape 10001: the art has more than 10000 shapes, groups "
                 "and clip shapes");
  }
  EXPECT_EQ(host.Symbols().size(), 2u);
}

// Two unpainted or black squares are plain art.
TEST(PlainArt, IsFilledShapesOnlyByTheNonzeroRuleUntransformed) {
  EXPECT_TRUE(IsPlainArt({Square(), PathShape{"M 0 0 H 1 V 1 Z", ArtPaint::None()}}));
  PathShape evenOdd = Square();
  evenOdd.fillRule = FillRule::EvenOdd;
  PathShape moved = Square();
  moved.transform = KvMatrix{1, 0, 0, 1, 2, 0};
  // Each of these alone makes the art not plain: even-odd filling, a transform, a painted stroke,
  // a gradient fill or a group.
  for (const ArtTree &art :
       {ArtTree{evenOdd}, ArtTree{moved}, ArtTree{WithStroke([](ArtStroke &) {})},
        ArtTree{WithGradient({{0, "#000000ff"}})}, ArtTree{Group([](ArtGroup &) {})}}) {
    EXPECT_FALSE(IsPlainArt(art));
  }
}

}  // namespace
}  // namespace kavro::host
