import assert from 'node:assert/strict';
import {test} from 'node:test';

import {artCount, drawnBounds, hasArt, sameSymbols, symbolBox} from '../../page/document_geometry.js';

const square = {
  name: 'sq',
  shapes: [],
  bounds: [-5, 5, 5, -5]
};
const bar = {
  name: 'bar',
  shapes: [],
  bounds: [0, 0, 10, 2]
};
const object = (symbol, a, b, c, d, tx, ty) => [symbol, 0, a, b, c, d, tx, ty];
const layer = (title, ...objects) => ({title, art: Float64Array.from(objects.flat())});

test('a symbol\'s box is the same whichever way its vertical edges come', () => {
  assert.deepEqual(symbolBox(square), {left: -5, right: 5, bottom: -5, top: 5});
  assert.deepEqual(symbolBox(bar), {left: 0, right: 10, bottom: 0, top: 2});
});

test('drawn bounds hold every object of the shown layers, turned as drawn', () => {
  const state = {
    symbols: [square, bar],
    layers: [
      layer('Layer 1', object(0, 1, 0, 0, 1, 100, 100), object(1, 0, 1, -1, 0, 0, 0)),
      layer('Far', object(0, 1, 0, 0, 1, 1000, 1000)),
    ],
  };
  assert.deepEqual(
      drawnBounds(state, (index) => index === 0),
      {left: -2, right: 105, bottom: 0, top: 105},
  );
  assert.equal(drawnBounds(state, () => true).right, 1005);
  assert.equal(
      drawnBounds(state, () => false),
      null,
  );
});

test('objects whose symbol is unknown take no room', () => {
  const state = {symbols: [square], layers: [layer('L', object(7, 1, 0, 0, 1, 50, 50))]};
  assert.equal(
      drawnBounds(state, () => true),
      null,
  );
});

test('art is counted per layer', () => {
  const empty = {layers: [layer('a'), layer('b')]};
  assert.equal(hasArt(empty), false);
  const full = layer('c', object(0, 1, 0, 0, 1, 0, 0), object(0, 1, 0, 0, 1, 1, 1));
  assert.equal(artCount(full), 2);
  assert.equal(hasArt({layers: [layer('a'), full]}), true);
});

test('symbols are the same only with the same names and the same art in order', () => {
  const leaf = {
    name: 'leaf',
    shapes: [{path: 'M 0 0 L 1 1 Z', fill: '#3a3'}],
    bounds: [0, 1, 1, 0],
  };
  const copy = structuredClone([square, leaf]);
  assert.equal(sameSymbols([square, leaf], copy), true);
  assert.equal(sameSymbols(null, copy), false);
  assert.equal(sameSymbols([square], copy), false);
  assert.equal(sameSymbols([leaf, square], copy), false);
  const refilled = structuredClone(copy);
  refilled[1].shapes[0].fill = '#000';
  assert.equal(sameSymbols(refilled, copy), false);
  const reshaped = structuredClone(copy);
  reshaped[1].shapes[0].path = 'M 0 0 L 2 2 Z';
  assert.equal(sameSymbols(reshaped, copy), false);
  // Any property of the art counts, deep in groups and gradients too.
  const art = (stops) => [{
    group: [{path: 'M 0 0 L 1 1 Z', stroke: {type: 'linear', stops}}],
    opacity: 0.5,
  }];
  const rich = [{name: 'rich', shapes: art([{offset: 0, color: '#000000ff'}])}];
  assert.equal(sameSymbols(rich, structuredClone(rich)), true);
  assert.equal(sameSymbols(rich, [{name: 'rich', shapes: art([{offset: 0, color: '#ff0000ff'}])}]), false);
  const stroked = structuredClone(copy);
  stroked[1].shapes[0].stroke = '#000';
  assert.equal(sameSymbols(stroked, copy), false);
  assert.equal(sameSymbols(copy, stroked), false);
});
