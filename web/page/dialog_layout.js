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

// The words a button shows: its text; for a picture button without one,
// the static text just under it that labels it ("Tool"); else its number,
// so that every button can be told apart.
export function buttonLabel(item, dialog = null) {
  const text = stripMnemonics(item.text ?? '');
  if (text.trim() !== '') return text;
  const caption = dialog && captionUnder(dialog, item);
  return caption ?? `${item.id}`;
}

// The text of the static text that starts just under `button` and across
// its width, as a label under a picture is laid out.
function captionUnder(dialog, button) {
  const box = itemBox(button);
  const bottom = box.top + box.height;
  const caption = dialog.items.find((item) => {
    if (item.type !== ItemType.staticText || !item.visible) return false;
    const text = itemBox(item);
    const middle = text.left + text.width / 2;
    return text.top >= bottom - 2 && text.top <= bottom + 12 && middle >= box.left &&
        middle <= box.left + box.width;
  });
  const words = caption && stripMnemonics(caption.text ?? '').trim();
  return words || null;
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

function typedNumber(text) {
  const trimmed = text.trim();
  const typed = trimmed === '' ? NaN : Number(trimmed);
  return Number.isFinite(typed) ? typed : null;
}

function withinLimits(item, value) {
  return Math.min(item.max ?? Infinity, Math.max(item.min ?? -Infinity, value));
}

// The action for text typed into a number field, held within the item's
// limits as its spin control would; null when the text is not a number.
export function numberAction(item, text) {
  const typed = typedNumber(text);
  return typed === null ? null : {set: item.id, value: withinLimits(item, typed)};
}

// What the user is told when the number typed was past the item's limits
// and so was changed; null when it was taken as typed.
export function limitNote(item, text) {
  const typed = typedNumber(text);
  if (typed === null) return null;
  const value = withinLimits(item, typed);
  if (value === typed) return null;
  const limit = value > typed ? `the least is ${value}` : `the most is ${value}`;
  return `${text.trim()} is out of range (${limit}): set to ${value}.`;
}

// A unit written after a label in the dialog's own shorthand, "(o)" for
// degrees and "(p)" for points, as a person reads it.
const UNITS = {
  o: ['°', 'degrees'],
  p: ['pt', 'points'],
  '%': ['%', 'percent']
};

// The words of a field's label: as shown, with the unit's sign, and as
// its name, the unit spelt out ("Angle (o)": "Angle (°)", "Angle in
// degrees").
export function labelWords(text) {
  const match = /^(.*?)\s*\((o|p|%)\)$/.exec(text);
  if (!match) return {shown: text, name: text};
  const [sign, unit] = UNITS[match[2]];
  return {shown: `${match[1]} (${sign})`, name: `${match[1]} in ${unit}`};
}

// Fields whose labels read the same are told apart by what they count:
// the main count runs across (columns, instances per row), the second one
// down (rows).
const SAME_LABEL_QUALIFIERS = {
  3: 'across',
  4: 'down'
};

// Each visible field's label, by field: the label's item and its words
// (labelWords), with a qualifier when another field's label reads the same.
export function fieldLabels(dialog) {
  const labels = new Map();
  for (const field of dialog.items) {
    if (!field.visible || ![ItemType.spinEdit, ItemType.popup].includes(field.type)) continue;
    const label = labelItem(dialog, field);
    if (label) labels.set(field.id, {item: label, ...labelWords(stripMnemonics(label.text ?? ''))});
  }
  const counts = new Map();
  for (const {shown} of labels.values()) counts.set(shown, (counts.get(shown) ?? 0) + 1);
  for (const [id, words] of labels) {
    const qualifier = SAME_LABEL_QUALIFIERS[id];
    if (counts.get(words.shown) > 1 && qualifier) {
      labels.set(id, {
        item: words.item,
        shown: `${words.shown} ${qualifier}`,
        name: `${words.name} ${qualifier}`
      });
    }
  }
  return labels;
}

// The static text that labels a field: the nearest one on the field's row
// to its left, as dialogs lay a label and its field out. Null when the row
// has none.
function labelItem(dialog, field) {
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
  return best?.item ?? null;
}
