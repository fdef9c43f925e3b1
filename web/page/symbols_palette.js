// The Symbols palette: a button per symbol with a small picture drawn from
// its art. A click selects the symbol; a click on the selected one
// leaves the palette with none selected.

import {symbolArt} from './art_painter.js';
import {sameSymbols, symbolBox} from './document_geometry.js';

const THUMB = 28;  // CSS pixels on a side
const THUMB_MARGIN = 2;

function drawThumbnail(canvas, symbol) {
  const ratio = window.devicePixelRatio || 1;
  canvas.width = Math.round(THUMB * ratio);
  canvas.height = Math.round(THUMB * ratio);
  const box = symbolBox(symbol);
  const span = Math.max(box.right - box.left, box.top - box.bottom, 1e-6);
  const scale = ((THUMB - 2 * THUMB_MARGIN) / span) * ratio;
  const context = canvas.getContext('2d');
  // Symbol space is y up: flip, and centre the bounds.
  const middleX = (box.left + box.right) / 2;
  const middleY = (box.bottom + box.top) / 2;
  context.setTransform(
      scale,
      0,
      0,
      -scale,
      canvas.width / 2 - middleX * scale,
      canvas.height / 2 + middleY * scale,
  );
  symbolArt(symbol).draw(context);
}

export class SymbolsPalette {
  constructor(container, {onChoose}) {
    this.container = container;
    this.onChoose = onChoose;
    this.symbols = null;  // the symbols the buttons were made for
  }

  render(symbols, selected) {
    if (!sameSymbols(this.symbols, symbols)) {
      this.symbols = symbols;
      this.container.replaceChildren(...symbols.map((symbol) => this.button(symbol)));
    }
    for (const button of this.container.children) {
      button.setAttribute('aria-pressed', `${button.dataset.symbol === selected}`);
    }
  }

  button(symbol) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'symbol';
    button.dataset.symbol = symbol.name;
    const picture = document.createElement('canvas');
    picture.setAttribute('aria-hidden', 'true');
    drawThumbnail(picture, symbol);
    const name = Object.assign(document.createElement('span'), {textContent: symbol.name});
    button.append(picture, name);
    button.addEventListener('click', () => {
      const pressed = button.getAttribute('aria-pressed') === 'true';
      this.onChoose(pressed ? null : symbol.name);
    });
    return button;
  }
}
