// Draws a symbol's art (the nodes of its `shapes`, in the JSON form the
// host sends) on a Canvas 2D context, as a browser draws the same art as
// SVG. The context's transform maps the symbol's coordinates (y up) to the
// pixels of its canvas; the art is compiled once per symbol (paths parsed,
// gradients built) and drawn from that at every frame.
//
// Art of filled single-colour shapes alone takes the short way it always
// took: a fill per shape. Everything else is drawn node by node; a group
// with opacity, a blur, a mask or a clip of several shapes is drawn into a
// layer of its own (an offscreen canvas the size of its pixels on the
// canvas) and then laid onto the canvas as one picture.

import {compileGradient} from './gradient_paint.js';
import {invert, multiply, similarityScale, transformBox} from './matrix2d.js';
import {pathBounds} from './path_bounds.js';

// How far a Gaussian blur reaches, in standard deviations.
const BLUR_REACH = 3;
// Pixels kept around a layer's content for the edges' anti-aliasing.
const LAYER_PADDING = 2;

// Creates the canvas gradients; they may be used on any context.
let gradientFactory = null;
function factory() {
  gradientFactory ??= new OffscreenCanvas(1, 1).getContext('2d');
  return gradientFactory;
}

// --- Compiling ------------------------------------------------------------

const isColour = (paint) => typeof paint === 'string';

function isPlainShape(node) {
  for (const key in node) {
    if (key !== 'path' && key !== 'fill') return false;
  }
  return typeof node.path === 'string' && (node.fill === undefined || (isColour(node.fill) && node.fill !== 'none'));
}

function union(boxes) {
  const out = {left: Infinity, bottom: Infinity, right: -Infinity, top: -Infinity};
  for (const box of boxes) {
    if (!box) continue;
    out.left = Math.min(out.left, box.left);
    out.bottom = Math.min(out.bottom, box.bottom);
    out.right = Math.max(out.right, box.right);
    out.top = Math.max(out.top, box.top);
  }
  return Number.isFinite(out.left) ? out : null;
}

function grow(box, by) {
  return box &&
      {left: box.left - by, bottom: box.bottom - by, right: box.right + by, top: box.top + by};
}

const matrixOf = (value) =>
    Array.isArray(value) && value.length === 6 && value.every(Number.isFinite) ? value : null;

function positive(value, fallback) {
  return Number.isFinite(value) && value > 0 ? value : fallback;
}

// Dash lengths as SVG reads them: none when any is negative or all are
// nought (the line is then solid).
function dashesOf(dashes) {
  if (!Array.isArray(dashes)) return [];
  const valid = dashes.every((d) => Number.isFinite(d) && d >= 0);
  return valid && dashes.some((d) => d > 0) ? dashes : [];
}

// The paint of a fill or stroke: {style, space, spacePath} (see
// compileGradient), or null for none.
function compilePaint(paint, path, bounds, area) {
  if (paint === undefined) return {style: '#000', space: null};
  if (paint === 'none' || paint === null) return null;
  if (isColour(paint)) return {style: paint, space: null};
  const gradient = compileGradient(paint, bounds, area, factory());
  if (!gradient?.space) return gradient;
  const spacePath = new Path2D();
  const [a, b, c, d, e, f] = invert(gradient.space);
  spacePath.addPath(path, {a, b, c, d, e, f});
  return {...gradient, spacePath};
}

function compileStroke(node, path, bounds) {
  if (node.stroke === undefined || node.stroke === 'none') return null;
  const width = node.strokeWidth ?? 1;
  if (!(Number.isFinite(width) && width > 0) || !bounds) return null;
  const stroke = {
    width,
    cap: ['round', 'square'].includes(node.lineCap) ? node.lineCap : 'butt',
    join: ['round', 'bevel'].includes(node.lineJoin) ? node.lineJoin : 'miter',
    miterLimit: Math.max(1, positive(node.miterLimit, 4)),
    dashes: dashesOf(node.dashes),
    offset: Number.isFinite(node.dashOffset) ? node.dashOffset : 0,
  };
  // How far the stroke reaches beyond the path: a miter's tip, a square
  // cap's corner.
  const reach = (width / 2) *
      Math.max(stroke.join === 'miter' ? stroke.miterLimit : 1, stroke.cap === 'square' ? Math.SQRT2 : 1);
  stroke.area = grow(bounds, reach);
  stroke.paint = compilePaint(node.stroke, path, bounds, stroke.area);
  if (!stroke.paint) return null;
  const space = stroke.paint.space;
  if (space) {
    stroke.spaceScale = similarityScale(space);
    const inverse = invert(space);
    stroke.spaceArea = transformBox(inverse, stroke.area);
  }
  return stroke;
}

function compileShape(node) {
  const path = new Path2D(node.path);
  const bounds = pathBounds(node.path);
  const transform = matrixOf(node.transform);
  const rule = node.fillRule === 'evenodd' ? 'evenodd' : 'nonzero';
  const fill = bounds ? compilePaint(node.fill, path, bounds, bounds) : null;
  const stroke = compileStroke(node, path, bounds);
  const own = stroke ? stroke.area : bounds;
  const box = own && (fill || stroke) ? (transform ? transformBox(transform, own) : own) : null;
  return {kind: 'shape', path, rule, transform, fill, stroke, box};
}

function compileClip(clip) {
  const shapes = (clip.shapes ?? []).map((shape) => ({
                                          path: new Path2D(shape.path),
                                          rule: shape.clipRule === 'evenodd' ? 'evenodd' : 'nonzero',
                                          transform: matrixOf(shape.transform),
                                        }));
  const inner = clip.clip ? compileClip(clip.clip) : null;
  // One shape, clipped by clips of one shape, is the canvas's own clip.
  const simple = shapes.length === 1 && (!inner || inner.simple);
  return {shapes, clip: inner, simple};
}

function compileMask(mask) {
  const region = matrixOf([...(mask.region ?? []), 0, 0]) ? mask.region : null;
  return {
    luminance: mask.type !== 'alpha',
    region,
    art: compileNodes(mask.art ?? []),
  };
}

function compileGroup(node) {
  const children = compileNodes(node.group);
  const transform = matrixOf(node.transform);
  const opacity = Number.isFinite(node.opacity) ? Math.min(1, Math.max(0, node.opacity)) : 1;
  const blur = positive(node.blur, 0);
  const clip = node.clip ? compileClip(node.clip) : null;
  const mask = node.mask ? compileMask(node.mask) : null;
  const ownBox = grow(union(children.map((child) => child.box)), BLUR_REACH * blur);
  const box = ownBox && (transform ? transformBox(transform, ownBox) : ownBox);
  const layered = opacity < 1 || blur > 0 || mask !== null || (clip !== null && !clip.simple);
  return {kind: 'group', children, transform, opacity, blur, clip, mask, ownBox, box, layered};
}

function compileNodes(nodes) {
  return nodes.map((node) => (Array.isArray(node.group) ? compileGroup(node) : compileShape(node)));
}

// --- Layers ---------------------------------------------------------------

const freeLayers = [];

// A cleared offscreen canvas of at least 1 by 1 pixels, with its context.
function takeLayer(width, height) {
  const layer = freeLayers.pop() ?? {canvas: new OffscreenCanvas(1, 1)};
  // Setting the size clears the canvas and resets its context's state.
  layer.canvas.width = width;
  layer.canvas.height = height;
  layer.context ??= layer.canvas.getContext('2d');
  return layer;
}

function giveBack(...layers) {
  for (const layer of layers) if (layer) freeLayers.push(layer);
}

const matrixArray = (m) => [m.a, m.b, m.c, m.d, m.e, m.f];

// The whole pixels of `context`'s canvas that `box` (in the coordinates
// `ctm` maps to the canvas) covers, widened by `reach` pixels beyond the
// canvas's edges; null when none.
function pixelBox(ctm, box, canvas, reach) {
  const onCanvas = transformBox(ctm, box);
  const left = Math.max(Math.floor(onCanvas.left) - LAYER_PADDING, -reach);
  const top = Math.max(Math.floor(onCanvas.bottom) - LAYER_PADDING, -reach);
  const right = Math.min(Math.ceil(onCanvas.right) + LAYER_PADDING, canvas.width + reach);
  const bottom = Math.min(Math.ceil(onCanvas.top) + LAYER_PADDING, canvas.height + reach);
  if (!(right > left && bottom > top)) return null;
  return {x: left, y: top, width: right - left, height: bottom - top};
}

// A layer over `pixels`, its transform mapping the same coordinates as
// `ctm` does on the canvas.
function layerOver(pixels, ctm) {
  const layer = takeLayer(pixels.width, pixels.height);
  layer.context.setTransform(...multiply([1, 0, 0, 1, -pixels.x, -pixels.y], ctm));
  return layer;
}

// Keeps of `layer` only what `cover` covers.
function keepCovered(layer, cover) {
  const context = layer.context;
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.globalCompositeOperation = 'destination-in';
  context.drawImage(cover.canvas, 0, 0);
  context.globalCompositeOperation = 'source-over';
}

// --- Drawing --------------------------------------------------------------

function applyStrokeStyle(context, stroke, scale) {
  context.lineWidth = stroke.width / scale;
  context.lineCap = stroke.cap;
  context.lineJoin = stroke.join;
  context.miterLimit = stroke.miterLimit;
  context.setLineDash(scale === 1 ? stroke.dashes : stroke.dashes.map((d) => d / scale));
  context.lineDashOffset = stroke.offset / scale;
}

function fillShape(context, shape) {
  const paint = shape.fill;
  if (!paint.space) {
    context.fillStyle = paint.style;
    context.fill(shape.path, shape.rule);
    return;
  }
  context.save();
  context.transform(...paint.space);
  context.fillStyle = paint.style;
  context.fill(paint.spacePath, shape.rule);
  context.restore();
}

function strokeShape(context, shape) {
  const stroke = shape.stroke;
  const paint = stroke.paint;
  if (!paint.space) {
    applyStrokeStyle(context, stroke, 1);
    context.strokeStyle = paint.style;
    context.stroke(shape.path);
  } else if (stroke.spaceScale) {
    // The gradient's space scales lengths alike: stroke there.
    context.save();
    context.transform(...paint.space);
    applyStrokeStyle(context, stroke, stroke.spaceScale);
    context.strokeStyle = paint.style;
    context.stroke(paint.spacePath);
    context.restore();
  } else {
    strokeThroughLayer(context, shape);
  }
}

// A stroke whose gradient space stretches: the stroke's pixels are drawn in
// the shape's coordinates, then coloured by the gradient in its own.
function strokeThroughLayer(context, shape) {
  const {stroke} = shape;
  const ctm = matrixArray(context.getTransform());
  const pixels = pixelBox(ctm, stroke.area, context.canvas, 0);
  if (!pixels) return;
  const layer = layerOver(pixels, ctm);
  const lc = layer.context;
  applyStrokeStyle(lc, stroke, 1);
  lc.stroke(shape.path);
  lc.globalCompositeOperation = 'source-in';
  lc.transform(...stroke.paint.space);
  lc.fillStyle = stroke.paint.style;
  const area = stroke.spaceArea;
  lc.fillRect(area.left, area.bottom, area.right - area.left, area.top - area.bottom);
  putLayer(context, layer, pixels, 1);
  giveBack(layer);
}

function drawShape(context, shape) {
  if (!shape.box) return;
  if (shape.transform) {
    context.save();
    context.transform(...shape.transform);
  }
  if (shape.fill) fillShape(context, shape);
  if (shape.stroke) strokeShape(context, shape);
  if (shape.transform) context.restore();
}

// Narrows `context`'s clip to a clip of one shape (and its clip's).
function clipTo(context, clip) {
  if (clip.clip) clipTo(context, clip.clip);
  const [shape] = clip.shapes;
  if (shape.transform) {
    const saved = context.getTransform();
    context.transform(...shape.transform);
    context.clip(shape.path, shape.rule);
    context.setTransform(saved);
  } else {
    context.clip(shape.path, shape.rule);
  }
}

// Draws what `clip` lets through, opaque, into `layer`: the union of its
// shapes, each filled by its own rule, within its own clip.
function drawClipCover(layer, clip, pixels, ctm) {
  const context = layer.context;
  context.fillStyle = '#000';
  for (const shape of clip.shapes) {
    context.save();
    if (shape.transform) context.transform(...shape.transform);
    context.fill(shape.path, shape.rule);
    context.restore();
  }
  if (clip.clip) {
    const inner = layerOver(pixels, ctm);
    drawClipCover(inner, clip.clip, pixels, ctm);
    keepCovered(layer, inner);
    giveBack(inner);
  }
}

// Turns the mask's pixels into coverage: the alpha they have, times their
// luminance for a luminance mask (sRGB, as browsers compute it for masks).
function maskToCoverage(layer, luminance) {
  const {canvas, context} = layer;
  const image = context.getImageData(0, 0, canvas.width, canvas.height);
  const data = image.data;
  for (let i = 0; i < data.length; i += 4) {
    const alpha = luminance ?
        (data[i + 3] * (0.2125 * data[i] + 0.7154 * data[i + 1] + 0.0721 * data[i + 2])) / 255 :
        data[i + 3];
    data[i] = 0;
    data[i + 1] = 0;
    data[i + 2] = 0;
    data[i + 3] = alpha;
  }
  context.putImageData(image, 0, 0);
}

function drawMaskCover(layer, mask) {
  const context = layer.context;
  if (mask.region) {
    const [x, y, width, height] = mask.region;
    if (!(width > 0 && height > 0)) return;
    context.beginPath();
    context.rect(x, y, width, height);
    context.clip();
  }
  drawNodes(context, mask.art);
  maskToCoverage(layer, mask.luminance);
}

// The blurred copy of `layer`. The canvas blurs in its pixels, so the
// standard deviation is the group's times the scale of its transform on
// the canvas (for a transform that stretches, the mean of its two scales).
function blurred(layer, pixels, ctm, deviation) {
  const scale = similarityScale(ctm) ?? Math.sqrt(Math.abs(ctm[0] * ctm[3] - ctm[1] * ctm[2]));
  const out = takeLayer(pixels.width, pixels.height);
  out.context.filter = `blur(${deviation * scale}px)`;
  out.context.drawImage(layer.canvas, 0, 0);
  out.context.filter = 'none';
  return out;
}

function putLayer(context, layer, pixels, opacity) {
  context.save();
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.globalAlpha = opacity;
  context.drawImage(layer.canvas, pixels.x, pixels.y);
  context.restore();
}

function drawLayeredGroup(context, group) {
  if (group.opacity <= 0 || !group.ownBox) return;
  const ctm = matrixArray(context.getTransform());
  const reach = Math.ceil(BLUR_REACH * group.blur * Math.hypot(ctm[0], ctm[1], ctm[2], ctm[3]));
  const pixels = pixelBox(ctm, group.ownBox, context.canvas, reach);
  if (!pixels) return;
  let layer = layerOver(pixels, ctm);
  drawNodes(layer.context, group.children);
  if (group.blur > 0) {
    const sharp = layer;
    layer = blurred(sharp, pixels, ctm, group.blur);
    giveBack(sharp);
  }
  for (const [effect, draw] of [[group.clip, drawClipCover], [group.mask, drawMaskCover]]) {
    if (!effect) continue;
    const cover = layerOver(pixels, ctm);
    draw(cover, effect, pixels, ctm);
    keepCovered(layer, cover);
    giveBack(cover);
  }
  putLayer(context, layer, pixels, group.opacity);
  giveBack(layer);
}

function drawGroup(context, group) {
  if (!group.box) return;
  context.save();
  if (group.transform) context.transform(...group.transform);
  if (group.layered) {
    drawLayeredGroup(context, group);
  } else {
    if (group.clip) clipTo(context, group.clip);
    drawNodes(context, group.children);
  }
  context.restore();
}

function drawNodes(context, nodes) {
  for (const node of nodes) {
    if (node.kind === 'shape') {
      drawShape(context, node);
    } else {
      drawGroup(context, node);
    }
  }
}

// --- Symbols --------------------------------------------------------------

// Filled single-colour shapes: one fill each, nothing else to set.
class PlainArt {
  constructor(nodes) {
    this.shapes = nodes.map((node) => ({path: new Path2D(node.path), fill: node.fill || '#000'}));
  }

  draw(context) {
    for (const shape of this.shapes) {
      context.fillStyle = shape.fill;
      context.fill(shape.path);
    }
  }
}

class RichArt {
  constructor(nodes) {
    this.nodes = compileNodes(nodes);
  }

  // Strokes, dashes and clips are left as they were found.
  draw(context) {
    context.save();
    drawNodes(context, this.nodes);
    context.restore();
  }
}

// The drawable art of a list of nodes, compiled now.
export function compileArt(nodes) {
  return nodes.every(isPlainShape) ? new PlainArt(nodes) : new RichArt(nodes);
}

const compiled = new WeakMap();

// The drawable art of `symbol`, compiled once for as long as the page
// holds the same list of nodes: the canvas and the palette share it.
export function symbolArt(symbol) {
  let art = compiled.get(symbol.shapes);
  if (!art) {
    art = compileArt(symbol.shapes);
    compiled.set(symbol.shapes, art);
  }
  return art;
}
