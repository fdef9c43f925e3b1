/*
 * Reads an icon or cursor group resource and every image it lists, and checks each image against
 * its entry before handing it back as a span into the module's data. ReadGroup finds the group,
 * checks its header and that its size fits the image count exactly, then passes each entry through
 * ReadEntry and ReadImage. ReadImage fetches the image, splits off a cursor's hot spot, and sends
 * the rest to ReadPng or ReadBitmap according to its signature. The first problem stops the
 * reading, drops any images already read, and is returned prefixed with that image's number.
 */
#include "host/platform/resource_groups.h"

#include <array>
#include <span>

#include "host/platform/little_endian.h"

namespace kavro::platform {
namespace {

constexpr size_t kGroupHeaderSize = 6;
constexpr size_t kGroupEntrySize = 14;
constexpr uint16_t kIconGroupTag = 1;
constexpr uint16_t kCursorGroupTag = 2;
constexpr size_t kHotSpotSize = 4;  // before a cursor image's bitmap
constexpr size_t kBitmapHeaderSize = 40;
constexpr uint32_t kUncompressed = 0;  // BI_RGB
constexpr std::array<uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kPngHeaderEnd = 24;  // signature, chunk length and type, width, height

// PNG stores its width and height most significant byte first. The caller must ensure `offset + 4`
// is within the data.
uint32_t BigEndianDword(std::span<const uint8_t> bytes, size_t offset) {
  return static_cast<uint32_t>(bytes[offset]) << 24 |
         static_cast<uint32_t>(bytes[offset + 1]) << 16 |
         static_cast<uint32_t>(bytes[offset + 2]) << 8 | bytes[offset + 3];
}

// Takes 64-bit sizes so that the messages can show any width a header announces.
std::string Size(uint64_t width, uint64_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// What one group entry says of its image.
struct Entry {
  uint32_t width;
  uint32_t height;
  uint32_t bytes;
  uint16_t id;
};

// `entry` is exactly the 14 bytes of one entry; both kinds keep the byte count at offset 8 and the
// image number at offset 12. A cursor's word height of 64 reads as 32, and an odd height rounds
// down.
Entry ReadEntry(std::span<const uint8_t> entry, GroupKind kind) {
  if (kind == GroupKind::Cursor) {
    // The height counts both masks of the image.
    return {Word(entry, 0), Word(entry, 2) / 2u, Dword(entry, 8), Word(entry, 12)};
  }
  // Icon sizes are bytes, 0 meaning 256.
  const auto side = [](uint8_t value) { return value == 0 ? 256u : value; };
  // The bytes between offset 2 and offset 8 (colour count, planes and depth) are not read.
  return {side(entry[0]), side(entry[1]), Dword(entry, 8), Word(entry, 12)};
}

// The size of a PNG picture, or a problem.
std::string ReadPng(std::span<const uint8_t> picture, uint32_t *width, uint32_t *height) {
  // Needs all 24 bytes. The chunk length is read little-endian, but it is only compared with zero,
  // so the byte order does not matter.
  if (picture.size() < kPngHeaderEnd || Dword(picture, 8) == 0 ||
      std::string(picture.begin() + 12, picture.begin() + 16) != "IHDR") {
    return "the PNG picture has no header";
  }
  *width = BigEndianDword(picture, 16);
  *height = BigEndianDword(picture, 20);
  return {};
}

// The size and layout of a bitmap with its masks, checking that the data
// holds every pixel its header announces; or a problem.
std::string ReadBitmap(std::span<const uint8_t> bitmap, uint32_t *width, uint32_t *height,
                       BitmapLayout *layout) {
  if (bitmap.size() < kBitmapHeaderSize) return "the bitmap header is cut short";
  const uint32_t headerSize = Dword(bitmap, 0);
  const auto signedWidth = static_cast<int32_t>(Dword(bitmap, 4));
  const auto doubleHeight = static_cast<int32_t>(Dword(bitmap, 8));
  const uint16_t planes = Word(bitmap, 12);
  const uint16_t bitCount = Word(bitmap, 14);
  const uint32_t compression = Dword(bitmap, 16);
  const uint32_t coloursUsed = Dword(bitmap, 32);
  // A header longer than 40 bytes is accepted; the colour table then starts where the header says
  // it ends, which must lie within the data.
  if (headerSize < kBitmapHeaderSize || headerSize > bitmap.size()) {
    return "the bitmap header gives its own size as " + std::to_string(headerSize) + " bytes";
  }
  // Only positive widths and positive, even doubled heights pass, so a bitmap stored top row
  // first, which has a negative height, is refused.
  if (signedWidth <= 0 || doubleHeight <= 0 || doubleHeight % 2 != 0) {
    return "the bitmap header gives a size of " + std::to_string(signedWidth) + " x " +
           std::to_string(doubleHeight) + " (the height counting both masks)";
  }
  if (planes != 1 || compression != kUncompressed) {
    return "the bitmap is not an uncompressed bitmap of one plane";
  }
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
      bitCount != 32) {
    return "the bitmap has " + std::to_string(bitCount) + " bits per pixel";
  }
  // For indexed depths the table can hold at most 2^bitCount colours; above 8 bits it is optional
  // and may have up to 256 entries.
  const uint64_t maxColours = bitCount <= 8 ? uint64_t{1} << bitCount : 0;
  if (coloursUsed > maxColours && (bitCount <= 8 || coloursUsed > 256)) {
    return "the bitmap has a colour table of " + std::to_string(coloursUsed) + " colours";
  }
  *width = static_cast<uint32_t>(signedWidth);
  *height = static_cast<uint32_t>(doubleHeight) / 2;
  // A count of 0 means the full table at 8 bits or fewer and no table above. For example, 4 bits
  // with a count of 0 gives 16 entries (64 bytes).
  const uint64_t colours = coloursUsed != 0 ? coloursUsed : maxColours;
  // Rows are padded to four bytes: a width of 5 at 8 bits takes 8 colour bytes and 4 mask bytes
  // per row.
  const uint64_t colourRow = (uint64_t{*width} * bitCount + 31) / 32 * 4;
  const uint64_t maskRow = (uint64_t{*width} + 31) / 32 * 4;
  // Computed in 64 bits so that a huge width cannot wrap around to a small size. For example, a 4
  // x 4 image at 4 bits with a two-colour table needs 40 + 8 + (4 + 4) x 4 = 80 bytes.
  const uint64_t needed = headerSize + colours * 4 + (colourRow + maskRow) * *height;
  if (needed > bitmap.size()) {
    return "the bitmap header announces " + Size(*width, *height) + " pixels at " +
           std::to_string(bitCount) + " bits, " + std::to_string(needed) + " bytes, but the " +
           "bitmap has " + std::to_string(bitmap.size());
  }
  // Every figure is at most `needed`, which fits the data's size.
  *layout = {bitCount, headerSize, static_cast<size_t>(colours), static_cast<size_t>(colourRow),
             static_cast<size_t>(maskRow)};
  // An empty problem means that `width`, `height` and `layout` are all set.
  return {};
}

// Reads image `entry.id` and checks it against its entry; a problem is
// returned without the image's number.
std::string ReadImage(const ModuleResources &resources, GroupKind kind, const Entry &entry,
                      GroupImage *image) {
  const std::span<const uint8_t> bytes =
      resources.FindNumbered(kind == GroupKind::Icon ? kIconImageType : kCursorImageType, entry.id);
  // An empty image resource is treated the same as a missing one.
  if (bytes.empty()) return "no such image in the module";
  // The group's byte count must match exactly, and a cursor's count includes its hot spot.
  if (bytes.size() != entry.bytes) {
    return std::to_string(bytes.size()) + " bytes, the group says " + std::to_string(entry.bytes);
  }
  std::span<const uint8_t> picture = bytes;
  image->id = entry.id;
  if (kind == GroupKind::Cursor) {
    if (bytes.size() < kHotSpotSize) return "no room for the hot spot";
    image->hotSpotX = Word(bytes, 0);
    image->hotSpotY = Word(bytes, 2);
    picture = bytes.subspan(kHotSpotSize);
  }
  // Anything that does not start with the PNG signature is read as a bitmap.
  const bool png = picture.size() >= kPngSignature.size() &&
                   std::equal(kPngSignature.begin(), kPngSignature.end(), picture.begin());
  // The span points into the module's resources and stays valid only while they do.
  image->picture = picture;
  std::string problem;
  if (png) {
    problem = ReadPng(picture, &image->width, &image->height);
  } else {
    problem = ReadBitmap(picture, &image->width, &image->height, &image->bitmap.emplace());
  }
  if (!problem.empty()) return problem;
  // A cursor entry's height has already been halved, so it is compared with the bitmap's real
  // height.
  if (image->width != entry.width || image->height != entry.height) {
    return Size(image->width, image->height) + " pixels, the group says " +
           Size(entry.width, entry.height);
  }
  // The hot spot must lie strictly inside the image: in a 32 x 32 cursor, (31, 31) passes and (32,
  // 0) fails.
  if (kind == GroupKind::Cursor &&
      (image->hotSpotX >= image->width || image->hotSpotY >= image->height)) {
    return "hot spot (" + std::to_string(image->hotSpotX) + ", " + std::to_string(image->hotSpotY) +
           ") lies outside the " + Size(image->width, image->height) + " cursor";
  }
  return {};
}

}  // namespace

// A group that passes every check has at least one image, because a count of 0 is refused.
GroupReading ReadGroup(const ModuleResources &resources, GroupKind kind, uint16_t id) {
  const bool icon = kind == GroupKind::Icon;
  const std::span<const uint8_t> group =
      resources.FindNumbered(icon ? kIconGroupType : kCursorGroupType, id);
  GroupReading reading;
  if (group.empty()) {
    reading.problem = "missing";
    return reading;
  }
  // The group must hold the six-byte header, with a reserved word of 0 and the tag that matches
  // the requested kind.
  if (group.size() < kGroupHeaderSize || Word(group, 0) != 0 ||
      Word(group, 2) != (icon ? kIconGroupTag : kCursorGroupTag)) {
    reading.problem = icon ? "not an icon group" : "not a cursor group";
    return reading;
  }
  const uint16_t count = Word(group, 4);
  // The size must match exactly: two images need 6 + 2 x 14 = 34 bytes, so both trailing bytes and
  // missing entries are refused.
  if (count == 0 || group.size() != kGroupHeaderSize + count * kGroupEntrySize) {
    reading.problem =
        "lists " + std::to_string(count) + " images in " + std::to_string(group.size()) + " bytes";
    return reading;
  }
  for (size_t index = 0; index < count; ++index) {
    const Entry entry =
        ReadEntry(group.subspan(kGroupHeaderSize + index * kGroupEntrySize, kGroupEntrySize), kind);
    GroupImage image{};
    if (std::string problem = ReadImage(resources, kind, entry, &image); !problem.empty()) {
      // Images that were already read are dropped, so a reading with a problem never holds any
      // images.
      reading.images.clear();
      reading.problem = "image " + std::to_string(entry.id) + ": " + problem;
      return reading;
    }
    reading.images.push_back(image);
  }
  return reading;
}

}  // namespace kavro::platform
