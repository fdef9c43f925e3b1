import assert from 'node:assert/strict';
import {test} from 'node:test';

import {StrokeDriver} from '../../page/stroke_driver.js';

// A host whose messages finish when the test says so, and frames that
// pass when the test says so, so that the order of events is the test's.
function rig({refuse = () => false} = {}) {
  const sent = [];
  const pending = [];
  const frames = [];
  const driver = new StrokeDriver({
    send: (message) => {
      sent.push(`${message.message} ${message.at.join(',')} ${message.modifiers}`);
      return new Promise(
          (resolve, reject) =>
              pending.push(() => (refuse(message) ? reject(new Error('no')) : resolve())),
      );
    },
    nextFrame: () => new Promise((resolve) => frames.push(resolve)),
  });
  const settle = () => new Promise((resolve) => setImmediate(resolve));
  return {
    driver,
    sent,
    settle,
    async finishMessage() {
      await settle();
      assert.ok(pending.length > 0, 'a message is in flight');
      pending.shift()();
      await settle();
    },
    async passFrame() {
      await settle();
      while (frames.length) frames.shift()();
      await settle();
    },
  };
}

test('moves made while a message runs go out as one drag, the latest', async () => {
  const {driver, sent, finishMessage, passFrame} = rig();
  driver.begin('Vrol Duplicate', [0, 0], 0);
  driver.move([1, 1], 0);
  driver.move([2, 2], 0x20);
  await passFrame();
  assert.deepEqual(sent, ['mouse_down 0,0 0'], 'no drag before the mouse-down is done');
  await finishMessage();
  assert.deepEqual(sent, ['mouse_down 0,0 0', 'drag 2,2 32']);
  driver.move([3, 3], 0);
  driver.move([4, 4], 0);
  await passFrame();
  assert.equal(sent.length, 2, 'the next drag waits for the one in flight');
  await finishMessage();
  assert.deepEqual(sent.slice(2), ['drag 4,4 0']);
});

test('at most one drag goes out in a frame', async () => {
  const {driver, sent, finishMessage, passFrame, settle} = rig();
  driver.begin('t', [0, 0], 0);
  await finishMessage();
  driver.move([1, 1], 0);
  await finishMessage();  // the drag was done within its frame
  driver.move([2, 2], 0);
  await settle();
  assert.deepEqual(sent, ['mouse_down 0,0 0', 'drag 1,1 0'], 'the next waits for the frame');
  await passFrame();
  assert.deepEqual(sent.slice(2), ['drag 2,2 0']);
});

test('the end follows the pointer to where it was released, then lets go', async () => {
  const {driver, sent, finishMessage, passFrame} = rig();
  driver.begin('t', [0, 0], 0);
  await finishMessage();
  driver.move([5, 5], 0);
  await passFrame();
  const ended = driver.end([9, 9], 0x400);
  driver.move([50, 50], 0);  // after the end: not part of the stroke
  await finishMessage();     // the drag to 5,5
  await finishMessage();     // the drag to 9,9
  await finishMessage();     // the mouse-up
  await ended;
  assert.deepEqual(sent, ['mouse_down 0,0 0', 'drag 5,5 0', 'drag 9,9 1024', 'mouse_up 9,9 1024']);
});

test('a release where the figure already is sends the mouse-up alone', async () => {
  const {driver, sent, finishMessage, passFrame} = rig();
  driver.begin('t', [0, 0], 0);
  await finishMessage();
  driver.move([5, 5], 0);
  await passFrame();
  await finishMessage();
  const ended = driver.end([5, 5], 0);
  await finishMessage();
  await ended;
  assert.deepEqual(sent, ['mouse_down 0,0 0', 'drag 5,5 0', 'mouse_up 5,5 0']);
});

test('a refused mouse-down ends the stroke without drags or mouse-up', async () => {
  const {driver, sent, finishMessage, passFrame} = rig({
    refuse: (m) => m.message === 'mouse_down',
  });
  driver.begin('t', [0, 0], 0);
  driver.move([1, 1], 0);
  await finishMessage();
  await passFrame();
  await driver.end([2, 2], 0);
  assert.deepEqual(sent, ['mouse_down 0,0 0']);
});

test('a refused drag stops the drags but still lets go of the stroke', async () => {
  const {driver, sent, finishMessage, passFrame} = rig({refuse: (m) => m.message === 'drag'});
  driver.begin('t', [0, 0], 0);
  await finishMessage();
  driver.move([1, 1], 0);
  await passFrame();
  await finishMessage();
  driver.move([2, 2], 0);
  await passFrame();
  const ended = driver.end([3, 3], 0);
  await finishMessage();
  await ended;
  assert.deepEqual(sent, ['mouse_down 0,0 0', 'drag 1,1 0', 'mouse_up 3,3 0']);
});

test('after a dialog took the mouse, later moves are not sent', async () => {
  const {driver, sent, finishMessage, passFrame} = rig();
  driver.begin('t', [0, 0], 0);
  await finishMessage();
  driver.move([1, 1], 0);
  await passFrame();
  driver.interrupt();  // the drag in flight opened a dialog
  driver.move([2, 2], 0);
  await passFrame();
  await finishMessage();
  const ended = driver.end([4, 4], 0);
  await finishMessage();
  await ended;
  assert.deepEqual(sent, ['mouse_down 0,0 0', 'drag 1,1 0', 'mouse_up 4,4 0']);
});

test('a stroke begun while the last one finishes waits for its mouse-up', async () => {
  const {driver, sent, finishMessage} = rig();
  driver.begin('t', [0, 0], 0);
  await finishMessage();
  driver.end([0, 0], 0);
  driver.begin('t', [7, 7], 0);
  await finishMessage();
  await finishMessage();
  assert.deepEqual(sent, ['mouse_down 0,0 0', 'mouse_up 0,0 0', 'mouse_down 7,7 0']);
  assert.equal(driver.active, true);
});
