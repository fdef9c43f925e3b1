// Icons and cursors in a module's resources, read as the system reads them.
// A group resource lists the images of one icon or cursor (size, colour
// depth, byte count and the resource number of each image); an image is a
// bitmap (header, colour table, colour bits, mask bits) or a PNG picture,
// and a cursor image starts with its hot spot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/platform/platform.h"

namespace kavro::platform {

// Resource types of icons and cursors.
inline constexpr uint16_t kCursorImageType = 1;
inline constexpr uint16_t kIconImageType = 3;
inline constexpr uint16_t kCursorGroupType = 12;
inline constexpr uint16_t kIconGroupType = 14;

enum class GroupKind { Icon, Cursor };

// Where the parts of a bitmap image lie, as offsets from its start. ReadGroup
// gives a layout only when the bitmap holds every byte of it.
struct BitmapLayout {
  uint16_t bitCount = 0;   // 1, 4, 8, 16, 24 or 32
  size_t colourTable = 0;  // the header's end
  size_t colours = 0;      // entries of four bytes: blue, green, red, unused
  size_t colourRow = 0;    // bytes of a row of colour bits, padded to four
  size_t maskRow = 0;      // bytes of a row of the mask (one bit a pixel, 1 = clear)

  size_t ColourBits() const { return colourTable + colours * 4; }
  size_t MaskBits(uint32_t height) const { return ColourBits() + colourRow * height; }
};

// One image of a group, as its group entry and its own header agree on it.
struct GroupImage {
  uint16_t id;  // the image's resource number
  uint32_t width;
  uint32_t height;
  uint16_t hotSpotX;  // cursors only
  uint16_t hotSpotY;
  // The bitmap or PNG picture (after a cursor's hot spot), inside the
  // resources: valid while they are.
  std::span<const uint8_t> picture;
  std::optional<BitmapLayout> bitmap;  // nothing for a PNG picture
};

// What reading a group found: its images, or why it cannot be used.
struct GroupReading {
  std::vector<GroupImage> images;  // at least one when `problem` is empty
  std::string problem;             // empty for a sound group
};

// Reads group `id` of `kind` and every image it lists, checking each image's
// size and header against the group's entry (and a cursor's hot spot
// against its size). A missing group is a problem too.
GroupReading ReadGroup(const ModuleResources &resources, GroupKind kind, uint16_t id);

}  // namespace kavro::platform
