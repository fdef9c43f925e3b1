// Duplicate fills the rectangle between the mouse-down point and the cursor
// with a grid of instances; Drag lays an evenly spaced line of them from the
// mouse-down point to the cursor.
#include "hostapi/adm_tracker_suite.h"
#include "plugin/patterns/drag_steps.h"
#include "plugin/patterns/pattern_branches.h"

namespace kavro {

namespace {

// Shift with Control adds a column, Shift alone a row; Control alone pauses
// painting, Option alone moves the origin. Returns true when the message ends
// here.
bool ApplyDuplicateKeys(const DragWork &work) {
  if (ModifierHeld(kvModifierShift)) {
    StepCopies(ModifierHeld(kvModifierControl) ? gGlobals->copies[work.tool]
                                               : gGlobals->count[work.tool]);
  } else if (ModifierHeld(kvModifierControl)) {
    return PaintingPaused(work);
  } else if (ModifierHeld(kvModifierOption)) {
    MoveOriginToCursor(work);
  }
  return false;
}

// One grid cell, `cell` away from the mouse-down point `down`, in column
// `column`.
template <Choices kChoices>
Flow PlaceCell(DragWork &work, KvPoint down, int32_t column, Offset cell) {
  if (StartCellInstance<kChoices>(work, down) == Flow::kEnd) return Flow::kEnd;
  ScaleByPercent<kChoices>(work);
  Rotate(work, work.baseAngle);
  FlipAlternate<kChoices>(work, column);
  RotateRandomly<kChoices>(work, kRandomTurn);
  const Offset jitter = SignedJitter<kChoices>(work, NegativeHalf::kAboveHalf);
  const KvPoint target = OffsetBy(OffsetBy(down, cell), jitter);
  AlignAlong<kChoices>(work, down, target);
  MoveToTarget(work, target);
  return FinishInstance<kChoices>(work);
}

// The grid of `rows` by `columns` cells, row by row from the mouse-down point
// `down`; the offsets grow by repeated addition, and a skipped cell still
// advances them.
template <Choices kChoices>
KvError PlaceGrid(DragWork &work, KvPoint down, int32_t rows, int32_t columns) {
  Offset cell;
  for (int32_t row = 0; row < rows; ++row) {
    cell.x = 0.0f;
    for (int32_t column = 0; column < columns; ++column) {
      if (!SkipsInstance<kChoices>(work)) {
        if (PlaceCell<kChoices>(work, down, column, cell) == Flow::kEnd) return work.result;
      }
      cell.x += work.stepX;
    }
    cell.y += work.stepY;
  }
  return work.result;
}

// Instance `index` of the line, `along` away from the mouse-down point `down`.
template <Choices kChoices>
Flow PlaceOnLine(DragWork &work, KvPoint down, int32_t index, Offset along) {
  ChooseSymbol<kChoices>(work);
  if (CreateInstance(work, down, InstancePaintOrder<kChoices>(work)) == Flow::kEnd) {
    return Flow::kEnd;
  }
  if (ReadMatrix(work) == Flow::kEnd) return Flow::kEnd;
  MoveToOrigin(work, down);
  ScaleByPercent<kChoices>(work);
  RotateRandomly<kChoices>(work, kRandomTurn);
  FlipAlternate<kChoices>(work, index);
  Rotate(work, work.baseAngle);
  const Offset jitter = OneSidedJitter(work);
  MoveToTarget(work, OffsetBy(OffsetBy(down, along), jitter));
  return FinishInstance<kChoices>(work);
}

// The `copies` instances of the line from the mouse-down point `down`
// towards the cursor; a skipped instance still advances the offsets.
template <Choices kChoices>
KvError PlaceLine(DragWork &work, KvPoint down, int32_t copies) {
  Offset along;
  for (int32_t index = 0; index < copies; ++index) {
    if (!SkipsInstance<kChoices>(work)) {
      if (PlaceOnLine<kChoices>(work, down, index, along) == Flow::kEnd) return work.result;
    }
    along.x += work.stepX;
    along.y += work.stepY;
  }
  return work.result;
}

}  // namespace

KvError DuplicateBranch(DragWork &work) {
  const ToolIndex tool = work.tool;
  if (ApplyDuplicateKeys(work)) return work.result;
  ReadSteppedSettings(work);

  Offset drag = DragVector();
  if (gGlobals->lockHorizontal[tool] != 0) LockToSquare(drag);
  const int32_t columns = gGlobals->copies[tool];
  const int32_t rows = gGlobals->count[tool];
  work.stepY = GapStep(drag.y, rows);
  work.stepX = GapStep(drag.x, columns);
  // From the points themselves: the square lock does not turn the instances.
  const KvPoint down = DownPoint();
  work.cursorAngle = CursorAngle(work, down, DragPoint());
  if (DragIsEmpty(work)) return work.result;
  work.baseAngle = Radians(gGlobals->angle[tool]) + work.cursorAngle;

  // Most tools are used with none of their choices set: that grid's loop
  // tests none of them.
  if (IsPlain(work)) return PlaceGrid<Choices::kPlain>(work, down, rows, columns);
  return PlaceGrid<Choices::kTested>(work, down, rows, columns);
}

KvError DragBranch(DragWork &work) {
  const ToolIndex tool = work.tool;
  if (ApplyCopiesKeys(work)) return work.result;
  ReadSteppedSettings(work);

  Offset drag = DragVector();
  if (gGlobals->lockHorizontal[tool] != 0) LockToAxis(drag);
  // From the points themselves: with the axis lock the instances still turn
  // with the true direction of the cursor.
  const KvPoint down = DownPoint();
  work.cursorAngle = CursorAngle(work, down, DragPoint());
  const int32_t copies = gGlobals->copies[tool];
  work.stepX = GapStep(drag.x, copies);
  work.stepY = GapStep(drag.y, copies);
  if (DragIsEmpty(work)) return work.result;
  work.baseAngle = Radians(gGlobals->angle[tool]) + work.cursorAngle;

  if (IsPlain(work)) return PlaceLine<Choices::kPlain>(work, down, copies);
  return PlaceLine<Choices::kTested>(work, down, copies);
}

}  // namespace kavro
