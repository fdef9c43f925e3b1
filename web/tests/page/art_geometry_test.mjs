import assert from 'node:assert/strict';
import {test} from 'node:test';

import {radialParameter, spreadStops} from '../../page/gradient_paint.js';
import {similarityScale} from '../../page/matrix2d.js';
import {pathBounds} from '../../page/path_bounds.js';

test('path bounds hold curves by their extremes, not their control points', () => {
  const cases = [
    ['M10 60 C10 20 110 20 110 60 C110 100 10 100 10 60 Z', [10, 30, 110, 90]],
    ['M0 0 Q50 100 100 0', [0, 0, 100, 50]],
    ['m10 10 h20 v-5 l-30 -10 z', [0, -5, 30, 10]],
    ['M1e1-5.5.5.5L2 3 4 5', [0.5, -5.5, 10, 5]],  // packed numbers, implicit lines
    ['M0 0 H10 Z l5 5', [0, 0, 10, 5]],  // after Z, relative to the subpath's start
  ];
  for (const [d, [left, bottom, right, top]] of cases) {
    const box = pathBounds(d);
    for (const [got, want] of [[box.left, left], [box.bottom, bottom], [box.right, right], [box.top, top]]) {
      assert.ok(Math.abs(got - want) < 1e-9, `${d}: ${JSON.stringify(box)}`);
    }
  }
});

test('path data that draws nothing, or stops being path data, is read as a browser reads it', () => {
  assert.equal(pathBounds(''), null);
  assert.equal(pathBounds('L10 10'), null, 'a path starts with a move');
  assert.deepEqual({...pathBounds('M0 0 L10 10 L20 x 30 30')}, {left: 0, bottom: 0, right: 10, top: 10});
  assert.deepEqual({...pathBounds('M0 0 C1 1 2 2')}, {left: 0, bottom: 0, right: 0, top: 0});
});

const stops = [{offset: 0.25, color: '#ff0000ff'}, {offset: 1, color: '#0000ffff'}];

test('reflected and repeated stops run once per period across the span', () => {
  assert.deepEqual(spreadStops(stops, 'repeat', -1, 1), [
    [0, '#ff0000ff'], [0.125, '#ff0000ff'], [0.5, '#0000ffff'], [0.5, '#ff0000ff'],
    [0.625, '#ff0000ff'], [1, '#0000ffff'],
  ]);
  assert.deepEqual(spreadStops(stops, 'reflect', 0, 2), [
    [0, '#ff0000ff'], [0.125, '#ff0000ff'], [0.5, '#0000ffff'],
    [0.875, '#ff0000ff'], [1, '#ff0000ff'],
  ]);
});

test('a span that starts inside a period starts with the colour there', () => {
  const laid = spreadStops(stops, 'repeat', 0.625, 2);
  assert.deepEqual(laid[0], [0, 'rgba(127.5, 0, 127.5, 1)']);
  assert.deepEqual(laid.at(-1), [1, '#0000ffff']);
});

test('a radial gradient\'s parameter is that of the largest circle through the point', () => {
  const g = {cx: 0, cy: 0, r: 10, fx: 4, fy: 0, fr: 1};
  assert.equal(radialParameter(g, [10, 0]), 1);
  assert.equal(radialParameter(g, [-10, 0]), 1);
  assert.ok(Math.abs(radialParameter(g, [5, 0])) < 1e-12, 'on the focal circle');
  assert.ok(Math.abs(radialParameter(g, [20, 0]) - 3) < 1e-12);
  assert.equal(radialParameter({...g, fx: 30}, [-40, 50]), null, 'outside the cone');
});

test('only lengths scaled alike make a similarity', () => {
  assert.equal(similarityScale([0, 2, -2, 0, 5, 5]), 2);
  assert.equal(similarityScale([3, 0, 0, -3, 0, 0]), 3);
  assert.equal(similarityScale([2, 0, 0, 1, 0, 0]), null);
  assert.equal(similarityScale([1, 0, 0.5, 1, 0, 0]), null);
});
