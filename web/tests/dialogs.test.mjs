// The tools' options dialog on the page, operated with the mouse and the
// keyboard, and the settings it leaves across unloading the module.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {PAGE_TEST_OPTIONS, siteOfThisFile} from './harness.mjs';
import {artCount, button, chooseTool, clickCheckBox, dialog, dialogControl, drawStroke, DUPLICATE, hostState, numberShown, openOptions, pressDialogButton, typeNumber} from './page_actions.mjs';

const site = siteOfThisFile();
const options = PAGE_TEST_OPTIONS;

// Item numbers of the options dialog.
const OK = 1;
const CANCEL = 2;
const COPIES = 3;  // Duplicate's columns
const ROWS = 4;
const SETTINGS_PAGE = 62;
const PLACE_BENEATH = 43;
const FLIP_ALTERNATE = 49;
const NEW_LAYER = 53;

async function showSettingsPage(page) {
  await pressDialogButton(page, SETTINGS_PAGE, {closes: false});
  await dialogControl(page, FLIP_ALTERNATE, 'checkbox').waitFor({state: 'visible'});
}

// Duplicate draws its grid row by row; a flipped instance is turned by
// half a turn, so its matrix's `a` is negative.
function flippedCount(page) {
  return hostState(page, (state) => {
    let flipped = 0;
    for (const layer of state.layers) {
      for (let i = 0; i < layer.art.length; i += 8)
        if (layer.art[i + 2] < 0) flipped += 1;
    }
    return flipped;
  });
}

test(
    'the options dialog changes settings by typing and clicks, and OK keeps them', options,
    () => site.run(async (page) => {
      await chooseTool(page, DUPLICATE);
      await openOptions(page, DUPLICATE);
      assert.equal(await numberShown(page, COPIES), 6);
      await typeNumber(page, COPIES, 9);
      await showSettingsPage(page);
      await clickCheckBox(page, FLIP_ALTERNATE);
      await pressDialogButton(page, OK);

      await drawStroke(page, [0, 0], [180, 120]);
      assert.equal(await artCount(page), 9 * 6, 'nine columns of six rows');
      assert.equal(await flippedCount(page), 4 * 6, 'columns 1, 3, 5 and 7 are flipped');

      await openOptions(page, DUPLICATE);
      assert.equal(await numberShown(page, COPIES), 9);
      await showSettingsPage(page);
      assert.ok(await dialogControl(page, FLIP_ALTERNATE, 'checkbox').isChecked());
      await pressDialogButton(page, CANCEL);
    }));

test(
    'Cancel leaves the settings as they were, whatever the dialog showed', options,
    () => site.run(async (page) => {
      await chooseTool(page, DUPLICATE);
      await openOptions(page, DUPLICATE);
      await typeNumber(page, COPIES, 12);
      await showSettingsPage(page);
      await clickCheckBox(page, FLIP_ALTERNATE);
      // The module answers each action at once: a new layer greys "Place
      // beneath symbols", and turning it off again gives it back. (That box
      // takes effect at once, Cancel or not, so it ends as it began.)
      const placeBeneathGreyed = (greyed) => page.waitForFunction(([id, state]) => {
        const selector = `input[data-item="${id}"], [data-item="${id}"] input`;
        return document.querySelector('[role="dialog"]')?.querySelector(selector)?.disabled ===
            state;
      }, [PLACE_BENEATH, greyed]);
      await placeBeneathGreyed(false);
      await clickCheckBox(page, NEW_LAYER);
      await placeBeneathGreyed(true);
      await clickCheckBox(page, NEW_LAYER);
      await placeBeneathGreyed(false);
      await pressDialogButton(page, CANCEL);

      await drawStroke(page, [0, 0], [180, 120]);
      assert.equal(await artCount(page), 6 * 6);
      assert.equal(await flippedCount(page), 0);
      assert.equal(await hostState(page, (state) => state.layers.length), 1, 'no new layer');

      await openOptions(page, DUPLICATE);
      assert.equal(await numberShown(page, COPIES), 6);
      await showSettingsPage(page);
      assert.equal(await dialogControl(page, FLIP_ALTERNATE, 'checkbox').isChecked(), false);
      await page.keyboard.press('Escape');
      await dialog(page).waitFor({state: 'detached'});
    }));

test('Enter in the dialog presses OK', options, () => site.run(async (page) => {
  await openOptions(page, DUPLICATE);
  await typeNumber(page, COPIES, 7);
  // From a field, not a button: a focused button takes Enter itself.
  await dialogControl(page, ROWS, 'number').focus();
  await page.keyboard.press('Enter');
  await dialog(page).waitFor({state: 'detached'});
  await openOptions(page, DUPLICATE);
  assert.equal(await numberShown(page, COPIES), 7);
  await pressDialogButton(page, CANCEL);
}));

test(
    'unloading and reloading the module keeps the settings', options,
    () => site.run(async (page) => {
      await openOptions(page, DUPLICATE);
      await typeNumber(page, COPIES, 9);
      await pressDialogButton(page, OK);

      await button(page, 'Unload').click();
      await page.waitForFunction(() => window.kavroPage.host.state.moduleLoaded === false);
      assert.ok(await button(page, 'Unload').isDisabled());
      const toolButtons = button(page, DUPLICATE);
      assert.ok(
          (await toolButtons.count()) === 0 || (await toolButtons.isDisabled()),
          'no tool to use while unloaded');

      await button(page, 'Reload').click();
      await page.waitForFunction(() => window.kavroPage.host.state.moduleLoaded === true);
      assert.ok(await button(page, 'Reload').isDisabled());
      await openOptions(page, DUPLICATE);
      assert.equal(await numberShown(page, COPIES), 9);
      await pressDialogButton(page, CANCEL);

      await chooseTool(page, DUPLICATE);
      await drawStroke(page, [0, 0], [180, 120]);
      assert.equal(await artCount(page), 9 * 6);
    }));
