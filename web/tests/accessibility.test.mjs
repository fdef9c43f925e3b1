// axe-core, run in the page as it stands with no dialog open, with each
// dialog open and on a phone's screen, finds nothing; every control has a
// name and the focus shows, on the canvas too.
import assert from 'node:assert/strict';
import {createRequire} from 'node:module';
import {test} from 'node:test';

import {PAGE_TEST_OPTIONS, PHONE, siteOfThisFile} from './harness.mjs';
import {button, chooseTool, dialog, dialogControl, dragOnCanvas, drawStroke, DUPLICATE, hostState, openOptions, pressDialogButton} from './page_actions.mjs';

const site = siteOfThisFile();
const options = PAGE_TEST_OPTIONS;
const AXE = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

const SETTINGS_PAGE = 62;
const ANGLE = 5;

// Runs axe over the whole page; fails naming each rule broken and where.
async function assertNoViolations(page, when) {
  if (!(await page.evaluate(() => 'axe' in window))) await page.addScriptTag({path: AXE});
  const violations = await page.evaluate(async () => {
    const results = await window.axe.run(document, {resultTypes: ['violations']});
    return results.violations.map(
        (v) => `${v.id} (${v.help}): ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
  assert.deepEqual(violations, [], `axe, ${when}`);
}

test(
    'axe finds nothing on the page, in the options dialog and with a key kept on', options,
    () => site.run(async (page) => {
      await assertNoViolations(page, 'no dialog open');
      await chooseTool(page, DUPLICATE);
      await page.getByRole('button', {name: 'Shift', exact: true}).click();
      await assertNoViolations(page, 'Shift kept on');
      await page.getByRole('button', {name: 'Release all'}).click();

      await openOptions(page, DUPLICATE);
      const angle = dialogControl(page, ANGLE, 'number');
      await angle.fill('500');
      await angle.press('Tab');
      await dialog(page).getByRole('status').waitFor();
      await assertNoViolations(page, 'the options dialog, a number past its limit told');
      await pressDialogButton(page, SETTINGS_PAGE, {closes: false});
      await dialog(page).getByRole('checkbox').first().waitFor();
      await assertNoViolations(page, 'the options dialog\'s Settings page');
      await pressDialogButton(page, 2);

      await button(page, 'About Kavro').click();
      await dialog(page).waitFor();
      await assertNoViolations(page, 'the About box');
      await pressDialogButton(page, 1);
    }));

test(
    'axe finds nothing in the error dialog and the page\'s own question', options,
    () => site.run(async (page) => {
      await chooseTool(page, DUPLICATE);
      await drawStroke(page, [0, 0], [180, 120]);
      await button(page, 'New document').click();
      await page.getByRole('alertdialog').waitFor();
      await assertNoViolations(page, 'asked to start a new document');
      await page.getByRole('alertdialog').getByRole('button', {name: 'Cancel'}).click();

      const selected = await hostState(page, (state) => state.selected);
      await button(page, selected).click();
      await page.waitForFunction(() => window.kavroPage.host.state.selected === null);
      await dragOnCanvas(page, [0, 0], [40, 40], {steps: 1});
      await dialog(page).waitFor();
      await assertNoViolations(page, 'the module\'s error dialog');
    }));

test(
    'axe finds nothing in the layers panel, the rename and PNG dialogs, and the focus shows on ' +
        'the panel\'s controls',
    options, () => site.run(async (page) => {
      await button(page, 'Add').click();
      await page.waitForFunction(() => window.kavroPage.host.state.layers.length === 2);
      await page.getByRole('checkbox', {name: 'Show Layer 1'}).uncheck();
      await page.getByRole('checkbox', {name: 'Lock Layer 2'}).check();
      await page.waitForFunction(() => window.kavroPage.host.state.layers[1].locked);
      await assertNoViolations(page, 'a hidden and a locked layer in the panel');

      await button(page, 'Rename...').click();
      await page.getByRole('dialog', {name: 'Rename layer'}).waitFor();
      await assertNoViolations(page, 'the rename dialog');
      await page.keyboard.press('Escape');
      await button(page, 'Export PNG...').click();
      await page.getByRole('dialog', {name: 'Export PNG'}).waitFor();
      await assertNoViolations(page, 'the PNG dialog');
      await page.keyboard.press('Escape');

      // Each control of the panel takes the focus from the keyboard and shows
      // it.
      const layers = page.getByRole('list', {name: /Layers/});
      for (const control
               of [layers.getByRole('button', {name: 'Layer 1'}),
                   layers.getByRole('checkbox', {name: 'Show Layer 1'}),
                   button(page, 'Move the current layer down'),
      ]) {
        await control.focus();
        await page.keyboard.press('Shift+Tab');
        await page.keyboard.press('Tab');
        const ring = await control.evaluate((element) => ({
                                              focused: element === document.activeElement,
                                              visible: element.matches(':focus-visible'),
                                              shadow: getComputedStyle(element).boxShadow,
                                            }));
        assert.ok(ring.focused && ring.visible && ring.shadow !== 'none', JSON.stringify(ring));
      }
    }));

test('axe finds nothing on a phone\'s screen', options, () => site.run(async (page) => {
  await assertNoViolations(page, 'on a phone');
}, {context: PHONE}));

test('the focus shows on the canvas, over its drawing', options, () => site.run(async (page) => {
  await page.keyboard.press('Tab');
  await page.locator('#canvas').focus();
  const ring = await page.evaluate(() => {
    const canvas = document.querySelector('#canvas');
    const style = getComputedStyle(canvas);
    return {
      visible: canvas.matches(':focus-visible'),
      outline: `${style.outlineStyle} ${style.outlineWidth}`,
      offset: style.outlineOffset,
    };
  });
  // An outline inside the canvas's edge is painted over its pixels, where
  // an inset shadow lies under them.
  assert.deepEqual(ring, {visible: true, outline: 'solid 3px', offset: '-3px'});
}));
