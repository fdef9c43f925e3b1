// The page on a phone: it fits the screen's width, one finger draws, and
// a two-finger pinch zooms and pans without drawing.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {PAGE_TEST_OPTIONS, PHONE, siteOfThisFile} from './harness.mjs';
import {artCount, chooseTool, documentToClient, DUPLICATE, hostState, waitForStrokeEnd} from './page_actions.mjs';

const site = siteOfThisFile();
const options = PAGE_TEST_OPTIONS;

// How far the page reaches past the screen's right edge, in CSS pixels,
// and the controls that stand past it.
function overflow(page) {
  return page.evaluate(() => ({
                         scroll: document.documentElement.scrollWidth - window.innerWidth,
                         cut: [...document.querySelectorAll('button, input, select')]
                                  .filter((control) => {
                                    const box = control.getBoundingClientRect();
                                    return box.width > 0 &&
                                        (box.right > window.innerWidth || box.left < 0);
                                  })
                                  .map((control) => control.id || control.textContent),
                       }));
}

// Touches the screen with fingers that move together: `tracks` holds one
// list of client points per finger, all of the same length.
async function touch(page, tracks) {
  const cdp = await page.context().newCDPSession(page);
  const at = (step) => tracks.map((track, id) => ({x: track[step][0], y: track[step][1], id}));
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: at(0)});
  for (let step = 1; step < tracks[0].length; step++) {
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: at(step)});
  }
  await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  await cdp.detach();
}

// A straight line of `steps` even moves from client point `from` to `to`.
function line(from, to, steps = 6) {
  return Array.from(
      {length: steps + 1},
      (_, i) => [from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps]);
}

test(
    'the page fits a phone\'s width, 390 and 360 pixels, with every control in sight', options,
    () => site.run(async (page) => {
      assert.deepEqual(await overflow(page), {scroll: 0, cut: []});
      await page.setViewportSize({width: 360, height: 740});
      assert.deepEqual(await overflow(page), {scroll: 0, cut: []});
    }, {context: PHONE}));

test(
    'a two-finger pinch zooms and pans and draws nothing; one finger draws', options,
    () => site.run(async (page) => {
      await chooseTool(page, DUPLICATE);
      const [cx, cy] = await documentToClient(page, [0, 0]);
      const before = await documentToClient(page, [50, 0]);
      // The fingers spread apart (about 2x) and their middle moves 30 pixels down.
      await touch(page, [
        line([cx - 40, cy], [cx - 80, cy + 30]),
        line([cx + 40, cy], [cx + 80, cy + 30]),
      ]);
      await page.waitForFunction(() => window.kavroPage.autosave.settled);
      assert.equal(await artCount(page), 0, 'the pinch drew nothing');
      assert.deepEqual(await hostState(page, (state) => state.history), {undo: 0, redo: 0});
      const [originX, originY] = await documentToClient(page, [0, 0]);
      const after = await documentToClient(page, [50, 0]);
      const zoom = (after[0] - originX) / (before[0] - cx);
      assert.ok(Math.abs(zoom - 2) < 0.05, `zoomed ${zoom} times, not 2`);
      assert.ok(Math.abs(originY - (cy + 30)) < 1, 'the pinch panned with the fingers\' middle');

      await touch(
          page,
          [line(await documentToClient(page, [0, 0]), await documentToClient(page, [90, -60]))]);
      await waitForStrokeEnd(page, 1);
      assert.equal(await artCount(page), 36, 'one finger drew Duplicate\'s grid');
    }, {context: PHONE}));
