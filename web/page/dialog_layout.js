// Where a host dialog's items go and what the keys do in it, apart from
// the DOM: the dialog comes as the host's dialog manager describes it.

// One dialog unit in CSS pixels, across and down.
export const UNIT_X = 1.5;
export const UNIT_Y = 1.625;

// Room kept around items that reach past the frame's own size.
const OVERFLOW_MARGIN = 8;

export const ItemType = {
  spinEdit: 'ADM Spin Edit Type',
  staticText: 'ADM Text Static Type',
  checkBox: 'ADM Text Check Box Type',
  pictureButton: 'ADM Picture Push Button Type',
  textButton: 'ADM Text Push Button Type',
  popup: 'ADM Popup List Type',
  frame: 'ADM Frame Type',
};

export const OK_ITEM = 1;
export const CANCEL_ITEM = 2;

// The item's rectangle in CSS pixels from the top left of the content:
// the frame's own items are in dialog units, those made at run time in
// pixels.
export function itemBox(item) {
  const [left, top, right, bottom] = item.rect;
  const [sx, sy] = item.rect_units === 'dialog' ? [UNIT_X, UNIT_Y] : [1, 1];
  return {
    left: left * sx,
    top: top * sy,
    width: Math.max(0, (right - left) * sx),
    height: Math.max(0, (bottom - top) * sy),
  };
}

// The content's size: the frame's, grown to hold every visible item, since
// the plug-in may place items past the frame it was built from.
export function contentSize(dialog) {
  let width = dialog.width * UNIT_X;
  let height = dialog.height * UNIT_Y;
  for (const item of visibleItems(dialog)) {
    const box = itemBox(item);
    width = Math.max(width, box.left + box.width + OVERFLOW_MARGIN);
    height = Math.max(height, box.top + box.height + OVERFLOW_MARGIN);
  }
  return {width: Math.ceil(width), height: Math.ceil(height)};
}

// The visible items in reading order (top to bottom, then left to right),
// which is also the order Tab walks them in.
export function visibleItems(dialog) {
  const shown = dialog.items.filter((item) => item.visible);
  return shown.map((item, order) => ({item, order, box: itemBox(item)}))
      .sort((a, b) => a.box.top - b.box.top || a.box.left - b.box.left || a.order - b.order)
      .map(({item}) => item);
}

// "&Options" shows "Options" and "A && B" shows "A & B".
export function stripMnemonics(text) {
  return text.replace(/&(.?)/gs, (_, next) => next);
}

export function isPushButton(item) {
  return item.type === ItemType.textButton || item.type === ItemType.pictureButton;
}

// The words a button shows: its text, or for a picture button without
// one its number, so that every button can be told apart.
export function buttonLabel(item) {
  const text = stripMnemonics(item.text ?? '');
  return text.trim() === '' ? `${item.id}` : text;
}

function pressable(dialog, id) {
  return dialog.items.some(
      (item) => item.id === id && isPushButton(item) && item.visible && item.enabled,
  );
}

// The action a dialog-wide key stands for: Enter presses OK; Escape
// presses Cancel, or OK in a dialog that has no Cancel (an error message,
// the About box). Null when the dialog has no such button to press.
export function keyAction(dialog, key) {
  const order = key === 'Enter' ? [OK_ITEM] : key === 'Escape' ? [CANCEL_ITEM, OK_ITEM] : [];
  const id = order.find((candidate) => pressable(dialog, candidate));
  return id === undefined ? null : {press: id};
}

// The action for text typed into a number field, held within the item's
// limits as its spin control would; null when the text is not a number.
export function numberAction(item, text) {
  const trimmed = text.trim();
  const typed = trimmed === '' ? NaN : Number(trimmed);
  if (!Number.isFinite(typed)) return null;
  const low = item.min ?? -Infinity;
  const high = item.max ?? Infinity;
  return {set: item.id, value: Math.min(high, Math.max(low, typed))};
}

// The static text that labels a field: the nearest one on the field's row
// to its left, as dialogs lay a label and its field out. Null when the row
// has none.
export function labelFor(dialog, field) {
  const box = itemBox(field);
  let best = null;
  for (const item of dialog.items) {
    if (item.type !== ItemType.staticText || !item.visible) continue;
    const label = itemBox(item);
    const middle = label.top + label.height / 2;
    const onRow = middle >= box.top && middle <= box.top + box.height;
    const gap = box.left - (label.left + label.width);
    if (onRow && gap >= -4 && (!best || gap < best.gap)) best = {gap, item};
  }
  return best ? stripMnemonics(best.item.text ?? '') : null;
}
