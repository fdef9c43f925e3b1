// Modal windows over the page: while one is open a backdrop takes every
// pointer event and the page behind is inert (no clicks, no focus, no keys
// reach it), as a modal dialog asks.

export class ModalLayer {
  constructor(app, root) {
    this.app = app;
    this.root = root;
    this.open = new Set();
    this.focusBefore = null;
  }

  get isOpen() {
    return this.open.size > 0;
  }

  // Shows `window` (an element) over a backdrop; returns the function that
  // takes it away again.
  show(window) {
    if (!this.isOpen) this.focusBefore = document.activeElement;
    const backdrop = document.createElement('div');
    backdrop.className = 'backdrop';
    backdrop.append(window);
    this.root.append(backdrop);
    this.open.add(backdrop);
    this.app.inert = true;
    return () => this.hide(backdrop);
  }

  hide(backdrop) {
    if (!this.open.delete(backdrop)) return;
    backdrop.remove();
    if (this.isOpen) return;
    this.app.inert = false;
    if (this.focusBefore?.isConnected) this.focusBefore.focus({preventScroll: true});
    this.focusBefore = null;
  }
}
