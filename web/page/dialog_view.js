// The host's modal dialogs drawn as HTML: each item at its rectangle, each
// user action handed back to the host exactly once, and the dialog drawn
// again as the host describes it after the item's notify procedure ran.

import {buttonLabel, contentSize, fieldLabels, isPushButton, itemBox, ItemType, keyAction, limitNote, numberAction, stripMnemonics, visibleItems,} from './dialog_layout.js';

const FIELD_SELECTOR = 'input, select, button';

// The note beside a number field that was past its limits, in CSS pixels.
const NOTE_WIDTH = 180;
const NOTE_GAP = 6;
// The width a dialog's content can take in the window: the backdrop's
// padding and the window's border stand around it.
const roomAcross = () => document.documentElement.clientWidth - 2 * 16 - 2;

function element(tag, className, properties = {}) {
  const node = Object.assign(document.createElement(tag), properties);
  if (className) node.className = className;
  return node;
}

function place(node, item) {
  const box = itemBox(item);
  node.style.left = `${box.left}px`;
  node.style.top = `${box.top}px`;
  node.style.width = `${box.width}px`;
  node.style.height = `${box.height}px`;
  return node;
}

function tag(node, item) {
  node.dataset.item = `${item.id}`;
  return node;
}

// A number field shows the host's own text of its value, which the host
// formatted; its value when that text is not a plain number.
function fieldText(item) {
  const text = (item.text ?? '').trim();
  return text !== '' && Number.isFinite(Number(text)) ? text : `${item.value ?? ''}`;
}

// Whether `action` can still be taken in `dialog`: its item is there,
// shown and not greyed.
function stillApplies(dialog, action) {
  const id = action.press ?? action.set ?? action.check ?? action.popup;
  return dialog.items.some((item) => item.id === id && item.visible && item.enabled);
}

export class DialogView {
  // `onOpen()` hears that a dialog came up (it takes the mouse and keys).
  constructor(modal, {onOpen}) {
    this.modal = modal;
    this.onOpen = onOpen;
    this.windows = new Map();  // dialog name to its shown window
  }

  show(dialog, respond) {
    let shown = this.windows.get(dialog.name);
    if (!shown) {
      shown = this.createWindow(dialog);
      this.windows.set(dialog.name, shown);
      this.onOpen();
    }
    const focused =
        shown.box.contains(document.activeElement) ? document.activeElement.dataset.item : null;
    shown.answered = false;
    shown.respond = respond;
    shown.dialog = dialog;
    shown.box.removeAttribute('aria-busy');
    shown.box.setAttribute('aria-label', dialog.title);
    shown.caption.textContent = dialog.title;
    this.drawItems(shown);
    this.restoreFocus(shown, focused);
    this.takeQueued(shown);
  }

  // Actions the user took while the host was still busy with the previous
  // one (typing a number, then pressing OK at once) go out in order, each
  // only if its item can still take it.
  takeQueued(shown) {
    while (shown.queue.length > 0) {
      const action = shown.queue.shift();
      if (stillApplies(shown.dialog, action)) {
        this.act(shown, action);
        return;
      }
    }
  }

  close(dialog) {
    const shown = this.windows.get(dialog.name);
    if (!shown) return;
    this.windows.delete(dialog.name);
    shown.close();
  }

  createWindow(dialog) {
    const box = element('div', 'window host-dialog');
    box.setAttribute('role', 'dialog');
    box.setAttribute('aria-modal', 'true');
    const caption = element('div', 'caption');
    const content = element('div', 'content');
    box.append(caption, content);
    const shown = {box, caption, content, dialog, queue: []};
    box.addEventListener('keydown', (event) => this.dialogKey(shown, event));
    shown.close = this.modal.show(box);
    return shown;
  }

  // Hands `action` to the host; the host takes one action for each time it
  // described the dialog, so one taken while it is busy waits its turn.
  act(shown, action) {
    if (!action) return;
    if (shown.answered) {
      shown.queue.push(action);
      return;
    }
    shown.answered = true;
    shown.note = null;
    shown.box.setAttribute('aria-busy', 'true');
    shown.respond(action);
  }

  dialogKey(shown, event) {
    if (event.defaultPrevented || (event.key !== 'Enter' && event.key !== 'Escape')) return;
    if (event.key === 'Enter' && event.target.matches('button, select')) return;
    const action = keyAction(shown.dialog, event.key);
    if (!action) return;
    event.preventDefault();
    this.act(shown, action);
  }

  drawItems(shown) {
    const {width, height} = contentSize(shown.dialog);
    // The content makes room at the right for the note of a field, where
    // the window has it; on a narrow screen the note goes under the field.
    shown.noteBeside = Boolean(shown.note) && width + NOTE_WIDTH + NOTE_GAP <= roomAcross();
    shown.content.style.width = `${width + (shown.noteBeside ? NOTE_WIDTH + NOTE_GAP : 0)}px`;
    shown.content.style.height = `${height}px`;
    shown.labels = fieldLabels(shown.dialog);
    // A label shows its field's words: its unit as a sign, a qualifier
    // where two labels read the same.
    shown.labelTexts =
        new Map([...shown.labels.values()].map(({item, shown: text}) => [item.id, text]));
    const nodes = visibleItems(shown.dialog).map((item) => this.itemNode(shown, item));
    shown.content.replaceChildren(...nodes, ...this.limitNoteNodes(shown, nodes));
  }

  // The note under a field whose typed number was past its limits, until
  // the next action.
  limitNoteNodes(shown, nodes) {
    const field =
        shown.note && nodes.find((node) => node.matches(`input[data-item="${shown.note.item}"]`));
    if (!field) return [];
    const note = element(
        'div', 'limit-note', {id: `limit-note-${shown.note.item}`, textContent: shown.note.text});
    note.setAttribute('role', 'status');
    const [left, top] = [parseFloat(field.style.left), parseFloat(field.style.top)];
    const [width, height] = [parseFloat(field.style.width), parseFloat(field.style.height)];
    if (shown.noteBeside) {
      note.style.left = `${left + width + NOTE_GAP}px`;
      note.style.top = `${top}px`;
    } else {
      note.style.left = `${Math.max(0, left + width - NOTE_WIDTH)}px`;
      note.style.top = `${top + height + 2}px`;
    }
    note.style.width = `${NOTE_WIDTH}px`;
    field.setAttribute('aria-describedby', note.id);
    return [note];
  }

  itemNode(shown, item) {
    switch (item.type) {
      case ItemType.spinEdit:
        return this.numberField(shown, item);
      case ItemType.checkBox:
        return this.checkBox(shown, item);
      case ItemType.popup:
        return this.popup(shown, item);
      case ItemType.frame:
        return tag(place(element('div', 'item frame'), item), item);
      default:
        return isPushButton(item) ? this.button(shown, item) : this.staticText(shown, item);
    }
  }

  staticText(shown, item) {
    const text = shown.labelTexts.get(item.id) ?? stripMnemonics(item.text ?? '');
    const node = element('div', 'item text', {textContent: text});
    node.classList.toggle('greyed', !item.enabled);
    return tag(place(node, item), item);
  }

  button(shown, item) {
    const node = element('button', 'item', {
      type: 'button',
      textContent: buttonLabel(item, shown.dialog),
      disabled: !item.enabled,
    });
    if (item.id === 1) node.classList.add('default');
    node.addEventListener('click', () => this.act(shown, {press: item.id}));
    return tag(place(node, item), item);
  }

  checkBox(shown, item) {
    const input = tag(
        element('input', '', {
          type: 'checkbox',
          checked: item.value === true,
          disabled: !item.enabled,
        }),
        item,
    );
    input.addEventListener(
        'change',
        () => this.act(shown, {check: item.id, value: input.checked}),
    );
    const label = element('label', 'item check');
    label.append(input, stripMnemonics(item.text ?? ''));
    label.classList.toggle('greyed', !item.enabled);
    return place(label, item);
  }

  popup(shown, item) {
    const select = element('select', 'item', {disabled: !item.enabled});
    for (const [index, entry] of (item.entries ?? []).entries()) {
      select.append(
          element('option', '', {value: `${index}`, textContent: stripMnemonics(entry)}),
      );
    }
    select.value = `${item.value ?? 0}`;
    this.labelField(shown, select, item);
    select.addEventListener(
        'change',
        () => this.act(shown, {popup: item.id, entry: select.selectedIndex}),
    );
    return tag(place(select, item), item);
  }

  numberField(shown, item) {
    const input = element('input', 'item', {
      type: 'number',
      step: 'any',
      disabled: !item.enabled,
    });
    if (item.min !== null && item.min !== undefined) input.min = `${item.min}`;
    if (item.max !== null && item.max !== undefined) input.max = `${item.max}`;
    input.value = fieldText(item);
    this.labelField(shown, input, item);
    input.addEventListener('change', () => this.commitNumber(shown, item, input));
    input.addEventListener('keydown', (event) => {
      // Enter sets a number that was typed; with nothing typed it is the
      // dialog's Enter (OK).
      if (event.key !== 'Enter' || Number(input.value) === item.value) return;
      event.preventDefault();
      this.commitNumber(shown, item, input);
    });
    return tag(place(input, item), item);
  }

  commitNumber(shown, item, input) {
    const action = numberAction(item, input.value);
    if (!action) {
      input.value = fieldText(item);
      return;
    }
    const note = limitNote(item, input.value);
    this.act(shown, action);
    if (note) shown.note = {item: item.id, text: note};
  }

  labelField(shown, field, item) {
    const label = shown.labels.get(item.id);
    if (label) field.setAttribute('aria-label', label.name);
  }

  // Focus stays on the item that had it when it can still take it; else
  // it goes to the item the host made active, or the first field.
  restoreFocus(shown, focusedItem) {
    const fields = [...shown.content.querySelectorAll(FIELD_SELECTOR)].filter((f) => !f.disabled);
    const byItem = (id) => fields.find((f) => f.dataset.item === `${id}`);
    const activeItem = shown.dialog.items.find(
        (item) => item.active && item.visible && item.enabled,
    );
    const target =
        byItem(focusedItem) ?? (activeItem && byItem(activeItem.id)) ?? fields[0] ?? shown.box;
    if (target === shown.box) shown.box.tabIndex = -1;
    target.focus({preventScroll: true});
    if (target.type === 'number' && activeItem?.text_selected &&
        target.dataset.item === `${activeItem.id}`)
      target.select();
  }
}
