// What every browser test file shares: the built page served on a free
// port, one headless Chromium for the file, a fresh page for each test, and
// the command-line build of kavro to replay what the page exported.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import {access, mkdtemp, readFile, rm, writeFile} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, before} from 'node:test';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

import {startServer} from '../server/serve.mjs';

const REPO_ROOT = fileURLToPath(new URL('../../', import.meta.url));
const SITE_ROOT = process.env.KAVRO_SITE ?? path.join(REPO_ROOT, 'build-wasm', 'playground');
const KAVRO = process.env.KAVRO ?? path.join(REPO_ROOT, 'build', 'app', 'kavro');
const CHROMIUM = process.env.KAVRO_CHROMIUM ?? '/usr/bin/chromium';

export const FIXTURES = fileURLToPath(new URL('fixtures/', import.meta.url));

// Loading the host and the module into a worker takes a few seconds on a
// busy machine; no single step of a test should take longer than this.
const STEP_TIMEOUT_MS = 20_000;
// A bound for a whole test, so that a page that never answers fails the
// test instead of hanging the run.
export const TEST_TIMEOUT_MS = 90_000;

// This machine has no network: without these switches Chromium keeps
// trying to reach its services. As root the sandbox cannot start.
const CHROMIUM_ARGS = [
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--disable-quic', '--no-first-run'
];

async function mustExist(file, hint) {
  try {
    await access(file);
  } catch {
    throw new Error(`${file} is missing: ${hint}`);
  }
}

export function launchChromium() {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    chromiumSandbox: process.getuid?.() !== 0,
    args: CHROMIUM_ARGS
  });
}

// Serves the built page and starts the browser. The returned site's
// `run(body, setup)` opens the page in a fresh browser context, waits until
// the page says it is ready, runs `body(page)` and closes the context, also
// when the body fails; `close()` stops the browser and the server. `setup`
// may give the context's options (`context`: a phone's screen and touch)
// and `beforeOpen(page)`, run before the page is first opened.
export async function openSite() {
  await mustExist(path.join(SITE_ROOT, 'index.html'), 'build the page with scripts/build-wasm.sh');
  await mustExist(CHROMIUM, 'install Debian\'s chromium with scripts/setup.sh');
  const server = await startServer({root: SITE_ROOT, port: 0});
  let browser;
  try {
    browser = await launchChromium();
  } catch (error) {
    await server.close();
    throw error;
  }
  return {
    url: server.url,
    run: (body, setup) => runInFreshPage(browser, server.url, body, setup),
    close: async () => {
      await browser.close();
      await server.close();
    }
  };
}

// The site of one test file: served and its browser started before the
// file's first test, stopped after its last. Its `url` and `run(body)` are
// those of openSite's site, once it is open.
export function siteOfThisFile() {
  let site;
  before(async () => {
    site = await openSite();
  });
  after(async () => {
    await site?.close();
  });
  return {
    get url() {
      return site.url;
    },
    run: (body, setup) => site.run(body, setup),
  };
}

// A phone's screen, touched with fingers, for `run`'s `context`.
export const PHONE = {
  viewport: {width: 390, height: 844},
  hasTouch: true,
  isMobile: true
};

// The options of every test that drives the page.
export const PAGE_TEST_OPTIONS = {
  timeout: TEST_TIMEOUT_MS
};

async function runInFreshPage(browser, url, body, {context: contextOptions, beforeOpen} = {}) {
  const context = await browser.newContext(
      {acceptDownloads: true, viewport: {width: 1280, height: 800}, ...contextOptions});
  context.setDefaultTimeout(STEP_TIMEOUT_MS);
  const page = await context.newPage();
  const uncaught = [];
  const consoleLines = [];
  page.on('pageerror', (error) => uncaught.push(error.message));
  page.on('console', (message) => consoleLines.push(`${message.type()}: ${message.text()}`));
  try {
    await beforeOpen?.(page);
    await openPage(page, url);
    await body(page);
    assert.deepEqual(uncaught, [], 'errors thrown in the page and never caught');
  } catch (error) {
    // What the page logged is often the only trace of why it failed.
    if (consoleLines.length > 0)
      error.message += `\nthe page's console:\n  ${consoleLines.slice(-20).join('\n  ')}`;
    throw error;
  } finally {
    await context.close();
  }
}

// Opens the page and waits until the host is loaded and its first state is
// drawn.
export async function openPage(page, url) {
  await page.goto(url);
  await page.waitForFunction(
      () => document.body.dataset.ready === 'true', null, {timeout: STEP_TIMEOUT_MS * 2});
}

// Plays a script with the command-line build of kavro and returns the SVG
// it wrote, as bytes; a failed run throws with kavro's own message.
export async function svgOfKavroRun(scriptText) {
  return (await kavroRun(scriptText)).svg;
}

// Plays a script with the command-line build of kavro and returns what it
// wrote: the SVG (bytes), the JSON dump (parsed) and, with `pngScale`, the
// PNG of `--png --scale` (bytes), and what it said on standard error; a
// failed run throws with kavro's own message.
export async function kavroRun(scriptText, {pngScale} = {}) {
  await mustExist(KAVRO, 'build it with the release build (scripts/test.sh does)');
  const folder = await mkdtemp(path.join(tmpdir(), 'kavro-replay-'));
  try {
    const file = (name) => path.join(folder, name);
    await writeFile(file('script.json'), scriptText);
    const args =
        ['run', file('script.json'), '--svg', file('out.svg'), '--json', file('dump.json')];
    if (pngScale) args.push('--png', file('out.png'), '--scale', `${pngScale}`);
    const stderr = await new Promise((resolve, reject) => {
      execFile(
          KAVRO, args, {timeout: 60_000},
          (error, _stdout, err) => error ?
              reject(new Error(`kavro run failed (${error.code ?? error.signal}): ${err.trim()}`)) :
              resolve(err));
    });
    return {
      svg: await readFile(file('out.svg')),
      dump: JSON.parse(await readFile(file('dump.json'), 'utf8')),
      png: pngScale ? await readFile(file('out.png')) : null,
      stderr,
    };
  } finally {
    await rm(folder, {recursive: true, force: true});
  }
}
