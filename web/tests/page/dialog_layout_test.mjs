import assert from 'node:assert/strict';
import {test} from 'node:test';

import {buttonLabel, contentSize, fieldLabels, itemBox, ItemType, keyAction, labelWords, limitNote, numberAction, stripMnemonics, visibleItems,} from '../../page/dialog_layout.js';

const item = (id, type, rect, extra = {}) => ({
  id,
  type,
  rect,
  rect_units: 'item',
  text: '',
  value: null,
  min: null,
  max: null,
  visible: true,
  enabled: true,
  ...extra,
});
const ok = item(1, ItemType.textButton, [40, 305, 120, 325], {text: 'OK'});
const cancel = item(2, ItemType.textButton, [140, 305, 220, 325], {text: 'Cancel'});
const copies = item(3, ItemType.spinEdit, [170, 60, 230, 80], {value: 10, min: 2, max: 1000});
const copiesLabel = item(20, ItemType.staticText, [10, 60, 165, 80], {text: '&Copies'});
const options = {
  name: 'Tool Dialog 0',
  title: 'Options',
  width: 140,
  height: 209,
  items: [cancel, copies, ok, copiesLabel],
};

test('rectangles in dialog units are scaled, those in item pixels are not', () => {
  assert.deepEqual(itemBox(copies), {left: 170, top: 60, width: 60, height: 20});
  const frameItem = {...copies, rect: [116, 147, 172, 161], rect_units: 'dialog'};
  assert.deepEqual(itemBox(frameItem), {left: 174, top: 238.875, width: 84, height: 22.75});
});

test('the content grows to hold items placed past the frame', () => {
  // The frame is 210 x 339.625 px; the number field reaches 230 across,
  // and a margin is kept past it.
  assert.deepEqual(contentSize(options), {width: 238, height: 340});
  const small = {...options, items: [{...cancel, visible: false}]};
  assert.deepEqual(contentSize(small), {width: 210, height: 340});
});

test('items are shown in reading order, hidden ones left out', () => {
  const hidden = item(9, ItemType.spinEdit, [0, 0, 5, 5], {visible: false});
  const order = visibleItems({...options, items: [...options.items, hidden]}).map((i) => i.id);
  assert.deepEqual(order, [20, 3, 1, 2]);
});

test('mnemonic markers are dropped and a doubled one shows once', () => {
  for (const [text, shown] of [
           ['&OK', 'OK'],
           ['Salt && pepper', 'Salt & pepper'],
           ['&&&Go', '&Go'],
           ['end&', 'end'],
           ['plain', 'plain'],
  ]) {
    assert.equal(stripMnemonics(text), shown, text);
  }
  assert.equal(buttonLabel(ok), 'OK');
});

test('a picture button is named by the text under it, else by its number', () => {
  const picture = item(61, ItemType.pictureButton, [10, 5, 60, 35]);
  const under = item(63, ItemType.staticText, [16, 40, 66, 55], {text: 'Tool'});
  const beside = item(64, ItemType.staticText, [76, 40, 126, 55], {text: 'Settings'});
  const far = item(65, ItemType.staticText, [16, 80, 66, 95], {text: 'Copies'});
  assert.equal(buttonLabel(picture, {items: [picture, beside, under]}), 'Tool');
  assert.equal(buttonLabel(picture, {items: [picture, beside, far]}), '61');
  assert.equal(buttonLabel(picture, {items: [picture, {...under, visible: false}]}), '61');
  assert.equal(buttonLabel(picture), '61');
});

test('Enter presses OK and Escape presses Cancel, or OK where there is no Cancel', () => {
  assert.deepEqual(keyAction(options, 'Enter'), {press: 1});
  assert.deepEqual(keyAction(options, 'Escape'), {press: 2});
  const error = {
    ...options,
    items: [ok, item(2, ItemType.staticText, [0, 0, 9, 9], {text: 'advice'})],
  };
  assert.deepEqual(
      keyAction(error, 'Escape'),
      {press: 1},
      'a static text numbered 2 is no Cancel button',
  );
  const greyed = {...options, items: [{...ok, enabled: false}, cancel]};
  assert.equal(keyAction(greyed, 'Enter'), null);
  assert.equal(keyAction(options, 'Tab'), null);
});

test('typed numbers are held within the field\'s limits; other text sets nothing', () => {
  for (const [typed, value] of [
           ['25', 25],
           [' 7.5 ', 7.5],
           ['1', 2],
           ['5000', 1000],
           ['1e3', 1000],
  ]) {
    assert.deepEqual(numberAction(copies, typed), {set: 3, value}, typed);
  }
  for (const typed of ['', 'abc', 'Infinity', '12px'])
    assert.equal(numberAction(copies, typed), null, typed);
  assert.deepEqual(numberAction({...copies, min: null, max: null}, '-40'), {
    set: 3,
    value: -40,
  });
});

test('a number past its limits is told with the limit; one within them is not', () => {
  for (const [typed, note] of [
           ['5000', '5000 is out of range (the most is 1000): set to 1000.'],
           [' 1 ', '1 is out of range (the least is 2): set to 2.'],
           ['1000', null],
           ['2', null],
           ['abc', null],
  ]) {
    assert.equal(limitNote(copies, typed), note, typed);
  }
});

test('units in the dialog\'s shorthand read as units', () => {
  for (const [text, words] of [
           ['Angle (o)', {shown: 'Angle (°)', name: 'Angle in degrees'}],
           ['Jitter (p)', {shown: 'Jitter (pt)', name: 'Jitter in points'}],
           ['Min/Max scale (%)', {shown: 'Min/Max scale (%)', name: 'Min/Max scale in percent'}],
           ['Copies', {shown: 'Copies', name: 'Copies'}],
           ['Photo (op)', {shown: 'Photo (op)', name: 'Photo (op)'}],
  ]) {
    assert.deepEqual(labelWords(text), words, text);
  }
});

test(
    'a field is labelled by the static text left of it on its row, told apart from its twin',
    () => {
      const name = (dialog, id) => fieldLabels(dialog).get(id)?.name ?? null;
      assert.equal(name(options, 3), 'Copies');
      const below = {...copiesLabel, rect: [10, 90, 165, 110]};
      assert.equal(name({...options, items: [copies, below]}, 3), null);

      const rows = item(4, ItemType.spinEdit, [170, 82, 230, 102], {value: 6, min: 2, max: 1000});
      const rowsLabel = item(21, ItemType.staticText, [10, 82, 165, 102], {text: 'Copies'});
      const twins = {...options, items: [...options.items, rows, rowsLabel]};
      assert.equal(name(twins, 3), 'Copies across');
      assert.equal(name(twins, 4), 'Copies down');
      assert.equal(fieldLabels(twins).get(4).shown, 'Copies down');
      const twinHidden = {
        ...twins,
        items: [...options.items, {...rows, visible: false}, rowsLabel]
      };
      assert.equal(name(twinHidden, 3), 'Copies', 'a hidden field shares no label');
    });
