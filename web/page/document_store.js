// The open document kept in the browser's own storage (IndexedDB), so that
// a reload, a crashed tab or one closed by mistake finds it again. One
// record: the document's script (its imported symbols inside it), the
// script last written to a file, and the view.

const DATABASE = 'kavro';
const STORE = 'documents';
const KEY = 'open';

function done(request) {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

function openDatabase() {
  if (!globalThis.indexedDB)
    return Promise.reject(new DOMException('no IndexedDB', 'SecurityError'));
  const opening = indexedDB.open(DATABASE, 1);
  opening.onupgradeneeded = () => opening.result.createObjectStore(STORE);
  return done(opening);
}

// Resolves when the transaction is written (or rejects with why not): a
// write that does not fit fails only when the transaction commits.
function committed(transaction) {
  return new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onabort = () => reject(transaction.error);
    transaction.onerror = () => reject(transaction.error);
  });
}

// Plain words for why the browser would not keep the document.
export function storageProblem(error) {
  const full = error?.name === 'QuotaExceededError';
  const why = full ? 'its storage for this page is full' :
                     'it refuses this page its storage (a private window or the site\'s settings)';
  return `This browser cannot keep your drawing: ${why}. ` +
      'Export the script to keep your work.';
}

export class DocumentStore {
  #database = null;

  #open() {
    this.#database ??= openDatabase();
    // A refused opening may succeed later (the user freed some room).
    this.#database.catch(() => {
      this.#database = null;
    });
    return this.#database;
  }

  // The record kept, or null when there is none.
  async load() {
    const database = await this.#open();
    const record = await done(database.transaction(STORE).objectStore(STORE).get(KEY));
    return record ?? null;
  }

  async save(record) {
    const database = await this.#open();
    const transaction = database.transaction(STORE, 'readwrite');
    transaction.objectStore(STORE).put(record, KEY);
    await committed(transaction);
  }
}
