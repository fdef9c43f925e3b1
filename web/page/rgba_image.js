// Pictures the host hands over as raw RGBA pixels (tool icons, the cursor).

// A PNG data URL of `image` ({width, height, rgba}), or null when there is
// no picture or its pixels do not match its size.
export function rgbaToDataUrl(image) {
  if (!image || image.width <= 0 || image.height <= 0) return null;
  if (image.rgba.length !== image.width * image.height * 4) return null;
  const canvas = document.createElement('canvas');
  canvas.width = image.width;
  canvas.height = image.height;
  const pixels = new ImageData(new Uint8ClampedArray(image.rgba), image.width, image.height);
  canvas.getContext('2d').putImageData(pixels, 0, 0);
  return canvas.toDataURL('image/png');
}
