// The page's art painter against the browser's own SVG drawing: each
// fixture is drawn by the painter on a canvas and, written by hand as SVG,
// by the same Chromium as an image; their pixels must agree but for
// anti-aliasing. Pictures of a failed case (or of every case, with
// KAVRO_ART_PICTURES set to a folder) show the two side by side, with the
// pixels that differ in red.
import assert from 'node:assert/strict';
import {mkdir, mkdtemp, writeFile} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {startServer} from '../server/serve.mjs';

import {ART_FIXTURES} from './art/fixtures.mjs';
import {launchChromium, TEST_TIMEOUT_MS} from './harness.mjs';

const WEB_ROOT = fileURLToPath(new URL('../', import.meta.url));

// A channel (0 to 255, premultiplied) may differ by this much where no
// neighbouring pixel matches better: edges anti-aliased a little apart,
// gradients and blurs computed at other precisions.
const TOLERANCE = 20;

let server;
let browser;
let page;
before(async () => {
  server = await startServer({root: WEB_ROOT, port: 0});
  browser = await launchChromium();
  page = await browser.newPage({viewport: {width: 800, height: 600}, deviceScaleFactor: 1});
  await page.goto(`${server.url}/tests/art/`);
  await page.waitForFunction(() => document.body.dataset.ready === 'true');
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function savePicture(name, dataUrl) {
  const folder = process.env.KAVRO_ART_PICTURES ||
      await mkdtemp(path.join(tmpdir(), 'kavro-art-'));
  await mkdir(folder, {recursive: true});
  const file = path.join(folder, `${name.replace(/[^a-z0-9]+/gi, '-')}.png`);
  await writeFile(file, Buffer.from(dataUrl.split(',')[1], 'base64'));
  return file;
}

for (const fixture of ART_FIXTURES) {
  test(`the painter draws ${fixture.name} as SVG does`, {timeout: TEST_TIMEOUT_MS}, async () => {
    const result = await page.evaluate(
        (input) => window.compareArt(input), {...fixture, tolerance: TOLERANCE});
    const [width, height] = fixture.size;
    assert.ok(
        result.inked > (width * height) / 50,
        `the fixture draws almost nothing (${result.inked} pixels): it shows no fault`);
    if (process.env.KAVRO_ART_PICTURES || result.unmatched > 0) {
      const file = await savePicture(fixture.name, result.picture);
      assert.equal(
          result.unmatched, 0,
          `${result.unmatched} pixels differ beyond anti-aliasing (largest difference ` +
              `${result.worst}); painter, SVG and the differing pixels: ${file}`);
    }
  });
}

test('plain filled shapes are drawn exactly as one fill per shape', async () => {
  const [plain] = ART_FIXTURES;
  const result = await page.evaluate((input) => window.comparePlain(input), plain);
  assert.ok(result.inked > 0);
  assert.equal(result.differing, 0);
});
