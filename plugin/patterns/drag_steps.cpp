#include "plugin/patterns/drag_steps.h"

#include <cmath>
#include <cstring>

#include "plugin/suites/host_suites.h"

namespace kavro {

namespace {

KvPoint ToPoint(const GlobalsPoint &point) { return KvPoint{point.x, point.y}; }

// A finite entry minus itself is 0; an infinite or NaN one gives NaN, and
// NaN stays in every sum. A matrix holds its four linear entries and its
// offset's pair side by side: they are read as two vectors, sixteen bytes and
// eight as the host's matrix calls write them, and folded into one pair, in
// which a lane that is not 0 holds a NaN.
bool IsFinite(const KvMatrix &matrix) {
  using Lanes = float __attribute__((vector_size(4 * sizeof(float))));
  using Pair = float __attribute__((vector_size(2 * sizeof(float))));
  using PairMask = int32_t __attribute__((vector_size(2 * sizeof(int32_t))));
  static_assert(sizeof(KvMatrix) == sizeof(Lanes) + sizeof(Pair));
  const auto *bytes = reinterpret_cast<const unsigned char *>(&matrix);
  Lanes linear;
  Pair offset;
  std::memcpy(&linear, bytes, sizeof linear);
  std::memcpy(&offset, bytes + sizeof linear, sizeof offset);
  const Lanes linearZeros = linear - linear;
  const Pair zeros = __builtin_shufflevector(linearZeros, linearZeros, 0, 1) +
                     __builtin_shufflevector(linearZeros, linearZeros, 2, 3) + (offset - offset);
  const PairMask notZero = zeros != 0.0f;
  uint64_t anyNotZero = 0;
  static_assert(sizeof anyNotZero == sizeof notZero);
  std::memcpy(&anyNotZero, &notZero, sizeof anyNotZero);
  return anyNotZero == 0;
}

// Deletes the instance being placed, as if it had never been created, and
// ends the figure; `code` is the failure that made it go (0 for a matrix that
// is not finite). When the instance cannot be deleted either, that failure is
// reported.
Flow TakeBackInstance(DragWork &work, KvError code) {
  const KvError deleted = sAIArt->DisposeArt(work.instance);
  work.instance = nullptr;
  if (code != kvNoErr) return EndWithFailure(work, code);
  if (deleted != kvNoErr) return EndWithFailure(work, deleted);
  return Flow::kEnd;
}

}  // namespace

Flow EndWithFailure(DragWork &work, KvError code) {
  if (work.result == kvNoErr) work.result = code;
  return Flow::kEnd;
}

Flow WhileFinite(float value) { return std::isfinite(value) ? Flow::kGoOn : Flow::kEnd; }

void ReadSteppedSettings(DragWork &work) {
  work.scale = gGlobals->scale[work.tool];
  work.jitter = gGlobals->jitter[work.tool];
}

bool IsPlain(const DragWork &work) {
  return !work.choices.AnySet() && !ScalesByPercent(work.scale) && work.jitter == 0.0f;
}

bool ModifierHeld(int32_t bit) { return (sADMTracker->GetModifiers(nullptr) & bit) != 0; }

void IncrementWrapping(int32_t &setting, int32_t limit, int32_t reset) {
  // Compared before adding, so that no stored value can overflow.
  setting = setting >= limit ? reset : setting + 1;
}

bool PaintingPaused(const DragWork &work) { return gGlobals->trailCursor[work.tool] != 0; }

void MoveOriginToCursor(const DragWork &work) {
  if (gGlobals->trailCursor[work.tool] != 0) gGlobals->downPoint = gGlobals->dragPoint;
}

KvPoint DownPoint() { return ToPoint(gGlobals->downPoint); }

KvPoint DragPoint() { return ToPoint(gGlobals->dragPoint); }

Offset DragVector() {
  return Offset{gGlobals->dragPoint.x - gGlobals->downPoint.x,
                gGlobals->dragPoint.y - gGlobals->downPoint.y};
}

void LockToSquare(Offset &drag) { drag.y = drag.x; }

void LockToAxis(Offset &drag) {
  const float angle = std::fabs(DirectionAngle(DragPoint(), DownPoint()));
  if (angle < kEighthTurn || angle > kThreeEighthsTurn) {
    drag.y = 0.0f;
  } else {
    drag.x = 0.0f;
  }
}

float DirectionAngle(KvPoint from, KvPoint to) { return sAIRealMath->PointAngle(&from, &to); }

float CursorAngle(const DragWork &work, KvPoint from, KvPoint to) {
  return gGlobals->angleFollowsCursor[work.tool] != 0 ? DirectionAngle(from, to) : 0.0f;
}

float Radians(float degrees) { return sAIRealMath->DegreesToRadians(degrees); }

bool DragIsEmpty(const DragWork &work) { return work.stepY == 0.0f && work.stepX == 0.0f; }

InstanceChoices ReadInstanceChoices(ToolIndex tool) {
  const PluginGlobals &globals = *gGlobals;
  return InstanceChoices{
      .randomSkip = globals.randomSkip[tool] != 0,
      .randomSymbol = globals.randomSymbol[tool] != 0,
      .paletteOrder = globals.paletteOrder[tool] != 0,
      .scaleToBounds = globals.scaleToBounds[tool] != 0,
      .placeBeneath = globals.placeBeneath[tool] != 0,
      .flipAlternate = globals.flipAlternate[tool] != 0,
      .randomAngle = globals.randomAngle[tool] != 0,
      .alignSymbols = globals.alignSymbols[tool] != 0,
      .expandSymbol = globals.expandSymbol[tool] != 0,
  };
}

float RandomDraw() { return sAIRandom->FloatRnd(); }

bool CoinUp() { return RandomDraw() > 0.5f; }

void ChooseRandomSymbol(DragWork &work) {
  const auto index = static_cast<int32_t>(RandomDraw() * static_cast<float>(work.symbolCount));
  sAISymbol->GetNthSymbol(index, &work.symbol, work.document);
}

void ChooseNextInPalette(DragWork &work) {
  int32_t &next = gGlobals->paletteIndex;
  sAISymbol->GetNthSymbol(next, &work.symbol, work.document);
  next += 1;
  if (next >= work.symbolCount) next = 0;
}

Flow MeasureCell(DragWork &work, CellScale &cell) {
  KvArtHandle definition = nullptr;
  if (KvError error = sAISymbol->GetSymbolDefinition(work.symbol, &definition)) {
    return EndWithFailure(work, error);
  }
  KvRect bounds{};
  if (KvError error = sAIArt->GetArtBounds(definition, &bounds)) {
    return EndWithFailure(work, error);
  }
  cell.sx = work.stepX / (bounds.right - bounds.left);
  cell.sy = work.stepY / (bounds.top - bounds.bottom);
  if (WhileFinite(cell.sx) == Flow::kEnd) return Flow::kEnd;
  return WhileFinite(cell.sy);
}

Flow CreateInstance(DragWork &work, KvPoint at, int16_t paintOrder) {
  const KvError code = sAISymbol->NewInstance(work.symbol, at, paintOrder, nullptr, &work.instance);
  return code == kvNoErr ? Flow::kGoOn : EndWithFailure(work, code);
}

Flow ReadMatrix(DragWork &work) {
  const KvError code = sAISymbol->GetInstanceMatrix(work.instance, &work.matrix);
  return code == kvNoErr ? Flow::kGoOn : TakeBackInstance(work, code);
}

void MoveToOrigin(DragWork &work, KvPoint pivot) {
  sAIRealMath->MatrixConcatTranslate(&work.matrix, -pivot.x, -pivot.y);
}

void ScaleToCell(DragWork &work, CellScale cell) {
  sAIRealMath->MatrixConcatScale(&work.matrix, cell.sx, cell.sy);
}

bool ScalesByPercent(float percent) {
  return portable::BitCast<uint32_t>(percent) != kHundredPercentBits && percent != 0.0f;
}

void ApplyPercent(DragWork &work) {
  const float factor = work.scale * kPercent;
  sAIRealMath->MatrixConcatScale(&work.matrix, factor, factor);
}

void ScaleByFactor(DragWork &work, float factor) {
  if (factor != 1.0f) sAIRealMath->MatrixConcatScale(&work.matrix, factor, factor);
}

void Rotate(DragWork &work, float radians) {
  sAIRealMath->MatrixConcatRotate(&work.matrix, radians);
}

namespace {

// One signed offset: the first draw decides the sign, the second the size.
float SignedDraw(float jitter, NegativeHalf negative) {
  const bool above = CoinUp();
  const float size = RandomDraw() * jitter;
  return above == (negative == NegativeHalf::kAboveHalf) ? -size : size;
}

}  // namespace

Offset DrawSignedJitter(const DragWork &work, NegativeHalf negative) {
  const float jitter = work.jitter;
  if (jitter == 0.0f) return Offset{};
  Offset offset;
  offset.x = SignedDraw(jitter, negative);
  offset.y = SignedDraw(jitter, negative);
  return offset;
}

Offset OneSidedJitter(const DragWork &work) {
  const float jitter = work.jitter;
  Offset offset;
  offset.y = RandomDraw() * jitter;
  offset.x = RandomDraw() * jitter;
  return offset;
}

void MoveToTarget(DragWork &work, KvPoint target) {
  sAIRealMath->MatrixConcatTranslate(&work.matrix, target.x, target.y);
}

Flow WriteMatrix(DragWork &work) {
  if (!IsFinite(work.matrix)) return TakeBackInstance(work, kvNoErr);
  const KvError code = sAISymbol->SetInstanceMatrix(work.instance, &work.matrix);
  if (code == kvNoErr) return Flow::kGoOn;
  // A finite matrix can still carry the art past what the document can hold:
  // the figure has then grown as far as numbers go, as with a non-finite one.
  return TakeBackInstance(work, code == kvOutOfRangeErr ? kvNoErr : code);
}

Flow ReplaceByPlainArt(DragWork &work) {
  KvArtHandle expanded = nullptr;
  // A failed expansion keeps the instance: the figure loses nothing.
  if (KvError error =
          sAISymbol->ExpandInstance(work.instance, kvPlaceAboveAll, nullptr, &expanded)) {
    return EndWithFailure(work, error);
  }
  if (KvError error = sAIArt->DisposeArt(work.instance)) {
    // The instance stays, so its plain copy goes: one of the two, never both.
    static_cast<void>(sAIArt->DisposeArt(expanded));
    return EndWithFailure(work, error);
  }
  return Flow::kGoOn;
}

void StepCopies(int32_t &count) { IncrementWrapping(count, 40, 2); }

void StepWrapping(float &setting, float step, float limit, float reset) {
  const float moved = setting + step;
  const bool passed = step > 0.0f ? moved > limit : moved < limit;
  setting = passed ? reset : moved;
}

bool ApplyCopiesKeys(const DragWork &work) {
  if (ModifierHeld(kvModifierShift)) {
    StepCopies(gGlobals->copies[work.tool]);
  } else if (ModifierHeld(kvModifierControl)) {
    return PaintingPaused(work);
  } else if (ModifierHeld(kvModifierOption)) {
    MoveOriginToCursor(work);
  }
  return false;
}

float GapStep(float distance, int32_t count) { return distance / static_cast<float>(count - 1); }

KvPoint OffsetBy(KvPoint point, Offset by) { return KvPoint{point.x + by.x, point.y + by.y}; }

void MoveBy(DragWork &work, Offset offset) {
  sAIRealMath->MatrixConcatTranslate(&work.matrix, offset.x, offset.y);
}

void ScaleEachAxis(DragWork &work, float sx, float sy) {
  sAIRealMath->MatrixConcatScale(&work.matrix, sx, sy);
}

float SquareRoot(float value) { return sAIRealMath->Sqrt(value); }

float Sine(float radians) { return sAIRealMath->Sin(radians); }

float Cosine(float radians) { return sAIRealMath->Cos(radians); }

}  // namespace kavro
