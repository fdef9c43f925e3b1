#!/usr/bin/env node
// Serves the built page (one folder of static files) on 127.0.0.1, with the
// cross-origin isolation headers the page's worker needs for
// SharedArrayBuffer. Only Node's own modules: the page must run from a fresh
// checkout with nothing but Node installed.
//
//   node web/server/serve.mjs [--root DIR] [--port N]
//
// DIR defaults to build-wasm/playground/ of the repository; N to 8080, and 0
// asks the system for a free port. Once listening, the server prints one
// line with its address and serves until it is interrupted.

import {createReadStream} from 'node:fs';
import {realpath, stat} from 'node:fs/promises';
import {createServer} from 'node:http';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

const HOST = '127.0.0.1';
const DEFAULT_PORT = 8080;
const DEFAULT_ROOT = fileURLToPath(new URL('../../build-wasm/playground/', import.meta.url));

const CONTENT_TYPES = new Map([
  ['.html', 'text/html; charset=utf-8'], ['.js', 'text/javascript; charset=utf-8'],
  ['.mjs', 'text/javascript; charset=utf-8'], ['.css', 'text/css; charset=utf-8'],
  ['.json', 'application/json'], ['.svg', 'image/svg+xml'], ['.png', 'image/png'],
  ['.wasm', 'application/wasm']
]);

// Sent with every answer, errors included: a page is cross-origin isolated
// only when its document and every script and worker it loads carry them.
const COMMON_HEADERS = {
  'Cross-Origin-Opener-Policy': 'same-origin',
  'Cross-Origin-Embedder-Policy': 'require-corp',
  'Cache-Control': 'no-cache',
  'X-Content-Type-Options': 'nosniff'
};

const STATUS_TEXT = {
  400: 'Bad Request',
  403: 'Forbidden',
  404: 'Not Found',
  405: 'Method Not Allowed',
  500: 'Internal Server Error'
};

// A request the server refuses, with the status it answers.
class Refusal extends Error {
  constructor(status) {
    super(STATUS_TEXT[status]);
    this.status = status;
  }
}

export function contentTypeOf(filePath) {
  return CONTENT_TYPES.get(path.extname(filePath).toLowerCase()) ?? 'application/octet-stream';
}

// The URL path's segments, decoded one by one so that an encoded slash or
// dot-dot cannot pass as a plain name, and whether the path names a folder
// (it ends with a slash or a dot segment). Refuses any segment that could
// leave the folder or that no file name can hold. Empty and dot segments
// name nothing, so "//sub" is "/sub".
export function decodedPath(requestUrl) {
  const rawPath = requestUrl.split(/[?#]/, 1)[0];
  if (!rawPath.startsWith('/')) throw new Refusal(400);
  const names = rawPath.split('/').map((segment) => {
    let name;
    try {
      name = decodeURIComponent(segment);
    } catch {
      throw new Refusal(400);
    }
    if (name.includes('\0')) throw new Refusal(400);
    if (name === '..' || name.includes('/') || name.includes('\\')) throw new Refusal(403);
    return name;
  });
  const namesNothing = (name) => name === '' || name === '.';
  return {
    segments: names.filter((name) => !namesNothing(name)),
    namesFolder: namesNothing(names.at(-1))
  };
}

// The path of the folder `segments` inside the site, as a redirect names it:
// built from the decoded names alone, so it begins with exactly one slash and
// always stays on this origin (never "//elsewhere/" or "/\elsewhere/").
function folderLocation(segments) {
  return `/${segments.map((name) => `${encodeURIComponent(name)}/`).join('')}`;
}

function isInside(folder, candidate) {
  return candidate === folder || candidate.startsWith(folder + path.sep);
}

// The real file a request names inside `root` (a real path), following
// symbolic links only as far as they stay inside it; a folder stands for
// its index.html. Returns {file, size}, or {redirect} for a folder named
// without its trailing slash. A file named as a folder ("/index.html/") is
// not found.
export async function resolveRequest(root, requestUrl) {
  const {segments, namesFolder} = decodedPath(requestUrl);
  let target = path.join(root, ...segments);
  let info = await statInside(root, target);
  if (info.isDirectory()) {
    if (!namesFolder) return {redirect: folderLocation(segments)};
    target = path.join(target, 'index.html');
    info = await statInside(root, target);
  } else if (namesFolder) {
    throw new Refusal(404);
  }
  if (!info.isFile()) throw new Refusal(404);
  return {file: target, size: info.size};
}

async function statInside(root, target) {
  let real;
  try {
    real = await realpath(target);
  } catch {
    throw new Refusal(404);
  }
  if (!isInside(root, real)) throw new Refusal(403);
  return stat(real);
}

function sendStatus(response, status, extraHeaders = {}) {
  const body = `${status} ${STATUS_TEXT[status] ?? ''}\n`;
  response.writeHead(status, {
    ...COMMON_HEADERS,
    ...extraHeaders,
    'Content-Type': 'text/plain; charset=utf-8',
    'Content-Length': Buffer.byteLength(body)
  });
  response.end(body);
}

function sendFile(request, response, {file, size}) {
  response.writeHead(
      200, {...COMMON_HEADERS, 'Content-Type': contentTypeOf(file), 'Content-Length': size});
  if (request.method === 'HEAD') {
    response.end();
    return;
  }
  const stream = createReadStream(file);
  // The headers are gone already: a file that fails while being read can
  // only cut the answer short.
  stream.on('error', () => response.destroy());
  stream.pipe(response);
}

async function answer(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    sendStatus(response, 405, {Allow: 'GET, HEAD'});
    return;
  }
  try {
    const found = await resolveRequest(root, request.url);
    if (found.redirect) {
      response.writeHead(301, {...COMMON_HEADERS, Location: found.redirect, 'Content-Length': 0});
      response.end();
      return;
    }
    sendFile(request, response, found);
  } catch (error) {
    if (error instanceof Refusal) {
      sendStatus(response, error.status);
      return;
    }
    console.error(`serve.mjs: ${request.method} ${JSON.stringify(request.url)}: ${error.message}`);
    sendStatus(response, 500);
  }
}

// Starts serving `root` on 127.0.0.1:`port` (0: a free port). Resolves to
// {url, close} once listening; rejects with a one-line message when the
// folder is missing or the port cannot be had.
export async function startServer({root = DEFAULT_ROOT, port = DEFAULT_PORT} = {}) {
  const realRoot = await realFolder(root);
  const server = createServer((request, response) => {
    answer(realRoot, request, response);
  });
  await new Promise((resolve, reject) => {
    server.once('error', (error) => reject(new Error(listenFailure(error, port))));
    server.listen(port, HOST, resolve);
  });
  // A connection that fails later (a client gone, too many open files) is
  // that connection's end, never the server's.
  server.on('error', (error) => console.error(`serve.mjs: ${error.message}`));
  const url = `http://${HOST}:${server.address().port}/`;
  const close = () => new Promise((resolve) => {
    server.close(() => resolve());
    server.closeAllConnections();
  });
  return {url, close};
}

async function realFolder(root) {
  let real;
  try {
    real = await realpath(root);
  } catch {
    throw new Error(`${root}: no such folder (build the page with scripts/build-wasm.sh)`);
  }
  if (!(await stat(real)).isDirectory()) throw new Error(`${root}: is not a folder`);
  return real;
}

function listenFailure(error, port) {
  if (error.code === 'EADDRINUSE') return `port ${port} on ${HOST} is already in use`;
  if (error.code === 'EACCES') return `port ${port} on ${HOST} may not be used by this user`;
  return `cannot listen on ${HOST}:${port}: ${error.message}`;
}

const USAGE = 'usage: serve.mjs [--root DIR] [--port N]';

// Reads the command line into {root, port}; throws a one-line message for
// anything else.
export function parseArguments(args) {
  const options = {root: DEFAULT_ROOT, port: DEFAULT_PORT};
  for (let i = 0; i < args.length; i += 2) {
    const [name, value] = [args[i], args[i + 1]];
    if (name !== '--root' && name !== '--port')
      throw new Error(`unknown argument "${name}"; ${USAGE}`);
    if (value === undefined) throw new Error(`${name} needs a value; ${USAGE}`);
    if (name === '--root')
      options.root = value;
    else
      options.port = parsePort(value);
  }
  return options;
}

function parsePort(text) {
  if (!/^[0-9]{1,5}$/.test(text) || Number(text) > 65535) {
    throw new Error(`--port: "${text}" is not a port number from 0 to 65535`);
  }
  return Number(text);
}

async function main() {
  let options;
  try {
    options = parseArguments(process.argv.slice(2));
  } catch (error) {
    console.error(`serve.mjs: ${error.message}`);
    process.exit(2);
  }
  let server;
  try {
    server = await startServer(options);
  } catch (error) {
    console.error(`serve.mjs: ${error.message}`);
    process.exit(1);
  }
  console.log(`Kavro playground: ${server.url}`);
  const stop = () => server.close().then(() => process.exit(0));
  process.once('SIGINT', stop);
  process.once('SIGTERM', stop);
}

if (process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) {
  main();
}
