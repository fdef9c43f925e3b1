// Decoding icon and cursor groups: the module's own, and small bitmaps made
// here for every depth, the choice among a group's images and damaged data.
#include "host/platform/group_images.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "host/resources.h"

namespace kavro::platform {
namespace {

using host::Resource;
using host::ResourceId;
using host::ResourceTable;

// Every group built here gets this number, and every decoding call asks for it. A cursor's hot
// spot of (2, 1) lies inside the 3 x 2 bitmap of the cursor test.
constexpr uint16_t kGroupId = 1;
constexpr uint16_t kHotSpotX = 2;
constexpr uint16_t kHotSpotY = 1;

// Appends the low `width` bytes of `value`, least significant first: Put(b, 0x1234, 2) appends
// 0x34 then 0x12, and a width of 1 keeps only the low byte.
void Put(std::vector<uint8_t> &bytes, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// One image of a group as its entry describes it.
struct Image {
  uint32_t width;
  uint32_t height;
  // The image resource as an icon holds it; Group puts a cursor's hot spot in front of these
  // bytes.
  std::vector<uint8_t> bytes;
};

// A bitmap image written the way resource compilers store one.
struct BitmapSpec {
  // Written into the header as it is; PackRow packs by index up to 8 bits and by whole bytes
  // above.
  uint16_t bitCount;
  std::vector<uint32_t> table;  // 0xRRGGBB; its size is the header's colour count
  // Top row first: colour indices up to 8 bits per pixel, else the value
  // stored (5-5-5 bits for 16, 0xRRGGBB for 24, 0xAARRGGBB for 32).
  std::vector<std::vector<uint32_t>> pixels;
  std::vector<std::string> mask;  // top row first, 'x' for a clear pixel
};

// Packs one row, the leftmost pixel first and in a byte's high bits, padded
// to four bytes.
std::vector<uint8_t> PackRow(const std::vector<uint32_t> &values, uint16_t bitCount) {
  std::vector<uint8_t> row;
  if (bitCount <= 8) {
    // Bits are rounded up to a multiple of 32: three pixels at 4 bits are 12 bits, and (12 + 31) /
    // 32 * 4 gives 4 bytes.
    row.resize((values.size() * bitCount + 31) / 32 * 4);
    for (size_t x = 0; x < values.size(); ++x) {
      const size_t bit = x * bitCount;
      // The shift puts the value just below the bits already used: at 4 bits, pixel 0 shifts by 4
      // into the high nibble and pixel 1 by 0 into the low one.
      row[bit / 8] |= static_cast<uint8_t>(values[x] << (8 - bitCount - bit % 8));
    }
    return row;
  }
  // Above 8 bits each value takes bitCount / 8 little-endian bytes, so 0xRRGGBB at 24 bits is
  // stored blue, green, red.
  for (uint32_t value : values) Put(row, value, bitCount / 8);
  // Rounds to four bytes: three pixels at 24 bits make 9 bytes and become 12, and at 16 bits 6
  // become 8.
  row.resize((row.size() + 3) / 4 * 4);
  return row;
}

// The width comes from the first row, so `pixels` must not be empty and every row must have that
// length.
Image Bitmap(const BitmapSpec &spec) {
  const auto width = static_cast<uint32_t>(spec.pixels.front().size());
  const auto height = static_cast<uint32_t>(spec.pixels.size());
  std::vector<uint8_t> bytes;
  // Header size 40, then the width, then a height doubled because it counts the colour rows and
  // the mask rows together.
  for (uint32_t value : {40u, width, 2 * height}) Put(bytes, value, 4);
  Put(bytes, 1, 2);
  Put(bytes, spec.bitCount, 2);
  // Compression 0 and three more zero fields, then the colour count at offset 32 (the offset the
  // colour-count refusal case patches), then a final zero.
  for (uint32_t value : {0u, 0u, 0u, 0u, static_cast<uint32_t>(spec.table.size()), 0u}) {
    Put(bytes, value, 4);
  }
  // A 0xRRGGBB value written as four little-endian bytes comes out blue, green, red, 0, the order
  // of a bitmap's colour table.
  for (uint32_t colour : spec.table) Put(bytes, colour, 4);
  // Both masks are stored bottom row first.
  for (size_t y = height; y-- > 0;) {
    const std::vector<uint8_t> row = PackRow(spec.pixels[y], spec.bitCount);
    bytes.insert(bytes.end(), row.begin(), row.end());
  }
  for (size_t y = height; y-- > 0;) {
    std::vector<uint32_t> clear;
    // 'x' becomes mask bit 1 (clear) and any other character 0, packed at one bit a pixel.
    for (char c : spec.mask[y]) clear.push_back(c == 'x' ? 1 : 0);
    const std::vector<uint8_t> row = PackRow(clear, 1);
    bytes.insert(bytes.end(), row.begin(), row.end());
  }
  // The entry gets the real height, not the doubled one in the header.
  return {width, height, bytes};
}

// The start of a PNG picture, as much as the group reader looks at.
Image Png(uint32_t side) {
  std::vector<uint8_t> bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                             'I',  'H', 'D', 'R', 0,    0,    0,    0,    0, 0, 0, 0};
  // The side goes into the low two bytes of the big-endian width at offset 16, so sides up to
  // 65535 are written correctly.
  bytes[18] = static_cast<uint8_t>(side >> 8);
  bytes[19] = static_cast<uint8_t>(side);
  bytes[22] = bytes[18];
  bytes[23] = bytes[19];
  return {side, side, bytes};
}

// Names the resource by number for both type and id, and gives every resource made here the same
// language field.
void Add(std::vector<Resource> &resources, uint16_t type, uint16_t id, std::vector<uint8_t> data) {
  resources.push_back({ResourceId::Number(type), ResourceId::Number(id), 0x409, std::move(data)});
}

// Group kGroupId of `kind` with `images`, numbered from 1; a cursor's images
// have their hot spot at (kHotSpotX, kHotSpotY).
ResourceTable Group(GroupKind kind, const std::vector<Image> &images) {
  const bool icon = kind == GroupKind::Icon;
  std::vector<Resource> resources;
  std::vector<uint8_t> group;
  // Reserved word, type word (1 for an icon, 2 for a cursor), then the image count.
  Put(group, 0, 2);
  Put(group, icon ? 1 : 2, 2);
  Put(group, static_cast<uint32_t>(images.size()), 2);
  // Image resources are numbered from 1 in list order, so an error that names image 1 means the
  // first image.
  for (uint16_t id = 1; id <= images.size(); ++id) {
    const Image &image = images[id - 1];
    std::vector<uint8_t> data;
    // A cursor image starts with its four-byte hot spot, which is counted in the entry's byte
    // count below.
    if (!icon) {
      Put(data, kHotSpotX, 2);
      Put(data, kHotSpotY, 2);
    }
    data.insert(data.end(), image.bytes.begin(), image.bytes.end());
    if (icon) {
      // Icon entries hold one byte per side, so 256 is stored as 0. The two zero bytes that follow
      // are the colour count and a reserved byte.
      Put(group, image.width % 256, 1);
      Put(group, image.height % 256, 1);
      Put(group, 0, 2);
    } else {
      // Cursor entries hold words: the width, and the height doubled to count both masks.
      Put(group, image.width, 2);
      Put(group, 2 * image.height, 2);
    }
    // Planes 1 and depth 0 in every entry, so the choice of the deepest image tested below has to
    // come from the images' own headers.
    Put(group, 1, 2);
    Put(group, 0, 2);
    Put(group, static_cast<uint32_t>(data.size()), 4);
    Put(group, id, 2);
    Add(resources, icon ? kIconImageType : kCursorImageType, id, std::move(data));
  }
  // The group itself goes in as one more resource alongside the images it lists.
  Add(resources, icon ? kIconGroupType : kCursorGroupType, kGroupId, std::move(group));
  return ResourceTable(std::move(resources));
}

// Every pixel as 0xRRGGBBAA, top row first.
std::vector<std::vector<uint32_t>> Pixels(const RgbaImage &image) {
  std::vector<std::vector<uint32_t>> rows(image.height);
  for (uint32_t y = 0; y < image.height; ++y) {
    for (uint32_t x = 0; x < image.width; ++x) {
      // Pixels are stored row by row at four bytes each, with the index computed in size_t.
      const uint8_t *p = &image.rgba[(size_t{y} * image.width + x) * 4];
      rows[y].push_back(uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]);
    }
  }
  return rows;
}

// A pixel that comes out clear compares equal to 0, whatever colour index it had: the 4-bit case's
// clear pixel of blue expects kClear.
constexpr uint32_t kClear = 0;
constexpr uint32_t kBlack = 0x000000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;

struct DepthCase {
  const char *name;
  BitmapSpec spec;
  // The decoded pixels, top row first, in the form Pixels returns.
  std::vector<std::vector<uint32_t>> expected;
};

// Three pixels a row, so that every depth pads its rows.
const DepthCase kDepthCases[] = {
    {"monochrome, with an inverting pixel",
     {1, {0x000000, 0xFFFFFF}, {{0, 1, 0}, {1, 0, 1}}, {"..x", "x.."}},
     {{kBlack, kWhite, kClear}, {kBlack, kBlack, kWhite}}},
    {"4 bits",
     {4,
      {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
       0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF},
      {{9, 15, 7}, {0, 12, 3}},
      {"...", ".x."}},
     {{0xFF0000FF, kWhite, 0xC0C0C0FF}, {kBlack, kClear, 0x808000FF}}},
    {"8 bits, a short table",
     {8, {0x102030, 0x405060, 0x708090}, {{2, 1, 0}, {0, 0, 2}}, {"x..", "..."}},
     {{kClear, 0x405060FF, 0x102030FF}, {0x102030FF, 0x102030FF, 0x708090FF}}},
    {"16 bits, five each of red, green and blue",
     {16, {}, {{0x7C00, 0x03E0, 0x001F}, {0x7FFF, 0x4210, 0x0000}}, {"...", "..x"}},
     {{0xFF0000FF, 0x00FF00FF, 0x0000FFFF}, {kWhite, 0x848484FF, kClear}}},
    {"24 bits",
     {24, {}, {{0x123456, 0xABCDEF, 0x000000}, {0xFFFFFF, 0x010203, 0x0A0B0C}}, {".x.", "..."}},
     {{0x123456FF, kClear, kBlack}, {kWhite, 0x010203FF, 0x0A0B0CFF}}},
    {"32 bits with an alpha channel, which overrides the mask",
     {32,
      {},
      {{0xFF112233, 0x80445566, 0x00778899}, {0x01000000, 0xFFFFFFFF, 0x40ABCDEF}},
      {"x..", "..."}},
     {{0x112233FF, 0x44556680, 0x77889900}, {0x00000001, kWhite, 0xABCDEF40}}},
    {"32 bits without an alpha channel, which take the mask",
     {32, {}, {{0x00112233, 0x00445566, 0x00778899}, {0, 0x00FFFFFF, 0x00ABCDEF}}, {"x..", "..x"}},
     {{kClear, 0x445566FF, 0x778899FF}, {kBlack, kWhite, kClear}}},
};

// Each case is an icon of one 3 x 2 image, so no hot spot is read and both coordinates stay 0. The
// expectations include these rules: the monochrome clear pixel of colour 1 comes out opaque black;
// at 16 bits, 0x4210 holds 16 in each five-bit field and becomes 0x84, while 31 becomes 0xFF; and
// with any alpha set, alpha overrides the mask.
TEST(GroupImages, DecodeEveryDepthWithItsMask) {
  for (const DepthCase &test : kDepthCases) {
    // The loop runs inside one test, so the trace names the failing case.
    SCOPED_TRACE(test.name);
    const ResourceTable resources = Group(GroupKind::Icon, {Bitmap(test.spec)});
    std::string problem;
    const std::optional<RgbaImage> image =
        DecodeGroupImage(resources, GroupKind::Icon, kGroupId, &problem);
    // A failed decode ends the whole test and prints the reason the decoder gave.
    ASSERT_TRUE(image) << problem;
    EXPECT_EQ(image->width, 3u);
    EXPECT_EQ(image->height, 2u);
    EXPECT_EQ(image->hotSpotX, 0);
    EXPECT_EQ(image->hotSpotY, 0);
    EXPECT_EQ(Pixels(*image), test.expected);
  }
}

// A one-bit cursor whose index 1 is white and whose mask is fully opaque; the hot spot comes from
// the four bytes Group puts before the bitmap.
TEST(GroupImages, ACursorKeepsItsHotSpot) {
  const ResourceTable resources = Group(
      GroupKind::Cursor, {Bitmap({1, {0, 0xFFFFFF}, {{1, 0, 1}, {0, 1, 0}}, {"...", "..."}})});
  const std::optional<RgbaImage> cursor = DecodeGroupImage(resources, GroupKind::Cursor, kGroupId);
  ASSERT_TRUE(cursor);
  EXPECT_EQ(cursor->hotSpotX, kHotSpotX);
  EXPECT_EQ(cursor->hotSpotY, kHotSpotY);
  EXPECT_EQ(Pixels(*cursor), (std::vector<std::vector<uint32_t>>{{kWhite, kBlack, kWhite},
                                                                 {kBlack, kWhite, kBlack}}));
}

// A square of one colour index (or value) at each depth, unmasked.
Image Square(uint32_t side, uint16_t bitCount, uint32_t value) {
  // `side` rows of `side` copies of `value`, with a mask in which no pixel is clear.
  BitmapSpec spec{
      bitCount, {}, {side, std::vector<uint32_t>(side, value)}, {side, std::string(side, '.')}};
  // At 8 bits or fewer, index 1 reads as red 0xFF0000FF and index 0 as black. Above 8 bits the
  // value is the colour itself: 0x00FF00 at 24 bits reads 0x00FF00FF.
  if (bitCount <= 8) spec.table = {0x000000, 0xFF0000};
  return Bitmap(spec);
}

// The top-left pixel shows which image was picked: red is the indexed square and green the 24-bit
// one. A 64-pixel PNG is larger but is not decoded, so the 16-pixel bitmap wins.
TEST(GroupImages, ChooseTheLargestThenTheDeepestBitmap) {
  struct Case {
    const char *name;
    std::vector<Image> images;
    uint32_t side;
    uint32_t topLeft;
  };
  const Case cases[] = {
      {"largest first", {Square(32, 8, 1), Square(16, 24, 0x00FF00)}, 32, 0xFF0000FF},
      {"largest last", {Square(16, 24, 0x00FF00), Square(32, 4, 1)}, 32, 0xFF0000FF},
      {"same size, deepest",
       {Square(16, 4, 1), Square(16, 24, 0x00FF00), Square(16, 8, 0)},
       16,
       0x00FF00FF},
      {"a larger PNG is passed over", {Png(64), Square(16, 1, 1)}, 16, 0xFF0000FF},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    const ResourceTable resources = Group(GroupKind::Icon, test.images);
    std::string problem;
    const std::optional<RgbaImage> image =
        DecodeGroupImage(resources, GroupKind::Icon, kGroupId, &problem);
    ASSERT_TRUE(image) << problem;
    EXPECT_EQ(image->width, test.side);
    EXPECT_EQ(image->height, test.side);
    EXPECT_EQ(Pixels(*image)[0][0], test.topLeft);
  }
}

// `image` with its bytes cut to `size`.
Image Cut(Image image, size_t size) {
  image.bytes.resize(size);
  return image;
}

// `image` with the little-endian dword at `offset` replaced.
Image Patched(Image image, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) image.bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
  return image;
}

TEST(GroupImages, RefuseWhatCannotBeDecoded) {
  // 4 x 4 at 4 bits with a two-colour table: 40 header + 8 table + 4 rows of 4 colour bytes + 4
  // rows of 4 mask bytes = 80 bytes.
  const Image square = Square(4, 4, 1);
  struct Case {
    const char *name;
    GroupKind kind;
    std::vector<Image> images;
    std::string problem;
  };
  // The absurd width 0x7FFFFFFF needs 1073741824 bytes per colour row and 268435456 per mask row,
  // times 4 rows plus 48, which gives the 5368709168 bytes in the message. Pixel (1, 1) is counted
  // from the top-left corner.
  const Case cases[] = {
      {"no such group", GroupKind::Cursor, {}, "missing"},
      {"PNG pictures only", GroupKind::Icon, {Png(32), Png(48)}, "PNG icon images are not decoded"},
      {"a PNG cursor", GroupKind::Cursor, {Png(32)}, "PNG cursor images are not decoded"},
      {"mask bits cut short",
       GroupKind::Icon,
       {Cut(square, square.bytes.size() - 1)},
       "image 1: the bitmap header announces 4 x 4 pixels at 4 bits, 80 bytes, but the bitmap "
       "has 79"},
      {"a colour count past the table",
       GroupKind::Icon,
       {Patched(square, 32, 17)},
       "image 1: the bitmap has a colour table of 17 colours"},
      {"an absurd size",
       GroupKind::Icon,
       {Patched(square, 4, 0x7FFFFFFF)},
       "image 1: the bitmap header announces 2147483647 x 4 pixels at 4 bits, 5368709168 bytes, "
       "but the bitmap has 80"},
      {"a cursor too large to decode",
       GroupKind::Cursor,
       {Square(257, 1, 0)},
       "image 1: 257 x 257 pixels, more than the 256 x 256 the host decodes"},
      {"a colour index past a short table",
       GroupKind::Icon,
       {Bitmap({4, {0, 0xFFFFFF}, {{1, 0}, {0, 2}}, {"..", ".."}})},
       "image 1: pixel (1, 1) names a colour past the table of 2"},
  };
  for (const Case &test : cases) {
    SCOPED_TRACE(test.name);
    // An empty table makes the group missing, whereas Group with no images would write a group
    // that lists zero images.
    const ResourceTable resources =
        test.images.empty() ? ResourceTable() : Group(test.kind, test.images);
    std::string problem;
    EXPECT_FALSE(DecodeGroupImage(resources, test.kind, kGroupId, &problem));
    EXPECT_EQ(problem, test.problem);
    // A second call without the problem pointer must fail in the same way, so that argument is
    // optional.
    EXPECT_FALSE(DecodeGroupImage(resources, test.kind, kGroupId));
  }
}

// Every way of cutting or garbling a bitmap's header either decodes within
// the data, at a size the host accepts, or is refused with a reason.
TEST(GroupImages, DamagedHeadersNeverReadPastTheData) {
  // 5 x 3 at 8 bits with three colours: 40 + 12 + 3 x 8 colour bytes + 3 x 4 mask bytes = 88
  // bytes.
  const Image image = Bitmap({8,
                              {0x000000, 0xFFFFFF, 0x00FF00},
                              {{0, 1, 2, 1, 0}, {2, 2, 1, 0, 0}, {1, 0, 0, 0, 2}},
                              {"x....", ".x...", "..x.."}});
  std::vector<Image> damaged;
  for (size_t size = 0; size < image.bytes.size(); ++size) damaged.push_back(Cut(image, size));
  // Every dword position in the 40-byte header, each set to zero, one, a small value, 0xFFFF, the
  // largest signed value, the sign bit alone and all ones.
  for (size_t offset = 0; offset + 4 <= 40; ++offset) {
    for (uint32_t value : {0u, 1u, 0x80u, 0xFFFFu, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
      damaged.push_back(Patched(image, offset, value));
    }
  }
  for (const Image &bad : damaged) {
    // The cursor entry keeps the undamaged size, so the decoder must refuse any disagreement
    // rather than trust the header.
    const ResourceTable resources = Group(GroupKind::Cursor, {bad});
    std::string problem;
    const std::optional<RgbaImage> decoded =
        DecodeGroupImage(resources, GroupKind::Cursor, kGroupId, &problem);
    // A success must fill exactly four bytes per pixel and stay within kMaxDecodedSide on each
    // side.
    if (decoded) {
      EXPECT_EQ(decoded->rgba.size(), size_t{decoded->width} * decoded->height * 4);
      EXPECT_LE(decoded->width, kMaxDecodedSide);
      EXPECT_LE(decoded->height, kMaxDecodedSide);
    } else {
      EXPECT_NE(problem, "");
    }
  }
  // Every cut, down to a bitmap of 0 bytes behind the hot spot, must fail even when no problem
  // pointer is given.
  for (size_t size = 0; size < image.bytes.size(); ++size) {
    const ResourceTable resources = Group(GroupKind::Cursor, {Cut(image, size)});
    EXPECT_FALSE(DecodeGroupImage(resources, GroupKind::Cursor, kGroupId)) << size << " bytes";
  }
}

#ifdef KAVRO_PLUGIN_RES
// Uses EXPECT rather than ASSERT because this helper returns a value. If the file cannot be
// opened, the bytes read are empty.
ResourceTable PluginResources() {
  std::ifstream in(KAVRO_PLUGIN_RES, std::ios::binary);
  EXPECT_TRUE(in.good()) << KAVRO_PLUGIN_RES;
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  return ResourceTable::Parse(bytes, "kavro.res");
}

// Row `y` of `image` written as the artwork's drawing script names its
// colours: '.' clear, '0' black, 'c' blue, 'f' white, '?' anything else.
std::string ArtworkRow(const RgbaImage &image, uint32_t y) {
  // Converts the whole image on every call and keeps only row `y`.
  const std::vector<std::vector<uint32_t>> pixels = Pixels(image);
  std::string row;
  for (uint32_t pixel : pixels[y]) {
    switch (pixel) {
      case kClear:
        row += '.';
        break;
      case kBlack:
        row += '0';
        break;
      // Opaque pure blue.
      case 0x0000FFFF:
        row += 'c';
        break;
      case kWhite:
        row += 'f';
        break;
      default:
        row += '?';
        break;
    }
  }
  return row;
}

TEST(GroupImages, TheModulesIconsAndCursorMatchTheirArtwork) {
  const ResourceTable resources = PluginResources();
  // Each of the 16 icon numbers must decode to 32 x 32.
  for (uint16_t id = 16051; id <= 16066; ++id) {
    const std::optional<RgbaImage> icon = DecodeGroupImage(resources, GroupKind::Icon, id);
    ASSERT_TRUE(icon) << id;
    EXPECT_EQ(icon->width, 32u);
    EXPECT_EQ(icon->height, 32u);
  }
  // Three instances of the duplicate tool's grid, and the single-shot
  // tool's highlight.
  const std::optional<RgbaImage> duplicate = DecodeGroupImage(resources, GroupKind::Icon, 16051);
  ASSERT_TRUE(duplicate);
  EXPECT_EQ(ArtworkRow(*duplicate, 4), ".....0000.....0000.....0000.....");
  EXPECT_EQ(ArtworkRow(*duplicate, 7), "....0cccc0...0cccc0...0cccc0....");
  const std::optional<RgbaImage> singleShot = DecodeGroupImage(resources, GroupKind::Icon, 16063);
  ASSERT_TRUE(singleShot);
  EXPECT_EQ(ArtworkRow(*singleShot, 13), "........0ccfffffccccccc0........");

  const std::optional<RgbaImage> cursor = DecodeGroupImage(resources, GroupKind::Cursor, 16001);
  ASSERT_TRUE(cursor);
  EXPECT_EQ(cursor->hotSpotX, 16);
  EXPECT_EQ(cursor->hotSpotY, 15);
  EXPECT_EQ(ArtworkRow(*cursor, 0), "...............f0f..............");
  EXPECT_EQ(ArtworkRow(*cursor, 15), "f0000000000000ff0ff0000000000000");
  EXPECT_EQ(ArtworkRow(*cursor, 24), "...............f0f..f00f...f00f.");
}
#endif

}  // namespace
}  // namespace kavro::platform
