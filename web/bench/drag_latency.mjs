#!/usr/bin/env node
// How long the page takes from a mouse move to the frame that shows the
// figure for it, in headless Chromium: a Duplicate grid of 40 x 40 (1,600
// instances) and a Starburst with its defaults, over many moves of one
// drag each. Prints a table of medians and 90th percentiles.
//
//   node web/bench/drag_latency.mjs [--moves N]
//
// Needs the built page (scripts/build-wasm.sh) and what scripts/setup.sh
// installs. Each move waits until the page is idle again, so that moves do
// not queue behind one another: the figures are the latency of one move,
// not the throughput of a fast drag.
//
// For each move, measured in the page's own clock from the pointer event's
// time stamp:
//   drawn    the page finished drawing the document the host returned
//            for the move (the page's "kavro-frame-drawn" mark);
//   painted  the next animation frame after that drawing, by which time
//            the browser has presented it.
import {openSite} from '../tests/harness.mjs';
import {chooseTool, documentToClient, hostState, nextFrame} from '../tests/page_actions.mjs';

const WARM_UP_MOVES = 10;
const MOVE_TIMEOUT_MS = 10_000;

const FIGURES = [
  {
    name: 'Duplicate 40 x 40',
    tool: 'Vrol Duplicate',
    settings: {copies: 40, count: 40},
    radius: 150
  },
  {name: 'Starburst, defaults', tool: 'Vrol Starburst', settings: null, radius: 120}
];

function parseMoves(args) {
  if (args.length === 0) return 200;
  if (args.length === 2 && args[0] === '--moves' && /^[1-9][0-9]{0,4}$/.test(args[1]))
    return Number(args[1]);
  throw new Error('usage: drag_latency.mjs [--moves N], N from 1 to 99999');
}

// Installed in the page before a figure's drag: records every pointer
// move's time stamp and, at each finished drawing, the host state it drew,
// so that the drawing of a move is told from drawings of older states.
function installProbe() {
  const probe = {moves: [], drawings: []};
  window.addEventListener(
      'pointermove', (event) => probe.moves.push(event.timeStamp), {capture: true});
  const mark = performance.mark.bind(performance);
  performance.mark = (name, ...rest) => {
    if (name === 'kavro-frame-drawn') {
      const drawing = {at: performance.now(), state: window.kavroPage.host.state, paintedAt: null};
      probe.drawings.push(drawing);
      requestAnimationFrame(() => {
        drawing.paintedAt = performance.now();
      });
    }
    return mark(name, ...rest);
  };
  window.kavroProbe = probe;
}

// Moves the mouse once and resolves to {drawn, painted} in milliseconds,
// once the page has painted the figure for that move.
async function measureMove(page, clientPoint) {
  await page.evaluate(() => {
    window.kavroProbe.before = window.kavroPage.host.state;
    window.kavroProbe.moveIndex = window.kavroProbe.moves.length;
  });
  await page.mouse.move(...clientPoint);
  const handle = await page.waitForFunction(() => {
    const probe = window.kavroProbe;
    const moved = probe.moves[probe.moveIndex];
    if (moved === undefined) return false;
    const drawing = probe.drawings.find(
        (d) => d.at >= moved && d.state !== probe.before && d.paintedAt !== null);
    return drawing ? {drawn: drawing.at - moved, painted: drawing.paintedAt - moved} : false;
  }, null, {timeout: MOVE_TIMEOUT_MS, polling: 'raf'});
  const result = await handle.jsonValue();
  // Lets the page finish the stroke driver's round before the next move.
  await nextFrame(page);
  return result;
}

// Points on a circle about the mouse-down point, so that every move makes
// a figure of a new size and direction.
function pathPoint(radius, i, count) {
  const angle = (2 * Math.PI * i) / count;
  return [radius * Math.cos(angle) + 40, radius * Math.sin(angle) + 30];
}

async function measureFigure(page, figure, moves) {
  if (figure.settings) {
    await page.evaluate(
        ([tool, values]) => window.kavroPage.host.send({message: 'settings', tool, values}),
        [figure.tool, figure.settings]);
  }
  await chooseTool(page, figure.tool);
  await page.evaluate(installProbe);
  await page.mouse.move(...(await documentToClient(page, [0, 0])));
  await page.mouse.down();
  const samples = [];
  for (let i = 0; i < WARM_UP_MOVES + moves; i++) {
    const point = await documentToClient(page, pathPoint(figure.radius, i, WARM_UP_MOVES + moves));
    const sample = await measureMove(page, point);
    if (i >= WARM_UP_MOVES) samples.push(sample);
  }
  const instances = await hostState(
      page, (state) => state.layers.reduce((sum, layer) => sum + layer.art.length / 8, 0));
  await page.mouse.up();
  return {instances, samples};
}

function percentile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(fraction * sorted.length) - 1)];
}

function formatRow(cells, widths) {
  return cells
      .map(
          (cell, i) =>
              (i === 0 ? String(cell).padEnd(widths[i]) : String(cell).padStart(widths[i])))
      .join('  ');
}

function printTable(moves, rows) {
  const widths = [20, 9, 12, 9, 14, 11];
  const ms = (value) => `${value.toFixed(1)} ms`;
  console.log(`Mouse move to painted frame, headless Chromium, ${moves} moves per figure`);
  console.log(formatRow(
      ['figure', 'instances', 'drawn median', 'drawn p90', 'painted median', 'painted p90'],
      widths));
  for (const {name, instances, samples} of rows) {
    const drawn = samples.map((s) => s.drawn);
    const painted = samples.map((s) => s.painted);
    const cells = [name, instances, ms(percentile(drawn, 0.5)), ms(percentile(drawn, 0.9))];
    cells.push(ms(percentile(painted, 0.5)), ms(percentile(painted, 0.9)));
    console.log(formatRow(cells, widths));
  }
}

async function main() {
  const moves = parseMoves(process.argv.slice(2));
  const site = await openSite();
  const rows = [];
  try {
    for (const figure of FIGURES) {
      await site.run(async (page) => {
        rows.push({name: figure.name, ...(await measureFigure(page, figure, moves))});
      });
    }
  } finally {
    await site.close();
  }
  printTable(moves, rows);
}

main().catch((error) => {
  console.error(`drag_latency.mjs: ${error.message.split('\n')[0]}`);
  process.exit(1);
});
