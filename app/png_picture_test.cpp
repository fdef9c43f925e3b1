// kavro run --png: a picture of the SVG the run writes, rendered by librsvg.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <regex>
#include <string>

#include "app/kavro_runner.h"

namespace kavro::app {
namespace {

using testing::KavroFolder;
using testing::KavroRun;

// This script has one stroke message; the SVG it produces is what both pictures are rendered from.
constexpr const char *kScript = R"({"symbols": ["arrow"], "selected": "arrow",
  "messages": [{"message": "stroke", "tool": "Duplicate", "path": [[0, 0], [90, 40]]}]})";

// Reads four bytes as one big-endian number, for example 00 00 01 10 gives 272. at() throws if the
// string is too short.
uint32_t BigEndianAt(const std::string &bytes, std::size_t offset) {
  uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = value << 8 | static_cast<unsigned char>(bytes.at(offset + i));
  }
  return value;
}

// The SVG's size in points, from its root's width and height.
double SvgSize(const std::string &svg, const char *attribute) {
  std::smatch match;
  // The leading space means only a standalone attribute matches, so "width" is not taken from
  // something like stroke-width. The first match found is used.
  const std::regex pattern(std::string(" ") + attribute + "=\"([0-9.]+)\"");
  EXPECT_TRUE(std::regex_search(svg, match, pattern)) << attribute;
  return std::stod(match[1]);
}

TEST(PngPicture, IsTheSvgRenderedAtTheScaleGiven) {
  KavroFolder folder;
  folder.Write("script.json", kScript);
  for (const int scale : {1, 3}) {
    SCOPED_TRACE(scale);
    const KavroRun run =
        folder.Run("run script.json --svg out.svg --png out.png --scale " + std::to_string(scale));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string png = folder.Read("out.png");
    const std::string svg = folder.Read("out.svg");
    // 24 bytes are needed: an 8-byte signature, the 4-byte chunk length, the 4-byte type, and the
    // 4-byte width and height read below.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1A\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // IHDR holds the width at offset 16 and the height at offset 20. Both are expected to round up
    // from the SVG's size, the same way WritePng rounds.
    EXPECT_EQ(BigEndianAt(png, 16), std::ceil(SvgSize(svg, "width") * scale));
    EXPECT_EQ(BigEndianAt(png, 20), std::ceil(SvgSize(svg, "height") * scale));
  }
}

TEST(PngPicture, AScaleOutOfRangeIsRefusedAndNothingWritten) {
  KavroFolder folder;
  folder.Write("script.json", kScript);
  // Each value is expected to be refused with exit code 2 and an error naming --scale, and no PNG
  // is left behind.
  for (const char *scale : {"0", "65", "1.5"}) {
    SCOPED_TRACE(scale);
    const KavroRun run = folder.Run(std::string("run script.json --png out.png --scale ") + scale);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--scale"), std::string::npos) << run.err;
    EXPECT_FALSE(folder.Exists("out.png"));
  }
}

// A stroke 90000 points long at scale 64 gives a picture far past the pixel limit.
TEST(PngPicture, APictureOfTooManyPixelsIsRefusedAndNothingWritten) {
  KavroFolder folder;
  folder.Write("script.json", R"({"symbols": ["arrow"], "selected": "arrow",
    "messages": [{"message": "stroke", "tool": "Duplicate", "path": [[0, 0], [90000, 90000]]}]})");
  const KavroRun run = folder.Run("run script.json --png out.png --scale 64");
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("out.png"), std::string::npos) << run.err;
  // 268435456 is kMaxPngPixels as std::to_string prints it in WritePng's message.
  EXPECT_TRUE(std::regex_search(run.err, std::regex("a picture of [0-9]+ by [0-9]+ pixels is past "
                                                    "the limit of 268435456 pixels")))
      << run.err;
  EXPECT_FALSE(folder.Exists("out.png"));
}

}  // namespace
}  // namespace kavro::app
