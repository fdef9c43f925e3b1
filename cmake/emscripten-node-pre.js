// Runs before the generated loader. Under Node 20 that loader takes its own
// .wasm file's path for a URL when a global fetch exists, and fails; without
// fetch it reads the file from disk, as it should.
if (typeof process === 'object' && process.versions && process.versions.node) {
  delete globalThis.fetch;
}
