// The Layers panel: the host's layers listed top first, as drawing
// programs list them. Each row chooses its layer as the current one, shows
// or hides it and locks or unlocks it; a row dragged onto another moves its
// layer there. The buttons under the list add a layer and rename, delete or
// move the current one. Every change is the host's, and its history's.

import {artCount} from './document_geometry.js';

export class LayersPanel {
  // `commands` holds the buttons (add, rename, remove, up, down); `on`
  // hears the user: select(index), show(index, shown), lock(index, locked),
  // move(index, to), add(), rename(index), remove(index). Indices count
  // from the bottom layer, 0, as the host's do.
  constructor(list, commands, on) {
    Object.assign(this, {list, commands, on});
    this.key = null;
    this.current = 0;
    this.dragged = null;  // the index of the row being dragged
    const click = (button, handler) => button.addEventListener('click', handler);
    click(commands.add, () => on.add());
    click(commands.rename, () => on.rename(this.current));
    click(commands.remove, () => on.remove(this.current));
    click(commands.up, () => on.move(this.current, this.current + 1));
    click(commands.down, () => on.move(this.current, this.current - 1));
  }

  // `enabled`: false while the layers cannot change (a stroke runs).
  render(layers, current, enabled) {
    this.current = current;
    const key = JSON.stringify([layers.map((l) => [l.title, l.hidden, l.locked]), current]);
    if (key !== this.key) {
      this.key = key;
      const focused = this.focusedControl();
      const rows = layers.map((layer, index) => this.row(layer, index, index === current));
      this.list.replaceChildren(...rows.reverse());
      this.refocus(focused);
    }
    for (const row of this.list.children) {
      row.querySelector('.count').textContent = `${artCount(layers[Number(row.dataset.index)])}`;
      for (const control of row.querySelectorAll('button, input')) control.disabled = !enabled;
    }
    const {add, rename, remove, up, down} = this.commands;
    add.disabled = rename.disabled = !enabled;
    remove.disabled = !enabled || layers.length < 2;
    up.disabled = !enabled || current >= layers.length - 1;
    down.disabled = !enabled || current <= 0;
  }

  row(layer, index, current) {
    const row = document.createElement('li');
    row.dataset.index = `${index}`;
    row.draggable = true;
    row.classList.toggle('current', current);
    row.classList.toggle('hidden-layer', layer.hidden);
    if (current) row.setAttribute('aria-current', 'true');
    const choose = Object.assign(document.createElement('button'), {
      type: 'button',
      className: 'title',
      textContent: layer.title,
      title: current ? 'The current layer: tools draw here' : 'Draw on this layer',
    });
    choose.dataset.control = 'choose';
    choose.setAttribute('aria-pressed', `${current}`);
    choose.addEventListener('click', () => current || this.on.select(index));
    const show = this.checkBox(
        'show', `Show ${layer.title}`, 'Show', !layer.hidden, (on) => this.on.show(index, on));
    const lock = this.checkBox(
        'lock', `Lock ${layer.title}`, 'Lock', layer.locked, (on) => this.on.lock(index, on));
    const count = Object.assign(document.createElement('span'), {
      className: 'count',
      title: 'Objects',
    });
    row.append(choose, show, lock, count);
    if (current) {
      row.append(Object.assign(
          document.createElement('span'), {className: 'badge', textContent: 'current'}));
    }
    this.listenToDrag(row, index);
    return row;
  }

  // A check box with a short visible word and a name that says which
  // layer it is for.
  checkBox(control, name, word, checked, changed) {
    const label = Object.assign(document.createElement('label'), {className: 'layer-flag'});
    const box = Object.assign(document.createElement('input'), {type: 'checkbox', checked});
    box.dataset.control = control;
    box.setAttribute('aria-label', name);
    box.addEventListener('change', () => changed(box.checked));
    label.append(box, Object.assign(document.createElement('span'), {textContent: word}));
    return label;
  }

  listenToDrag(row, index) {
    row.addEventListener('dragstart', (event) => {
      this.dragged = index;
      event.dataTransfer.effectAllowed = 'move';
      event.dataTransfer.setData('text/plain', `${index}`);
    });
    row.addEventListener('dragover', (event) => {
      if (this.dragged === null) return;
      event.preventDefault();
      row.classList.add('drop-target');
    });
    row.addEventListener('dragleave', () => row.classList.remove('drop-target'));
    row.addEventListener('drop', (event) => {
      event.preventDefault();
      row.classList.remove('drop-target');
      const from = this.dragged;
      this.dragged = null;
      if (from !== null && from !== index) this.on.move(from, index);
    });
    row.addEventListener('dragend', () => (this.dragged = null));
  }

  // Which control of which row has the focus, so that it keeps it when the
  // rows are made again.
  focusedControl() {
    const active = document.activeElement;
    if (!active || !this.list.contains(active)) return null;
    return {index: active.closest('li').dataset.index, control: active.dataset.control};
  }

  refocus(focused) {
    if (!focused) return;
    this.list
        .querySelector(`li[data-index="${focused.index}"] [data-control="${focused.control}"]`)
        ?.focus();
  }
}
