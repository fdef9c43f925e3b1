// Icon and cursor groups built in memory, for what the module tests' real
// resources do not hold: PNG pictures and groups of several images.
#include "host/platform/resource_groups.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace kavro::platform {
namespace {

class Resources final : public ModuleResources {
 public:
  void Add(uint16_t type, uint16_t id, std::vector<uint8_t> bytes) {
    resources_[{type, id}] = std::move(bytes);
  }
  std::span<const uint8_t> FindNumbered(uint16_t type, uint16_t id) const override {
    const auto found = resources_.find({type, id});
    if (found == resources_.end()) return {};
    return found->second;
  }

 private:
  std::map<std::pair<uint16_t, uint16_t>, std::vector<uint8_t>> resources_;
};

void Put(std::vector<uint8_t> &bytes, uint32_t value, int width, bool bigEndian = false) {
  for (int i = 0; i < width; ++i) {
    const int shift = 8 * (bigEndian ? width - 1 - i : i);
    bytes.push_back(static_cast<uint8_t>(value >> shift));
  }
}

// The start of a PNG picture: signature and header chunk (no pixels: the
// reader needs only the size).
std::vector<uint8_t> Png(uint32_t width, uint32_t height) {
  std::vector<uint8_t> bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Put(bytes, 13, 4, true);
  bytes.insert(bytes.end(), {'I', 'H', 'D', 'R'});
  Put(bytes, width, 4, true);
  Put(bytes, height, 4, true);
  bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
  return bytes;
}

// An uncompressed 1-bit bitmap with both masks.
std::vector<uint8_t> Bitmap(uint32_t width, uint32_t height) {
  std::vector<uint8_t> bytes;
  Put(bytes, 40, 4);
  Put(bytes, width, 4);
  Put(bytes, 2 * height, 4);
  Put(bytes, 1, 2);
  Put(bytes, 1, 2);
  // Header, two colours, then colour and mask rows of the same size.
  bytes.resize(40 + 2 * 4 + 2 * ((width + 31) / 32 * 4) * height);
  return bytes;
}

// An icon group of images (width, height, image number) with their sizes.
std::vector<uint8_t> IconGroup(const Resources &resources,
                               const std::vector<std::pair<uint32_t, uint16_t>> &images) {
  std::vector<uint8_t> bytes;
  Put(bytes, 0, 2);
  Put(bytes, 1, 2);
  Put(bytes, static_cast<uint32_t>(images.size()), 2);
  for (const auto &[side, id] : images) {
    const uint8_t stored = side == 256 ? 0 : static_cast<uint8_t>(side);
    bytes.insert(bytes.end(), {stored, stored, 0, 0});
    Put(bytes, 1, 2);
    Put(bytes, 32, 2);
    Put(bytes, static_cast<uint32_t>(resources.FindNumbered(kIconImageType, id).size()), 4);
    Put(bytes, id, 2);
  }
  return bytes;
}

TEST(ResourceGroups, ReadEveryImageOfAGroupBitmapOrPng) {
  Resources resources;
  resources.Add(kIconImageType, 1, Bitmap(16, 16));
  resources.Add(kIconImageType, 2, Png(256, 256));
  resources.Add(kIconGroupType, 10, IconGroup(resources, {{16, 1}, {256, 2}}));
  const GroupReading reading = ReadGroup(resources, GroupKind::Icon, 10);
  EXPECT_EQ(reading.problem, "");
  ASSERT_EQ(reading.images.size(), 2u);
  EXPECT_EQ(reading.images[0].width, 16u);
  EXPECT_EQ(reading.images[1].id, 2);
  EXPECT_EQ(reading.images[1].height, 256u);
  EXPECT_EQ(ReadGroup(resources, GroupKind::Icon, 11).problem, "missing");
  EXPECT_EQ(ReadGroup(resources, GroupKind::Cursor, 10).problem, "missing");
}

TEST(ResourceGroups, RefuseABadImageAfterGoodOnes) {
  Resources resources;
  resources.Add(kIconImageType, 1, Bitmap(16, 16));
  resources.Add(kIconImageType, 2, Png(48, 48));
  resources.Add(kIconImageType, 3, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0});
  resources.Add(kIconGroupType, 10, IconGroup(resources, {{16, 1}, {32, 2}}));
  resources.Add(kIconGroupType, 11, IconGroup(resources, {{16, 1}, {48, 3}}));
  const GroupReading wrongSize = ReadGroup(resources, GroupKind::Icon, 10);
  EXPECT_EQ(wrongSize.problem, "image 2: 48 x 48 pixels, the group says 32 x 32");
  EXPECT_TRUE(wrongSize.images.empty());
  EXPECT_EQ(ReadGroup(resources, GroupKind::Icon, 11).problem,
            "image 3: the PNG picture has no header");
}

}  // namespace
}  // namespace kavro::platform
