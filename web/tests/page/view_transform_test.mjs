import assert from 'node:assert/strict';
import {test} from 'node:test';

import {MAX_SCALE, ViewTransform} from '../../page/view_transform.js';

const close = (actual, expected, what) => actual.forEach(
    (v, i) => assert.ok(Math.abs(v - expected[i]) < 1e-9, `${what}: ${actual} vs ${expected}`),
);

test('document points map to the canvas with y flipped, and back', () => {
  const view = new ViewTransform(2, 100, 50);
  close(view.documentToCanvas([10, 5]), [120, 40], 'up in the document is up on screen');
  close(view.canvasToDocument([120, 40]), [10, 5], 'round trip');
  close(view.canvasToDocument(view.documentToCanvas([-3.25, 7.5])), [-3.25, 7.5], 'round trip');
});

test('zooming keeps the point under the cursor still', () => {
  const view = new ViewTransform(1, 40, 300);
  const under = view.canvasToDocument([123, 77]);
  view.zoomAbout(3, 123, 77);
  assert.equal(view.scale, 3);
  close(view.documentToCanvas(under), [123, 77], 'anchor');
  view.zoomAbout(1e9, 10, 10);
  assert.equal(view.scale, MAX_SCALE, 'zoom is bounded');
});

test('fit shows the bounds whole and centred inside the margin', () => {
  const view = new ViewTransform();
  view.fit({left: -50, bottom: 0, right: 150, top: 50}, 400, 300, 20);
  // 360 px for 200 pt across is the tighter of the two spans.
  assert.equal(view.scale, 1.8);
  close(view.documentToCanvas([50, 25]), [200, 150], 'centre');
  close(view.documentToCanvas([-50, 50]), [20, 105], 'top left corner');
});

test('the object matrix draws what the view and the object\'s matrix make together', () => {
  const view = new ViewTransform(1.5, 30, 200);
  const object = [0, 1, -1, 0, 12, -4];  // a quarter turn, then a move
  const ratio = 2;
  const [a, b, c, d, e, f] = view.objectMatrix(object, ratio);
  for (const [x, y] of [[0, 0], [3, 7], [-5, 2], ]) {
    const inDocument = [
      object[0] * x + object[2] * y + object[4],
      object[1] * x + object[3] * y + object[5],
    ];
    const expected = view.documentToCanvas(inDocument).map((v) => v * ratio);
    close([a * x + c * y + e, b * x + d * y + f], expected, `point ${x},${y}`);
  }
});
