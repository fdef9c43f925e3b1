// The document kept in the browser's storage: a crashed tab and a reload
// find it again, symbols and view included; a storage that is full or
// refused is said once; closing a tab with unsaved work asks first.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {openPage, PAGE_TEST_OPTIONS, siteOfThisFile} from './harness.mjs';
import {alertText, allArt, button, chooseFixture, chooseTool, documentToClient, download, drawStroke, DUPLICATE, hostState, paletteNames} from './page_actions.mjs';

const site = siteOfThisFile();
const options = PAGE_TEST_OPTIONS;

// Waits until the page has stored its document as it now stands.
function waitUntilKept(page) {
  return page.waitForFunction(() => window.kavroPage.autosave.settled);
}

// What a visit shows of the document: its art, its symbols, its history
// and where a document point stands on the screen (the view).
async function documentShown(page) {
  return {
    art: await allArt(page),
    symbols: await paletteNames(page),
    history: await hostState(page, (state) => state.history),
    view: await documentToClient(page, [100, 50]),
  };
}

test(
    'a crashed tab, then a reload, find the document, its symbols and its view again', options,
    () => site.run(async (page) => {
      await chooseFixture(page, 'Import SVG...', 'badge.svg');
      await page.waitForFunction(() => window.kavroPage.host.state.selected === 'badge');
      await chooseTool(page, DUPLICATE);
      await drawStroke(page, [0, 0], [180, 120]);
      await page.locator('#canvas').press('+');
      await waitUntilKept(page);
      const before = await documentShown(page);
      assert.ok(before.symbols.includes('badge'));

      const cdp = await page.context().newCDPSession(page);
      const crashed = page.waitForEvent('crash');
      cdp.send('Page.crash').catch(() => {});
      await crashed;

      const again = await page.context().newPage();
      await openPage(again, site.url);
      assert.deepEqual(
          await documentShown(again), before, 'the new tab shows what the crashed one did');
      assert.equal(await hostState(again, (state) => state.selected), 'badge');

      await drawStroke(again, [0, 150], [90, 200]);
      await waitUntilKept(again);
      const drawnAgain = await documentShown(again);
      await again.reload();
      await again.waitForFunction(() => document.body.dataset.ready === 'true');
      assert.deepEqual(
          await documentShown(again), drawnAgain, 'the reload shows the second stroke');
    }));

// Kinds of storage the browser will not keep the document in, each made
// so before the page opens.
const storageRefusals = [
  [
    'full', /storage for this page is full/,
    async (page) => {
      const cdp = await page.context().newCDPSession(page);
      await cdp.send(
          'Storage.overrideQuotaForOrigin', {origin: new URL(site.url).origin, quotaSize: 1});
    }
  ],
  [
    'refused', /refuses this page its storage/,
    (page) =>
        page.addInitScript(() => Object.defineProperty(window, 'indexedDB', {value: undefined}))
  ],
];
for (const [kind, words, refuse] of storageRefusals) {
  test(
      `a storage that is ${kind} is said once, and drawing goes on`, options,
      () => site.run(async (page) => {
        const notice = page.locator('#notice');
        await page.waitForFunction(() => document.querySelector('#notice').textContent !== '');
        assert.match(await notice.textContent(), words);
        assert.match(await notice.textContent(), /Export the script to keep your work/);
        await page.evaluate(() => {
          window.noticeChanges = 0;
          new MutationObserver(() => (window.noticeChanges += 1))
              .observe(
                  document.querySelector('#notice'),
                  {childList: true, characterData: true, subtree: true});
        });

        await chooseTool(page, DUPLICATE);
        await drawStroke(page, [0, 0], [180, 120]);
        await drawStroke(page, [0, 150], [90, 200]);
        await page.waitForFunction(() => !window.kavroPage.autosave.running);
        assert.equal(await page.evaluate(() => window.noticeChanges), 0, 'said once only');
        assert.equal(await page.getByRole('alert').textContent(), '', 'no error besides');
        assert.equal((await hostState(page, (state) => state.history)).undo, 2);
      }, {beforeOpen: refuse}));
}

test(
    'closing the tab asks first while the drawing is in no saved file', options,
    () => site.run(async (page) => {
      await chooseTool(page, DUPLICATE);
      await drawStroke(page, [0, 0], [180, 120]);
      const question = page.waitForEvent('dialog');
      await page.close({runBeforeUnload: true});
      const asked = await question;
      assert.equal(asked.type(), 'beforeunload');
      await asked.dismiss();
      assert.equal(page.isClosed(), false, 'the tab stays, as the user chose');

      await download(page, 'Export script');
      await waitUntilKept(page);
      let askedAgain = false;
      page.on('dialog', (dialog) => {
        askedAgain = true;
        dialog.dismiss();
      });
      const closed = page.waitForEvent('close');
      await page.close({runBeforeUnload: true});
      await closed;
      assert.equal(askedAgain, false, 'with the drawing exported, it closes without asking');
    }));

test(
    'a kept drawing that cannot be opened is said, and the page starts empty', options,
    () => site.run(async (page) => {
      await waitUntilKept(page);
      await page.evaluate(
          () => new Promise((resolve, reject) => {
            const opening = indexedDB.open('kavro', 1);
            opening.onupgradeneeded = () => opening.result.createObjectStore('documents');
            opening.onerror = () => reject(opening.error);
            opening.onsuccess = () => {
              const transaction = opening.result.transaction('documents', 'readwrite');
              transaction.objectStore('documents').put({script: '{"messages": [}'}, 'open');
              transaction.oncomplete = resolve;
            };
          }));
      await page.reload();
      await page.waitForFunction(() => document.body.dataset.ready === 'true');
      assert.match(
          await alertText(page), /^The drawing kept from your last visit could not be opened: /);
      assert.ok(await button(page, 'Undo').isDisabled());
    }));
