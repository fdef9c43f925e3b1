// Geometry of the host's document as the page's state describes it: each
// layer's art is a flat list of 8 numbers per object (symbol index, kind,
// then the matrix a, b, c, d, tx, ty that maps the symbol into the document).

import {transformBox} from './matrix2d.js';

export const ART_STRIDE = 8;

export function artCount(layer) {
  return Math.floor(layer.art.length / ART_STRIDE);
}

// Calls `visit(symbolIndex, matrix)` for each object of `layer`, bottom to
// top. The matrix is a view into the art array, valid during the call.
export function forEachObject(layer, visit) {
  const art = layer.art;
  for (let at = 0; at + ART_STRIDE <= art.length; at += ART_STRIDE) {
    visit(art[at], art.subarray(at + 2, at + ART_STRIDE));
  }
}

// A symbol's bounds as {left, bottom, right, top}, whichever way round the
// two vertical edges come.
export function symbolBox(symbol) {
  const [left, edgeA, right, edgeB] = symbol.bounds;
  return {
    left: Math.min(left, right),
    right: Math.max(left, right),
    bottom: Math.min(edgeA, edgeB),
    top: Math.max(edgeA, edgeB),
  };
}

function grow(total, box) {
  total.left = Math.min(total.left, box.left);
  total.right = Math.max(total.right, box.right);
  total.bottom = Math.min(total.bottom, box.bottom);
  total.top = Math.max(total.top, box.top);
}

// The bounds of every object on the layers `isShown` accepts, or null when
// there is none to see.
export function drawnBounds(state, isShown) {
  const total = {left: Infinity, bottom: Infinity, right: -Infinity, top: -Infinity};
  const boxes = state.symbols.map(symbolBox);
  state.layers.forEach((layer, index) => {
    if (!isShown(index)) return;
    forEachObject(layer, (symbolIndex, m) => {
      const box = boxes[symbolIndex];
      if (box) grow(total, transformBox(m, box));
    });
  });
  return Number.isFinite(total.left) ? total : null;
}

export function hasArt(state) {
  return state.layers.some((layer) => artCount(layer) > 0);
}

// Whether two JSON values are the same, member for member.
function sameValue(a, b) {
  if (a === b) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  if (Array.isArray(a) !== Array.isArray(b)) return false;
  const keys = Object.keys(a);
  if (keys.length !== Object.keys(b).length) return false;
  return keys.every((key) => Object.hasOwn(b, key) && sameValue(a[key], b[key]));
}

// Whether two palettes hold the same symbols with the same art, so that
// what was made from one (compiled art, pictures) still serves the other.
export function sameSymbols(a, b) {
  if (a === b) return Boolean(a);
  if (!a || !b || a.length !== b.length) return false;
  return a.every(
      (symbol, i) => symbol.name === b[i].name && sameValue(symbol.shapes, b[i].shapes));
}
