// Affine matrices [a, b, c, d, tx, ty], mapping (x, y) to
// (a x + c y + tx, b x + d y + ty): SVG's matrix() and the canvas's order.

export const IDENTITY = Object.freeze([1, 0, 0, 1, 0, 0]);

// The matrix that applies `inner` first, then `outer`.
export function multiply(outer, inner) {
  const [a, b, c, d, e, f] = outer;
  const [A, B, C, D, E, F] = inner;
  return [
    a * A + c * B, b * A + d * B, a * C + c * D, b * C + d * D, a * E + c * F + e,
    b * E + d * F + f
  ];
}

export function invert([a, b, c, d, e, f]) {
  const det = a * d - b * c;
  if (!Number.isFinite(det) || det === 0) return null;
  return [d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, (b * e - a * f) / det];
}

export function transformPoint([a, b, c, d, e, f], [x, y]) {
  return [a * x + c * y + e, b * x + d * y + f];
}

export function isIdentity(m) {
  return m.every((v, i) => v === IDENTITY[i]);
}

// The factor by which `m` scales every length, when it scales all of them
// alike (a rotation, reflection or uniform scale, and a move); else null.
export function similarityScale([a, b, c, d]) {
  const scale = Math.hypot(a, b);
  const tolerance = 1e-9 * Math.max(scale, 1);
  const sameLengths = Math.abs(Math.hypot(c, d) - scale) <= tolerance;
  const square = Math.abs(a * c + b * d) <= tolerance * scale;
  return sameLengths && square && scale > 0 ? scale : null;
}

// The box {left, bottom, right, top} that holds `box` mapped by `m`.
export function transformBox(m, box) {
  const out = {left: Infinity, bottom: Infinity, right: -Infinity, top: -Infinity};
  for (const x of [box.left, box.right]) {
    for (const y of [box.bottom, box.top]) {
      const [tx, ty] = transformPoint(m, [x, y]);
      out.left = Math.min(out.left, tx);
      out.right = Math.max(out.right, tx);
      out.bottom = Math.min(out.bottom, ty);
      out.top = Math.max(out.top, ty);
    }
  }
  return out;
}
