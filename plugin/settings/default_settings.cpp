/*
 * Fills the per-tool arrays and the single-shot parameters of the settings block with their
 * start-up defaults. WriteDefaultSettings calls three writers, and each gives every per-tool array
 * a table with one optional value per dialog tool. WriteColumns copies only the engaged entries
 * into the first kDialogToolCount slots, so a tool given kNo keeps what the block held, as do
 * slots 11 to 19. The four writers touch disjoint fields, so their order does not change the
 * result.
 */
#include "plugin/settings/default_settings.h"

#include <array>
#include <optional>

#include "portable/bit_cast.h"

namespace kavro {

namespace {

// The defaults of one per-tool setting, one column per tool with an options
// dialog.
template <typename T>
using PerTool = std::array<std::optional<T>, kDialogToolCount>;

// A setting that a tool does not use gets no default; its entry keeps what
// the fresh block held.
constexpr std::nullopt_t kNo = std::nullopt;

// The single nearest to 0.7, spelled by its bits so that every compiler
// stores the same value.
constexpr float kSevenTenths = portable::BitCast<float>(0x3F333333u);

// Gives every dialog tool the same default: Everywhere(0.0f) yields eleven engaged 0.0f entries,
// one per tool from kDuplicate to kPainter.
template <typename T>
constexpr PerTool<T> Everywhere(T value) {
  PerTool<T> columns;
  columns.fill(value);
  return columns;
}

// Tool t's default lands in field[t]; for example, the 1000 in the last copies column goes to
// copies[10], which is kPainter's entry. Because the parameter is a reference to an array of
// exactly kToolSlots entries, an array of any other length does not compile.
template <typename T>
void WriteColumns(T (&field)[kToolSlots], const PerTool<T> &defaults) {
  for (int tool = 0; tool < kDialogToolCount; ++tool) {
    if (defaults[tool]) field[tool] = *defaults[tool];
  }
}

void WriteCounts(PluginGlobals &g) {
  WriteColumns(g.copies, PerTool<int32_t>{6, 10, 10, 10, 10, 10, 10, 10, 10, 5, 1000});
  // Each count default lies inside the range its tool's dialog allows: 0 twists for kScaledown (0
  // to 40), 1 for kBounce (1 to 40) and 3 spiral arms for kSpiral (1 to 50).
  WriteColumns(g.count, PerTool<int32_t>{6, kNo, kNo, 10, kNo, kNo, 0, 1, 3, 5, kNo});
  WriteColumns(g.edgeRotation,
               PerTool<int32_t>{kNo, kNo, kNo, 0, kNo, kNo, kNo, kNo, kNo, kNo, kNo});
}

void WriteMeasures(PluginGlobals &g) {
  WriteColumns(g.angle, Everywhere(0.0f));
  WriteColumns(g.jitter,
               PerTool<float>{0.0f, 0.0f, 0.0f, 0.0f, kNo, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
  // kRandom's column is kNo because its dialog has no scale number: kScaleRange covers
  // DialogToolsBut(kRandom), and rangeLow and rangeHigh serve as its minimum and maximum scale.
  WriteColumns(g.scale, PerTool<float>{100.0f, 100.0f, 100.0f, 100.0f, kNo, 100.0f, 90.0f, 90.0f,
                                       97.0f, 100.0f, 100.0f});
  // rangeLow and rangeHigh stand for different numbers per tool: minimum and maximum scale for
  // kRandom, initial gap and symbol decay for kCircular, and spiral decay (rangeLow only) for
  // kSpiral. Each default fits that tool's range, for example a gap of 0 within 0 to 2000.
  WriteColumns(g.rangeLow,
               PerTool<float>{kNo, kNo, kNo, kNo, 100.0f, 0.0f, kNo, kNo, 90.0f, kNo, kNo});
  WriteColumns(g.rangeHigh,
               PerTool<float>{kNo, kNo, kNo, kNo, 100.0f, 100.0f, kNo, kNo, kNo, kNo, kNo});
}

void WriteFlags(PluginGlobals &g) {
  WriteColumns(g.keepProportional,
               PerTool<int32_t>{kNo, kNo, kNo, kNo, 0, kNo, kNo, kNo, kNo, kNo, kNo});
  WriteColumns(g.lockHorizontal, PerTool<int32_t>{0, 0, 0, 0, kNo, 0, 0, 0, kNo, 0, 0});
  WriteColumns(g.trailCursor, PerTool<int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1});
  WriteColumns(g.scaleToBounds,
               PerTool<int32_t>{0, kNo, kNo, kNo, kNo, kNo, kNo, kNo, kNo, 0, kNo});
  WriteColumns(g.placeBeneath, Everywhere<int32_t>(0));
  WriteColumns(g.randomSkip, PerTool<int32_t>{0, 0, 0, 0, kNo, 0, 0, 0, 0, 0, 0});
  WriteColumns(g.randomSymbol, Everywhere<int32_t>(0));
  WriteColumns(g.paletteOrder, Everywhere<int32_t>(0));
  WriteColumns(g.alignSymbols, PerTool<int32_t>{0, kNo, kNo, kNo, kNo, 1, kNo, kNo, 1, kNo, 1});
  WriteColumns(g.angleFollowsCursor, Everywhere<int32_t>(0));
  WriteColumns(g.flipAlternate, Everywhere<int32_t>(0));
  WriteColumns(g.randomAngle, PerTool<int32_t>{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0});
  WriteColumns(g.reverseSpiral,
               PerTool<int32_t>{kNo, kNo, kNo, kNo, kNo, kNo, kNo, kNo, 0, kNo, kNo});
  WriteColumns(g.newLayer, Everywhere<int32_t>(0));
  WriteColumns(g.expandSymbol, Everywhere<int32_t>(0));
}

void WriteShotParams(ShotParams &shot) {
  // All three scale parameters take kSevenTenths, so they hold the same bits on every target.
  shot.starburstScale = kSevenTenths;
  shot.starburstSpacing = 50.0f;
  shot.starburstRings = 6;
  shot.starburstArms = 10;
  shot.crossScale = kSevenTenths;
  shot.crossSpacing = 50.0f;
  shot.crossRings = 6;
  shot.diagonalScale = kSevenTenths;
  shot.diagonalSpacing = 50.0f;
  shot.diagonalRings = 6;
  shot.ringRadius = 50.0f;
  shot.ringCount = 10;
}

}  // namespace

void WriteDefaultSettings(PluginGlobals &globals) {
  WriteCounts(globals);
  WriteMeasures(globals);
  WriteFlags(globals);
  WriteShotParams(globals.shotParams);
}

}  // namespace kavro
