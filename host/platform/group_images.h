// The pixels of a module's icons and cursors, for a front end that draws
// them itself: the toolbox's buttons and the pointer over the canvas.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/platform/platform.h"
#include "host/platform/resource_groups.h"

namespace kavro::platform {

// The largest side of an image the host decodes, the largest an icon group
// can announce; it bounds what a hostile cursor group makes the host
// allocate.
inline constexpr uint32_t kMaxDecodedSide = 256;

struct RgbaImage {
  uint32_t width = 0;
  uint32_t height = 0;
  uint16_t hotSpotX = 0;  // cursors; 0 for icons
  uint16_t hotSpotY = 0;
  // width * height * 4 bytes, top row first, straight (not premultiplied)
  // alpha.
  std::vector<uint8_t> rgba;
};

// Decodes the image of icon or cursor group `id` that suits a toolbox button
// or a pointer best (the largest, then the deepest colour) as RGBA.
//
// A pixel the AND mask marks as clear has alpha 0, unless the image has 32
// bits per pixel with an alpha channel, which then gives every pixel's
// alpha. A monochrome image's inverting pixels (mask 1, colour 1) are drawn
// opaque black, as no RGBA picture can invert what lies beneath it. PNG
// pictures are not decoded: a group of PNG pictures only is refused.
//
// Returns nothing when the group is missing or cannot be decoded, and then
// sets `*problem` (when given) to why: ReadGroup's problem for a group it
// refuses ("missing" for a missing one), or the image's number and what is
// wrong with it.
std::optional<RgbaImage> DecodeGroupImage(const ModuleResources &resources, GroupKind kind,
                                          uint16_t id, std::string *problem = nullptr);

}  // namespace kavro::platform
