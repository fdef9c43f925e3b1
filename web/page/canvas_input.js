// The pointer, the wheel and the keys on the canvas: the left button draws
// with the current tool; the middle button, or the left one with Space
// held, pans; the wheel scrolls and Ctrl with the wheel zooms about the
// pointer.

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
  // `currentTool()` names the tool that draws (null: none can); `modifiers`
  // is the page's ModifierState; `onPointer(point)` hears where the pointer
  // is in the document.
  constructor({canvas, view, driver, currentTool, modifiers, onPointer}) {
    Object.assign(this, {canvas, view, driver, currentTool, modifiers, onPointer});
    this.spaceHeld = false;
    this.pan = null;  // {pointerId, x, y} while panning
    this.strokePointer = null;
    this.lastPoint = null;  // document point of the last pointer event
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
    this.strokePointer = event.pointerId;
    this.driver.begin(tool, this.pointAt(event), this.modifiers.word);
  }

  pointerMove(event) {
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
