/*
 * Parses a compiled .res file into resources of type, name, language and data, then answers
 * lookups by type and name, numbered string-table entries and icon groups. Each record holds two
 * size dwords, then a type and a name, each either numbered or a NUL-terminated UTF-16 name. A
 * 16-byte tail follows at the next dword boundary, then the data, and the next record starts at
 * the dword boundary after it. CheckParsedResources validates the numbered icon and cursor groups,
 * dialogs and string blocks of a parsed table and throws on the first bad one.
 */
#include "host/resources.h"

#include <array>
#include <string_view>

#include "host/dialog_frame.h"
#include "host/host_error.h"
#include "host/platform/little_endian.h"

namespace kavro::host {
namespace {

// As the first word of an id, this marks a numbered id: a 16-bit number follows, four bytes in
// all; otherwise the words up to a NUL form a name.
constexpr uint16_t kOrdinalMarker = 0xFFFF;
// After type and name: data version, memory flags, language, version and
// characteristics.
constexpr size_t kHeaderTailSize = 16;
constexpr size_t kStringsPerBlock = 16;

// For example, 13 rounds up to 16, and 16 stays 16.
size_t AlignToDword(size_t offset) { return (offset + 3) & ~size_t{3}; }

using platform::Dword;
using platform::Word;

// Reads one record of a .res file; `Fail` throws with the record's place.
class RecordReader {
 public:
  RecordReader(std::span<const uint8_t> bytes, const std::string &origin, size_t offset, int index)
      : bytes_(bytes), origin_(origin), offset_(offset), index_(index) {}

  // index counts records from 0, including the format marker, and offset_ is the record's first
  // byte.
  [[noreturn]] void Fail(std::string_view what) const {
    throw HostError(origin_ + ": resource record " + std::to_string(index_) + " at offset " +
                    std::to_string(offset_) + ": " + std::string(what));
  }

  // Reads a type or a name at `*pos`, which may not reach `end`.
  ResourceId ReadId(size_t *pos, size_t end) const {
    if (*pos + 2 > end) Fail("header ends inside a type or name");
    if (Word(bytes_, *pos) == kOrdinalMarker) {
      if (*pos + 4 > end) Fail("header ends inside a type or name");
      const uint16_t number = Word(bytes_, *pos + 2);
      *pos += 4;
      return ResourceId::Number(number);
    }
    std::u16string name;
    for (;;) {
      // Every unit is checked against end, so a name with no NUL before the header's end fails
      // here.
      if (*pos + 2 > end) Fail("unterminated type or name");
      const char16_t c = Word(bytes_, *pos);
      *pos += 2;
      if (c == 0) break;
      name.push_back(c);
    }
    return ResourceId::Name(std::move(name));
  }

 private:
  std::span<const uint8_t> bytes_;
  const std::string &origin_;
  size_t offset_;
  int index_;
};

// The sixteen strings of a string block: each a length word and that many
// UTF-16 units. Nothing when the block does not hold all sixteen.
std::optional<std::array<std::u16string, kStringsPerBlock>> StringBlock(
    std::span<const uint8_t> block) {
  std::array<std::u16string, kStringsPerBlock> strings;
  size_t pos = 0;
  for (std::u16string &text : strings) {
    if (pos + 2 > block.size()) return std::nullopt;
    const size_t length = Word(block, pos);
    pos += 2;
    // Written as a subtraction from the size, which pos never exceeds, so a large length cannot
    // overflow the check; bytes after the sixteenth string are ignored.
    if (2 * length > block.size() - pos) return std::nullopt;
    for (size_t i = 0; i < length; ++i) text.push_back(Word(block, pos + 2 * i));
    pos += 2 * length;
  }
  return strings;
}

}  // namespace

ResourceTable ResourceTable::Parse(std::span<const uint8_t> bytes, const std::string &origin) {
  ResourceTable table;
  size_t offset = 0;
  for (int index = 0; offset < bytes.size(); ++index) {
    const RecordReader record(bytes, origin, offset, index);
    if (bytes.size() - offset < 8) record.Fail("truncated record sizes");
    const uint32_t dataSize = Dword(bytes, offset);
    const uint32_t headerSize = Dword(bytes, offset + 4);
    // headerSize counts from the record's start, so it includes the eight size bytes; a value
    // below ten leaves no room for a type, and ReadId fails.
    if (headerSize > bytes.size() - offset) record.Fail("header runs past the end of the data");
    const size_t headerEnd = offset + headerSize;
    size_t pos = offset + 8;
    ResourceId type = record.ReadId(&pos, headerEnd);
    ResourceId name = record.ReadId(&pos, headerEnd);
    pos = AlignToDword(pos);
    if (pos + kHeaderTailSize > headerEnd) record.Fail("header too short");
    // In the tail, the data version dword and the memory flags word come first, so language sits
    // at offset 6.
    const uint16_t language = Word(bytes, pos + 6);
    if (dataSize > bytes.size() - headerEnd) record.Fail("data runs past the end of the data");
    // The compiler starts every file with an empty record that only marks
    // the format.
    const bool formatMarker =
        dataSize == 0 && type == ResourceId::Number(0) && name == ResourceId::Number(0);
    if (!formatMarker) {
      const auto data = bytes.subspan(headerEnd, dataSize);
      table.resources_.push_back(
          {std::move(type), std::move(name), language, {data.begin(), data.end()}});
    }
    // This may land past the end when the last record's padding is missing; the loop then stops
    // without error.
    offset = AlignToDword(headerEnd + dataSize);
  }
  return table;
}

// A linear search: the first match wins among duplicates, and language is not considered.
const Resource *ResourceTable::Find(const ResourceId &type, const ResourceId &name) const {
  for (const Resource &resource : resources_) {
    if (resource.type == type && resource.name == name) return &resource;
  }
  return nullptr;
}

std::span<const uint8_t> ResourceTable::FindNumbered(uint16_t type, uint16_t id) const {
  const Resource *resource = Find(ResourceId::Number(type), ResourceId::Number(id));
  if (resource == nullptr) return {};
  return resource->data;
}

// Strings 0 to 15 sit in block 1, and string 17 is entry 1 of block 2. A missing block gives an
// empty span, which StringBlock rejects. So a missing block, a short block and an empty string all
// give nothing.
std::optional<std::string> ResourceTable::String(uint16_t id) const {
  const auto block =
      StringBlock(FindNumbered(kResString, static_cast<uint16_t>(id / kStringsPerBlock + 1)));
  if (!block || (*block)[id % kStringsPerBlock].empty()) return std::nullopt;
  return Utf8FromUtf16((*block)[id % kStringsPerBlock]);
}

bool ResourceTable::HasIcon(uint16_t id) const {
  return platform::ReadGroup(*this, platform::GroupKind::Icon, id).problem.empty();
}

void CheckParsedResources(const ResourceTable &resources, const std::string &origin) {
  const auto fail = [&](const std::string &what) { throw HostError(origin + ": " + what); };
  for (const Resource &resource : resources.All()) {
    // Only numbered resources are ever looked up.
    if (!resource.type.number || !resource.name.number) continue;
    const uint16_t id = *resource.name.number;
    const std::string number = std::to_string(id);
    switch (*resource.type.number) {
      case kResIconGroup:
      case kResCursorGroup: {
        const bool icon = *resource.type.number == kResIconGroup;
        const platform::GroupReading reading = platform::ReadGroup(
            resources, icon ? platform::GroupKind::Icon : platform::GroupKind::Cursor, id);
        if (!reading.problem.empty()) {
          fail((icon ? "icon group " : "cursor group ") + number + ": " + reading.problem);
        }
        break;
      }
      case kResDialog:
        ParseDialogFrame(resource.data, origin + ": dialog frame " + number);
        break;
      case kResString:
        // Blocks are numbered from 1: string n is in block n / 16 + 1.
        if (id != 0 && !StringBlock(resource.data)) {
          // Block 3 reports strings 32 to 47; block 0 is skipped above, as String never asks for
          // it.
          const size_t first = (size_t{id} - 1) * kStringsPerBlock;
          fail("string block " + number + " (strings " + std::to_string(first) + " to " +
               std::to_string(first + kStringsPerBlock - 1) + "): cut short");
        }
        break;
      default:
        break;
    }
  }
}

// Joins a high surrogate and the low one after it into one code point, turns any other surrogate
// into U+FFFD, and writes one to four UTF-8 bytes by range.
std::string Utf8FromUtf16(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      // For example, D83D then DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as four
      // bytes.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace kavro::host
