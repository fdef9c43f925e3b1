// Drawing on the page's canvas with the mouse and the keys: the figures the
// module draws, the modifier bits, the error dialog and the history of
// strokes.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {PAGE_TEST_OPTIONS, siteOfThisFile, svgOfKavroRun} from './harness.mjs';
import {allArt, artCount, button, chooseTool, dialog, documentToClient, download, dragOnCanvas, drawStroke, DUPLICATE, hostState, pressDialogButton, strokeMessages} from './page_actions.mjs';

const site = siteOfThisFile();
const options = PAGE_TEST_OPTIONS;

// Duplicate's default grid: 6 columns by 6 rows.
const DEFAULT_GRID = 36;

// A point of an exported message must be where the mouse was, to within a
// pixel of the screen.
async function assertSentAt(page, sentPoint, clientPoint) {
  const [x, y] = await documentToClient(page, sentPoint);
  assert.ok(
      Math.abs(x - clientPoint[0]) <= 1 && Math.abs(y - clientPoint[1]) <= 1,
      `sent ${sentPoint}, at ${[x, y]} on the screen instead of ${clientPoint}`);
}

async function exportedScript(page) {
  return JSON.parse((await download(page, 'Export script')).bytes.toString());
}

// Compares bytes as text, so that a failure shows where they differ.
function assertSameBytes(actual, expected, what) {
  assert.equal(actual.toString('latin1'), expected.toString('latin1'), what);
}

test(
    'a Duplicate drag makes the grid the command line makes for the same gesture', options,
    () => site.run(async (page) => {
      await chooseTool(page, DUPLICATE);
      const visited = await drawStroke(page, [0, 0], [180, 120]);
      assert.equal(await artCount(page), DEFAULT_GRID);

      const script = await exportedScript(page);
      const sent = strokeMessages(script);
      assert.deepEqual(
          [sent[0].message, sent.at(-1).message], ['mouse_down', 'mouse_up'],
          'the stroke starts with a press and ends with a release');
      assert.ok(sent.length >= 3, 'the moves sent at least one drag');
      await assertSentAt(page, sent[0].at, visited[0]);
      await assertSentAt(page, sent.at(-1).at, visited.at(-1));

      // The same gesture written by hand for the command line: the page's
      // symbols and seed, and the points it sent.
      const gesture = {
        symbols: script.symbols,
        selected: script.selected,
        random: script.random,
        messages: sent.map(
            ({message, at, modifiers}) =>
                ({message, tool: DUPLICATE, at, modifiers: modifiers ?? 0}))
      };
      const svg = await download(page, 'Export SVG');
      assert.equal(svg.name, 'kavro.svg');
      assert.equal(svg.bytes.toString().match(/<use /g)?.length, DEFAULT_GRID);
      assertSameBytes(
          svg.bytes, await svgOfKavroRun(JSON.stringify(gesture)),
          'the page drew what kavro run draws');
    }));

// With bit 0x20 (and not 0x40) Duplicate adds a row at every drag message,
// so a grid drawn from the defaults has 6 columns and 6 + n rows after n
// such drags.
function assertRowsAddedPerDrag(strokeSent, instances) {
  const withBit =
      strokeSent.filter((m) => m.message === 'drag' && (m.modifiers ?? 0) & 0x20).length;
  assert.ok(withBit >= 1, `no drag message carried bit 0x20: ${JSON.stringify(strokeSent)}`);
  assert.equal(instances, 6 * (6 + withBit));
}

// The exported stroke messages, one list per stroke.
function strokesOf(script) {
  const strokes = [];
  for (const message of strokeMessages(script)) {
    if (message.message === 'mouse_down') strokes.push([]);
    strokes.at(-1).push(message);
  }
  return strokes;
}

test(
    'the A key held during a drag sets bit 0x20, which adds rows to the grid', options,
    () => site.run(async (page) => {
      await chooseTool(page, DUPLICATE);
      await drawStroke(page, [0, 0], [180, 120], {keys: ['a']});
      const [stroke] = strokesOf(await exportedScript(page));
      assertRowsAddedPerDrag(stroke, await artCount(page));
    }));

test(
    'the modifier toggle buttons send their bits with every mouse message', options,
    () => site.run(async (page) => {
      await chooseTool(page, DUPLICATE);
      const keys = {Shift: 0x20, Ctrl: 0x40, Alt: 0x200, Cmd: 0x400};
      const bits = Object.values(keys);
      let firstGrid;
      for (const [name] of Object.entries(keys)) {
        const toggle = page.getByRole('group', {name: 'Modifier keys'})
                           .getByRole('button', {name, exact: true});
        await toggle.click();
        assert.equal(await toggle.getAttribute('aria-pressed'), 'true');
        await drawStroke(page, [0, 0], [120, 80]);
        firstGrid ??= await artCount(page);
        await toggle.click();
        assert.equal(await toggle.getAttribute('aria-pressed'), 'false');
      }
      const strokes = strokesOf(await exportedScript(page));
      assert.deepEqual(
          strokes.map((stroke) => [...new Set(stroke.map((m) => m.modifiers ?? 0))]),
          bits.map((bit) => [bit]),
          'each stroke carries exactly the bit of the toggle pressed during it');
      // The Shift toggle changes the figure as the A key does.
      assertRowsAddedPerDrag(strokes[0], firstGrid);
    }));

test(
    'with no symbol selected, a drag shows the module error dialog and draws nothing', options,
    () => site.run(async (page) => {
      await chooseTool(page, DUPLICATE);
      const selected = await hostState(page, (state) => state.selected);
      assert.ok(selected, 'a new document has a symbol selected');
      await button(page, selected).click();
      await page.waitForFunction(() => window.kavroPage.host.state.selected === null);
      assert.equal(await button(page, selected).getAttribute('aria-pressed'), 'false');

      await dragOnCanvas(page, [0, 0], [180, 120]);
      let dialogsShown = 0;
      while ((await nextDialogOrStrokeEnd(page)) === 'dialog') {
        dialogsShown += 1;
        assert.match(await dialog(page).textContent(), /select a symbol from the symbols palette/);
        // Modal: what lies over the canvas now is the dialog's backdrop.
        const [x, y] = await documentToClient(page, [90, 60]);
        const canvasTakesIt = await page.evaluate(
            ([cx, cy]) => document.elementFromPoint(cx, cy) ===
                document.querySelector('canvas[aria-label="Canvas"]'),
            [x, y]);
        assert.equal(canvasTakesIt, false, 'the canvas takes input while the dialog is open');
        await pressDialogButton(page, 1);
      }
      assert.ok(dialogsShown >= 1, 'the error dialog showed');
      assert.equal(await artCount(page), 0);
      assert.deepEqual(await hostState(page, (state) => state.history), {undo: 0, redo: 0});
    }));

// Waits until either a dialog is open or the stroke has ended; says which.
async function nextDialogOrStrokeEnd(page) {
  const handle = await page.waitForFunction(() => {
    if (document.querySelector('[role="dialog"]')) return 'dialog';
    const state = window.kavroPage.host.state;
    return !state.strokeActive && state.lastResult?.message === 'mouse_up' ? 'ended' : false;
  });
  return handle.jsonValue();
}

// Undo and redo as keys and as buttons take back and put back whole strokes.
const undoWays = [
  [
    'Ctrl+Z and Ctrl+Shift+Z', (page) => page.keyboard.press('Control+KeyZ'),
    (page) => page.keyboard.press('Control+Shift+KeyZ')
  ],
  [
    'the Undo and Redo buttons', (page) => button(page, 'Undo').click(),
    (page) => button(page, 'Redo').click()
  ]
];
for (const [ways, undo, redo] of undoWays) {
  test(`${ways} take back and put back whole strokes`, options, () => site.run(async (page) => {
    await chooseTool(page, DUPLICATE);
    assert.ok(await button(page, 'Undo').isDisabled(), 'nothing to take back yet');
    await drawStroke(page, [0, 0], [180, 120]);
    const first = await allArt(page);
    await drawStroke(page, [0, 150], [90, 200]);
    const both = await allArt(page);
    assert.equal(await artCount(page), 2 * DEFAULT_GRID);

    const historyIs = (undoSteps, redoSteps) => page.waitForFunction(([u, r]) => {
      const {history} = window.kavroPage.host.state;
      return history.undo === u && history.redo === r;
    }, [undoSteps, redoSteps]);
    await undo(page);
    await historyIs(1, 1);
    assert.deepEqual(await allArt(page), first, 'the second stroke was taken back whole');
    await undo(page);
    await historyIs(0, 2);
    assert.equal(await artCount(page), 0);
    assert.ok(await button(page, 'Undo').isDisabled());
    await redo(page);
    await historyIs(1, 1);
    assert.deepEqual(await allArt(page), first, 'the first stroke was put back');
    await redo(page);
    await historyIs(2, 0);
    assert.deepEqual(await allArt(page), both, 'both strokes were put back as they were');
    assert.ok(await button(page, 'Redo').isDisabled());
  }));
}

// Presses a pen at document point `from`, moves it through `to` in even
// steps with the pressures given (0 among them: a pen that reports no
// pressure while it moves still draws), and lifts it, through the browser's
// own input pipeline.
async function penStroke(page, from, to, pressures) {
  const cdp = await page.context().newCDPSession(page);
  const send = async (type, point, force, buttons) => cdp.send('Input.dispatchMouseEvent', {
    type,
    x: point[0],
    y: point[1],
    button: 'left',
    buttons,
    clickCount: 1,
    pointerType: 'pen',
    force
  });
  const start = await documentToClient(page, from);
  await send('mouseMoved', start, 0, 0);
  await send('mousePressed', start, 0.5, 1);
  for (let i = 1; i <= pressures.length; i++) {
    const t = i / pressures.length;
    const point = await documentToClient(
        page, [from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]);
    await send('mouseMoved', point, pressures[i - 1], 1);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
  }
  await send('mouseReleased', await documentToClient(page, to), 0, 0);
  await cdp.detach();
}

test(
    'a pen draws the figure a mouse draws along the same path, whatever its pressure', options,
    () => site.run(async (page) => {
      await chooseTool(page, DUPLICATE);
      const pressures = [0.9, 0, 0.05, 1, 0];
      await drawStroke(page, [0, 0], [150, 100], {steps: pressures.length});
      const byMouse = await allArt(page);
      await button(page, 'Undo').click();
      await page.waitForFunction(() => window.kavroPage.host.state.history.undo === 0);

      const pointerTypes = [];
      await page.exposeFunction(
          'notePointer', (type, pressure) => pointerTypes.push([type, pressure]));
      await page.evaluate(
          () => document.querySelector('#canvas').addEventListener(
              'pointermove', (event) => window.notePointer(event.pointerType, event.pressure)));
      await penStroke(page, [0, 0], [150, 100], pressures);
      await page.waitForFunction(() => {
        const state = window.kavroPage.host.state;
        return !state.strokeActive && state.history.undo === 1;
      });
      assert.ok(
          pointerTypes.some(([type, pressure]) => type === 'pen' && pressure === 0),
          `the page saw a pen move with no pressure: ${JSON.stringify(pointerTypes)}`);
      assert.deepEqual(await allArt(page), byMouse);
      const strokes = strokesOf(await exportedScript(page));
      assert.equal(strokes.length, 2, 'the pen made one stroke, as the mouse did');
      const ends = (stroke) => [stroke[0], stroke.at(-1)].map((m) => [m.message, m.at]);
      assert.deepEqual(
          ends(strokes[1]), ends(strokes[0]), 'pressed and lifted where the mouse was');
      assert.ok(
          strokes[1].filter((m) => m.message === 'drag').length >= 2,
          'the pen\'s moves, those without pressure too, were sent as drags');
    }));
