// Checkerboard fills the rectangle between the mouse-down point and the
// cursor with rows in which every second row is shifted by one cell; Painter
// places one instance at the cursor per drag message, each a step smaller
// than the one before, until the stroke has run its length.
#include "hostapi/adm_tracker_suite.h"
#include "plugin/patterns/drag_steps.h"
#include "plugin/patterns/pattern_branches.h"

namespace kavro {

namespace {

// --- Checkerboard ----------------------------------------------------------------

// Shift with Control adds an instance to every row, Shift alone adds a row,
// Option alone turns every instance further. The board has no pause: it is
// always drawn.
void ApplyCheckerboardKeys(const DragWork &work) {
  const ToolIndex tool = work.tool;
  if (ModifierHeld(kvModifierShift)) {
    StepCopies(ModifierHeld(kvModifierControl) ? gGlobals->copies[tool] : gGlobals->count[tool]);
  } else if (ModifierHeld(kvModifierOption)) {
    StepWrapping(gGlobals->angle[tool], 5.0f, 360.0f, 0.0f);
  }
}

// One square of the board in row `row`, `cell` away from the mouse-down point
// `down`.
template <Choices kChoices>
Flow PlaceSquare(DragWork &work, KvPoint down, int32_t row, Offset cell) {
  if (StartCellInstance<kChoices>(work, down) == Flow::kEnd) return Flow::kEnd;
  ScaleByPercent<kChoices>(work);
  RotateRandomly<kChoices>(work, kFullTurn);
  Rotate(work, work.baseAngle);
  // The whole of every odd row is flipped.
  FlipAlternate<kChoices>(work, row);
  const Offset jitter = OneSidedJitter(work);
  MoveToTarget(work, OffsetBy(OffsetBy(down, cell), jitter));
  return FinishInstance<kChoices>(work);
}

// The board of `rows` rows, each taking every second of `columns` columns,
// row by row from the mouse-down point `down`; the odd rows start one column
// further. A skipped square still advances the offsets.
template <Choices kChoices>
KvError PlaceBoard(DragWork &work, KvPoint down, int32_t rows, int32_t columns) {
  Offset cell;
  for (int32_t row = 0; row < rows; ++row) {
    const bool shifted = row % 2 == 1;
    cell.x = shifted ? work.stepX : 0.0f;
    for (int32_t column = shifted ? -1 : 0; column < columns; column += 2) {
      if (!SkipsInstance<kChoices>(work)) {
        if (PlaceSquare<kChoices>(work, down, row, cell) == Flow::kEnd) return work.result;
      }
      cell.x += 2.0f * work.stepX;
    }
    cell.y += work.stepY;
  }
  return work.result;
}

// --- Painter ---------------------------------------------------------------------

// Shift makes every later instance shrink faster, Control alone lifts the
// brush, Option alone widens the jitter. Returns true when the message ends
// here.
bool ApplyPainterKeys(const DragWork &work) {
  const ToolIndex tool = work.tool;
  if (ModifierHeld(kvModifierShift)) {
    StepWrapping(gGlobals->scale[tool], -0.01f, 1.0f, 100.0f);
  } else if (ModifierHeld(kvModifierControl)) {
    return PaintingPaused(work);
  } else if (ModifierHeld(kvModifierOption)) {
    StepWrapping(gGlobals->jitter[tool], 1.0f, 30.0f, 0.0f);
  }
  return false;
}

// Where the brush puts this message's instance: the cursor, or with the lock
// the cursor's x at the height the stroke started at.
KvPoint BrushTarget(const DragWork &work) {
  const GlobalsPoint &cursor = gGlobals->dragPoint;
  const float y = gGlobals->lockHorizontal[work.tool] != 0 ? gGlobals->lockPoint.y : cursor.y;
  return KvPoint{cursor.x, y};
}

KvPoint PreviousTarget() { return KvPoint{gGlobals->prevPoint.x, gGlobals->prevPoint.y}; }

// The stroke ends once it has placed its length of instances, counting the
// skipped ones.
bool StrokeIsOver(const DragWork &work) {
  return gGlobals->runCounter > gGlobals->copies[work.tool];
}

// This message's instance at `target`, at the stroke's running size; once
// that size has grown past what a float holds, nothing is painted.
Flow PaintInstance(DragWork &work, KvPoint down, KvPoint target) {
  if (WhileFinite(gGlobals->runFactor) == Flow::kEnd) return Flow::kEnd;
  ChooseSymbol(work);
  if (CreateInstance(work, down, InstancePaintOrder(work)) == Flow::kEnd) return Flow::kEnd;
  if (ReadMatrix(work) == Flow::kEnd) return Flow::kEnd;
  MoveToOrigin(work, down);
  ScaleEachAxis(work, gGlobals->runFactor, gGlobals->runFactor);
  FlipAlternate(work, gGlobals->runCounter);
  // Along the stroke: from the previous message's target to this one.
  AlignAlong(work, PreviousTarget(), target);
  RotateRandomly(work, kFullTurn);
  Rotate(work, work.baseAngle);
  if (work.jitter != 0.0f) MoveBy(work, SignedJitter(work, NegativeHalf::kUpToHalf));
  MoveToTarget(work, target);
  return FinishInstance(work);
}

// Every message past the length test moves the stroke on, whether or not its
// instance was skipped.
void AdvanceStroke(const DragWork &work, KvPoint target) {
  gGlobals->runFactor = gGlobals->runFactor * kPercent * work.scale;
  gGlobals->runCounter += 1;
  gGlobals->prevPoint = GlobalsPoint{target.x, target.y};
}

}  // namespace

KvError CheckerboardBranch(DragWork &work) {
  const ToolIndex tool = work.tool;
  ApplyCheckerboardKeys(work);
  ReadSteppedSettings(work);

  Offset drag = DragVector();
  if (gGlobals->lockHorizontal[tool] != 0) LockToSquare(drag);
  const KvPoint down = DownPoint();
  work.cursorAngle = CursorAngle(work, down, DragPoint());
  work.baseAngle = Radians(gGlobals->angle[tool]) + work.cursorAngle;
  // Each row takes every second of 2 * copies - 1 columns.
  const int32_t perRow = gGlobals->copies[tool];
  const int32_t columns = 2 * perRow - 1;
  const int32_t rows = gGlobals->count[tool];
  work.stepY = GapStep(drag.y, rows);
  work.stepX = drag.x / static_cast<float>(columns);
  if (DragIsEmpty(work)) return work.result;

  if (IsPlain(work)) return PlaceBoard<Choices::kPlain>(work, down, rows, columns);
  return PlaceBoard<Choices::kTested>(work, down, rows, columns);
}

KvError PainterBranch(DragWork &work) {
  const ToolIndex tool = work.tool;
  if (ApplyPainterKeys(work)) return work.result;
  ReadSteppedSettings(work);

  const KvPoint target = BrushTarget(work);
  const KvPoint down = DownPoint();
  work.cursorAngle = CursorAngle(work, down, target);
  work.baseAngle = Radians(gGlobals->angle[tool]) + work.cursorAngle;
  if (StrokeIsOver(work)) return work.result;

  if (!SkipsInstance(work)) {
    if (PaintInstance(work, down, target) == Flow::kEnd) return work.result;
  }
  AdvanceStroke(work, target);
  return work.result;
}

}  // namespace kavro
