// What each modifier key does while a tool draws, in the words of the help:
// a held key changes a setting once for every move of the pointer (and the
// setting keeps its new value), pauses the painting, or moves the figure's
// start to the pointer. Keyed by the tool's last word ("Vrol Duplicate").

const PAUSE = 'pauses the painting (with "Trail cursor" on)';
const MOVE_START = 'moves the start to the pointer (with "Trail cursor" on)';

const EFFECTS = {
  Duplicate: {0x20: 'adds a row (with Ctrl: a column)', 0x40: PAUSE, 0x200: MOVE_START},
  Drag: {0x20: 'adds a symbol to the line', 0x40: PAUSE, 0x200: MOVE_START},
  Sawtooth: {0x20: 'adds a symbol to each edge', 0x40: PAUSE, 0x200: MOVE_START},
  Framed: {
    0x20: 'adds a row and a column (with Ctrl: turns the symbols 5° further)',
    0x200: 'adds 5 to the jitter',
  },
  Random: {0x20: 'adds a copy', 0x40: PAUSE, 0x200: MOVE_START},
  Circular: {
    0x20: 'adds a copy (with Ctrl: turns the symbols 5° further)',
    0x40: PAUSE,
    0x200: 'adds 5 to the jitter',
  },
  Scaledown: {
    0x20: 'adds a copy (with Ctrl: makes them shrink faster)',
    0x40: PAUSE,
    0x200: 'twists the line further',
  },
  Bounce: {
    0x20: 'adds a symbol to each bounce (with Ctrl: makes them shrink faster)',
    0x40: PAUSE,
    0x200: 'adds a bounce',
  },
  Spiral: {
    0x20: 'adds a symbol to each turn (with Ctrl: turns the spiral 5° further)',
    0x40: PAUSE,
    0x200: 'adds a turn',
  },
  Checkerboard: {0x20: 'adds a row (with Ctrl: a column)', 0x200: 'turns the board 5° further'},
  Painter: {0x20: 'makes the symbols smaller', 0x40: PAUSE, 0x200: 'adds 1 to the jitter'},
  Starburst: {
    0x20: 'adds an arm',
    0x40: 'spaces the rings wider',
    0x200: 'adds a ring',
    0x400: 'changes how fast the rings shrink',
  },
  Cross: {
    0x40: 'spaces the rings wider',
    0x200: 'adds a ring',
    0x400: 'changes how fast the rings shrink',
  },
  Diagonal: {
    0x40: 'spaces the rings wider',
    0x200: 'adds a ring',
    0x400: 'changes how fast the rings shrink',
  },
  Ring: {0x20: 'adds a symbol to the ring', 0x40: 'widens the ring'},
};

// What holding the key of `bit` does for the tool titled `toolTitle`, while
// the pointer moves; null when it does nothing there (or the tool is not
// known).
export function modifierEffect(toolTitle, bit) {
  const name = toolTitle?.trim().split(/\s+/).at(-1);
  return EFFECTS[name]?.[bit] ?? null;
}
