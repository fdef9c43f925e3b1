// The tracker's modifier bits, set by held keys or by toggle buttons. Each
// bit stands for a modifier key of the host (Shift, Control, Option,
// Command); on the page letters the browser keeps no meaning for hold them,
// matched by their physical position so that every keyboard layout uses
// the same four.

export const MODIFIERS = [
  {bit: 0x20, name: 'Shift', fullName: 'Shift', code: 'KeyA', key: 'A'},
  {bit: 0x40, name: 'Ctrl', fullName: 'Control', code: 'KeyS', key: 'S'},
  {bit: 0x200, name: 'Alt', fullName: 'Alt (Option)', code: 'KeyD', key: 'D'},
  {bit: 0x400, name: 'Cmd', fullName: 'Command', code: 'KeyF', key: 'F'},
];

const bitForCode = (code) => MODIFIERS.find((m) => m.code === code)?.bit ?? 0;

export class ModifierState {
  constructor(onChange = () => {}) {
    this.held = 0;
    this.toggled = 0;
    this.onChange = onChange;
  }

  // The word the tracker reports: held keys and pressed toggles together.
  get word() {
    return this.held | this.toggled;
  }

  // Returns whether `code` is one of the modifier keys (and so was taken).
  press(code) {
    return this.setHeld(code, true);
  }

  release(code) {
    return this.setHeld(code, false);
  }

  releaseAll() {
    this.update(0, this.toggled);
  }

  releaseToggles() {
    this.update(this.held, 0);
  }

  toggle(bit) {
    this.update(this.held, this.toggled ^ bit);
  }

  isToggled(bit) {
    return (this.toggled & bit) !== 0;
  }

  setHeld(code, down) {
    const bit = bitForCode(code);
    if (!bit) return false;
    this.update(down ? this.held | bit : this.held & ~bit, this.toggled);
    return true;
  }

  update(held, toggled) {
    const before = this.word;
    this.held = held;
    this.toggled = toggled;
    if (this.word !== before) this.onChange(this.word);
  }
}
