// Gradient paints of the art model as Canvas 2D gradients.
//
// A canvas gradient lives in the coordinates current when the shape is
// drawn, and it can only pad. So each gradient is built in its own space
// (its coordinates before the bounding-box and gradient transforms); the
// painter draws the shape there, and reflect and repeat are built by
// laying the stops out once per period across the span the shape covers.

import {invert, isIdentity, multiply, transformPoint} from './matrix2d.js';

// Beyond this many periods the stops would outnumber the pixels they
// colour; the gradient pads past them instead.
export const MAX_PERIODS = 1024;

// The colour of `stops` at `t` in [0, 1], as the browser blends them:
// each channel straight, alpha too.
export function colourAt(stops, t) {
  if (t <= stops[0].offset) return stops[0].color;
  const last = stops.at(-1);
  if (t >= last.offset) return last.color;
  const next = stops.findIndex((stop) => stop.offset > t);
  const a = stops[next - 1];
  const b = stops[next];
  const f = (t - a.offset) / (b.offset - a.offset);
  const [ca, cb] = [rgba(a.color), rgba(b.color)];
  const mix = ca.map((v, i) => v + (cb[i] - v) * f);
  return `rgba(${mix[0]}, ${mix[1]}, ${mix[2]}, ${mix[3] / 255})`;
}

// [r, g, b, a] of a #rgb, #rgba, #rrggbb or #rrggbbaa colour, 0 to 255.
function rgba(colour) {
  let hex = colour.slice(1);
  if (hex.length <= 4) hex = [...hex].map((c) => c + c).join('');
  if (hex.length === 6) hex += 'ff';
  return [0, 2, 4, 6].map((i) => parseInt(hex.slice(i, i + 2), 16));
}

// The stops of one gradient running from t = `from` to t = `to` that
// paints what `stops` spread by `spread` paints over that span: offsets in
// [0, 1] of the span, one run of the stops per period, reversed in every
// other period when reflecting.
export function spreadStops(stops, spread, from, to) {
  const span = to - from;
  const laid = [];
  const put = (t, colour) => {
    const offset = Math.min(1, Math.max(0, (t - from) / span));
    const last = laid.at(-1);
    if (!last || last[0] !== offset || last[1] !== colour) laid.push([offset, colour]);
  };
  const within = (t) => t > from && t < to;
  const first = Math.floor(from);
  put(from, colourAt(stops, periodPosition(from - first, first, spread)));
  for (let k = first; k < to; k += 1) {
    const reversed = spread === 'reflect' && k % 2 !== 0;
    const run = reversed ? [...stops].reverse() : stops;
    const positions = run.map((stop) => k + (reversed ? 1 - stop.offset : stop.offset));
    const startColour = run[0].color;
    const endColour = run.at(-1).color;
    if (within(k)) put(k, startColour);
    run.forEach((stop, i) => {
      if (within(positions[i])) put(positions[i], stop.color);
    });
    if (within(k + 1)) put(k + 1, endColour);
  }
  put(to, colourAt(stops, periodPosition(to - Math.ceil(to) + 1, Math.ceil(to) - 1, spread)));
  return laid;
}

// Where in the stops' own [0, 1] the point `f` of period `k` falls.
function periodPosition(f, k, spread) {
  return spread === 'reflect' && k % 2 !== 0 ? 1 - f : f;
}

// The range of periods [from, to] worth laying out for parameters from
// `low` to `high`, whole periods, at most MAX_PERIODS of them.
function periodSpan(low, high) {
  let from = Math.floor(low);
  let to = Math.max(Math.ceil(high), from + 1);
  if (to - from > MAX_PERIODS) {
    const middle = Math.round((from + to) / 2);
    from = Math.max(from, middle - MAX_PERIODS / 2);
    to = from + MAX_PERIODS;
  }
  return [from, to];
}

// The largest parameter t of the radial gradient's circles (centre moving
// from the focus to the centre, radius from fr to r) that passes through
// point p, or null when none does.
export function radialParameter(g, [px, py]) {
  const dx = g.cx - g.fx;
  const dy = g.cy - g.fy;
  const dr = g.r - g.fr;
  const qx = px - g.fx;
  const qy = py - g.fy;
  const a = dx * dx + dy * dy - dr * dr;
  const b = qx * dx + qy * dy + g.fr * dr;
  const c = qx * qx + qy * qy - g.fr * g.fr;
  const valid = (t) => g.fr + t * dr >= 0;
  if (Math.abs(a) < 1e-12) {
    if (Math.abs(b) < 1e-12) return null;
    const t = c / (2 * b);
    return valid(t) ? t : null;
  }
  const disc = b * b - a * c;
  if (disc < 0) return null;
  const s = Math.sqrt(disc);
  const roots = [(b + s) / a, (b - s) / a].filter(valid);
  return roots.length > 0 ? Math.max(...roots) : null;
}

// The matrix from the gradient's own space to the shape's coordinates:
// the bounding box's (for objectBoundingBox units), then the gradient's
// transform. Null when the box is flat, as a browser then paints nothing.
function gradientSpace(paint, bounds) {
  const transform = paint.transform ?? [1, 0, 0, 1, 0, 0];
  if (paint.units !== 'objectBoundingBox') return transform;
  const width = bounds.right - bounds.left;
  const height = bounds.top - bounds.bottom;
  if (!(width > 0 && height > 0)) return null;
  return multiply([width, 0, 0, height, bounds.left, bounds.bottom], transform);
}

function corners(box) {
  return [
    [box.left, box.bottom], [box.right, box.bottom], [box.left, box.top], [box.right, box.top]
  ];
}

function addStops(gradient, laid) {
  for (const [offset, colour] of laid) gradient.addColorStop(offset, colour);
  return gradient;
}

function linearGradient(g, spread, area, factory) {
  const dx = g.x2 - g.x1;
  const dy = g.y2 - g.y1;
  const length2 = dx * dx + dy * dy;
  if (length2 === 0) return g.stops.at(-1).color;
  if (spread === 'pad') {
    const plain = factory.createLinearGradient(g.x1, g.y1, g.x2, g.y2);
    return addStops(plain, g.stops.map((stop) => [stop.offset, stop.color]));
  }
  const along = area.map(([x, y]) => ((x - g.x1) * dx + (y - g.y1) * dy) / length2);
  const [from, to] = periodSpan(Math.min(...along), Math.max(...along));
  const gradient = factory.createLinearGradient(
      g.x1 + from * dx, g.y1 + from * dy, g.x1 + to * dx, g.y1 + to * dy);
  return addStops(gradient, spreadStops(g.stops, spread, from, to));
}

function radialGradient(g, spread, area, factory) {
  if (!(g.r > 0)) return g.stops.at(-1).color;
  const fr = Math.max(0, g.fr);
  const circle = (t) => [
    g.fx + t * (g.cx - g.fx), g.fy + t * (g.cy - g.fy), Math.max(0, fr + t * (g.r - fr))
  ];
  if (spread === 'pad') {
    const plain = factory.createRadialGradient(...circle(0), ...circle(1));
    return addStops(plain, g.stops.map((stop) => [stop.offset, stop.color]));
  }
  // Inside the focal circle t runs down to where the radius is nought.
  const dr = g.r - fr;
  const lowest = fr > 0 && dr > 0 ? -fr / dr : 0;
  const reached = area.map((p) => radialParameter({...g, fr}, p) ?? 0);
  const [, to] = periodSpan(lowest, Math.max(1, ...reached));
  const from = Math.max(lowest, to - MAX_PERIODS);
  const gradient = factory.createRadialGradient(...circle(from), ...circle(to));
  return addStops(gradient, spreadStops(g.stops, spread, from, to));
}

// The paint of a gradient on a shape: {style, space}, where `style` is a
// CanvasGradient or a colour and `space` the matrix from the gradient's
// space (where the shape is to be drawn with `style`) to the shape's
// coordinates, or null for the identity. Null when nothing is painted.
// `bounds` is the shape's path bounds and `area` a box that holds all it
// paints, both in its own coordinates; `factory` a 2D context.
export function compileGradient(paint, bounds, area, factory) {
  const stops = paint.stops ?? [];
  if (stops.length === 0 || !bounds) return null;
  const space = gradientSpace(paint, bounds);
  const inverse = space && invert(space);
  if (!inverse) return null;
  if (stops.length === 1) return {style: stops[0].color, space: null};
  const spread = paint.spread === 'reflect' || paint.spread === 'repeat' ? paint.spread : 'pad';
  const areaInSpace = corners(area).map((p) => transformPoint(inverse, p));
  const g = {...paint, stops};
  const style = paint.type === 'radial' ? radialGradient(g, spread, areaInSpace, factory) :
                                          linearGradient(g, spread, areaInSpace, factory);
  return {style, space: isIdentity(space) ? null : space};
}
