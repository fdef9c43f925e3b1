// The tight bounds of path data (M L H V C Q Z, absolute and relative), as
// SVG measures an object's bounding box: curves count by their extremes,
// not by their control points.

const COMMAND = /[MLHVCQZ]/i;
// One command letter or number, after the spaces and comma before it.
const TOKEN = /[\s,]*([MLHVCQZmlhvcqz]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)/y;
const ARGUMENTS = {M: 2, L: 2, H: 1, V: 1, C: 6, Q: 4, Z: 0};

class Box {
  constructor() {
    this.left = Infinity;
    this.bottom = Infinity;
    this.right = -Infinity;
    this.top = -Infinity;
  }

  add(x, y) {
    if (x < this.left) this.left = x;
    if (x > this.right) this.right = x;
    if (y < this.bottom) this.bottom = y;
    if (y > this.top) this.top = y;
  }
}

// The parameters in (0, 1) where a one-dimensional Bézier curve with these
// control values turns: the roots of its derivative.
function cubicTurns(p0, p1, p2, p3) {
  const a = -p0 + 3 * p1 - 3 * p2 + p3;
  const b = 2 * (p0 - 2 * p1 + p2);
  const c = p1 - p0;
  const roots = [];
  if (Math.abs(a) < 1e-12) {
    if (Math.abs(b) > 1e-12) roots.push(-c / b);
  } else {
    const disc = b * b - 4 * a * c;
    if (disc >= 0) {
      const s = Math.sqrt(disc);
      roots.push((-b + s) / (2 * a), (-b - s) / (2 * a));
    }
  }
  return roots.filter((t) => t > 0 && t < 1);
}

function cubicAt(p0, p1, p2, p3, t) {
  const u = 1 - t;
  return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

function addCubic(box, x0, y0, x1, y1, x2, y2, x3, y3) {
  box.add(x3, y3);
  for (const t of [...cubicTurns(x0, x1, x2, x3), ...cubicTurns(y0, y1, y2, y3)]) {
    box.add(cubicAt(x0, x1, x2, x3, t), cubicAt(y0, y1, y2, y3, t));
  }
}

// A quadratic curve is the cubic with control points two thirds of the way
// towards its one control point.
function addQuadratic(box, x0, y0, qx, qy, x, y) {
  addCubic(
      box, x0, y0, x0 + (2 / 3) * (qx - x0), y0 + (2 / 3) * (qy - y0), x + (2 / 3) * (qx - x),
      y + (2 / 3) * (qy - y), x, y);
}

// The tokens of `d` up to the first thing that is neither.
function readTokens(d) {
  const tokens = [];
  TOKEN.lastIndex = 0;
  for (let match = TOKEN.exec(d); match; match = TOKEN.exec(d)) tokens.push(match[1]);
  return tokens;
}

// The bounds {left, bottom, right, top} of path data `d`, or null when it
// draws no point (empty, or not starting with a move). Reading stops at
// the first thing that is not path data, as a browser stops drawing there.
export function pathBounds(d) {
  const tokens = readTokens(d);
  const box = new Box();
  let x = 0;
  let y = 0;
  let startX = 0;
  let startY = 0;
  let command = null;
  let at = 0;
  const number = () => Number(tokens[at++]);
  while (at < tokens.length) {
    if (COMMAND.test(tokens[at])) {
      if (command === null && tokens[at] !== 'M' && tokens[at] !== 'm') break;
      command = tokens[at++];
    } else if (command === null || command === 'Z' || command === 'z') {
      break;
    }
    const upper = command.toUpperCase();
    const relative = command !== upper;
    const count = ARGUMENTS[upper];
    if (at + count > tokens.length || tokens.slice(at, at + count).some((t) => COMMAND.test(t))) {
      break;
    }
    const dx = relative ? x : 0;
    const dy = relative ? y : 0;
    if (upper === 'M' || upper === 'L') {
      x = number() + dx;
      y = number() + dy;
      box.add(x, y);
      if (upper === 'M') {
        startX = x;
        startY = y;
        command = relative ? 'l' : 'L';  // pairs after a move are lines
      }
    } else if (upper === 'H') {
      x = number() + dx;
      box.add(x, y);
    } else if (upper === 'V') {
      y = number() + dy;
      box.add(x, y);
    } else if (upper === 'C') {
      const [x1, y1, x2, y2, x3, y3] =
          [number() + dx, number() + dy, number() + dx, number() + dy, number() + dx, number() + dy];
      addCubic(box, x, y, x1, y1, x2, y2, x3, y3);
      x = x3;
      y = y3;
    } else if (upper === 'Q') {
      const [qx, qy, x2, y2] = [number() + dx, number() + dy, number() + dx, number() + dy];
      addQuadratic(box, x, y, qx, qy, x2, y2);
      x = x2;
      y = y2;
    } else {
      x = startX;
      y = startY;
    }
  }
  return Number.isFinite(box.left) ? box : null;
}
