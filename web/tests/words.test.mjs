// The page's words: modifier keys named by their keys and what they do,
// the options dialog's buttons and fields named by their labels, units
// read as units, a number past its limit told where it was typed, and a
// Cancel that is no fault.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {PAGE_TEST_OPTIONS, siteOfThisFile} from './harness.mjs';
import {button, chooseTool, dialog, dialogControl, DUPLICATE, openOptions, pressDialogButton} from './page_actions.mjs';

const site = siteOfThisFile();
const options = PAGE_TEST_OPTIONS;

const CANCEL = 2;
const ANGLE = 5;

test(
    'the modifier toggles are named by their keys, say what they do, and release together', options,
    () => site.run(async (page) => {
      await chooseTool(page, DUPLICATE);
      const bar = page.getByRole('group', {name: 'Modifier keys'});
      const toggle = (name) => bar.getByRole('button', {name, exact: true});
      for (const name of ['Shift', 'Ctrl', 'Alt', 'Cmd']) await toggle(name).waitFor();
      assert.match(await toggle('Shift').getAttribute('title'), /^Shift \(hold A.*\): adds a row/);
      assert.match(await toggle('Cmd').getAttribute('title'), /does nothing for Duplicate/);
      assert.match(
          await page.locator('#modifier-help').textContent(), /Control \(S\) pauses the painting/);

      const release = bar.getByRole('button', {name: 'Release all'});
      assert.equal(await release.isVisible(), false, 'nothing to release yet');
      await toggle('Shift').click();
      await toggle('Alt').click();
      assert.equal(await toggle('Shift').getAttribute('aria-pressed'), 'true');
      await release.click();
      for (const name of ['Shift', 'Alt'])
        assert.equal(await toggle(name).getAttribute('aria-pressed'), 'false', name);
      assert.equal(await release.isVisible(), false);

      await chooseTool(page, 'Vrol Starburst');
      assert.match(await toggle('Cmd').getAttribute('title'), /changes how fast the rings shrink/);
    }));

test(
    'the options dialog names its page buttons and fields, tells a number past its limit, and a Cancel is no fault',
    options, () => site.run(async (page) => {
      await openOptions(page, DUPLICATE);
      for (const name of ['Tool', 'Settings'])
        await dialog(page).getByRole('button', {name, exact: true}).waitFor();
      for (const name
               of ['Copies across', 'Copies down', 'Angle in degrees', 'Jitter in points',
                   'Scale in percent'])
        await dialog(page).getByRole('spinbutton', {name, exact: true}).waitFor();
      assert.match(await dialog(page).textContent(), /Angle \(°\).*Jitter \(pt\)/);

      const angle = dialogControl(page, ANGLE, 'number');
      await angle.fill('500');
      await angle.press('Tab');
      const note = dialog(page).getByRole('status');
      assert.equal(
          (await note.textContent()).trim(), '500 is out of range (the most is 360): set to 360.');
      assert.equal(await angle.inputValue(), '360');
      assert.equal(await angle.getAttribute('aria-describedby'), await note.getAttribute('id'));

      await pressDialogButton(page, CANCEL);
      assert.equal(await page.locator('#message').textContent(), 'Tool options cancelled.');
      assert.equal(await page.getByRole('alert').textContent(), '');
    }));
