// What a person does on the page, as the tests need it: drags aimed at
// document points, the dialogs, the buttons, the downloads and the file
// choosers; and what the tests read back of the host's state.
import {readFile} from 'node:fs/promises';
import path from 'node:path';

import {FIXTURES} from './harness.mjs';

export const DUPLICATE = 'Vrol Duplicate';

export function button(page, name) {
  return page.getByRole('button', {name, exact: true});
}

export function dialog(page) {
  return page.getByRole('dialog');
}

export function dialogItem(page, id) {
  return dialog(page).locator(`[data-item="${id}"]`);
}

// The host's state as the page last received it, read through `pick`
// (which runs in the page and must return plain data).
export function hostState(page, pick) {
  return page.evaluate(`(${pick})(window.kavroPage.host.state)`);
}

// The number of art objects over every layer of the document.
export function artCount(page) {
  return hostState(
      page, (state) => state.layers.reduce((sum, layer) => sum + layer.art.length / 8, 0));
}

// Every layer's art, as plain arrays, to compare documents.
export function allArt(page) {
  return hostState(
      page,
      (state) => state.layers.map((layer) => ({title: layer.title, art: Array.from(layer.art)})));
}

export function documentToClient(page, point) {
  return page.evaluate((p) => window.kavroPage.view.documentToClient(p), point);
}

// Resolves after the page has painted at least one more frame.
export function nextFrame(page) {
  return page.evaluate(
      () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// Waits until the stroke the page is sending has ended: the mouse-up has
// run and the history holds `undoSteps` strokes.
export function waitForStrokeEnd(page, undoSteps) {
  return page.waitForFunction((steps) => {
    const state = window.kavroPage.host.state;
    return !state.strokeActive && state.lastResult?.message === 'mouse_up' &&
        state.history.undo === steps;
  }, undoSteps);
}

// Presses the left button at document point `from`, moves to `to` in
// `steps` even moves, a frame apart, with `keys` held from just after the
// press until just after the release, and releases it. Resolves to the
// client points the mouse went through.
export async function dragOnCanvas(page, from, to, {steps = 5, keys = []} = {}) {
  const visited = [await documentToClient(page, from)];
  await page.mouse.move(...visited[0]);
  await page.mouse.down();
  for (const key of keys) await page.keyboard.down(key);
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    const point = await documentToClient(
        page, [from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]);
    visited.push(point);
    await page.mouse.move(...point);
    await nextFrame(page);
  }
  await page.mouse.up();
  for (const key of keys) await page.keyboard.up(key);
  return visited;
}

// A drag that makes one stroke of the history: waits until it has ended.
export async function drawStroke(page, from, to, options) {
  const steps = await hostState(page, (state) => state.history.undo);
  const visited = await dragOnCanvas(page, from, to, options);
  await waitForStrokeEnd(page, steps + 1);
  return visited;
}

export async function chooseTool(page, title) {
  await button(page, title).click();
  await page.getByRole('button', {name: title, exact: true, pressed: true}).waitFor();
}

// Opens a tool's options dialog as a person does: a double-click on its
// button in the toolbox.
export async function openOptions(page, title) {
  await button(page, title).dblclick();
  await dialog(page).waitFor();
}

// The form control of a dialog item: the element that carries the item's
// number, or the control inside it (a check box inside its label).
export function dialogControl(page, id, kind) {
  return dialog(page).locator(
      `input[type="${kind}"][data-item="${id}"], [data-item="${id}"] input[type="${kind}"]`);
}

// Types a number into a numeric item of the open dialog and leaves the
// field, so that the page sends it; waits until the dialog shows it back.
export async function typeNumber(page, id, value) {
  const field = dialogControl(page, id, 'number');
  await field.fill(String(value));
  await field.press('Tab');
  await page.waitForFunction(([item, wanted]) => {
    const selector = `input[data-item="${item}"], [data-item="${item}"] input`;
    return Number(document.querySelector('[role="dialog"]')?.querySelector(selector)?.value) ===
        wanted;
  }, [id, value]);
}

export async function numberShown(page, id) {
  return Number(await dialogControl(page, id, 'number').inputValue());
}

// Clicks a check box of the open dialog and waits until the dialog shows it
// in its new state.
export async function clickCheckBox(page, id) {
  const box = dialogControl(page, id, 'checkbox');
  const wanted = !(await box.isChecked());
  await box.click();
  await page.waitForFunction(([item, state]) => {
    const selector = `input[data-item="${item}"], [data-item="${item}"] input`;
    return document.querySelector('[role="dialog"]')?.querySelector(selector)?.checked === state;
  }, [id, wanted]);
}

// Presses a push button of the open dialog (1 OK, 2 Cancel) and, for
// those that close it, waits until it is gone and its message has ended.
export async function pressDialogButton(page, item, {closes = true} = {}) {
  await dialogItem(page, item).click();
  if (closes) await dialog(page).waitFor({state: 'detached'});
}

// Clicks a button that makes the browser download a file; resolves to the
// file's suggested name and its bytes.
export async function download(page, buttonName) {
  const [file] =
      await Promise.all([page.waitForEvent('download'), button(page, buttonName).click()]);
  return {name: file.suggestedFilename(), bytes: await readFile(await file.path())};
}

// Clicks a button that opens a file chooser and picks a fixture file.
export async function chooseFixture(page, buttonName, fixture) {
  const [chooser] = await Promise.all(
      [page.waitForEvent('filechooser'), page.getByRole('button', {name: buttonName}).click()]);
  await chooser.setFiles(path.join(FIXTURES, fixture));
}

// The page's error line: the text of its alert, once it shows one.
export async function alertText(page) {
  const alert = page.getByRole('alert').filter({hasText: /\S/});
  await alert.first().waitFor();
  return (await alert.first().textContent()).trim();
}

// The names of the Symbols palette's entries, in order.
export function paletteNames(page) {
  return hostState(page, (state) => state.symbols.map((symbol) => symbol.name));
}

// The messages of an exported script that a stroke sent, each reduced to
// what the command line needs to replay it.
export function strokeMessages(script) {
  return script.messages.filter((m) => ['mouse_down', 'drag', 'mouse_up'].includes(m.message));
}
