// Files in and out of the page: SVG symbols imported, the session exported
// as a script and as SVG (checked against the command line), saved as SVG,
// and scripts and saved SVG files opened; bad files leave the document as it
// was.
import assert from 'node:assert/strict';
import {readFile} from 'node:fs/promises';
import path from 'node:path';
import {test} from 'node:test';

import {FIXTURES, PAGE_TEST_OPTIONS, siteOfThisFile, svgOfKavroRun} from './harness.mjs';
import {alertText, allArt, artCount, button, chooseFixture, chooseTool, download, drawStroke, DUPLICATE, hostState, openOptions, paletteNames, pressDialogButton, typeNumber} from './page_actions.mjs';

const site = siteOfThisFile();
const options = PAGE_TEST_OPTIONS;

// Exports the session both ways and checks that kavro run, given the
// exported script, writes the very SVG the page exported. Resolves to the
// parsed script.
async function assertScriptReplaysToSvg(page) {
  const script = await download(page, 'Export script');
  assert.equal(script.name, 'kavro-script.json');
  const svg = await download(page, 'Export SVG');
  const replayed = await svgOfKavroRun(script.bytes.toString());
  assert.equal(
      replayed.toString('latin1'), svg.bytes.toString('latin1'),
      'kavro run of the exported script');
  return JSON.parse(script.bytes.toString());
}

test(
    'Import SVG... adds the file as a symbol that draws and exports', options,
    () => site.run(async (page) => {
      const before = await paletteNames(page);
      await chooseFixture(page, 'Import SVG...', 'badge.svg');
      await page.waitForFunction(
          (count) => window.kavroPage.host.state.symbols.length === count, before.length + 1);
      const names = await paletteNames(page);
      assert.deepEqual(names.slice(0, -1), before, 'the symbol comes after the others');
      const imported = names.at(-1);
      assert.match(imported, /^badge/);
      assert.equal(await hostState(page, (state) => state.selected), imported);
      assert.equal(await button(page, imported).getAttribute('aria-pressed'), 'true');
      // The rect, the circle, the ellipse of the turned group and the polygon.
      assert.equal(await hostState(page, (state) => state.symbols.at(-1).shapes.length), 4);

      await chooseTool(page, DUPLICATE);
      await drawStroke(page, [0, 0], [200, 150]);
      const usesImported = await hostState(page, (state) => {
        const index = state.symbols.length - 1;
        const art = state.layers.flatMap((layer) => Array.from(layer.art));
        return art.filter((_, i) => i % 8 === 0).every((symbol) => symbol === index);
      });
      assert.ok(usesImported, 'every instance is of the imported symbol');
      const script = await assertScriptReplaysToSvg(page);
      const exported = script.symbols.find((symbol) => symbol.name === imported);
      assert.equal(exported?.shapes?.length, 4, 'the script carries the imported shapes');
    }));

const badSvgs = [
  ['broken.svg', 'a file that is not well-formed', /\S/],
  ['unsupported.svg', 'an element the importer does not take', /\btext\b/]
];
for (const [fixture, what, names] of badSvgs) {
  test(
      `Import SVG... of ${what} shows a message and leaves the palette alone`, options,
      () => site.run(async (page) => {
        const before = await paletteNames(page);
        const selected = await hostState(page, (state) => state.selected);
        await chooseFixture(page, 'Import SVG...', fixture);
        const message = await alertText(page);
        assert.match(message, names);
        assert.doesNotMatch(message, /\n/, 'one line');
        assert.deepEqual(await paletteNames(page), before);
        assert.equal(await hostState(page, (state) => state.selected), selected);
      }));
}

test(
    'Export script replays with kavro run to the SVG the page exports', options,
    () => site.run(async (page) => {
      await page.getByLabel('Seed').fill('12345');
      await button(page, 'New document').click();
      await page.waitForFunction(() => window.kavroPage.host.state.seed === '12345');

      await chooseTool(page, 'Vrol Random');
      await drawStroke(page, [0, 0], [100, 60]);
      await openOptions(page, DUPLICATE);
      await typeNumber(page, 3, 8);
      await pressDialogButton(page, 1);
      await button(page, 'leaf').click();
      await page.waitForFunction(() => window.kavroPage.host.state.selected === 'leaf');
      await chooseTool(page, DUPLICATE);
      await drawStroke(page, [0, -150], [160, -60], {keys: ['a']});
      await page.keyboard.press('Control+KeyZ');
      await page.waitForFunction(() => window.kavroPage.host.state.history.redo === 1);
      await drawStroke(page, [0, -150], [120, -100]);

      const script = await assertScriptReplaysToSvg(page);
      assert.equal(String(script.random?.seed), '12345');
      const sent = new Set(script.messages.map((message) => message.message));
      for (const name
               of ['edit_options', 'select_symbol', 'undo', 'mouse_down', 'drag', 'mouse_up']) {
        assert.ok(sent.has(name), `the script has no ${name} message`);
      }
      assert.ok(
          script.messages.some((m) => m.message === 'drag' && (m.modifiers ?? 0) & 0x20),
          'the A key is in the script');
    }));

test('Open plays a script as a new document', options, () => site.run(async (page) => {
  const text = await readFile(path.join(FIXTURES, 'two-strokes.json'), 'utf8');
  await chooseFixture(page, /^Open$/, 'two-strokes.json');
  await page.waitForFunction(
      () => window.kavroPage.host.state.symbols.some((symbol) => symbol.name === 'dot'));
  assert.equal(await hostState(page, (state) => state.seed), '42');
  assert.equal(await hostState(page, (state) => state.selected), 'dot');
  const svg = await download(page, 'Export SVG');
  assert.equal(svg.bytes.toString('latin1'), (await svgOfKavroRun(text)).toString('latin1'));
}));

const badScripts = [
  ['truncated-script.json', 'JSON cut short', /JSON/],
  ['misspelt-script.json', 'a misspelt field', /modifers/]
];
for (const [fixture, what, names] of badScripts) {
  test(
      `Open of ${what} shows a message and leaves the document alone`, options,
      () => site.run(async (page) => {
        await chooseTool(page, DUPLICATE);
        await drawStroke(page, [0, 0], [180, 120]);
        const art = await allArt(page);
        const history = await hostState(page, (state) => state.history);
        await chooseFixture(page, /^Open$/, fixture);
        const message = await alertText(page);
        assert.match(message, names);
        assert.doesNotMatch(message, /\n/, 'one line');
        assert.deepEqual(await allArt(page), art);
        assert.deepEqual(await hostState(page, (state) => state.history), history);
        assert.equal(await artCount(page), 36);
      }));
}

// Picks a file that the test wrote (a download kept, a damaged copy).
async function chooseFile(page, buttonName, fileName, bytes) {
  // Handed over as bytes: a file on disk would have to outlive the page's
  // reading of it, which ends after setFiles returns.
  const [chooser] = await Promise.all(
      [page.waitForEvent('filechooser'), page.getByRole('button', {name: buttonName}).click()]);
  await chooser.setFiles(
      {name: fileName, mimeType: 'application/octet-stream', buffer: Buffer.from(bytes)});
}

// What the document is, as far as the page sees it.
async function documentShown(page) {
  return {
    art: await allArt(page),
    state: await hostState(
        page,
        (state) => ({
          history: state.history,
          seed: state.seed,
          selected: state.selected,
          symbols: state.symbols.map((symbol) => symbol.name),
          layers: state.layers.map((layer) => layer.title),
        })),
  };
}

test(
    'Save writes the SVG with its script, and Open restores the same document', options,
    () => site.run(async (page) => {
      await page.getByLabel('Seed').fill('99');
      await button(page, 'New document').click();
      await page.waitForFunction(() => window.kavroPage.host.state.seed === '99');
      await chooseFixture(page, 'Import SVG...', 'badge.svg');
      await page.waitForFunction(() => window.kavroPage.host.state.selected?.startsWith('badge'));
      await chooseTool(page, 'Vrol Random');
      await drawStroke(page, [0, 0], [120, 80]);
      await chooseTool(page, DUPLICATE);
      await drawStroke(page, [0, -150], [160, -60], {keys: ['a']});
      const before = await documentShown(page);
      const script = await download(page, 'Export script');
      const saved = await download(page, 'Save');
      assert.equal(saved.name, 'kavro.svg');
      assert.deepEqual((await download(page, 'Export SVG')).bytes, saved.bytes, 'Export SVG');
      // kavro run takes the saved file as its script, to the same SVG.
      assert.equal(
          (await svgOfKavroRun(saved.bytes.toString())).toString('latin1'),
          saved.bytes.toString('latin1'), 'kavro run of the saved SVG');

      await button(page, 'New document').click();
      await button(page, 'Start new').click();
      await page.waitForFunction(() => window.kavroPage.host.state.messages === 0);
      await chooseFile(page, /^Open$/, 'drawing.svg', saved.bytes);
      await page.waitForFunction(
          (count) => window.kavroPage.host.state.messages === count,
          JSON.parse(script.bytes.toString()).messages.length);
      assert.deepEqual(await documentShown(page), before);
      assert.deepEqual((await download(page, 'Export script')).bytes, script.bytes);
      assert.deepEqual((await download(page, 'Save')).bytes, saved.bytes);
    }));

test(
    'Open of an SVG that holds no document offers it as a symbol', options,
    () => site.run(async (page) => {
      const before = await paletteNames(page);
      await chooseFixture(page, /^Open$/, 'badge.svg');
      await page.getByRole('alertdialog').getByText('holds no Kavro document').waitFor();
      await button(page, 'Import').click();
      await page.waitForFunction(
          (count) => window.kavroPage.host.state.symbols.length === count, before.length + 1);
      assert.match((await paletteNames(page)).at(-1), /^badge/);
      assert.equal(await hostState(page, (state) => state.messages), 0, 'the document stays');
    }));

// Damaged copies of a saved SVG: its script's element given twice, its
// script cut short, its metadata in another namespace than Kavro's.
const damages = [
  ['two scripts', (svg) => svg.replace(/<metadata>(.*)<\/metadata>/, '<metadata>$1$1</metadata>'),
   /more than one Kavro script/],
  ['a script that is not JSON', (svg) => svg.replace('{&#10;', '{&#10;[['),
   /Kavro script in its metadata: line \d+, column \d+: invalid JSON/],
  ['XML cut short', (svg) => svg.slice(0, svg.indexOf('</metadata>') + 20), /not well-formed XML/],
];
for (const [what, damage, names] of damages) {
  test(
      `Open of a saved SVG with ${what} shows a message and leaves the document alone`, options,
      () => site.run(async (page) => {
        await chooseTool(page, DUPLICATE);
        await drawStroke(page, [0, 0], [180, 120]);
        const saved = (await download(page, 'Save')).bytes.toString();
        const before = await documentShown(page);
        await chooseFile(page, /^Open$/, 'damaged.svg', damage(saved));
        const message = await alertText(page);
        assert.match(message, names);
        assert.match(message, /^damaged\.svg: /);
        assert.doesNotMatch(message, /\n/, 'one line');
        assert.deepEqual(await documentShown(page), before);
        assert.equal(await page.getByRole('alertdialog').count(), 0, 'no offer to import it');
      }));
}
