import assert from 'node:assert/strict';
import {test} from 'node:test';

import {symbolNameFor} from '../../page/file_io.js';
import {ModifierState} from '../../page/modifier_keys.js';
import {describeResult} from '../../page/result_text.js';
import {parseSeed} from '../../page/seed.js';

test('the modifier word joins held keys and pressed toggles', () => {
  const words = [];
  const state = new ModifierState((word) => words.push(word));
  assert.equal(state.press('KeyA'), true);
  assert.equal(state.press('KeyA'), true, 'a repeat is still the key\'s');
  state.toggle(0x400);
  assert.equal(state.press('KeyF'), true);
  assert.equal(state.word, 0x420);
  assert.equal(state.press('KeyQ'), false);
  state.releaseAll();
  assert.equal(state.word, 0x400, 'toggles stay on when keys are let go');
  state.release('KeyD');
  state.releaseToggles();
  assert.equal(state.word, 0);
  assert.deepEqual(words, [0x20, 0x420, 0x400, 0], 'only changes are heard');
});

test('seeds are whole numbers of 64 bits, in plain decimal', () => {
  for (const [text, seed] of [
           ['0', '0'],
           [' 42 ', '42'],
           ['007', '7'],
           ['18446744073709551615', '18446744073709551615'],
  ]) {
    assert.equal(parseSeed(text), seed, text);
  }
  for (const text
           of ['',
               '-1',
               '7.5',
               '1e3',
               '18446744073709551616',
               '0x10',
               '123456789012345678901',
  ]) {
    assert.throws(
        () => parseSeed(text),
        /^Error: Seed: ".*" is not a whole number from 0 to 18446744073709551615$/,
        text,
    );
  }
});

test('a non-zero result is told, with its four letters when it spells them', () => {
  assert.equal(describeResult(null), null);
  assert.equal(describeResult({message: 'drag', code: 0}), null);
  assert.equal(
      describeResult({message: 'drag', code: 1346458189}),
      `The plug-in returned 'PARM' (1346458189) for "drag".`,
  );
  assert.equal(
      describeResult({message: 'mouse_up', code: -108}),
      `The plug-in returned -108 for "mouse_up".`,
  );
  assert.equal(
      describeResult({message: 'about', code: 0x01020304}),
      `The plug-in returned 16909060 for "about".`,
  );
});

test('a cancelled message is told as cancelled, not as a fault', () => {
  assert.equal(
      describeResult({message: 'edit_options', code: 0x53544f50}), 'Tool options cancelled.');
  assert.equal(describeResult({message: 'about', code: 0x53544f50}), 'Cancelled.');
});

test('an imported symbol is named after its file, apart from the names taken', () => {
  assert.equal(symbolNameFor('leaf.svg', ['arrow']), 'leaf');
  assert.equal(symbolNameFor('leaf.svg', ['leaf', 'leaf 2']), 'leaf 3');
  assert.equal(symbolNameFor('my.shapes.svg', []), 'my.shapes');
  assert.equal(symbolNameFor('.svg', []), 'symbol');
});
