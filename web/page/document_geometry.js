// Geometry of the host's document as the page's state describes it: each
// layer's art is a flat list of 8 numbers per object (symbol index, kind,
// then the matrix a, b, c, d, tx, ty that maps the symbol into the document).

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

function growByTransformedBox(total, box, m) {
  for (const x of [box.left, box.right]) {
    for (const y of [box.bottom, box.top]) {
      const dx = m[0] * x + m[2] * y + m[4];
      const dy = m[1] * x + m[3] * y + m[5];
      total.left = Math.min(total.left, dx);
      total.right = Math.max(total.right, dx);
      total.bottom = Math.min(total.bottom, dy);
      total.top = Math.max(total.top, dy);
    }
  }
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
      if (box) growByTransformedBox(total, box, m);
    });
  });
  return Number.isFinite(total.left) ? total : null;
}

export function hasArt(state) {
  return state.layers.some((layer) => artCount(layer) > 0);
}

// Whether two palettes hold the same symbols with the same shapes, so that
// what was made from one (parsed paths, pictures) still serves the other.
export function sameSymbols(a, b) {
  if (!a || !b || a.length !== b.length) return false;
  return a.every((symbol, i) => {
    const other = b[i];
    return (
        symbol.name === other.name && symbol.shapes.length === other.shapes.length &&
        symbol.shapes.every(
            (s, j) => s.path === other.shapes[j].path && s.fill === other.shapes[j].fill,
            ));
  });
}
