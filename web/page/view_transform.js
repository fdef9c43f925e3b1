// The mapping between document points (y up) and canvas CSS pixels (y down).
//
// A document point (x, y) lands at (x * scale + originX, originY - y * scale)
// on the canvas; the y flip lives here and nowhere else, so that every other
// part of the page reasons in one coordinate system or the other.

export const MIN_SCALE = 1 / 64;
export const MAX_SCALE = 256;

const clampScale = (scale) => Math.min(MAX_SCALE, Math.max(MIN_SCALE, scale));

export class ViewTransform {
  constructor(scale = 1, originX = 0, originY = 0) {
    this.scale = clampScale(scale);
    this.originX = originX;
    this.originY = originY;
  }

  documentToCanvas([x, y]) {
    return [x * this.scale + this.originX, this.originY - y * this.scale];
  }

  canvasToDocument([cx, cy]) {
    return [(cx - this.originX) / this.scale, (this.originY - cy) / this.scale];
  }

  panBy(dx, dy) {
    this.originX += dx;
    this.originY += dy;
  }

  // Zooms by `factor` while the document point under the canvas point
  // (cx, cy) stays where it is, as zooming about the cursor should.
  zoomAbout(factor, cx, cy) {
    const anchor = this.canvasToDocument([cx, cy]);
    this.scale = clampScale(this.scale * factor);
    this.originX = cx - anchor[0] * this.scale;
    this.originY = cy + anchor[1] * this.scale;
  }

  // Centres the document point (x, y) in a canvas of the given size.
  centreOn([x, y], width, height) {
    this.originX = width / 2 - x * this.scale;
    this.originY = height / 2 + y * this.scale;
  }

  // Shows `bounds` ({left, bottom, right, top}, document points) whole and
  // centred, leaving `margin` CSS pixels free on every side.
  fit(bounds, width, height, margin) {
    const spanX = Math.max(bounds.right - bounds.left, 1e-6);
    const spanY = Math.max(bounds.top - bounds.bottom, 1e-6);
    const roomX = Math.max(width - 2 * margin, 1);
    const roomY = Math.max(height - 2 * margin, 1);
    this.scale = clampScale(Math.min(roomX / spanX, roomY / spanY));
    const centre = [(bounds.left + bounds.right) / 2, (bounds.bottom + bounds.top) / 2];
    this.centreOn(centre, width, height);
  }

  // The canvas matrix [a, b, c, d, e, f] that draws an object whose own
  // matrix is `m` (symbol space to document) onto a backing store with
  // `pixelRatio` device pixels per CSS pixel.
  objectMatrix(m, pixelRatio) {
    const s = this.scale * pixelRatio;
    return [
      s * m[0],
      -s * m[1],
      s * m[2],
      -s * m[3],
      pixelRatio * (this.originX + this.scale * m[4]),
      pixelRatio * (this.originY - this.scale * m[5]),
    ];
  }
}
