// The canvas: draws the document live and owns the view (pan and zoom).

import {symbolArt} from './art_painter.js';
import {drawnBounds, forEachObject, sameSymbols} from './document_geometry.js';
import {rgbaToDataUrl} from './rgba_image.js';
import {ViewTransform} from './view_transform.js';

const FIT_MARGIN = 24;  // CSS pixels kept free around fitted art
const PAPER = '#ffffff';
const GRID = '#eef0f3';
const AXES = '#d5dae1';

// A grid step in document points that puts 40 to 200 CSS pixels between
// lines at `scale`: 1, 2 or 5 times a power of ten.
function gridStep(scale) {
  const wanted = 40 / scale;
  const power = 10 ** Math.floor(Math.log10(wanted));
  return [1, 2, 5, 10].map((f) => f * power).find((step) => step >= wanted);
}

// The multiples of `step` from `low` to `high`, counted rather than summed
// so that far from the origin no step is lost to rounding.
function* gridLines(low, high, step) {
  const last = Math.floor(high / step);
  for (let i = Math.ceil(low / step); i <= last; i += 1) yield i * step;
}

export class CanvasView {
  constructor(canvas) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d');
    this.transform = new ViewTransform();
    this.state = null;
    this.arts = [];  // per symbol: its art, compiled for drawing
    this.isShown = () => true;
    this.size = {width: 0, height: 0};
    this.drawQueued = false;
    this.stale = false;         // the view changed since it was last drawn
    this.startCentre = [0, 0];  // the document point the first layout centres
    this.onViewChanged = () => {};
    new ResizeObserver(() => this.resize()).observe(canvas);
    this.watchPixelRatio();
  }

  // Draws again, sharp, when the window moves to a screen of another
  // pixel density or the browser's zoom changes.
  watchPixelRatio() {
    const query = matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
    query.addEventListener(
        'change',
        () => {
          this.watchPixelRatio();
          this.requestDraw();
        },
        {once: true},
    );
  }

  // Draws the new state at once rather than at the next frame, so that the
  // figure is on screen one frame sooner after the host answered a drag.
  show(state) {
    if (!sameSymbols(this.state?.symbols, state.symbols)) this.arts = state.symbols.map(symbolArt);
    this.state = state;
    this.draw();
  }

  setLayerFilter(isShown) {
    this.isShown = isShown;
    this.requestDraw();
  }

  // The module's cursor, with its hot spot, over the canvas; a crosshair
  // when the module gave none or the browser cannot use it.
  setToolCursor(cursor) {
    const url = rgbaToDataUrl(cursor);
    const hotSpot = url ? `${cursor.hotX} ${cursor.hotY}` : '';
    this.toolCursor = url ? `url(${url}) ${hotSpot}, crosshair` : 'crosshair';
    this.canvas.style.cursor = this.toolCursor;
  }

  setPanCursor(panning) {
    this.canvas.style.cursor = panning ? 'grab' : this.toolCursor;
  }

  documentToClient(point) {
    const rect = this.canvas.getBoundingClientRect();
    const [x, y] = this.transform.documentToCanvas(point);
    return [rect.left + x, rect.top + y];
  }

  clientToDocument([clientX, clientY]) {
    const rect = this.canvas.getBoundingClientRect();
    return this.transform.canvasToDocument([clientX - rect.left, clientY - rect.top]);
  }

  panBy(dx, dy) {
    this.transform.panBy(dx, dy);
    this.viewMoved();
  }

  zoomAbout(factor, clientX, clientY) {
    const rect = this.canvas.getBoundingClientRect();
    this.transform.zoomAbout(factor, clientX - rect.left, clientY - rect.top);
    this.viewMoved();
  }

  viewMoved() {
    this.requestDraw();
    this.onViewChanged();
  }

  // The view as a window of another size can show it again: the zoom and
  // the document point in the middle.
  get view() {
    const {width, height} = this.size;
    return {
      scale: this.transform.scale,
      centre: this.transform.canvasToDocument([width / 2, height / 2])
    };
  }

  set view({scale, centre}) {
    this.transform = new ViewTransform(scale);
    if (this.size.width === 0 && this.size.height === 0) {
      this.startCentre = centre;
    } else {
      this.transform.centreOn(centre, this.size.width, this.size.height);
    }
    this.viewMoved();
  }

  zoomAboutCentre(factor) {
    const rect = this.canvas.getBoundingClientRect();
    this.zoomAbout(factor, rect.left + rect.width / 2, rect.top + rect.height / 2);
  }

  // Fits the art on the shown layers; an empty view shows the document's
  // origin in the middle at actual size.
  fit() {
    const bounds = this.state && drawnBounds(this.state, this.isShown);
    const {width, height} = this.size;
    if (bounds) {
      this.transform.fit(bounds, width, height, FIT_MARGIN);
    } else {
      this.transform.scale = 1;
      this.transform.centreOn([0, 0], width, height);
    }
    this.viewMoved();
  }

  // Keeps the middle of the view where it was when the canvas changes size.
  resize() {
    const width = this.canvas.clientWidth;
    const height = this.canvas.clientHeight;
    if (this.size.width === 0 && this.size.height === 0) {
      this.transform.centreOn(this.startCentre, width, height);
    } else {
      this.transform.panBy((width - this.size.width) / 2, (height - this.size.height) / 2);
    }
    this.size = {width, height};
    this.requestDraw();
  }

  requestDraw() {
    this.stale = true;
    if (this.drawQueued) return;
    this.drawQueued = true;
    requestAnimationFrame(() => {
      this.drawQueued = false;
      if (this.stale) this.draw();
    });
  }

  draw() {
    this.stale = false;
    const ratio = this.matchBackingStore();
    const context = this.context;
    context.setTransform(ratio, 0, 0, ratio, 0, 0);
    context.fillStyle = PAPER;
    context.fillRect(0, 0, this.size.width, this.size.height);
    this.drawGrid();
    if (this.state) this.drawLayers(ratio);
    // Lets a benchmark see when the page finished a frame's drawing.
    performance.mark('kavro-frame-drawn');
  }

  // Sizes the backing store in device pixels, so that art stays sharp on
  // high-density screens; returns device pixels per CSS pixel.
  matchBackingStore() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.round(this.size.width * ratio);
    const height = Math.round(this.size.height * ratio);
    if (this.canvas.width !== width) this.canvas.width = width;
    if (this.canvas.height !== height) this.canvas.height = height;
    return ratio;
  }

  drawGrid() {
    const context = this.context;
    const t = this.transform;
    const step = gridStep(t.scale);
    const [left, top] = t.canvasToDocument([0, 0]);
    const [right, bottom] = t.canvasToDocument([this.size.width, this.size.height]);
    context.lineWidth = 1;
    context.beginPath();
    for (const x of gridLines(left, right, step)) {
      const cx = Math.round(t.documentToCanvas([x, 0])[0]) + 0.5;
      context.moveTo(cx, 0);
      context.lineTo(cx, this.size.height);
    }
    for (const y of gridLines(bottom, top, step)) {
      const cy = Math.round(t.documentToCanvas([0, y])[1]) + 0.5;
      context.moveTo(0, cy);
      context.lineTo(this.size.width, cy);
    }
    context.strokeStyle = GRID;
    context.stroke();
    const [ox, oy] = t.documentToCanvas([0, 0]).map((v) => Math.round(v) + 0.5);
    context.beginPath();
    context.moveTo(ox, 0);
    context.lineTo(ox, this.size.height);
    context.moveTo(0, oy);
    context.lineTo(this.size.width, oy);
    context.strokeStyle = AXES;
    context.stroke();
  }

  drawLayers(ratio) {
    const context = this.context;
    this.state.layers.forEach((layer, index) => {
      if (!this.isShown(index)) return;
      forEachObject(layer, (symbolIndex, matrix) => {
        const art = this.arts[symbolIndex];
        if (!art) return;
        context.setTransform(...this.transform.objectMatrix(matrix, ratio));
        art.draw(context);
      });
    });
  }
}
