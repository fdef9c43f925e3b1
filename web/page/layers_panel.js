// The Layers panel: the host's layers listed top first, as drawing
// programs list them, with the current one marked and a check box that
// shows or hides each in the page's view (the document keeps them all).

import {artCount} from './document_geometry.js';

export class LayersPanel {
  constructor(list, {onToggle}) {
    this.list = list;
    this.onToggle = onToggle;
    this.key = null;
  }

  render(layers, currentLayer, hidden) {
    const key = JSON.stringify([layers.map((l) => l.title), currentLayer]);
    if (key !== this.key) {
      this.key = key;
      const rows = layers.map((layer, index) => this.row(layer, index, index === currentLayer));
      this.list.replaceChildren(...rows.reverse());
    }
    for (const row of this.list.children) {
      const index = Number(row.dataset.index);
      row.querySelector('input').checked = !hidden.has(index);
      row.querySelector('.count').textContent = `${artCount(layers[index])}`;
    }
  }

  row(layer, index, current) {
    const row = document.createElement('li');
    row.dataset.index = `${index}`;
    row.classList.toggle('current', current);
    if (current) row.setAttribute('aria-current', 'true');
    const box = Object.assign(document.createElement('input'), {type: 'checkbox'});
    box.setAttribute('aria-label', `Show ${layer.title}`);
    box.addEventListener('change', () => this.onToggle(index, box.checked));
    const title = Object.assign(document.createElement('span'), {
      className: 'title',
      textContent: layer.title,
    });
    const count = Object.assign(document.createElement('span'), {
      className: 'count',
      title: 'Objects',
    });
    row.append(box, title, count);
    if (current)
      row.append(
          Object.assign(document.createElement('span'), {
            className: 'badge',
            textContent: 'current',
          }),
      );
    return row;
  }
}
