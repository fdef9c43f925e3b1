// The pointer, the wheel and the keys on the canvas: the left button draws
// with the current tool; the middle button, or the left one with Space
// held, pans; the wheel scrolls and Ctrl with the wheel zooms about the
// pointer. On a touch screen one finger draws and two pinch (zoom and
// pan); a pen draws as the left button does, whatever its pressure: the
// tools know no pressure, so a pen's move with a pressure of 0 is a move
// like any other, and never ends the stroke.

const WHEEL_LINE = 16;      // CSS pixels a wheel "line" scrolls
const WHEEL_ZOOM = 0.0015;  // zoom per scrolled CSS pixel (1.5x per 270 px)
const KEY_PAN = 40;         // CSS pixels an arrow key pans
const KEY_ZOOM = 1.25;

// Where the browser offers them, raw pointer updates reach a stroke as
// soon as the pointer moves, instead of waiting for the next frame's
// events: the figure follows the pointer a frame sooner.
const STROKE_MOVE = 'onpointerrawupdate' in window ? 'pointerrawupdate' : 'pointermove';

const LEFT_BUTTON = 0;
const MIDDLE_BUTTON = 1;

// A finger draws once it has moved this far (CSS pixels) alone on the
// screen, or when it lifts where it landed (a tap): until then a second
// finger can still make the touch a pinch, which never draws.
const TOUCH_SLOP = 10;

const distance = (a, b) => Math.hypot(a.x - b.x, a.y - b.y);
const midpoint = (a, b) => ({x: (a.x + b.x) / 2, y: (a.y + b.y) / 2});

// Space pans only where it does not already press a button or type.
function spaceIsFree(target) {
  return !target.closest?.('button, input, select, textarea, summary, a, [contenteditable]');
}

function wheelPixels(event) {
  const unit = event.deltaMode === WheelEvent.DOM_DELTA_LINE ? WHEEL_LINE : 1;
  const page = event.deltaMode === WheelEvent.DOM_DELTA_PAGE ? 400 : 1;
  return [event.deltaX * unit * page, event.deltaY * unit * page];
}

export class CanvasInput {
  // `currentTool()` names the tool that draws (null: none can);
  // `drawRefusal()` says why the document takes no drawing now (null: it
  // does), which `onRefused(text)` hears instead of a stroke; `modifiers` is
  // the page's ModifierState; `onPointer(point)` hears where the pointer is
  // in the document.
  constructor({canvas, view, driver, currentTool, drawRefusal, onRefused, modifiers, onPointer}) {
    Object.assign(
        this, {canvas, view, driver, currentTool, drawRefusal, onRefused, modifiers, onPointer});
    this.spaceHeld = false;
    this.pan = null;  // {pointerId, x, y} while panning
    this.strokePointer = null;
    this.lastPoint = null;     // document point of the last pointer event
    this.touches = new Map();  // fingers on the canvas: pointerId to client point
    this.pendingTouch = null;  // {pointerId, event}: a finger that may yet draw or pinch
    this.pinching = false;     // fingers pinch until every one has lifted
    this.listen();
  }

  listen() {
    const on = (type, handler, options) =>
        this.canvas.addEventListener(type, handler.bind(this), options);
    on('pointerdown', this.pointerDown);
    on('pointermove', this.pointerMove);
    if (STROKE_MOVE !== 'pointermove') on(STROKE_MOVE, this.strokeMove);
    on('pointerup', this.pointerUp);
    on('pointercancel', this.pointerUp);
    on('lostpointercapture', this.pointerUp);
    on('wheel', this.wheel, {passive: false});
    on('keydown', this.arrowKeys);
    on('auxclick', (event) => event.preventDefault());
    window.addEventListener('keydown', this.spaceKey.bind(this, true));
    window.addEventListener('keyup', this.spaceKey.bind(this, false));
    window.addEventListener('blur', () => this.spaceKey(false, {code: 'Space'}));
  }

  pointAt(event) {
    this.lastPoint = this.view.clientToDocument([event.clientX, event.clientY]);
    this.onPointer(this.lastPoint);
    return this.lastPoint;
  }

  pointerDown(event) {
    if (event.pointerType === 'touch' && this.touchDown(event)) return;
    if (this.pan || this.strokePointer !== null) return;
    const panning =
        event.button === MIDDLE_BUTTON || (event.button === LEFT_BUTTON && this.spaceHeld);
    const tool = this.currentTool();
    if (!panning && (event.button !== LEFT_BUTTON || !tool)) return;
    event.preventDefault();
    this.canvas.focus({preventScroll: true});
    this.canvas.setPointerCapture(event.pointerId);
    if (panning) {
      this.pan = {pointerId: event.pointerId, x: event.clientX, y: event.clientY};
      return;
    }
    if (this.refused()) return;
    this.strokePointer = event.pointerId;
    this.driver.begin(tool, this.pointAt(event), this.modifiers.word);
  }

  // Whether the document takes no drawing now; the user is told why.
  refused() {
    const why = this.drawRefusal();
    if (why) this.onRefused(why);
    return why !== null;
  }

  pointerMove(event) {
    if (event.pointerType === 'touch' && this.touchMove(event)) return;
    if (this.pan?.pointerId === event.pointerId) {
      this.view.panBy(event.clientX - this.pan.x, event.clientY - this.pan.y);
      this.pan.x = event.clientX;
      this.pan.y = event.clientY;
      return;
    }
    this.pointAt(event);
    if (STROKE_MOVE === 'pointermove') this.strokeMove(event);
  }

  strokeMove(event) {
    if (this.strokePointer === event.pointerId) {
      this.driver.move(this.pointAt(event), this.modifiers.word);
    }
  }

  pointerUp(event) {
    if (event.pointerType === 'touch' && this.touchUp(event)) return;
    if (this.pan?.pointerId === event.pointerId) {
      this.pan = null;
      return;
    }
    if (this.strokePointer !== event.pointerId) return;
    this.strokePointer = null;
    // A lost capture carries no position of its own: end where it was.
    const point = event.type === 'lostpointercapture' ? this.lastPoint : this.pointAt(event);
    this.driver.end(point, this.modifiers.word);
  }

  // Touch: returns whether the finger's event is taken here (waiting to
  // draw, or pinching) rather than by the drawing the mouse does.
  touchDown(event) {
    event.preventDefault();
    this.touches.set(event.pointerId, {x: event.clientX, y: event.clientY});
    if (this.touches.size === 1 && this.strokePointer === null && !this.pan) {
      this.pendingTouch = {pointerId: event.pointerId, event};
      return true;
    }
    if (this.strokePointer !== null) return true;  // a stroke runs: later fingers are ignored
    this.pendingTouch = null;
    this.pinching = this.touches.size >= 2;
    return true;
  }

  touchMove(event) {
    const before = this.touches.get(event.pointerId);
    if (!before) return true;
    const now = {x: event.clientX, y: event.clientY};
    if (this.pinching) {
      this.pinchMove(event.pointerId, before, now);
      return true;
    }
    const pending = this.pendingTouch;
    if (pending?.pointerId !== event.pointerId) return this.strokePointer !== event.pointerId;
    const landed = {x: pending.event.clientX, y: pending.event.clientY};
    if (distance(landed, now) < TOUCH_SLOP) return true;
    this.startTouchStroke();
    return false;
  }

  // Two fingers: the page zooms by how far apart they moved, about their
  // middle, and pans as their middle moved.
  pinchMove(pointerId, before, now) {
    const other = [...this.touches].find(([id]) => id !== pointerId)?.[1];
    this.touches.set(pointerId, now);
    if (!other) return;
    const [midBefore, midNow] = [midpoint(before, other), midpoint(now, other)];
    const spanBefore = distance(before, other);
    if (spanBefore > 0)
      this.view.zoomAbout(distance(now, other) / spanBefore, midBefore.x, midBefore.y);
    this.view.panBy(midNow.x - midBefore.x, midNow.y - midBefore.y);
  }

  touchUp(event) {
    this.touches.delete(event.pointerId);
    if (this.pinching) {
      this.pinching = this.touches.size > 0;
      return true;
    }
    if (this.pendingTouch?.pointerId === event.pointerId) {
      // A tap: the tool gets its press and release where the finger was.
      if (event.type === 'pointerup' && this.startTouchStroke()) return false;
      this.pendingTouch = null;
      return true;
    }
    return false;
  }

  // The waiting finger draws: its stroke starts where it landed. Returns
  // whether a tool took it.
  startTouchStroke() {
    const {event} = this.pendingTouch;
    this.pendingTouch = null;
    const tool = this.currentTool();
    if (!tool || this.refused()) return false;
    this.canvas.focus({preventScroll: true});
    this.strokePointer = event.pointerId;
    this.driver.begin(tool, this.pointAt(event), this.modifiers.word);
    return true;
  }

  // A changed modifier word reaches the tool at once, as a drag where the
  // pointer stands, without waiting for the pointer to move.
  modifiersChanged() {
    if (this.strokePointer !== null) this.driver.move(this.lastPoint, this.modifiers.word);
  }

  wheel(event) {
    event.preventDefault();
    const [dx, dy] = wheelPixels(event);
    if (event.ctrlKey || event.metaKey) {
      this.view.zoomAbout(Math.exp(-dy * WHEEL_ZOOM), event.clientX, event.clientY);
    } else if (event.shiftKey && dx === 0) {
      this.view.panBy(-dy, 0);
    } else {
      this.view.panBy(-dx, -dy);
    }
  }

  arrowKeys(event) {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    const pans = {
      ArrowLeft: [KEY_PAN, 0],
      ArrowRight: [-KEY_PAN, 0],
      ArrowUp: [0, KEY_PAN],
      ArrowDown: [0, -KEY_PAN],
    };
    const zooms = {'+': KEY_ZOOM, '=': KEY_ZOOM, '-': 1 / KEY_ZOOM};
    if (pans[event.key])
      this.view.panBy(...pans[event.key]);
    else if (zooms[event.key])
      this.view.zoomAboutCentre(zooms[event.key]);
    else
      return;
    event.preventDefault();
  }

  spaceKey(down, event) {
    if (event.code !== 'Space') return;
    if (down && (event.repeat || !spaceIsFree(event.target))) {
      if (event.repeat && this.spaceHeld) event.preventDefault();
      return;
    }
    if (down) event.preventDefault();
    this.spaceHeld = down;
    this.view.setPanCursor(down);
  }
}
