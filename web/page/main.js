// The drawing page: puts the host's state on screen and turns what the
// user does into the host's messages. Every call into the host goes
// through the HostClient; nothing here knows the module.

import {Autosave} from './autosave.js';
import {CanvasInput} from './canvas_input.js';
import {CanvasView} from './canvas_view.js';
import {askForText, askToConfirm} from './confirm_box.js';
import {DialogView} from './dialog_view.js';
import {hasArt} from './document_geometry.js';
import {DocumentStore} from './document_store.js';
import {downloadBlob, downloadText, pickFile, symbolNameFor, withFileText} from './file_io.js';
import {HostClient} from './host/host_client.js';
import {LayersPanel} from './layers_panel.js';
import {ModalLayer} from './modal_layer.js';
import {ModifierBar} from './modifier_bar.js';
import {ModifierState} from './modifier_keys.js';
import {askPngOptions, svgSize, svgToPng} from './png_export.js';
import {describeResult} from './result_text.js';
import {parseSeed} from './seed.js';
import {StatusLine} from './status_line.js';
import {StrokeDriver} from './stroke_driver.js';
import {SymbolsPalette} from './symbols_palette.js';
import {Toolbox} from './toolbox.js';

const byId = (id) => document.getElementById(id);
const nextFrame = () => new Promise((resolve) => requestAnimationFrame(resolve));

// A key that the cursor picture can be told apart by, so that the cursor
// is only made again when the module changed it.
function cursorKey(cursor) {
  if (!cursor) return 'none';
  let hash = 2166136261;
  for (const byte of cursor.rgba) hash = Math.imul(hash ^ byte, 16777619);
  return `${cursor.width}x${cursor.height}@${cursor.hotX},${cursor.hotY}#${hash >>> 0}`;
}

// What tells one document from the next as the page sees them: the
// messages of its script, its seed and its symbols (a new list of symbols
// arrives only when they changed).
const symbolLists = new WeakMap();
let symbolListsSeen = 0;
function documentKey(state) {
  if (!symbolLists.has(state.symbols)) symbolLists.set(state.symbols, symbolListsSeen++);
  return `${state.messages}|${state.seed}|${symbolLists.get(state.symbols)}`;
}

// The command a key pressed with Ctrl (or Cmd) stands for, if any.
function shortcutCommand(key, shift) {
  if (key === 'z') return shift ? 'redo' : 'undo';
  return {y: 'redo', 0: 'fit', s: 'save'}[key] ?? null;
}

class Page {
  constructor() {
    this.host = null;
    this.state = null;
    this.tool = null;  // the title of the current tool
    this.shownSeed = null;
    this.shownCursor = null;
    this.shownDocument = null;  // what the last committed change left: see documentKey
    this.status = new StatusLine({
      message: byId('message'),
      error: byId('error'),
      notice: byId('notice'),
      position: byId('position'),
    });
    this.modal = new ModalLayer(byId('app'), byId('modal-root'));
    this.view = new CanvasView(byId('canvas'));
    this.view.setLayerFilter((index) => !this.state?.layers[index]?.hidden);
    this.autosave = new Autosave({
      store: new DocumentStore(),
      exportScript: () => this.host.exportScript(),
      currentView: () => this.view.view,
      report: (text) => this.status.notice(text),
    });
    this.driver = new StrokeDriver({
      send: (message) => this.call(() => this.host.send(message)),
      nextFrame,
    });
    this.dialogs = new DialogView(this.modal, {onOpen: () => this.driver.interrupt()});
    this.modifiers = new ModifierState(() => this.modifiersChanged());
    this.modifierBar = new ModifierBar(
        byId('modifier-bar'),
        this.modifiers,
        () => this.modal.isOpen,
        byId('modifier-help'),
    );
    this.canvasInput = new CanvasInput({
      canvas: byId('canvas'),
      view: this.view,
      driver: this.driver,
      currentTool: () => (this.state?.moduleLoaded ? this.tool : null),
      drawRefusal: () => this.drawRefusal(),
      onRefused: (text) => this.status.error(text),
      modifiers: this.modifiers,
      onPointer: (point) => this.status.pointerAt(point),
    });
    this.toolbox = new Toolbox(byId('toolbox'), byId('toolbox-note'), {
      onPick: (title) => this.pickTool(title),
      onOptions: (title) => this.openOptions(title),
    });
    this.palette = new SymbolsPalette(byId('palette'), {
      onChoose: (symbol) => this.act(() => this.host.send({message: 'select_symbol', symbol})),
    });
    this.layers = new LayersPanel(
        byId('layers'),
        {
          add: byId('layer-add'),
          rename: byId('layer-rename'),
          remove: byId('layer-delete'),
          up: byId('layer-up'),
          down: byId('layer-down'),
        },
        {
          select: (layer) => this.editLayers({message: 'select_layer', layer}),
          show: (layer, shown) => this.editLayers({message: 'hide_layer', layer, hidden: !shown}),
          lock: (layer, locked) => this.editLayers({message: 'lock_layer', layer, locked}),
          move: (layer, to) => this.editLayers({message: 'move_layer', layer, to}),
          add: () => this.editLayers({message: 'add_layer'}),
          rename: (layer) => this.renameLayer(layer),
          remove: (layer) => this.editLayers({message: 'delete_layer', layer}),
        },
    );
    this.wireCommands();
  }

  async start() {
    try {
      this.host = await HostClient.create();
    } catch (error) {
      this.status.error(`Kavro could not start: ${error.message}`);
      document.body.dataset.ready = 'failed';
      return;
    }
    this.host.onDialog = (dialog, respond) => this.dialogs.show(dialog, respond);
    this.host.onDialogClosed = (dialog) => this.dialogs.close(dialog);
    window.kavroPage = {
      host: this.host,
      autosave: this.autosave,
      view: {
        documentToClient: (point) => this.view.documentToClient(point),
        clientToDocument: (point) => this.view.clientToDocument(point),
      },
    };
    this.apply(await this.restoreKept() ?? this.host.state);
    this.view.onViewChanged = () => this.autosave.viewChanged();
    window.addEventListener('beforeunload', (event) => this.beforeUnload(event));
    await nextFrame();
    document.body.dataset.ready = 'true';
  }

  // Opens the document the browser kept from the last visit; resolves to
  // its state, or to null when there is none (a new document is then as
  // good as saved).
  async restoreKept() {
    const record = await this.autosave.kept();
    if (record) {
      try {
        const state = await this.host.openScript(record.script);
        this.autosave.restored(record);
        this.shownDocument = documentKey(state);
        if (record.view) this.view.view = record.view;
        return state;
      } catch (error) {
        // It stays kept until this document changes.
        this.status.error(
            `The drawing kept from your last visit could not be opened: ${error.message}`);
        this.shownDocument = documentKey(this.host.state);
        return null;
      }
    }
    this.shownDocument = documentKey(this.host.state);
    this.autosave.matchesFile();
    return null;
  }

  // As drawing programs do, closing the page asks first while the drawing
  // holds work that is in no file saved.
  beforeUnload(event) {
    if (!this.autosave.unsaved) return;
    event.preventDefault();
    event.returnValue = '';
  }

  // Runs one call into the host and shows the state it resolves to; a
  // refusal is shown on the message line, and passed on to the caller.
  async call(task) {
    try {
      const state = await task();
      this.status.error('');
      this.apply(state);
      return state;
    } catch (error) {
      this.status.error(error.message);
      throw error;
    }
  }

  // The same, for commands whose caller has nothing more to do on failure.
  act(task) {
    return this.call(task).catch(() => null);
  }

  apply(state) {
    this.state = state;
    if (!state.tools.some((tool) => tool.title === this.tool))
      this.showTool(state.tools[0]?.title ?? this.tool);
    this.toolbox.render(state.tools, this.tool, state.moduleLoaded);
    this.palette.render(state.symbols, state.selected);
    this.layers.render(state.layers, state.currentLayer, !state.strokeActive);
    this.showCommands(state);
    this.showCursor(state.cursor);
    this.view.show(state);
    this.status.info(describeResult(state.lastResult) ?? '');
    if (state.hostErrors?.length) this.status.error(`Host: ${state.hostErrors.at(-1)}`);
    this.keepCommittedChange(state);
  }

  // A change is committed once no stroke runs: each one is kept in the
  // browser's storage (none before the page has read what it kept).
  keepCommittedChange(state) {
    if (this.shownDocument === null || state.strokeActive) return;
    const key = documentKey(state);
    if (key === this.shownDocument) return;
    this.shownDocument = key;
    this.autosave.documentChanged();
  }

  showCommands(state) {
    const drawing = this.driver.active;
    byId('undo').disabled = state.history.undo === 0 || drawing;
    byId('redo').disabled = state.history.redo === 0 || drawing;
    byId('unload').disabled = !state.moduleLoaded;
    byId('reload').disabled = state.moduleLoaded;
    byId('about').disabled = !state.moduleLoaded;
    byId('tool-options').disabled = !state.moduleLoaded || !this.tool;
    if (state.seed !== this.shownSeed) {
      this.shownSeed = state.seed;
      byId('seed').value = state.seed;
    }
  }

  showCursor(cursor) {
    const key = cursorKey(cursor);
    if (key === this.shownCursor) return;
    this.shownCursor = key;
    this.view.setToolCursor(cursor);
  }

  pickTool(title) {
    this.showTool(title);
    this.toolbox.render(this.state.tools, title, this.state.moduleLoaded);
  }

  showTool(title) {
    this.tool = title;
    this.modifierBar.showTool(title);
  }

  openOptions(title) {
    this.pickTool(title);
    return this.act(() => this.host.send({message: 'edit_options', tool: title}));
  }

  // The layers change between strokes only, as the host's history asks.
  editLayers(message) {
    if (this.driver.active) return null;
    return this.act(() => this.host.send(message));
  }

  async renameLayer(layer) {
    const title = await askForText(this.modal, {
      title: 'Rename layer',
      label: 'Layer name',
      value: this.state.layers[layer].title,
      confirmLabel: 'Rename',
    });
    if (title !== null) await this.editLayers({message: 'rename_layer', layer, title});
  }

  // Why the current layer cannot be drawn on, in plain words; null when it
  // can.
  drawRefusal() {
    const layer = this.state?.layers[this.state.currentLayer];
    if (!layer || !(layer.hidden || layer.locked)) return null;
    const why = layer.hidden ? 'hidden' : 'locked';
    const fix = layer.hidden ? 'Show it' : 'Unlock it';
    return `You cannot draw on "${layer.title}": the layer is ${why}. ${
        fix}, or choose another layer.`;
  }

  modifiersChanged() {
    this.modifierBar.sync();
    this.canvasInput.modifiersChanged();
  }

  wireCommands() {
    const on = (id, handler) => byId(id).addEventListener('click', handler);
    on('undo', () => this.history('undo'));
    on('redo', () => this.history('redo'));
    on('fit', () => this.view.fit());
    on('tool-options', () => this.tool && this.openOptions(this.tool));
    on('unload', () => this.act(() => this.host.send({message: 'unload'})));
    on('reload', () => this.act(() => this.host.send({message: 'reload'})));
    on('about', () => this.act(() => this.host.send({message: 'about'})));
    on('new-document', () => this.newDocument());
    on('open-document', () => this.openDocument());
    on('save', () => this.save());
    on('import-svg', () => this.importSvg());
    on('export-svg', () => this.save());
    on('export-png', () => this.exportPng());
    on(
        'export-script',
        () => this.exportText(
            () => this.host.exportScript(), 'kavro-script.json', 'application/json'),
    );
    byId('seed').addEventListener(
        'keydown',
        (event) => event.key === 'Enter' && this.newDocument(),
    );
    window.addEventListener('keydown', (event) => this.shortcut(event));
  }

  history(message) {
    if (this.driver.active || !this.state) return;
    const steps = message === 'undo' ? this.state.history.undo : this.state.history.redo;
    if (steps > 0) this.act(() => this.host.send({message}));
  }

  // Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y and Ctrl+0, wherever the focus is but in
  // a text field (whose own undo they are there) or under a dialog.
  shortcut(event) {
    if (!(event.ctrlKey || event.metaKey) || event.altKey || this.modal.isOpen) return;
    if (event.target.matches?.('input[type=text], input[type=number], textarea')) return;
    const command = shortcutCommand(event.key.toLowerCase(), event.shiftKey);
    if (!command) return;
    event.preventDefault();
    if (command === 'fit')
      this.view.fit();
    else if (command === 'save')
      this.save();
    else
      this.history(command);
  }

  async newDocument() {
    let seed;
    try {
      seed = parseSeed(byId('seed').value);
    } catch (error) {
      this.status.error(error.message);
      return;
    }
    if ((hasArt(this.state) || this.state.history.undo > 0) && !(await this.confirmDiscard()))
      return;
    const started = await this.act(async () => {
      return this.host.newDocument({seed});
    });
    if (started) {
      this.view.fit();
      this.autosave.matchesFile();
    }
  }

  confirmDiscard() {
    return askToConfirm(this.modal, {
      title: 'New document',
      text: 'Start a new document? The strokes of this one will be lost unless you exported them.',
      confirmLabel: 'Start new',
    });
  }

  // Opens a script, or an SVG file that Kavro wrote, as the document; an
  // SVG that holds no document is offered as a symbol to import.
  async openDocument() {
    const file = await pickFile(byId('document-file'));
    if (!file) return;
    let isDocument = true;
    const opened = await this.act(() => withFileText(file, async (text) => {
      isDocument = await this.host.open(text);
      return this.host.state;
    }));
    if (opened && isDocument) {
      this.view.fit();
      this.autosave.matchesFile();
    }
    if (opened && !isDocument && (await this.confirmSymbolImport(file.name)))
      await this.importSymbol(file);
  }

  confirmSymbolImport(fileName) {
    return askToConfirm(this.modal, {
      title: 'Import SVG',
      text: `${fileName} holds no Kavro document. Import it as a symbol instead?`,
      confirmLabel: 'Import',
    });
  }

  async importSvg() {
    const file = await pickFile(byId('svg-file'));
    if (file) await this.importSymbol(file);
  }

  async importSymbol(file) {
    const name = symbolNameFor(
        file.name,
        this.state.symbols.map((symbol) => symbol.name),
    );
    await this.act(() => withFileText(file, (text) => this.host.importSvg(name, text)));
  }

  // Writes the document as SVG, the script that replays it inside.
  save() {
    return this.exportText(() => this.host.exportSvg(), 'kavro.svg', 'image/svg+xml');
  }

  // A PNG picture of the SVG that Export SVG writes, at the size and on the
  // background the user chooses.
  async exportPng() {
    try {
      const svg = await this.host.exportSvg();
      const choice =
          await askPngOptions(this.modal, {defaultWidth: Math.ceil(svgSize(svg).width * 2)});
      if (!choice) return;
      downloadBlob(await svgToPng(svg, choice), 'kavro.png');
      this.status.error('');
      this.status.info('Saved kavro.png.');
    } catch (error) {
      this.status.error(error.message);
    }
  }

  async exportText(produce, fileName, type) {
    try {
      downloadText(await produce(), fileName, type);
      this.status.error('');
      this.status.info(`Saved ${fileName}.`);
      this.autosave.matchesFile();
    } catch (error) {
      this.status.error(error.message);
    }
  }
}

new Page().start();
