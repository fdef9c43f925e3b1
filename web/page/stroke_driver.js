// Turns a pointer gesture into the tool's mouse-down, drag and mouse-up
// messages, sending at most one drag per animation frame: while a message
// is in flight the pointer's newer positions replace one another, and only
// the latest goes out once the previous message is done and its frame is
// over.
// Strokes never overlap: a stroke begun while the previous one is still
// finishing waits for its mouse-up.

const samePoint = (a, b) => a[0] === b[0] && a[1] === b[1];

export class StrokeDriver {
  // `send(message)` plays one message and rejects when the host refused it
  // (the caller reports why); `nextFrame()` resolves at the next frame.
  constructor({send, nextFrame}) {
    this.send = send;
    this.nextFrame = nextFrame;
    this.stroke = null;
    this.finished = Promise.resolve();
  }

  get active() {
    return this.stroke !== null;
  }

  begin(tool, at, modifiers) {
    const stroke = {
      tool,
      latest: null,    // the newest pointer position not sent yet
      lastSent: at,    // where the figure last followed the pointer
      started: false,  // the host took the mouse-down
      dragFailed: false,
      interrupted: false,
      pump: null,        // the loop sending drags, while it runs
      frameSpent: null,  // resolves when the frame of the last drag is over
      work: null,        // the message in flight
    };
    stroke.work = this.finished.then(
        () => this.sendFor(stroke, 'mouse_down', at, modifiers).then((ok) => {
          stroke.started = ok;
        }),
    );
    this.stroke = stroke;
  }

  move(at, modifiers) {
    const stroke = this.stroke;
    if (!stroke || stroke.interrupted) return;
    stroke.latest = {at, modifiers};
    if (!stroke.pump) stroke.pump = this.pumpDrags(stroke);
  }

  // A modal dialog took the mouse in the middle of the stroke: its later
  // moves are not sent (each could raise the dialog again); the release
  // still ends the stroke.
  interrupt() {
    if (!this.stroke) return;
    this.stroke.interrupted = true;
    this.stroke.latest = null;
  }

  // Ends the stroke at `at`: a last drag there when the figure has not yet
  // followed the pointer to it, then the mouse-up. Resolves when both ran.
  end(at, modifiers) {
    const stroke = this.stroke;
    if (!stroke) return this.finished;
    this.stroke = null;
    stroke.latest = null;
    this.finished = this.finishStroke(stroke, at, modifiers);
    return this.finished;
  }

  async finishStroke(stroke, at, modifiers) {
    await stroke.pump;
    await stroke.work;
    if (!stroke.started) return;
    const followed = stroke.interrupted || stroke.dragFailed || samePoint(stroke.lastSent, at);
    if (!followed) await this.sendDrag(stroke, at, modifiers);
    await this.sendFor(stroke, 'mouse_up', at, modifiers);
  }

  // A drag goes out as soon as the one before it is done, unless one went
  // out in this frame already: then it waits for the next.
  async pumpDrags(stroke) {
    while (stroke.latest) {
      await stroke.work;
      await stroke.frameSpent;
      const next = stroke.latest;
      stroke.latest = null;
      if (!next || !stroke.started || stroke.dragFailed) break;
      stroke.frameSpent = this.nextFrame();
      stroke.work = this.sendDrag(stroke, next.at, next.modifiers);
    }
    stroke.pump = null;
  }

  async sendDrag(stroke, at, modifiers) {
    const ok = await this.sendFor(stroke, 'drag', at, modifiers);
    if (ok)
      stroke.lastSent = at;
    else
      stroke.dragFailed = true;
  }

  // Resolves to whether the host took the message.
  sendFor(stroke, message, at, modifiers) {
    return this.send({message, tool: stroke.tool, at, modifiers})
        .then(
            () => true,
            () => false,
        );
  }
}
