// The toolbox: a button per tool the module registered, in its order,
// showing the module's own icon. A click picks the tool; a double-click
// opens its options. A line under the buttons names the current tool, or
// says why there are none.

import {rgbaToDataUrl} from './rgba_image.js';

export class Toolbox {
  constructor(container, note, {onPick, onOptions}) {
    this.container = container;
    this.note = note;
    this.onPick = onPick;
    this.onOptions = onOptions;
    this.titles = null;  // the titles the buttons were made for
  }

  render(tools, current, moduleLoaded) {
    const titles = tools.map((tool) => tool.title).join('\n');
    if (titles !== this.titles) {
      this.titles = titles;
      this.container.replaceChildren(...tools.map((tool) => this.button(tool)));
    }
    // An unloaded module's tools stay in sight, greyed, until it is back.
    for (const button of this.container.children) {
      button.setAttribute('aria-pressed', `${button.dataset.tool === current}`);
      button.disabled = !moduleLoaded;
    }
    this.note.textContent =
        moduleLoaded ? (current ?? '') : 'The module is unloaded. Reload it to draw again.';
  }

  button(tool) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'tool';
    button.dataset.tool = tool.title;
    button.title = tool.tooltip.trim() || tool.title;
    button.setAttribute('aria-label', tool.title);
    button.append(this.icon(tool));
    button.addEventListener('click', () => this.onPick(tool.title));
    button.addEventListener('dblclick', () => this.onOptions(tool.title));
    return button;
  }

  // The module's icon; the tool's initials when it has none to show.
  icon(tool) {
    const url = rgbaToDataUrl(tool.icon);
    if (!url) {
      const words = tool.title.split(/\s+/).filter(Boolean);
      return Object.assign(document.createElement('span'), {
        className: 'initials',
        textContent: words.map((w) => w[0]).join('').slice(-2),
        ariaHidden: 'true',
      });
    }
    const image = Object.assign(document.createElement('img'), {src: url, alt: ''});
    image.width = tool.icon.width;
    image.height = tool.icon.height;
    return image;
  }
}
