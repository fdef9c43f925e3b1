// The status bar: a polite line for what happened, an alert line for what
// went wrong, a note that stays (the browser keeps no drawing), and where
// the pointer is in the document.

const formatCoordinate = (value) => (Math.round(value * 100) / 100).toFixed(2);

export class StatusLine {
  constructor({message, error, notice, position}) {
    Object.assign(
        this, {messageLine: message, errorLine: error, noticeLine: notice, positionLine: position});
  }

  notice(text) {
    this.noticeLine.textContent = text;
    this.noticeLine.hidden = !text;
  }

  info(text) {
    this.messageLine.textContent = text ?? '';
  }

  error(text) {
    this.errorLine.textContent = text ?? '';
  }

  pointerAt([x, y]) {
    this.positionLine.textContent = `x ${formatCoordinate(x)}  y ${formatCoordinate(y)} pt`;
  }
}
