// Small pieces of art in the page's JSON form, each beside the same art
// written by hand as SVG (in document coordinates, y up: the test page's
// SVG root turns them over as the document's SVG does). One fixture per
// property whose drawing can go wrong.

const SQUARE = 'M5 5 H115 V115 H5 Z';
const STAR = 'M60 112 L89 20 L12 78 L108 78 L31 20 Z';
const CIRCLE = 'M60 20 C82 20 100 38 100 60 C100 82 82 100 60 100 C38 100 20 82 20 60 ' +
    'C20 38 38 20 60 20 Z';
const LEAF = 'M10 60 C10 20 110 20 110 60 C110 100 10 100 10 60 Z';
const TWO_SQUARES = [
  {path: 'M15 15 H75 V75 H15 Z', fill: '#dd2222'},
  {path: 'M45 45 H105 V105 H45 Z', fill: '#2244dd'},
];
const TWO_SQUARES_SVG = '<path d="M15 15 H75 V75 H15 Z" fill="#dd2222"/>' +
    '<path d="M45 45 H105 V105 H45 Z" fill="#2244dd"/>';
const identity = [1, 0, 0, 1, 0, 0];
// What the clips cut: one shape, so that no edge of a clip has two shapes
// under it. Chromium clips each shape of a clipped group alone, and where
// an edge crosses two, its anti-aliased pixel shows some of the lower one;
// the painter clips the group as one picture, as SVG defines clipping.
const BANDS = [{
  path: SQUARE,
  fill: {
    type: 'linear', x1: 0, y1: 0, x2: 30, y2: 10, units: 'userSpaceOnUse', spread: 'reflect',
    transform: [1, 0, 0, 1, 0, 0],
    stops: [{offset: 0, color: '#dd2222ff'}, {offset: 1, color: '#2244ddff'}]
  }
}];
const BANDS_SVG = '<defs><linearGradient id="bands" gradientUnits="userSpaceOnUse" x1="0"' +
    ' y1="0" x2="30" y2="10" spreadMethod="reflect"><stop offset="0" stop-color="#dd2222"/>' +
    '<stop offset="1" stop-color="#2244dd"/></linearGradient></defs>' +
    `<path d="${SQUARE}" fill="url(#bands)"/>`;
const turn30 = [0.8660254037844387, 0.5, -0.5, 0.8660254037844387, 40, 15];

const view = [0, 0, 120, 120];
const size = [240, 240];

export const ART_FIXTURES = [
  {
    name: 'plain filled shapes, one half transparent, one with no fill given',
    art: [
      {path: 'M10 10 L90 10 L50 100 Z', fill: '#cc3333'},
      {path: 'M30 30 H110 V80 H30 Z', fill: '#3366cc80'},
      {path: 'M60 90 C80 130 100 60 115 110 Q90 115 60 90 Z'},
    ],
    svg: '<path d="M10 10 L90 10 L50 100 Z" fill="#cc3333"/>' +
        '<path d="M30 30 H110 V80 H30 Z" fill="#3366cc" fill-opacity="0.50196"/>' +
        '<path d="M60 90 C80 130 100 60 115 110 Q90 115 60 90 Z"/>',
  },
  {
    name: 'an evenodd star, filled and stroked',
    art: [{
      path: STAR, fill: '#22aa77', fillRule: 'evenodd', stroke: '#113355', strokeWidth: 3,
      lineJoin: 'round'
    }],
    svg: `<path d="${STAR}" fill="#22aa77" fill-rule="evenodd" stroke="#113355"` +
        ' stroke-width="3" stroke-linejoin="round"/>',
  },
  {
    name: 'stroke caps, joins and a miter limit',
    art: [
      {
        path: 'M15 20 L40 100 L65 20', fill: 'none', stroke: '#aa3355', strokeWidth: 10,
        lineCap: 'round', lineJoin: 'bevel'
      },
      {
        path: 'M75 95 L90 15 L105 95', fill: 'none', stroke: '#3355aa', strokeWidth: 8,
        lineCap: 'square', miterLimit: 10
      },
      {path: 'M70 110 L90 100 L110 110', fill: 'none', stroke: '#338833', strokeWidth: 6},
    ],
    svg: '<path d="M15 20 L40 100 L65 20" fill="none" stroke="#aa3355" stroke-width="10"' +
        ' stroke-linecap="round" stroke-linejoin="bevel"/>' +
        '<path d="M75 95 L90 15 L105 95" fill="none" stroke="#3355aa" stroke-width="8"' +
        ' stroke-linecap="square" stroke-miterlimit="10"/>' +
        '<path d="M70 110 L90 100 L110 110" fill="none" stroke="#338833" stroke-width="6"/>',
  },
  {
    name: 'an odd dash array repeated twice, with an offset',
    art: [
      {
        path: 'M10 20 C40 140 80 -20 110 100', fill: 'none', stroke: '#224488', strokeWidth: 5,
        dashes: [14, 6, 3], dashOffset: 5
      },
      {
        path: 'M20 90 H100 V112 H20 Z', fill: '#eecc4466', stroke: '#884422', strokeWidth: 3,
        lineCap: 'round', dashes: [9], dashOffset: -4
      },
    ],
    svg: '<path d="M10 20 C40 140 80 -20 110 100" fill="none" stroke="#224488"' +
        ' stroke-width="5" stroke-dasharray="14 6 3" stroke-dashoffset="5"/>' +
        '<path d="M20 90 H100 V112 H20 Z" fill="#eecc44" fill-opacity="0.4" stroke="#884422"' +
        ' stroke-width="3" stroke-linecap="round" stroke-dasharray="9"' +
        ' stroke-dashoffset="-4"/>',
  },
  {
    name: 'a reflected linear gradient with a half-transparent stop',
    art: [{
      path: SQUARE,
      fill: {
        type: 'linear', x1: 20, y1: 30, x2: 45, y2: 40, units: 'userSpaceOnUse',
        spread: 'reflect', transform: identity,
        stops: [
          {offset: 0, color: '#ff0000ff'}, {offset: 0.3, color: '#ffcc0080'},
          {offset: 1, color: '#0000ffff'}
        ]
      }
    }],
    svg: '<defs><linearGradient id="g" gradientUnits="userSpaceOnUse" x1="20" y1="30" x2="45"' +
        ' y2="40" spreadMethod="reflect"><stop offset="0" stop-color="#ff0000"/>' +
        '<stop offset="0.3" stop-color="#ffcc00" stop-opacity="0.50196"/>' +
        '<stop offset="1" stop-color="#0000ff"/></linearGradient></defs>' +
        `<path d="${SQUARE}" fill="url(#g)"/>`,
  },
  {
    name: 'a repeated bounding-box gradient with a skewing gradient transform',
    art: [{
      path: LEAF,
      fill: {
        type: 'linear', x1: 0, y1: 0, x2: 0.25, y2: 0, units: 'objectBoundingBox',
        spread: 'repeat', transform: [1, 0, 0.5, 1, 0, 0],
        stops: [
          {offset: 0, color: '#2255ccff'}, {offset: 0.5, color: '#ffffff00'},
          {offset: 0.5, color: '#22aa22ff'}, {offset: 1, color: '#cc2255ff'}
        ]
      }
    }],
    svg: '<defs><linearGradient id="g" x1="0" y1="0" x2="0.25" y2="0" spreadMethod="repeat"' +
        ' gradientTransform="matrix(1 0 0.5 1 0 0)"><stop offset="0" stop-color="#2255cc"/>' +
        '<stop offset="0.5" stop-color="#ffffff" stop-opacity="0"/>' +
        '<stop offset="0.5" stop-color="#22aa22"/><stop offset="1" stop-color="#cc2255"/>' +
        `</linearGradient></defs><path d="${LEAF}" fill="url(#g)"/>`,
  },
  {
    name: 'a radial gradient with a focus and a focal radius, in the bounding box',
    art: [{
      path: LEAF,
      fill: {
        type: 'radial', cx: 0.5, cy: 0.5, r: 0.45, fx: 0.35, fy: 0.6, fr: 0.05,
        units: 'objectBoundingBox', spread: 'pad', transform: identity,
        stops: [
          {offset: 0, color: '#ffffffff'}, {offset: 0.4, color: '#ffaa00cc'},
          {offset: 1, color: '#6600aaff'}
        ]
      }
    }],
    svg: '<defs><radialGradient id="g" cx="0.5" cy="0.5" r="0.45" fx="0.35" fy="0.6" fr="0.05">' +
        '<stop offset="0" stop-color="#ffffff"/>' +
        '<stop offset="0.4" stop-color="#ffaa00" stop-opacity="0.8"/>' +
        '<stop offset="1" stop-color="#6600aa"/></radialGradient></defs>' +
        `<path d="${LEAF}" fill="url(#g)"/>`,
  },
  {
    name: 'repeated and reflected radial gradients with a focus',
    art: [
      {
        path: 'M5 5 H58 V115 H5 Z',
        fill: {
          type: 'radial', cx: 30, cy: 60, r: 14, fx: 24, fy: 66, fr: 3, units: 'userSpaceOnUse',
          spread: 'repeat', transform: identity,
          stops: [{offset: 0, color: '#ffee00ff'}, {offset: 1, color: '#0033aaff'}]
        }
      },
      {
        path: 'M62 5 H115 V115 H62 Z',
        fill: {
          type: 'radial', cx: 90, cy: 60, r: 14, fx: 84, fy: 54, fr: 0, units: 'userSpaceOnUse',
          spread: 'reflect', transform: [1, 0, 0, 1.6, 0, -36],
          stops: [{offset: 0.2, color: '#ff3300ff'}, {offset: 1, color: '#00883300'}]
        }
      },
    ],
    svg: '<defs><radialGradient id="a" gradientUnits="userSpaceOnUse" cx="30" cy="60" r="14"' +
        ' fx="24" fy="66" fr="3" spreadMethod="repeat"><stop offset="0" stop-color="#ffee00"/>' +
        '<stop offset="1" stop-color="#0033aa"/></radialGradient>' +
        '<radialGradient id="b" gradientUnits="userSpaceOnUse" cx="90" cy="60" r="14"' +
        ' fx="84" fy="54" spreadMethod="reflect" gradientTransform="matrix(1 0 0 1.6 0 -36)">' +
        '<stop offset="0.2" stop-color="#ff3300"/>' +
        '<stop offset="1" stop-color="#008833" stop-opacity="0"/></radialGradient></defs>' +
        '<path d="M5 5 H58 V115 H5 Z" fill="url(#a)"/>' +
        '<path d="M62 5 H115 V115 H62 Z" fill="url(#b)"/>',
  },
  {
    name: 'a bounding-box gradient on a rotated shape transform, with a gradient stroke',
    art: [{
      path: 'M0 0 H70 V35 H0 Z',
      transform: turn30,
      fill: {
        type: 'linear', x1: 0, y1: 0, x2: 1, y2: 1, units: 'objectBoundingBox', spread: 'pad',
        transform: identity,
        stops: [{offset: 0, color: '#00aa88ff'}, {offset: 1, color: '#aa0088ff'}]
      },
      stroke: {
        type: 'linear', x1: 0, y1: 0, x2: 1, y2: 0, units: 'objectBoundingBox', spread: 'pad',
        transform: identity,
        stops: [{offset: 0, color: '#000000ff'}, {offset: 1, color: '#ffaa00ff'}]
      },
      strokeWidth: 6,
      lineJoin: 'round',
    }],
    svg: '<defs><linearGradient id="f" x1="0" y1="0" x2="1" y2="1">' +
        '<stop offset="0" stop-color="#00aa88"/><stop offset="1" stop-color="#aa0088"/>' +
        '</linearGradient><linearGradient id="s" x1="0" y1="0" x2="1" y2="0">' +
        '<stop offset="0" stop-color="#000000"/><stop offset="1" stop-color="#ffaa00"/>' +
        '</linearGradient></defs>' +
        `<path d="M0 0 H70 V35 H0 Z" transform="matrix(${turn30.join(' ')})" fill="url(#f)"` +
        ' stroke="url(#s)" stroke-width="6" stroke-linejoin="round"/>',
  },
  {
    name: 'a dashed gradient stroke on a stretched bounding box, and one in user space',
    art: [
      {
        path: 'M10 20 L110 40 L60 70 Z', fill: 'none', strokeWidth: 7, dashes: [20, 5],
        stroke: {
          type: 'radial', cx: 0.5, cy: 0.5, r: 0.5, fx: 0.5, fy: 0.5, fr: 0,
          units: 'objectBoundingBox', spread: 'pad', transform: identity,
          stops: [{offset: 0, color: '#ff0000ff'}, {offset: 1, color: '#0000ffff'}]
        }
      },
      {
        path: 'M10 100 C40 80 80 120 110 95', fill: 'none', strokeWidth: 9, lineCap: 'round',
        stroke: {
          type: 'linear', x1: 10, y1: 0, x2: 30, y2: 0, units: 'userSpaceOnUse',
          spread: 'reflect', transform: [2, 0, 0, 2, 0, 0],
          stops: [{offset: 0, color: '#118811ff'}, {offset: 1, color: '#eeee00ff'}]
        }
      },
    ],
    svg: '<defs><radialGradient id="a"><stop offset="0" stop-color="#ff0000"/>' +
        '<stop offset="1" stop-color="#0000ff"/></radialGradient>' +
        '<linearGradient id="b" gradientUnits="userSpaceOnUse" x1="10" y1="0" x2="30" y2="0"' +
        ' spreadMethod="reflect" gradientTransform="scale(2)">' +
        '<stop offset="0" stop-color="#118811"/><stop offset="1" stop-color="#eeee00"/>' +
        '</linearGradient></defs>' +
        '<path d="M10 20 L110 40 L60 70 Z" fill="none" stroke="url(#a)" stroke-width="7"' +
        ' stroke-dasharray="20 5"/>' +
        '<path d="M10 100 C40 80 80 120 110 95" fill="none" stroke="url(#b)" stroke-width="9"' +
        ' stroke-linecap="round"/>',
  },
  {
    name: 'a half-transparent group of two overlapping shapes',
    art: [{group: TWO_SQUARES, opacity: 0.5}],
    svg: `<g opacity="0.5">${TWO_SQUARES_SVG}</g>`,
  },
  {
    name: 'groups in groups with transforms, a stroke under a skewing shape transform',
    art: [{
      group: [
        {
          path: 'M0 0 H30 V20 H0 Z', fill: '#99ccff', stroke: '#003366', strokeWidth: 3,
          transform: [2, 0, 0.6, 1, 0, 0]
        },
        {group: [{path: CIRCLE, fill: '#ff660099'}], transform: [0.5, 0, 0, 0.5, 40, 30]},
      ],
      transform: [1, 0, 0, 1, 10, 15],
    }],
    svg: '<g transform="translate(10 15)"><path d="M0 0 H30 V20 H0 Z" fill="#99ccff"' +
        ' stroke="#003366" stroke-width="3" transform="matrix(2 0 0.6 1 0 0)"/>' +
        `<g transform="matrix(0.5 0 0 0.5 40 30)"><path d="${CIRCLE}" fill="#ff6600"` +
        ' fill-opacity="0.6"/></g></g>',
  },
  {
    // Chromium's clipPath fills shapes of the even-odd rule as one path,
    // so where they overlap it takes out what each lets through. A clip is
    // the union of its shapes, so the SVG says it with a mask of white
    // shapes, which is what Chromium unites as the clip should.
    name: 'a clip that unites an evenodd star and a circle over one of its arms',
    art: [{
      group: BANDS,
      clip: {
        shapes: [
          {path: STAR, clipRule: 'evenodd'},
          {path: CIRCLE, clipRule: 'evenodd', transform: [0.4, 0, 0, 0.4, 55, -5]},
        ]
      },
    }],
    svg: '<mask id="c" maskUnits="userSpaceOnUse" x="0" y="0" width="120" height="120">' +
        `<path d="${STAR}" fill="#fff" fill-rule="evenodd"/>` +
        `<path d="${CIRCLE}" fill="#fff" transform="matrix(0.4 0 0 0.4 55 -5)"/></mask>` +
        `<g mask="url(#c)">${BANDS_SVG}</g>`,
  },
  {
    name: 'a clip of an evenodd star and a moved circle, apart',
    art: [{
      group: BANDS,
      clip: {
        shapes: [
          {path: STAR, clipRule: 'evenodd'},
          {path: CIRCLE, transform: [0.2, 0, 0, 0.2, 88, 88]},
        ]
      },
    }],
    svg: `<clipPath id="c"><path d="${STAR}" clip-rule="evenodd"/>` +
        `<path d="${CIRCLE}" transform="matrix(0.2 0 0 0.2 88 88)"/></clipPath>` +
        `<g clip-path="url(#c)">${BANDS_SVG}</g>`,
  },
  {
    name: 'a clip of one shape within a clip of its own',
    art: [{
      group: BANDS,
      clip: {shapes: [{path: CIRCLE}], clip: {shapes: [{path: 'M0 40 H120 V70 H0 Z'}]}},
    }],
    svg: '<clipPath id="band"><path d="M0 40 H120 V70 H0 Z"/></clipPath>' +
        `<clipPath id="c" clip-path="url(#band)"><path d="${CIRCLE}"/></clipPath>` +
        `<g clip-path="url(#c)">${BANDS_SVG}</g>`,
  },
  {
    name: 'a clip of two shapes within an evenodd clip of its own, on a transparent group',
    art: [{
      group: BANDS,
      opacity: 0.7,
      clip: {
        shapes: [{path: 'M10 10 H60 V110 H10 Z'}, {path: 'M60 30 H110 V90 H60 Z'}],
        clip: {shapes: [{path: STAR, clipRule: 'evenodd'}]},
      },
    }],
    svg: `<clipPath id="star"><path d="${STAR}" clip-rule="evenodd"/></clipPath>` +
        '<clipPath id="c" clip-path="url(#star)"><path d="M10 10 H60 V110 H10 Z"/>' +
        '<path d="M60 30 H110 V90 H60 Z"/></clipPath>' +
        `<g clip-path="url(#c)" opacity="0.7">${BANDS_SVG}</g>`,
  },
  {
    name: 'a luminance mask with its region',
    art: [{
      group: TWO_SQUARES,
      mask: {
        type: 'luminance',
        region: [10, 20, 100, 80],
        art: [
          {
            path: 'M5 5 H80 V115 H5 Z',
            fill: {
              type: 'linear', x1: 0, y1: 0, x2: 120, y2: 0, units: 'userSpaceOnUse',
              spread: 'pad', transform: identity,
              stops: [{offset: 0, color: '#ffffffff'}, {offset: 1, color: '#000000ff'}]
            }
          },
          {path: CIRCLE, fill: '#3399ff'},
          {path: 'M60 60 H110 V110 H60 Z', fill: '#ffffff80'},
        ],
      },
    }],
    svg: '<defs><linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="120"' +
        ' y2="0"><stop offset="0" stop-color="#ffffff"/><stop offset="1" stop-color="#000000"/>' +
        '</linearGradient></defs>' +
        '<mask id="m" maskUnits="userSpaceOnUse" x="10" y="20" width="100" height="80">' +
        '<path d="M5 5 H80 V115 H5 Z" fill="url(#g)"/>' + `<path d="${CIRCLE}" fill="#3399ff"/>` +
        '<path d="M60 60 H110 V110 H60 Z" fill="#ffffff" fill-opacity="0.50196"/></mask>' +
        `<g mask="url(#m)">${TWO_SQUARES_SVG}</g>`,
  },
  {
    name: 'an alpha mask',
    art: [{
      group: TWO_SQUARES,
      mask: {
        type: 'alpha',
        region: [0, 0, 120, 120],
        art: [
          {path: CIRCLE, fill: '#00000080'},
          {path: 'M60 60 H110 V110 H60 Z', fill: '#ff0000'},
        ],
      },
    }],
    svg: '<mask id="m" maskUnits="userSpaceOnUse" x="0" y="0" width="120" height="120"' +
        ' style="mask-type: alpha">' +
        `<path d="${CIRCLE}" fill="#000000" fill-opacity="0.50196"/>` +
        '<path d="M60 60 H110 V110 H60 Z" fill="#ff0000"/></mask>' +
        `<g mask="url(#m)">${TWO_SQUARES_SVG}</g>`,
  },
  {
    name: 'a blur of two colours side by side',
    art: [{group: TWO_SQUARES, blur: 4}],
    svg: '<filter id="b" filterUnits="userSpaceOnUse" x="-100" y="-100" width="320" height="320">' +
        '<feGaussianBlur color-interpolation-filters="sRGB" stdDeviation="4"/></filter>' +
        `<g filter="url(#b)">${TWO_SQUARES_SVG}</g>`,
  },
  {
    name: 'a blur in a turned and scaled group, clipped and half transparent',
    art: [{
      group: [{
        group: [{path: 'M0 0 H40 V25 H0 Z', fill: '#117733'}],
        transform: [1.2, 0.6, -0.6, 1.2, 45, 20],
        blur: 3,
        clip: {shapes: [{path: 'M-10 5 H60 V15 H-10 Z'}]},
        opacity: 0.6,
      }],
    }],
    svg: '<filter id="b" filterUnits="userSpaceOnUse" x="-100" y="-100" width="320" height="320">' +
        '<feGaussianBlur color-interpolation-filters="sRGB" stdDeviation="3"/></filter>' +
        '<clipPath id="c"><path d="M-10 5 H60 V15 H-10 Z"/></clipPath>' +
        '<g><g transform="matrix(1.2 0.6 -0.6 1.2 45 20)" filter="url(#b)" clip-path="url(#c)"' +
        ' opacity="0.6"><path d="M0 0 H40 V25 H0 Z" fill="#117733"/></g></g>',
  },
].map((fixture) => ({view, size, ...fixture}));
