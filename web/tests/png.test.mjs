// Export PNG: the picture the page draws from its exported SVG matches the
// one `kavro run --png --scale` renders from the exported script: every
// pixel has a match within one pixel, but for the anti-aliasing that tells
// two renderers apart.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {kavroRun, PAGE_TEST_OPTIONS, siteOfThisFile} from './harness.mjs';
import {button, chooseTool, download, drawStroke, DUPLICATE} from './page_actions.mjs';

const site = siteOfThisFile();
const options = PAGE_TEST_OPTIONS;

// How far a channel (0 to 255, premultiplied by alpha) may be from the
// other picture's nearest match within one pixel: edges drawn by two
// renderers differ a little (with 8, about 1.4% of the pixels of a 1x
// picture find no match; with 24, every pixel does).
const CHANNEL_TOLERANCE = 24;

// Compares two PNGs in the browser, which decodes them: their sizes, the
// share of each one's pixels that no pixel of the other within one pixel
// matches (channels premultiplied by alpha, so that the colour of a
// transparent pixel counts for nothing; the reference composited over white
// when `overWhite`), and how much of the drawn picture is opaque and
// transparent.
function comparePngs(page, drawn, reference, {overWhite}) {
  return page.evaluate(async ([drawnBase64, referenceBase64, white, tolerance]) => {
    const decode = async (base64, composite) => {
      const blob = await (await fetch(`data:image/png;base64,${base64}`)).blob();
      const bitmap =
          await createImageBitmap(blob, {premultiplyAlpha: 'none', colorSpaceConversion: 'none'});
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
      const pixels = new Int16Array(data.length);
      for (let i = 0; i < data.length; i += 4) {
        const alpha = data[i + 3] / 255;
        for (let c = 0; c < 3; c++)
          pixels[i + c] = Math.round(data[i + c] * alpha + (composite ? 255 * (1 - alpha) : 0));
        pixels[i + 3] = composite ? 255 : data[i + 3];
      }
      return {width: bitmap.width, height: bitmap.height, pixels};
    };
    const mismatchShare = (a, b) => {
      let mismatched = 0;
      for (let y = 0; y < a.height; y++) {
        for (let x = 0; x < a.width; x++) {
          const i = (y * a.width + x) * 4;
          let matched = false;
          for (let dy = -1; dy <= 1 && !matched; dy++) {
            for (let dx = -1; dx <= 1 && !matched; dx++) {
              const [u, v] = [x + dx, y + dy];
              if (u < 0 || v < 0 || u >= b.width || v >= b.height) continue;
              const j = (v * b.width + u) * 4;
              matched = true;
              for (let c = 0; c < 4 && matched; c++)
                matched = Math.abs(a.pixels[i + c] - b.pixels[j + c]) <= tolerance;
            }
          }
          if (!matched) mismatched++;
        }
      }
      return mismatched / (a.width * a.height);
    };
    const a = await decode(drawnBase64, false);
    const b = await decode(referenceBase64, white);
    let opaque = 0, transparent = 0;
    for (let i = 3; i < a.pixels.length; i += 4) {
      opaque += a.pixels[i] === 255 ? 1 : 0;
      transparent += a.pixels[i] === 0 ? 1 : 0;
    }
    const count = a.width * a.height;
    return {
      drawnSize: [a.width, a.height],
      referenceSize: [b.width, b.height],
      drawnUnmatched: mismatchShare(a, b),
      referenceUnmatched: mismatchShare(b, a),
      opaque: opaque / count,
      transparent: transparent / count,
    };
  }, [drawn.toString('base64'), reference.toString('base64'), overWhite, CHANNEL_TOLERANCE]);
}

async function exportPng(page, {size, pixels, white}) {
  await button(page, 'Export PNG...').click();
  const form = page.getByRole('dialog', {name: 'Export PNG'});
  if (pixels) {
    await form.getByRole('spinbutton', {name: 'Width in pixels'}).fill(`${pixels}`);
  } else {
    await form.getByRole('radio', {name: size, exact: true}).check();
  }
  await form.getByRole('radio', {name: white ? 'White' : 'Transparent'}).check();
  const [file] = await Promise.all(
      [page.waitForEvent('download'), form.getByRole('button', {name: 'Export'}).click()]);
  assert.equal(file.suggestedFilename(), 'kavro.png');
  const {readFile} = await import('node:fs/promises');
  return readFile(await file.path());
}

test(
    'the page\'s PNG at 1x, 2x, 4x and a pixel width, transparent or on white, matches ' +
        'kavro run --png of the exported script',
    options, () => site.run(async (page) => {
      await chooseTool(page, DUPLICATE);
      await drawStroke(page, [0, 0], [150, 90]);
      await drawStroke(page, [-60, -40], [20, 30]);
      const script = (await download(page, 'Export script')).bytes.toString();
      const cases = [
        {size: '1x', scale: 1, white: false},
        {size: '2x', scale: 2, white: true},
        {size: '4x', scale: 4, white: false},
      ];
      for (const c of cases) {
        const reference = (await kavroRun(script, {pngScale: c.scale})).png;
        const found =
            await comparePngs(page, await exportPng(page, c), reference, {overWhite: c.white});
        assert.deepEqual(found.drawnSize, found.referenceSize, `${c.size}: the size`);
        assert.ok(found.opaque > 0.02, `${c.size}: the art is drawn`);
        assert.equal(found.transparent > 0, !c.white, `${c.size}: the background`);
        for (const share of [found.drawnUnmatched, found.referenceUnmatched]) {
          assert.equal(share, 0, `${c.size}: ${(share * 100).toFixed(3)}% of pixels differ`);
        }
      }
      // A width in pixels: the height follows the drawing's proportions.
      const oneX = (await kavroRun(script, {pngScale: 1})).png;
      const wide = await comparePngs(
          page, await exportPng(page, {pixels: 500, white: true}), oneX, {overWhite: true});
      assert.equal(wide.drawnSize[0], 500);
      const [width, height] = wide.referenceSize;
      assert.ok(Math.abs(wide.drawnSize[1] - height * 500 / width) <= 1.5, `${wide.drawnSize}`);
    }));
