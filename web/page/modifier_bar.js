// The modifier keys as toggle buttons and as held keys (A, S, D, F), each
// named by the key it stands for and described by what it does for the
// current tool. A toggle pressed on stays on, plainly lit, until pressed
// again or released with the others.

import {modifierEffect} from './modifier_effects.js';
import {MODIFIERS} from './modifier_keys.js';

// Keys typed into a field are the field's, not modifiers.
function isTyping(target) {
  return target.matches?.('input:not([type=checkbox]):not([type=radio]), select, textarea');
}

function keyButton({bit, name, key}, state) {
  const button = Object.assign(document.createElement('button'), {
    type: 'button',
    className: 'modifier',
  });
  const hint = Object.assign(document.createElement('kbd'), {textContent: key});
  hint.setAttribute('aria-hidden', 'true');
  button.append(Object.assign(document.createElement('span'), {textContent: name}), hint);
  button.setAttribute('aria-keyshortcuts', key);
  button.setAttribute('aria-pressed', 'false');
  button.dataset.bit = `${bit}`;
  button.addEventListener('click', () => state.toggle(bit));
  return button;
}

export class ModifierBar {
  // `state` is the page's ModifierState; `isBlocked()` says when keys
  // belong elsewhere (a modal dialog is open); `help` is the list in the
  // help panel that says what the keys do for the current tool.
  constructor(container, state, isBlocked, help) {
    this.state = state;
    this.help = help;
    this.buttons = MODIFIERS.map((modifier) => keyButton(modifier, state));
    this.release = Object.assign(document.createElement('button'), {
      type: 'button',
      className: 'release',
      textContent: 'Release all',
      hidden: true,
    });
    this.release.addEventListener('click', () => state.releaseToggles());
    container.append(...this.buttons, this.release);
    window.addEventListener('keydown', (event) => this.keyDown(event, isBlocked()));
    window.addEventListener('keyup', (event) => state.release(event.code));
    window.addEventListener('blur', () => state.releaseAll());
    this.showTool(null);
  }

  keyDown(event, blocked) {
    if (blocked || event.ctrlKey || event.metaKey || event.altKey || isTyping(event.target)) return;
    // An auto-repeat presses a held key again, which changes nothing.
    if (this.state.press(event.code)) event.preventDefault();
  }

  // Says what each key does for the tool titled `tool` (null: none).
  showTool(tool) {
    const name = tool?.trim().replace(/^Vrol\s+/, '') ?? '';
    const lines = MODIFIERS.map(({bit, fullName, key}, index) => {
      const effect = modifierEffect(tool, bit);
      const does = effect ?? (tool ? `does nothing for ${name}` : 'changes the tool\'s figure');
      this.buttons[index].title = `${fullName} (hold ${key}, or press here to keep it on): ${does}`;
      return {fullName, key, effect};
    });
    this.help.replaceChildren(
        ...lines.filter(({effect}) => effect).map(({fullName, key, effect}) => {
          const item = document.createElement('li');
          const keyHint = Object.assign(document.createElement('kbd'), {textContent: key});
          item.append(`${fullName} (`, keyHint, `) ${effect}`);
          return item;
        }));
    if (!this.help.children.length) {
      this.help.append(Object.assign(document.createElement('li'), {
        textContent: tool ? `No modifier key changes ${name}.` : 'Pick a tool to see what they do.',
      }));
    }
    this.help.setAttribute('aria-label', tool ? `Modifier keys for ${name}` : 'Modifier keys');
  }

  // Shows which keys are on: pressed toggles, and held keys lit as well.
  sync() {
    for (const button of this.buttons) {
      const bit = Number(button.dataset.bit);
      button.setAttribute('aria-pressed', `${this.state.isToggled(bit)}`);
      button.classList.toggle('held', (this.state.held & bit) !== 0);
    }
    this.release.hidden = this.state.toggled === 0;
  }
}
