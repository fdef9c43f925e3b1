// The Layers panel: every layer edit is the host's, with undo and redo, and
// the exported script replays it on the command line to the same document;
// a hidden or locked current layer takes no drawing, and the page says why.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {kavroRun, PAGE_TEST_OPTIONS, siteOfThisFile} from './harness.mjs';
import {alertText, button, chooseTool, download, dragOnCanvas, drawStroke, DUPLICATE, hostState, nextFrame} from './page_actions.mjs';

const site = siteOfThisFile();
const options = PAGE_TEST_OPTIONS;

// The layers as the page's state holds them, bottom first, and the current
// one.
function layersShown(page) {
  return hostState(page, (state) => ({
                           current: state.currentLayer,
                           layers: state.layers.map((layer) => ({
                                                      title: layer.title,
                                                      hidden: layer.hidden,
                                                      locked: layer.locked,
                                                      art: Array.from(layer.art),
                                                    })),
                         }));
}

function layersPanel(page) {
  return page.getByRole('list', {name: /Layers/});
}

// Waits until the host has answered the command that made the history
// hold `steps` steps.
function waitForSteps(page, steps) {
  return page.waitForFunction(
      (n) => !window.kavroPage.host.state.strokeActive &&
          window.kavroPage.host.state.history.undo === n,
      steps);
}

async function historyStep(page, action) {
  const steps = await hostState(page, (state) => state.history.undo);
  await action();
  await waitForSteps(page, steps + 1);
}

// Exports the script and the SVG; kavro run of the script writes the very
// SVG, and its dump holds the layers the page shows.
async function assertExportReplays(page) {
  const script = (await download(page, 'Export script')).bytes.toString();
  const svg = (await download(page, 'Export SVG')).bytes;
  const replayed = await kavroRun(script);
  assert.equal(replayed.svg.toString('latin1'), svg.toString('latin1'), 'kavro run of the script');
  const shown = await layersShown(page);
  assert.deepEqual(
      replayed.dump.layers.map(
          (layer) => [layer.title, layer.hidden ?? false, layer.locked ?? false, layer.art.length]),
      shown.layers.map((layer) => [layer.title, layer.hidden, layer.locked, layer.art.length / 8]));
  assert.equal(replayed.dump.current_layer, shown.current);
  return JSON.parse(script);
}

test(
    'each layer edit of the panel is a step that undo takes back and redo puts again, and the ' +
        'exported script replays them',
    options, () => site.run(async (page) => {
      await chooseTool(page, DUPLICATE);
      await drawStroke(page, [0, 0], [120, 80]);
      // The layers before and after each step of the history.
      const before = [null];
      const states = [await layersShown(page)];
      const step = async (action) => {
        before.push(await layersShown(page));
        await historyStep(page, action);
        states.push(await layersShown(page));
      };
      const panel = layersPanel(page);

      await step(() => button(page, 'Add').click());
      await step(() => drawStroke(page, [0, 100], [80, 160]));
      await step(async () => {
        await button(page, 'Rename...').click();
        const rename = page.getByRole('dialog', {name: 'Rename layer'});
        await rename.getByRole('textbox', {name: 'Layer name'}).fill('Sky & <hills>');
        await rename.getByRole('button', {name: 'Rename'}).click();
      });
      await step(() => button(page, 'Move the current layer down').click());
      // Layer 1, now on top, dragged onto the row of the bottom layer.
      await step(
          () => panel.locator('li[data-index="1"]').dragTo(panel.locator('li[data-index="0"]')));
      await step(() => page.getByRole('checkbox', {name: 'Show Sky & <hills>'}).uncheck());
      await step(() => page.getByRole('checkbox', {name: 'Lock Layer 1'}).check());
      // Choosing the current layer is no step of the history.
      await panel.getByRole('button', {name: 'Layer 1'}).click();
      await page.waitForFunction(() => window.kavroPage.host.state.currentLayer === 0);
      assert.equal(await hostState(page, (state) => state.history.undo), states.length);
      await step(() => button(page, 'Add').click());
      await step(() => button(page, 'Delete').click());

      const titles = (at) => states[at].layers.map((layer) => layer.title);
      assert.deepEqual(titles(1), ['Layer 1', 'Layer 2']);
      assert.deepEqual(titles(3), ['Layer 1', 'Sky & <hills>']);
      assert.deepEqual(titles(4), ['Sky & <hills>', 'Layer 1']);
      assert.deepEqual(titles(5), ['Layer 1', 'Sky & <hills>']);
      assert.equal(states[6].layers[1].hidden, true);
      assert.equal(states[7].layers[0].locked, true);
      assert.deepEqual(titles(8), ['Layer 1', 'Layer 3', 'Sky & <hills>']);
      assert.deepEqual(states[9], before[8], 'the layer added and deleted again');

      for (let at = states.length - 1; at > 0; at--) {
        const steps = await hostState(page, (state) => state.history.undo);
        await button(page, 'Undo').click();
        await waitForSteps(page, steps - 1);
        assert.deepEqual(await layersShown(page), before[at], `step ${at} undone`);
      }
      for (let at = 1; at < states.length; at++) {
        const steps = await hostState(page, (state) => state.history.undo);
        await button(page, 'Redo').click();
        await waitForSteps(page, steps + 1);
        assert.deepEqual(await layersShown(page), states[at], `step ${at} redone`);
      }
      const script = await assertExportReplays(page);
      const edits = script.messages.map((message) => message.message)
                        .filter((name) => name.endsWith('_layer'));
      assert.deepEqual(edits, [
        'add_layer', 'rename_layer', 'move_layer', 'move_layer', 'hide_layer', 'lock_layer',
        'select_layer', 'add_layer', 'delete_layer'
      ]);
    }));

test(
    'a hidden or locked current layer takes no drawing, and the status line says why', options,
    () => site.run(async (page) => {
      await chooseTool(page, DUPLICATE);
      const cases = [
        {box: 'Show Layer 1', set: 'uncheck', why: 'hidden', fix: 'Show it'},
        {box: 'Lock Layer 1', set: 'check', why: 'locked', fix: 'Unlock it'},
      ];
      for (const c of cases) {
        await historyStep(page, () => page.getByRole('checkbox', {name: c.box})[c.set]());
        const messages = await hostState(page, (state) => state.messages);
        await dragOnCanvas(page, [0, 0], [120, 80]);
        await nextFrame(page);
        assert.equal(
            await alertText(page),
            `You cannot draw on "Layer 1": the layer is ${c.why}. ${
                c.fix}, or choose another layer.`);
        assert.equal(
            await hostState(page, (state) => state.messages), messages, 'nothing was sent');
        const steps = await hostState(page, (state) => state.history.undo);
        await button(page, 'Undo').click();
        await waitForSteps(page, steps - 1);
      }
      // Shown and unlocked again, the layer takes the drawing.
      await drawStroke(page, [0, 0], [120, 80]);
      assert.ok((await layersShown(page)).layers[0].art.length > 0);
    }));

test(
    'a hidden layer\'s art is not drawn on the canvas, and comes back when shown', options,
    () => site.run(async (page) => {
      // The canvas's pixels, kept in the page under `name`; with `against`,
      // how many differ from those kept under that name.
      const snap = (name, against) => page.evaluate(([name, against]) => {
        const canvas = document.querySelector('#canvas');
        const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        window.kept ??= {};
        window.kept[name] = pixels;
        const other = window.kept[against];
        if (!other) return null;
        let count = 0;
        for (let i = 0; i < pixels.length; i++) count += pixels[i] !== other[i] ? 1 : 0;
        return count;
      }, [name, against]);
      await chooseTool(page, DUPLICATE);
      await nextFrame(page);
      await snap('empty');
      await drawStroke(page, [0, 0], [120, 80]);
      await nextFrame(page);
      assert.ok(await snap('drawn', 'empty') > 0, 'the art is drawn');
      await historyStep(page, () => page.getByRole('checkbox', {name: 'Show Layer 1'}).uncheck());
      await nextFrame(page);
      assert.equal(await snap('hidden', 'empty'), 0, 'the hidden layer\'s art is not drawn');
      await historyStep(page, () => page.getByRole('checkbox', {name: 'Show Layer 1'}).check());
      await nextFrame(page);
      assert.equal(await snap('shown', 'drawn'), 0, 'shown again, the art is drawn as before');
    }));
