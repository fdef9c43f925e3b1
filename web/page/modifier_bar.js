// The modifier bits as toggle buttons and as held keys (A, S, D, F).

import {bitLabel, MODIFIERS} from './modifier_keys.js';

// Keys typed into a field are the field's, not modifiers.
function isTyping(target) {
  return target.matches?.('input:not([type=checkbox]):not([type=radio]), select, textarea');
}

export class ModifierBar {
  // `state` is the page's ModifierState; `isBlocked()` says when keys
  // belong elsewhere (a modal dialog is open).
  constructor(container, state, isBlocked) {
    this.state = state;
    this.buttons = MODIFIERS.map(({bit, key}) => {
      const button = Object.assign(document.createElement('button'), {
        type: 'button',
        className: 'modifier',
        textContent: bitLabel(bit),
        title: `Hold ${key}, or press here to keep it on`,
      });
      button.setAttribute('aria-keyshortcuts', key);
      button.setAttribute('aria-pressed', 'false');
      button.dataset.bit = `${bit}`;
      button.addEventListener('click', () => state.toggle(bit));
      return button;
    });
    container.append(...this.buttons);
    window.addEventListener('keydown', (event) => this.keyDown(event, isBlocked()));
    window.addEventListener('keyup', (event) => state.release(event.code));
    window.addEventListener('blur', () => state.releaseAll());
  }

  keyDown(event, blocked) {
    if (blocked || event.ctrlKey || event.metaKey || event.altKey || isTyping(event.target)) return;
    // An auto-repeat presses a held key again, which changes nothing.
    if (this.state.press(event.code)) event.preventDefault();
  }

  // Shows which bits are on: pressed toggles, and held keys lit as well.
  sync() {
    for (const button of this.buttons) {
      const bit = Number(button.dataset.bit);
      button.setAttribute('aria-pressed', `${this.state.isToggled(bit)}`);
      button.classList.toggle('held', (this.state.held & bit) !== 0);
    }
  }
}
