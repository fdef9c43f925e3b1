// The seam's fixed values: codes spelled as four characters, record layouts.
#include <gtest/gtest.h>

#include <cstddef>
#include <type_traits>

#include "hostapi/ai_tool_suite.h"
#include "hostapi/kv_message.h"

namespace {

// The seam's integer constants carry the types the records and suites take,
// so that C++ code mixes them with those types without a cast.
static_assert(std::is_same_v<decltype(kvNoErr), const KvError>);
static_assert(std::is_same_v<decltype(kvBadParameterErr), const KvError>);
static_assert(std::is_same_v<decltype(kvAIToolSuiteVersion), const int32_t>);
static_assert(std::is_same_v<decltype(kvNewToolGroup), const int16_t>);
static_assert(std::is_same_v<decltype(kvPlaceAboveAll), const int16_t>);
// String constants can be read at compile time.
static_assert(kvCallerTool[0] == 'A' && sizeof kvCallerTool == sizeof "AI Tool");

TEST(HostApiCodes, FourCharacterCodesHoldTheFirstCharacterHighest) {
  EXPECT_EQ(KV_FOUR_CHAR('S', 'T', 'O', 'P'), 0x53544F50);
  EXPECT_EQ(kvCancelledErr, 0x53544F50);
  EXPECT_EQ(kvSilentErr, 0x53214664);
  EXPECT_EQ(kvIconErr, 0x2169636F);
  EXPECT_EQ(KV_FOUR_CHAR('!', 'i', 'c', 'o'), kvIconErr);
}

TEST(HostApiLayout, ToolMessageExtendsTheMessageRecord) {
  EXPECT_EQ(offsetof(KvToolMessage, base), 0u);
  EXPECT_EQ(offsetof(KvToolMessage, tool), sizeof(KvMessage));
  EXPECT_EQ(offsetof(KvToolMessage, cursorX), sizeof(KvMessage) + 4);
  EXPECT_EQ(offsetof(KvToolMessage, cursorY), sizeof(KvMessage) + 8);
  EXPECT_EQ(sizeof(KvToolHandle), 4u);
  EXPECT_EQ(sizeof(KvIconRef), 4u);
}

TEST(HostApiLayout, GeometryRecordsAreSinglePrecision) {
  EXPECT_EQ(sizeof(KvPoint), 8u);
  EXPECT_EQ(sizeof(KvRect), 16u);
  EXPECT_EQ(sizeof(KvMatrix), 24u);
  EXPECT_EQ(offsetof(KvAddToolData, icon), 2 * sizeof(void *) + 4);
}

}  // namespace
