#include "host/platform/group_images.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "host/platform/little_endian.h"

namespace kavro::platform {
namespace {

using Rgba = std::array<uint8_t, 4>;

constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kOpaqueBlack{0, 0, 0, 255};

bool Decodable(const GroupImage &image) {
  return image.bitmap && image.width <= kMaxDecodedSide && image.height <= kMaxDecodedSide;
}

// The decodable image that suits best: the largest, then the deepest.
const GroupImage *BestImage(const std::vector<GroupImage> &images) {
  const auto rank = [](const GroupImage &image) {
    return std::pair(uint64_t{image.width} * image.height, image.bitmap->bitCount);
  };
  const GroupImage *best = nullptr;
  for (const GroupImage &image : images) {
    if (Decodable(image) && (best == nullptr || rank(image) > rank(*best))) best = &image;
  }
  return best;
}

// Why no image of a group can be decoded.
std::string NoDecodableImage(const std::vector<GroupImage> &images, GroupKind kind) {
  for (const GroupImage &image : images) {
    if (image.bitmap) {
      return "image " + std::to_string(image.id) + ": " + std::to_string(image.width) + " x " +
             std::to_string(image.height) + " pixels, more than the " +
             std::to_string(kMaxDecodedSide) + " x " + std::to_string(kMaxDecodedSide) +
             " the host decodes";
    }
  }
  return kind == GroupKind::Icon ? "PNG icon images are not decoded"
                                 : "PNG cursor images are not decoded";
}

// The value of pixel `x` of a row of 1, 4 or 8 bits per pixel, the leftmost
// pixel in a byte's high bits.
uint32_t PackedValue(std::span<const uint8_t> row, uint32_t x, uint16_t bitCount) {
  const size_t bit = size_t{x} * bitCount;
  const auto shift = static_cast<unsigned>(8 - bitCount - bit % 8);
  return (row[bit / 8] >> shift) & ((1u << bitCount) - 1);
}

uint8_t WidenFiveBits(uint32_t value) { return static_cast<uint8_t>(value << 3 | value >> 2); }

// The colour of pixel `x` of a row of 16, 24 or 32 bits per pixel (stored
// blue first); alpha as stored for 32 bits, else opaque.
Rgba DirectColour(std::span<const uint8_t> row, uint32_t x, uint16_t bitCount) {
  const size_t at = size_t{x} * (bitCount / 8);
  switch (bitCount) {
    case 16: {
      const uint16_t value = Word(row, at);  // 5 bits each of red, green and blue
      return {WidenFiveBits(value >> 10 & 31), WidenFiveBits(value >> 5 & 31),
              WidenFiveBits(value & 31), 255};
    }
    case 24:
      return {row[at + 2], row[at + 1], row[at], 255};
    default:
      return {row[at + 2], row[at + 1], row[at], row[at + 3]};
  }
}

// The pixels of a bitmap image, top row first (the data holds its rows
// bottom-up).
class BitmapPixels {
 public:
  explicit BitmapPixels(const GroupImage &image)
      : image_(image), layout_(*image.bitmap), alphaChannel_(HasAlphaChannel()) {}

  // The colour of pixel (x, y); nothing when it names a colour past the
  // colour table.
  std::optional<Rgba> At(uint32_t x, uint32_t y) const {
    const bool clear = PackedValue(MaskRow(y), x, 1) != 0;
    if (layout_.bitCount > 8) {
      const Rgba colour = DirectColour(ColourRow(y), x, layout_.bitCount);
      if (alphaChannel_) return colour;
      return clear ? kClear : Rgba{colour[0], colour[1], colour[2], 255};
    }
    const uint32_t index = PackedValue(ColourRow(y), x, layout_.bitCount);
    if (index >= layout_.colours) return std::nullopt;
    // A clear pixel of colour 1 in a monochrome image inverts what lies
    // beneath it.
    if (clear) return layout_.bitCount == 1 && index == 1 ? kOpaqueBlack : kClear;
    return TableColour(index);
  }

 private:
  size_t Stored(uint32_t y) const { return image_.height - 1 - y; }
  std::span<const uint8_t> ColourRow(uint32_t y) const {
    return image_.picture.subspan(layout_.ColourBits() + Stored(y) * layout_.colourRow,
                                  layout_.colourRow);
  }
  std::span<const uint8_t> MaskRow(uint32_t y) const {
    return image_.picture.subspan(layout_.MaskBits(image_.height) + Stored(y) * layout_.maskRow,
                                  layout_.maskRow);
  }
  Rgba TableColour(uint32_t index) const {
    const size_t at = layout_.colourTable + size_t{index} * 4;
    return {image_.picture[at + 2], image_.picture[at + 1], image_.picture[at], 255};
  }
  // True when a 32-bit image's fourth bytes hold an alpha channel: some
  // pixel has a non-zero one. Older 32-bit images leave them all zero and
  // use the mask.
  bool HasAlphaChannel() const {
    if (layout_.bitCount != 32) return false;
    for (uint32_t y = 0; y < image_.height; ++y) {
      const std::span<const uint8_t> row = ColourRow(y);
      for (uint32_t x = 0; x < image_.width; ++x) {
        if (row[size_t{x} * 4 + 3] != 0) return true;
      }
    }
    return false;
  }

  const GroupImage &image_;
  const BitmapLayout &layout_;
  bool alphaChannel_;
};

// Decodes the pixels of a bitmap image into `out`, already sized for them;
// a problem when a pixel names a colour past the colour table.
std::string DecodeBitmap(const GroupImage &image, RgbaImage *out) {
  const BitmapPixels pixels(image);
  uint8_t *next = out->rgba.data();
  for (uint32_t y = 0; y < image.height; ++y) {
    for (uint32_t x = 0; x < image.width; ++x) {
      const std::optional<Rgba> colour = pixels.At(x, y);
      if (!colour) {
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) +
               ") names a colour past the table of " + std::to_string(image.bitmap->colours);
      }
      next = std::copy(colour->begin(), colour->end(), next);
    }
  }
  return {};
}

}  // namespace

std::optional<RgbaImage> DecodeGroupImage(const ModuleResources &resources, GroupKind kind,
                                          uint16_t id, std::string *problem) {
  const auto refuse = [problem](std::string why) {
    if (problem != nullptr) *problem = std::move(why);
    return std::nullopt;
  };
  const GroupReading reading = ReadGroup(resources, kind, id);
  if (!reading.problem.empty()) return refuse(reading.problem);
  const GroupImage *image = BestImage(reading.images);
  if (image == nullptr) return refuse(NoDecodableImage(reading.images, kind));
  RgbaImage decoded{image->width, image->height, image->hotSpotX, image->hotSpotY, {}};
  decoded.rgba.resize(size_t{image->width} * image->height * 4);
  if (std::string why = DecodeBitmap(*image, &decoded); !why.empty()) {
    return refuse("image " + std::to_string(image->id) + ": " + why);
  }
  return decoded;
}

}  // namespace kavro::platform
