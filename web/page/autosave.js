// Keeps the open document in the browser's storage after every change that
// is done (a finished stroke, an imported symbol, a new document), and
// knows whether the document holds work that no saved file has.

import {storageProblem} from './document_store.js';

// A pan or a zoom is kept once the view has been still for this long.
const VIEW_SETTLE_MS = 400;

export class Autosave {
  // `store` is a DocumentStore; `exportScript()` resolves to the document's
  // script (and rejects while it cannot be written: a stroke runs, the
  // module is unloaded); `currentView()` is the view to keep; `report(text)`
  // says once that the browser keeps nothing.
  constructor({store, exportScript, currentView, report}) {
    Object.assign(this, {store, exportScript, currentView, report});
    this.script = null;        // the script last kept
    this.fileScript = null;    // the script last written to (or read from) a file
    this.revision = 0;         // counts the document's changes
    this.keptRevision = -1;    // the change the script kept is of
    this.storedRevision = -1;  // the change the browser has stored
    this.running = null;       // the save under way
    this.again = false;        // another save is wanted after it
    this.reported = false;
    this.viewTimer = 0;
  }

  // Whether closing the page would lose work: the document differs from
  // the last file saved or opened.
  get unsaved() {
    return this.keptRevision !== this.revision || this.script !== this.fileScript;
  }

  // The record kept from the last visit, or null; a storage the browser
  // refuses is reported and reads as none.
  async kept() {
    try {
      return await this.store.load();
    } catch (error) {
      this.reportOnce(error);
      return null;
    }
  }

  // The document now open came from `record` (the last visit's).
  restored(record) {
    this.script = record.script;
    this.fileScript = record.fileScript ?? null;
    this.keptRevision = this.revision;
    this.storedRevision = this.revision;
  }

  // The document now open is the one of a file (opened, or just written),
  // or one with nothing to lose (a new one): closing loses nothing.
  async matchesFile() {
    this.revision += 1;
    const script = await this.save();
    if (script === null) return;
    this.fileScript = script;
    await this.save();
  }

  documentChanged() {
    this.revision += 1;
    this.save();
  }

  viewChanged() {
    clearTimeout(this.viewTimer);
    this.viewTimer = setTimeout(() => {
      this.viewTimer = 0;
      this.save();
    }, VIEW_SETTLE_MS);
  }

  // Whether the browser holds the document and the view as they are now
  // (or has refused to).
  get settled() {
    return !this.running && !this.viewTimer && this.storedRevision === this.revision;
  }

  // Writes the record; saves asked for meanwhile make one more after it.
  // Resolves to the script kept (null when it could not be read).
  save() {
    if (this.running) {
      this.again = true;
      return this.running;
    }
    this.running = (async () => {
      let script;
      do {
        this.again = false;
        script = await this.saveOnce();
      } while (this.again);
      this.running = null;
      return script;
    })();
    return this.running;
  }

  async saveOnce() {
    if (this.keptRevision !== this.revision) {
      const revision = this.revision;
      try {
        this.script = await this.exportScript();
        this.keptRevision = revision;
      } catch {
        return null;  // kept as it was until the script can be written again
      }
    }
    const record = {script: this.script, fileScript: this.fileScript, view: this.currentView()};
    try {
      const revision = this.keptRevision;
      await this.store.save(record);
      this.storedRevision = revision;
    } catch (error) {
      this.reportOnce(error);
    }
    return this.script;
  }

  reportOnce(error) {
    if (this.reported) return;
    this.reported = true;
    this.report(storageProblem(error));
  }
}
