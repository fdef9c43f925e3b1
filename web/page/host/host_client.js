// The page's door to the host: a worker that runs the host program with the
// module (host_worker.js), and a promise for every request. Requests run one
// at a time, in order. See docs/playground.md for what crosses.

const ANSWER_SLOT_BYTES = 1 << 20;
const HEADER_BYTES = 8;

function decodeBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8ClampedArray(binary.length);
  for (let i = 0; i < binary.length; i += 1) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

function imageOf(json) {
  if (!json) return null;
  return { width: json.width, height: json.height, hotX: json.hotX, hotY: json.hotY, rgba: decodeBase64(json.rgba) };
}

// The layers of an answer's state with their art cut out of the floats.
function layersOf(layers, art) {
  let at = 0;
  return layers.map((layer) => {
    const floats = layer.count * 8;
    const view = art.subarray(at, at + floats);
    at += floats;
    return { title: layer.title, hidden: layer.hidden, locked: layer.locked, art: view };
  });
}

export class HostClient {
  static async create() {
    const client = new HostClient();
    await client.#start();
    return client;
  }

  // Set by the page: a dialog waits for the user (see docs/playground.md).
  onDialog = null;
  onDialogClosed = null;
  state = null;

  #worker = null;
  #answerFlags = null;
  #answerBytes = null;
  #pending = new Map();
  #nextId = 1;
  #queue = Promise.resolve();
  #symbols = [];
  #tools = [];
  #cursor = null;

  async #start() {
    const answers = new SharedArrayBuffer(HEADER_BYTES + ANSWER_SLOT_BYTES);
    this.#answerFlags = new Int32Array(answers, 0, 2);
    this.#answerBytes = new Uint8Array(answers, HEADER_BYTES);
    this.#worker = new Worker(new URL("./host_worker.js", import.meta.url));
    const ready = new Promise((resolve, reject) => {
      this.#pending.set(0, { resolve, reject });
    });
    this.#worker.onmessage = (event) => this.#receive(event.data);
    this.#worker.onerror = (event) => this.#failAll(new Error(`the host stopped: ${event.message}`));
    this.#worker.postMessage({ type: "init", answers });
    const answer = await ready;
    await this.#take(answer);
  }

  send(message) {
    // A script clears the selection with null; "" is the page's word for none too.
    const none = message.message === "select_symbol" && message.symbol === "";
    return this.#request({ op: "send", message: none ? { ...message, symbol: null } : message });
  }

  newDocument({ seed }) {
    return this.#request({ op: "new", seed: String(seed) });
  }

  importSvg(name, svgText) {
    return this.#request({ op: "import_svg", name, file: name, svg: svgText });
  }

  async exportSvg() {
    return (await this.#request({ op: "export_svg" }, "text"));
  }

  async exportScript() {
    return (await this.#request({ op: "export_script" }, "text"));
  }

  openScript(text) {
    return this.#request({ op: "open_script", text });
  }

  // Opens a script, or the document an SVG file carries; resolves to
  // false, the document left as it was, for an SVG that holds none.
  async open(text) {
    return (await this.#request({ op: "open", text }, "document"));
  }

  // Sends a request after those before it; resolves to the new state, or
  // to the answer's field `field`.
  #request(request, field = null) {
    const run = async () => {
      const answer = await this.#post(request);
      await this.#take(answer);
      return field ? answer.parsed[field] : this.state;
    };
    const result = this.#queue.then(run, run);
    this.#queue = result.catch(() => {});
    return result;
  }

  #post(request) {
    const id = this.#nextId++;
    return new Promise((resolve, reject) => {
      this.#pending.set(id, { resolve, reject });
      this.#worker.postMessage({ type: "request", id, request });
    });
  }

  // Takes an answer's state in; rejects with the answer's error.
  async #take(answer) {
    const parsed = answer.parsed;
    if (parsed.state) await this.#takeState(parsed.state, answer.art);
    if (!parsed.ok) throw new Error(parsed.error);
  }

  async #takeState(state, art) {
    if (state.symbols) this.#symbols = state.symbols;
    if (state.toolboxChanged) {
      const toolbox = JSON.parse((await this.#post({ op: "toolbox" })).answer);
      this.#tools = toolbox.tools.map((tool) => ({ title: tool.title, tooltip: tool.tooltip, icon: imageOf(tool.icon) }));
      this.#cursor = imageOf(toolbox.cursor);
    }
    this.state = {
      // An unloaded module offers no tools until it is reloaded.
      tools: state.moduleLoaded ? this.#tools : [],
      cursor: this.#cursor,
      symbols: this.#symbols,
      selected: state.selected,
      layers: layersOf(state.layers, art),
      currentLayer: state.currentLayer,
      history: state.history,
      seed: state.seed,
      moduleLoaded: state.moduleLoaded,
      strokeActive: state.strokeActive,
      lastResult: state.lastResult,
      hostErrors: state.hostErrors,
      messages: state.messages,
    };
  }

  #receive(message) {
    switch (message.type) {
      case "ready":
      case "answer": {
        const waiting = this.#pending.get(message.type === "ready" ? 0 : message.id);
        this.#pending.delete(message.type === "ready" ? 0 : message.id);
        const parsed = JSON.parse(message.answer);
        waiting?.resolve({ parsed, answer: message.answer, art: message.art });
        return;
      }
      case "failed":
        this.#failAll(new Error(message.error));
        return;
      case "dialog":
        this.#showDialog(JSON.parse(message.dialog));
        return;
      case "dialog-closed":
        this.onDialogClosed?.(JSON.parse(message.dialog));
        return;
    }
  }

  #showDialog(dialog) {
    let answered = false;
    const respond = (action) => {
      if (answered) return;
      answered = true;
      this.#answer(action === null || action === undefined ? null : JSON.stringify(action));
    };
    if (!this.onDialog) {
      respond(null);
      return;
    }
    this.onDialog(dialog, respond);
  }

  // Writes the user's action (JSON text, or null to give up) into the
  // shared slot and wakes the worker.
  #answer(text) {
    if (text === null) {
      Atomics.store(this.#answerFlags, 1, -1);
    } else {
      const bytes = new TextEncoder().encode(text);
      if (bytes.length > this.#answerBytes.length) throw new Error("the dialog action is too long");
      this.#answerBytes.set(bytes);
      Atomics.store(this.#answerFlags, 1, bytes.length);
    }
    Atomics.store(this.#answerFlags, 0, 1);
    Atomics.notify(this.#answerFlags, 0);
  }

  #failAll(error) {
    for (const waiting of this.#pending.values()) waiting.reject(error);
    this.#pending.clear();
  }
}
