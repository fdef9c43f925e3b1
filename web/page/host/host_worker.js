// Runs the page's host program (kavro_page.js, WebAssembly) in a worker, so
// that a modal dialog can wait for the user: while the module runs a
// dialog, the host asks for the user's next action and this worker blocks
// on a shared flag until the page writes it (host_client.js).
//
// Messages from the page:
//   {type: "init", answers: SharedArrayBuffer}  load the host and the module, start a document
//   {type: "request", id, request}              one request of the page session
// Messages to the page:
//   {type: "ready", answer, art} | {type: "failed", error}
//   {type: "answer", id, answer, art}           answer: JSON text; art: Float32Array
//   {type: "dialog", dialog}                    a dialog waits for the user's action
//   {type: "dialog-closed", dialog}
"use strict";

// The shared answer slot: [0] the flag (0 waiting, 1 written), [1] the
// answer's length in bytes (-1: the user gave up), then its UTF-8 bytes.
const FLAG = 0;
const LENGTH = 1;
const HEADER_BYTES = 8;

let host = null;
let answerFlags = null;
let answerBytes = null;

function askUser(dialogJson) {
  Atomics.store(answerFlags, FLAG, 0);
  postMessage({ type: "dialog", dialog: dialogJson });
  Atomics.wait(answerFlags, FLAG, 0);
  const length = Atomics.load(answerFlags, LENGTH);
  if (length < 0) return null;
  // TextDecoder refuses views of shared memory: copy the bytes out first.
  return new TextDecoder().decode(answerBytes.slice(0, length));
}

function artOfLastAnswer() {
  const floats = host._kavro_page_art_floats();
  const start = host._kavro_page_art() / 4;
  return host.HEAPF32.slice(start, start + floats);
}

function call(name, text) {
  return host.UTF8ToString(host.ccall(name, "number", ["string"], [text]));
}

async function start(answers) {
  answerFlags = new Int32Array(answers, 0, 2);
  answerBytes = new Uint8Array(answers, HEADER_BYTES);
  importScripts("../kavro_page.js");
  host = await createKavroPage({
    locateFile: (file) => "../" + file,
    print: (line) => console.log(line),
    printErr: (line) => console.warn(line),
  });
  host.kavroAsk = askUser;
  host.kavroClosed = (dialogJson) => postMessage({ type: "dialog-closed", dialog: dialogJson });
  const response = await fetch("../kavro.wasm");
  if (!response.ok) throw new Error(`cannot fetch the module kavro.wasm (HTTP ${response.status})`);
  host.FS.writeFile("/kavro.wasm", new Uint8Array(await response.arrayBuffer()));
  const answer = call("kavro_page_start", "/kavro.wasm");
  const art = artOfLastAnswer();
  postMessage({ type: "ready", answer, art }, [art.buffer]);
}

onmessage = (event) => {
  const message = event.data;
  if (message.type === "init") {
    start(message.answers).catch((error) => postMessage({ type: "failed", error: String(error.message || error) }));
    return;
  }
  if (message.type === "request") {
    const answer = call("kavro_page_request", JSON.stringify(message.request));
    const art = artOfLastAnswer();
    postMessage({ type: "answer", id: message.id, answer, art }, [art.buffer]);
  }
};
