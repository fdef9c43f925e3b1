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
//            the browser has presented it;
// and, to tell the host's share from the page's, the time from the page's
// drag request for the move to the host's answer.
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
// move's time stamp, every drag request's round trip and, at each finished
// drawing, the host state it drew, so that the drawing of a move is told
// from drawings of older states.
function installProbe() {
  const probe = {moves: [], drags: [], drawings: []};
  window.addEventListener(
      'pointermove', (event) => probe.moves.push(event.timeStamp), {capture: true});
  const host = window.kavroPage.host;
  const send = host.send.bind(host);
  host.send = (message) => {
    if (message.message !== 'drag') return send(message);
    const drag = {start: performance.now(), end: null};
    probe.drags.push(drag);
    return send(message).finally(() => {
      drag.end = performance.now();
    });
  };
  const mark = performance.mark.bind(performance);
  performance.mark = (name, ...rest) => {
    if (name === 'kavro-frame-drawn') {
      const drawing = {at: performance.now(), state: host.state, paintedAt: null};
      probe.drawings.push(drawing);
      requestAnimationFrame(() => {
        drawing.paintedAt = performance.now();
      });
    }
    return mark(name, ...rest);
  };
  window.kavroProbe = probe;
}

// Moves the mouse once and resolves to {drawn, painted, host} in
// milliseconds, once the page has painted the figure for that move.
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
    const drag = probe.drags.find((d) => d.start >= moved && d.end !== null);
    if (!drawing || !drag) return false;
    return {
      drawn: drawing.at - moved,
      painted: drawing.paintedAt - moved,
      host: drag.end - drag.start
    };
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

// Each measure's median and 90th percentile, one row per figure.
function printTable(moves, rows) {
  const measures = ['drawn', 'painted', 'host'];
  const widths = [20, 9, ...measures.flatMap((m) => [m.length + 7, m.length + 4])];
  const ms = (value) => `${value.toFixed(1)} ms`;
  console.log(`Mouse move to painted frame, headless Chromium, ${moves} moves per figure`);
  const heading = measures.flatMap((m) => [`${m} median`, `${m} p90`]);
  console.log(formatRow(['figure', 'instances', ...heading], widths));
  for (const {name, instances, samples} of rows) {
    const cells = measures.flatMap((m) => {
      const values = samples.map((sample) => sample[m]);
      return [ms(percentile(values, 0.5)), ms(percentile(values, 0.9))];
    });
    console.log(formatRow([name, instances, ...cells], widths));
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
