// PNG pictures of the document, drawn by the browser from the very SVG the
// page exports, so that the picture is that drawing: the SVG's size in
// points times the scale, in pixels (its width and height rounded up), as
// `kavro run --png --scale` makes it.

import {buttonRow, modalWindow, showModal} from './confirm_box.js';

// The most pixels a side may have: what browsers' canvases take.
export const MAX_PNG_SIDE = 16384;

// The SVG's width and height (its user units, points here).
export function svgSize(svgText) {
  const root = new DOMParser().parseFromString(svgText, 'image/svg+xml').documentElement;
  const width = Number(root.getAttribute('width'));
  const height = Number(root.getAttribute('height'));
  if (!(width > 0 && height > 0)) throw new Error('The SVG has no size to draw it at.');
  return {width, height};
}

// The picture's size in pixels for `scale` pixels per point, or for a
// picture `pixelWidth` pixels wide; throws in plain words when it is past
// what the page can make.
export function pictureSize(svgText, {scale, pixelWidth}) {
  const size = svgSize(svgText);
  const factor = pixelWidth ? pixelWidth / size.width : scale;
  const width = pixelWidth ?? Math.ceil(size.width * factor);
  const height = Math.ceil(size.height * factor);
  if (width > MAX_PNG_SIDE || height > MAX_PNG_SIDE) {
    throw new Error(`A picture of ${width} by ${height} pixels is too large: at most ${
        MAX_PNG_SIDE} pixels a side.`);
  }
  return {width, height: Math.max(height, 1)};
}

// Resolves to the PNG (a Blob) of the SVG drawn at the size asked for,
// on a transparent background or on white.
export async function svgToPng(svgText, {scale, pixelWidth, white}) {
  const {width, height} = pictureSize(svgText, {scale, pixelWidth});
  const url = URL.createObjectURL(new Blob([svgText], {type: 'image/svg+xml'}));
  try {
    const image = new Image();
    image.src = url;
    await image.decode();
    const canvas = Object.assign(document.createElement('canvas'), {width, height});
    const context = canvas.getContext('2d');
    if (white) {
      context.fillStyle = '#fff';
      context.fillRect(0, 0, width, height);
    }
    context.drawImage(image, 0, 0, width, height);
    return await new Promise(
        (resolve, reject) => canvas.toBlob(
            (blob) =>
                blob ? resolve(blob) : reject(new Error('The browser could not make the PNG.')),
            'image/png'));
  } finally {
    URL.revokeObjectURL(url);
  }
}

// Asks for the picture's size and background in the page's modal style;
// resolves to {scale} or {pixelWidth}, with `white`, or null on Cancel.
export function askPngOptions(modal, {defaultWidth}) {
  return new Promise((resolve) => {
    const box = modalWindow('dialog', 'Export PNG');
    box.classList.add('png-options');
    const form = document.createElement('form');
    const radio = (name, value, text, checked) => {
      const label = document.createElement('label');
      const input =
          Object.assign(document.createElement('input'), {type: 'radio', name, value, checked});
      label.append(input, ` ${text}`);
      return label;
    };
    const sizes = fieldset('Size', [
      radio('size', '1', '1x', true), radio('size', '2', '2x', false),
      radio('size', '4', '4x', false), radio('size', 'pixels', 'Width in pixels', false)
    ]);
    const pixels = Object.assign(document.createElement('input'), {
      type: 'number',
      min: 1,
      max: MAX_PNG_SIDE,
      step: 1,
      value: defaultWidth,
    });
    pixels.setAttribute('aria-label', 'Width in pixels');
    sizes.append(pixels);
    const background = fieldset('Background', [
      radio('background', 'transparent', 'Transparent', true),
      radio('background', 'white', 'White', false)
    ]);
    const {row, yes, no} = buttonRow('Export', true);
    form.append(sizes, background, row);
    box.append(form);
    const answer = showModal(modal, box, no, null, resolve);
    pixels.addEventListener('input', () => {
      form.elements.size.value = 'pixels';
      pixels.setCustomValidity('');
    });
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      const white = form.elements.background.value === 'white';
      const size = form.elements.size.value;
      if (size !== 'pixels') return answer({scale: Number(size), white});
      const width = Number(pixels.value);
      if (!Number.isInteger(width) || width < 1 || width > MAX_PNG_SIDE) {
        pixels.setCustomValidity(`A whole number from 1 to ${MAX_PNG_SIDE}`);
        pixels.reportValidity();
        return;
      }
      answer({pixelWidth: width, white});
    });
    yes.focus();
  });
}

function fieldset(legend, children) {
  const set = document.createElement('fieldset');
  set.append(Object.assign(document.createElement('legend'), {textContent: legend}), ...children);
  return set;
}
