// The steps every pattern tool shares while the mouse is dragged: the working
// values of one drag message, the modifier keys, the drag geometry and the
// placement of one symbol instance.
//
// All arithmetic is single precision, in the order written here: running
// offsets and factors are accumulated by repeated float operations, and
// constants given as bit patterns are taken bit for bit. The host calls and
// the random draws happen in exactly the order of the calls a pattern makes.
//
// Every function here needs the host suites held and the settings block set.
#pragma once

#include <cstdint>

#include "hostapi/kv_types.h"
#include "plugin/settings/plugin_globals.h"
#include "portable/bit_cast.h"

namespace kavro {

// 0.01, the factor that turns a percentage into a scale factor.
inline constexpr float kPercent = portable::BitCast<float>(0x3C23D70Au);
// A scale of exactly 100 percent is recognised by its bits.
inline constexpr uint32_t kHundredPercentBits = 0x42C80000u;
// 6.283: the random turn of most patterns, a little short of a full turn.
inline constexpr float kRandomTurn = portable::BitCast<float>(0x40C90E56u);
// 2 pi, the random turn of the patterns that turn by a full circle.
inline constexpr float kFullTurn = portable::BitCast<float>(0x40C90FDBu);
// pi / 4 and 3 pi / 4: the borders between horizontal and vertical drags.
inline constexpr float kEighthTurn = portable::BitCast<float>(0x3F490FDBu);
inline constexpr float kThreeEighthsTurn = portable::BitCast<float>(0x4016CBE4u);

// The tool's choices that shape each instance. Only the options dialog
// changes them, never a modifier key, so a drag message reads them once
// rather than for every instance it places.
struct InstanceChoices {
  bool randomSkip = false;
  bool randomSymbol = false;
  bool paletteOrder = false;
  bool scaleToBounds = false;
  bool placeBeneath = false;
  bool flipAlternate = false;
  bool randomAngle = false;
  bool alignSymbols = false;
  bool expandSymbol = false;

  bool operator==(const InstanceChoices &) const = default;
  bool AnySet() const { return *this != InstanceChoices{}; }
};
InstanceChoices ReadInstanceChoices(ToolIndex tool);

// How the per-instance steps below treat the tool's choices: kTested reads
// each one from the drag's work, as every figure may; kPlain is for a figure
// that has checked that none is set and that its scale and jitter leave each
// instance as it is (IsPlain), so that its loop tests none of them for every
// instance. Both variants place exactly the same instances.
enum class Choices { kTested, kPlain };

// True when the figure must honour `choice`.
template <Choices kChoices>
constexpr bool Chosen(bool choice) {
  return kChoices == Choices::kTested && choice;
}

// The values one drag message works with. They live for one message only.
struct DragWork {
  ToolIndex tool = 0;         // the tool whose pattern runs; indexes its settings
  InstanceChoices choices{};  // the tool's, as the message found them
  KvDocumentHandle document = nullptr;
  KvSymbolHandle selectedSymbol = nullptr;  // none when the palette has no selection
  int32_t symbolCount = 0;
  float halfTurn = 0.0f;  // 180 degrees in radians, as the host converts it
  // The symbol of the next instance: the selected one until a choice replaces
  // it; the last choice stays for the instances that follow.
  KvSymbolHandle symbol = nullptr;
  KvArtHandle instance = nullptr;  // the instance being placed
  KvMatrix matrix{};               // its matrix, built up step by step
  float cursorAngle = 0.0f;
  float baseAngle = 0.0f;
  float stepX = 0.0f;
  float stepY = 0.0f;
  // The tool's scale (a percentage) and jitter as the modifier keys left them
  // (ReadSteppedSettings). Nothing a figure does while it places its
  // instances changes them, so each figure reads them once.
  float scale = 0.0f;
  float jitter = 0.0f;
  // What the message returns: the first failure met, 0 while there is none.
  // A later success never replaces a failure.
  KvError result = kvNoErr;
};

// What a placement step tells its figure: go on with the next instance, or
// end the figure here. A step ends the figure when a host call fails (its code
// becomes the running result unless an earlier failure holds it) or when the
// instance's numbers are no longer finite (the running result stays as it
// is: the figure is drawn as far as numbers go). Either way no instance stays
// with a matrix the module did not mean to give it.
enum class [[nodiscard]] Flow{kGoOn, kEnd};

// Records `code` as the running result unless a failure is there already, and
// ends the figure.
Flow EndWithFailure(DragWork &work, KvError code);
// The shared check on the running sizes and distances of a figure: a value
// that is no longer finite ends the figure before its instance is made.
Flow WhileFinite(float value);

// An offset added to an instance's target.
struct Offset {
  float x = 0.0f;
  float y = 0.0f;
};

// --- Modifier keys -----------------------------------------------------------

// Takes the tool's scale and jitter into `work`; called by every figure that
// uses them, once its modifier keys have stepped them.
void ReadSteppedSettings(DragWork &work);
// Whether none of the tool's choices is set and its scale and jitter, as
// read, leave every instance as it is: the figure may then take its
// Choices::kPlain loop.
bool IsPlain(const DragWork &work);
// Reads the modifier keys afresh and tells whether `bit` is held.
bool ModifierHeld(int32_t bit);
// The counters the keys step go up by one; past `limit` they start again at
// `reset`. The new value is stored in `setting`.
void IncrementWrapping(int32_t &setting, int32_t limit, int32_t reset);
// The pause key of a painting tool: true when the message must place nothing
// and end at once, which is so only while the tool leaves a trail.
bool PaintingPaused(const DragWork &work);
// The move key of a painting tool: while the tool leaves a trail, the pattern's
// origin jumps to the cursor.
void MoveOriginToCursor(const DragWork &work);

// --- Geometry ----------------------------------------------------------------

KvPoint DownPoint();
KvPoint DragPoint();
// From the mouse-down point to the cursor.
Offset DragVector();
// The vertical extent follows the horizontal drag distance.
void LockToSquare(Offset &drag);
// The drag becomes horizontal or vertical, whichever is nearer; an exact
// diagonal counts as vertical.
void LockToAxis(Offset &drag);
// Direction of the vector from `from` to `to`, in radians, as the host
// measures it.
float DirectionAngle(KvPoint from, KvPoint to);
// The direction from `from` to `to` while the tool's angle follows the
// cursor, otherwise 0.
float CursorAngle(const DragWork &work, KvPoint from, KvPoint to);
float Radians(float degrees);
// True when the pattern's steps are both exactly 0: nothing to place.
bool DragIsEmpty(const DragWork &work);

// --- Placement of one instance -------------------------------------------------

// A draw of the host's random numbers, 0 <= r < 1.
float RandomDraw();
// A draw above one half: the coin of skips and signs.
bool CoinUp();

// Draws the tool's random skip: true when this instance is left out.
template <Choices kChoices = Choices::kTested>
bool SkipsInstance(const DragWork &work) {
  return Chosen<kChoices>(work.choices.randomSkip) && CoinUp();
}

// The symbol of the next instance by a random draw, and the next one in the
// palette's order. A failed look-up leaves the symbol as it was.
void ChooseRandomSymbol(DragWork &work);
void ChooseNextInPalette(DragWork &work);
// Picks the symbol of the next instance: random, in palette order, or the
// current one.
template <Choices kChoices = Choices::kTested>
void ChooseSymbol(DragWork &work) {
  if (Chosen<kChoices>(work.choices.randomSymbol)) {
    ChooseRandomSymbol(work);
  } else if (Chosen<kChoices>(work.choices.paletteOrder)) {
    ChooseNextInPalette(work);
  }
}

// The scaling that makes the current symbol's defining art fill one cell of
// `stepX` by `stepY`. Negative steps mirror the instance.
struct CellScale {
  float sx = 1.0f;
  float sy = 1.0f;
};
// Measures the current symbol's definition; a failed look-up ends the figure
// with its code, and a cell the symbol cannot be fitted to (a definition
// without width or height) ends it quietly.
Flow MeasureCell(DragWork &work, CellScale &cell);

// Paint order of the tool's instances: below all art or above all art.
template <Choices kChoices = Choices::kTested>
int16_t InstancePaintOrder(const DragWork &work) {
  return Chosen<kChoices>(work.choices.placeBeneath) ? kvPlaceBelowAll : kvPlaceAboveAll;
}
// Creates an instance of the current symbol centred on `at`. A failure ends
// the figure with its code.
Flow CreateInstance(DragWork &work, KvPoint at, int16_t paintOrder);
// Reads the new instance's matrix. An instance whose matrix cannot be read is
// deleted again and the figure ends with the code.
Flow ReadMatrix(DragWork &work);
// Moves `pivot` to the origin, so that scalings and rotations turn the
// instance about it.
void MoveToOrigin(DragWork &work, KvPoint pivot);
void ScaleToCell(DragWork &work, CellScale cell);
// The start of every grid cell's instance: picks the symbol, creates the
// instance at `pivot` and moves the pivot to the origin; when the tool fits
// instances to their cells, measures the symbol first and scales it to one
// cell. Ends the figure as the steps it takes do.
template <Choices kChoices = Choices::kTested>
Flow StartCellInstance(DragWork &work, KvPoint pivot) {
  ChooseSymbol<kChoices>(work);
  const bool fitToCell = Chosen<kChoices>(work.choices.scaleToBounds);
  CellScale cell;
  if (fitToCell && MeasureCell(work, cell) == Flow::kEnd) return Flow::kEnd;
  if (CreateInstance(work, pivot, InstancePaintOrder<kChoices>(work)) == Flow::kEnd) {
    return Flow::kEnd;
  }
  if (ReadMatrix(work) == Flow::kEnd) return Flow::kEnd;
  MoveToOrigin(work, pivot);
  if (fitToCell) ScaleToCell(work, cell);
  return Flow::kGoOn;
}
// Whether the tool's percentage scales the instances: 0 leaves them as they
// are, like 100.
bool ScalesByPercent(float percent);
// The tool's percentage, when it scales the instances.
void ApplyPercent(DragWork &work);
template <Choices kChoices = Choices::kTested>
void ScaleByPercent(DragWork &work) {
  if (kChoices == Choices::kTested && ScalesByPercent(work.scale)) ApplyPercent(work);
}
// A factor of its own; anything but exactly 1 is applied, so 0 collapses the
// instance to a point.
void ScaleByFactor(DragWork &work, float factor);
void Rotate(DragWork &work, float radians);
// Half a turn for the odd instances when the tool flips alternate ones.
template <Choices kChoices = Choices::kTested>
void FlipAlternate(DragWork &work, int32_t instanceIndex) {
  if (Chosen<kChoices>(work.choices.flipAlternate) && instanceIndex % 2 == 1) {
    Rotate(work, work.halfTurn);
  }
}
// A random turn of up to `fullTurn` when the tool asks for one.
template <Choices kChoices = Choices::kTested>
void RotateRandomly(DragWork &work, float fullTurn) {
  if (Chosen<kChoices>(work.choices.randomAngle)) Rotate(work, RandomDraw() * fullTurn);
}
// Turns the instance along the direction from `from` to its target when the
// tool aligns its symbols.
template <Choices kChoices = Choices::kTested>
void AlignAlong(DragWork &work, KvPoint from, KvPoint target) {
  if (Chosen<kChoices>(work.choices.alignSymbols)) Rotate(work, DirectionAngle(from, target));
}

// Which half of the sign draw gives a negative offset; each pattern has its
// own.
enum class NegativeHalf { kAboveHalf, kUpToHalf };
// Signed random offset of up to the tool's jitter on each axis, x first; no
// draws when the jitter is 0.
Offset DrawSignedJitter(const DragWork &work, NegativeHalf negative);
template <Choices kChoices = Choices::kTested>
Offset SignedJitter(const DragWork &work, NegativeHalf negative) {
  if (kChoices == Choices::kPlain) return Offset{};
  return DrawSignedJitter(work, negative);
}
// Random offset between 0 and the tool's jitter on each axis, y drawn first;
// drawn even when the jitter is 0.
Offset OneSidedJitter(const DragWork &work);
void MoveToTarget(DragWork &work, KvPoint target);
// Writes the matrix back. A matrix that is not finite is never written, and an
// instance whose matrix cannot be written is deleted again: either ends the
// figure, the failed write with its code.
Flow WriteMatrix(DragWork &work);
// Replaces the instance by plain art. A failed expansion keeps the instance;
// an instance that cannot be deleted after its expansion has its plain copy
// taken back instead. Either ends the figure with the code, so that nothing
// is lost and nothing doubled.
Flow ReplaceByPlainArt(DragWork &work);
// The last steps of every instance that may be expanded: the matrix is
// written, then the instance expanded when the tool asks for it.
template <Choices kChoices = Choices::kTested>
Flow FinishInstance(DragWork &work) {
  if (WriteMatrix(work) == Flow::kEnd) return Flow::kEnd;
  return Chosen<kChoices>(work.choices.expandSymbol) ? ReplaceByPlainArt(work) : Flow::kGoOn;
}

// --- Settings stepped by the modifier keys --------------------------------------

// One more instance; past 40 the count starts again at 2.
void StepCopies(int32_t &count);
// Moves `setting` by `step`; once it has passed `limit` in the direction of
// the step it becomes `reset` instead. A value set beyond the limit in the
// options dialog therefore wraps at its first step.
void StepWrapping(float &setting, float step, float limit, float reset);
// The keys of the tools that step only their number of instances: Shift adds
// one, Control alone pauses painting, Option alone moves the origin. Returns
// true when the message ends here.
bool ApplyCopiesKeys(const DragWork &work);

// --- Figures ------------------------------------------------------------------

// The distance between neighbours when `count` instances spread over
// `distance`: it is divided by the number of gaps.
float GapStep(float distance, int32_t count);
KvPoint OffsetBy(KvPoint point, Offset by);
// Appends a translation by `offset`.
void MoveBy(DragWork &work, Offset offset);
// Appends a scaling of its own on each axis, whatever the factors are.
void ScaleEachAxis(DragWork &work, float sx, float sy);
// The host's square root, sine and cosine.
float SquareRoot(float value);
float Sine(float radians);
float Cosine(float radians);

}  // namespace kavro
