// The page's static server: what it serves, what it refuses, its headers and
// its command line.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {mkdir, mkdtemp, rm, symlink, writeFile} from 'node:fs/promises';
import {request} from 'node:http';
import {createServer} from 'node:net';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {startServer} from '../server/serve.mjs';

const SERVE = fileURLToPath(new URL('../server/serve.mjs', import.meta.url));

// GETs (or another method) one raw path, as a client that does not tidy
// the path would send it.
function fetchRaw(base, rawPath, method = 'GET') {
  const {hostname, port} = new URL(base);
  return new Promise((resolve, reject) => {
    const req = request({hostname, port, path: rawPath, method}, (res) => {
      const chunks = [];
      res.on('data', (chunk) => chunks.push(chunk));
      res.on('end', () => resolve({
                      status: res.statusCode,
                      headers: res.headers,
                      body: Buffer.concat(chunks).toString()
                    }));
    });
    req.on('error', reject);
    req.end();
  });
}

// Runs the server's command line until it prints its first line or exits.
function runServe(args) {
  const child = spawn(process.execPath, [SERVE, ...args], {stdio: ['ignore', 'pipe', 'pipe']});
  const output = {stdout: '', stderr: ''};
  child.stdout.on('data', (chunk) => (output.stdout += chunk));
  child.stderr.on('data', (chunk) => (output.stderr += chunk));
  const exited = new Promise((resolve) => child.on('exit', (code) => resolve(code)));
  const listening = new Promise((resolve) => child.stdout.once('data', resolve));
  return {child, output, exited, firstLineOrExit: Promise.race([listening, exited])};
}

let work;
let site;

before(async () => {
  work = await mkdtemp(path.join(tmpdir(), 'kavro-serve-'));
  const root = path.join(work, 'root');
  await mkdir(path.join(root, 'sub'), {recursive: true});
  await mkdir(path.join(root, 'two words'), {recursive: true});
  const files = {
    'index.html': '<!doctype html><title>page</title>',
    'main.js': 'export {};',
    'lib.mjs': 'export {};',
    'kavro.wasm': '\0asm',
    'style.css': 'body {}',
    'data.json': '{}',
    'picture.svg': '<svg xmlns="http://www.w3.org/2000/svg"/>',
    'icon.png': 'png',
    'notes.xyz': 'plain',
    'sub/index.html': '<!doctype html><title>sub</title>'
  };
  for (const [name, text] of Object.entries(files)) await writeFile(path.join(root, name), text);
  await writeFile(path.join(work, 'secret.txt'), 'outside the root');
  await symlink(path.join(work, 'secret.txt'), path.join(root, 'escape.txt'));
  await symlink(path.join(root, 'main.js'), path.join(root, 'inside.js'));
  site = await startServer({root, port: 0});
});

after(async () => {
  await site?.close();
  await rm(work, {recursive: true, force: true});
});

describe('what the server serves', () => {
  const cases = [
    ['/', 'text/html; charset=utf-8', '<!doctype html><title>page</title>'],
    ['/index.html', 'text/html; charset=utf-8', '<!doctype html><title>page</title>'],
    ['/main.js', 'text/javascript; charset=utf-8', 'export {};'],
    ['/lib.mjs', 'text/javascript; charset=utf-8', 'export {};'],
    ['/kavro.wasm', 'application/wasm', '\0asm'],
    ['/style.css', 'text/css; charset=utf-8', 'body {}'], ['/data.json', 'application/json', '{}'],
    ['/picture.svg', 'image/svg+xml', '<svg xmlns="http://www.w3.org/2000/svg"/>'],
    ['/icon.png', 'image/png', 'png'], ['/notes.xyz', 'application/octet-stream', 'plain'],
    ['/sub/', 'text/html; charset=utf-8', '<!doctype html><title>sub</title>'],
    ['/main.js?v=2', 'text/javascript; charset=utf-8', 'export {};'],
    ['/%6Dain.js', 'text/javascript; charset=utf-8', 'export {};'],
    ['/inside.js', 'text/javascript; charset=utf-8', 'export {};']
  ];
  for (const [rawPath, type, body] of cases) {
    test(`GET ${rawPath}`, async () => {
      const res = await fetchRaw(site.url, rawPath);
      assert.equal(res.status, 200);
      assert.equal(res.headers['content-type'], type);
      assert.equal(res.headers['content-length'], String(Buffer.byteLength(body)));
      assert.equal(res.body, body);
    });
  }

  test('HEAD answers the headers of GET without the body', async () => {
    const res = await fetchRaw(site.url, '/kavro.wasm', 'HEAD');
    assert.equal(res.status, 200);
    assert.equal(res.headers['content-type'], 'application/wasm');
    assert.equal(res.headers['content-length'], '4');
    assert.equal(res.body, '');
  });

  // Whatever the request's path looks like, the redirect names the folder
  // by a path of this site: one slash first, never "//" or "/\\", which a
  // browser reads as another host.
  const redirects = [
    ['/sub?x=1', '/sub/'], ['//sub', '/sub/'], ['///sub', '/sub/'],
    ['//sub?x=//elsewhere', '/sub/'], ['/./sub', '/sub/'], ['/%2e/sub', '/sub/'],
    ['/.//sub', '/sub/'], ['/two%20words', '/two%20words/'], ['//two%20words', '/two%20words/']
  ];
  for (const [rawPath, location] of redirects) {
    test(`a folder named without its slash is redirected to it: ${rawPath}`, async () => {
      const res = await fetchRaw(site.url, rawPath);
      assert.equal(res.status, 301);
      assert.equal(res.headers.location, location);
      assert.match(res.headers.location, /^\/[^/\\]/);
    });
  }

  test('a folder named with extra slashes is served as itself', async () => {
    for (const rawPath of ['//sub/', '/sub//', '//sub/.']) {
      const res = await fetchRaw(site.url, rawPath);
      assert.equal(res.status, 200, rawPath);
      assert.equal(res.body, '<!doctype html><title>sub</title>', rawPath);
    }
  });
});

describe('what the server refuses', () => {
  const cases = [
    ['/missing.js', 'GET', 404],
    ['/sub/missing/', 'GET', 404],
    ['/../secret.txt', 'GET', 403],
    ['/sub/../../secret.txt', 'GET', 403],
    ['/%2e%2e/secret.txt', 'GET', 403],
    ['/%2E%2E/secret.txt', 'GET', 403],
    ['/sub/..%2f..%2fsecret.txt', 'GET', 403],
    ['/sub/..%5c..%5csecret.txt', 'GET', 403],
    ['/escape.txt', 'GET', 403],
    ['/main.js%00.html', 'GET', 400],
    ['/%E0%A4%A', 'GET', 400],
    ['http://elsewhere/index.html', 'GET', 400],
    ['/index.html/', 'GET', 404],
    ['/main.js/', 'GET', 404],
    ['/index.html/.', 'GET', 404],
    ['/sub/index.html/', 'GET', 404],
    ['//index.html/', 'GET', 404],
    ['/index.html%2F', 'GET', 403],
    ['/%2F%2Fsub', 'GET', 403],
    ['/%2f%2fsub', 'GET', 403],
    ['/\\sub', 'GET', 403],
    ['/%5Csub', 'GET', 403],
    ['/%5C%5Csub', 'GET', 403],
    ['/', 'POST', 405],
    ['/index.html', 'PUT', 405],
    ['/index.html', 'DELETE', 405],
    ['/', 'OPTIONS', 405]
  ];
  for (const [rawPath, method, status] of cases) {
    test(`${method} ${rawPath} → ${status}`, async () => {
      const res = await fetchRaw(site.url, rawPath, method);
      assert.equal(res.status, status);
      assert.doesNotMatch(res.body, /outside the root/);
      // One short line, never a stack trace or a path of the machine.
      assert.match(res.body, /^\d{3} [A-Za-z ]+\n$/);
      if (status === 405) assert.equal(res.headers.allow, 'GET, HEAD');
    });
  }
});

test('every answer carries the isolation and cache headers', async () => {
  for (const [rawPath, method] of [
           ['/', 'GET'], ['/kavro.wasm', 'HEAD'], ['/missing', 'GET'], ['/../secret.txt', 'GET'],
           ['/', 'POST'], ['/sub', 'GET']]) {
    const {headers} = await fetchRaw(site.url, rawPath, method);
    assert.equal(headers['cross-origin-opener-policy'], 'same-origin', `${method} ${rawPath}`);
    assert.equal(headers['cross-origin-embedder-policy'], 'require-corp', `${method} ${rawPath}`);
    assert.equal(headers['cache-control'], 'no-cache', `${method} ${rawPath}`);
  }
});

describe('the command line', () => {
  test('prints exactly its address once listening, and serves there', async () => {
    const run = runServe(['--root', path.join(work, 'root'), '--port', '0']);
    try {
      await run.firstLineOrExit;
      const match = /^Kavro playground: (http:\/\/127\.0\.0\.1:(\d+)\/)\n$/.exec(run.output.stdout);
      assert.ok(match, `printed ${JSON.stringify(run.output.stdout)}`);
      assert.notEqual(match[2], '0');
      const res = await fetchRaw(match[1], '/main.js');
      assert.equal(res.status, 200);
      assert.equal(run.output.stderr, '');
    } finally {
      run.child.kill('SIGTERM');
      assert.equal(await run.exited, 0);
    }
  });

  test('a port in use: one line naming it, exit 1', async () => {
    const blocker = createServer();
    await new Promise((resolve) => blocker.listen(0, '127.0.0.1', resolve));
    const {port} = blocker.address();
    try {
      const run = runServe(['--root', path.join(work, 'root'), '--port', String(port)]);
      assert.equal(await run.exited, 1);
      assert.equal(run.output.stdout, '');
      assert.equal(run.output.stderr, `serve.mjs: port ${port} on 127.0.0.1 is already in use\n`);
    } finally {
      blocker.close();
    }
  });

  const badLines = [
    [['--port', 'http'], /^serve\.mjs: --port: "http" is not a port number from 0 to 65535\n$/, 2],
    [['--port', '65536'], /^serve\.mjs: --port: "65536" is not a port number/, 2],
    [['--port', '-1'], /^serve\.mjs: --port: "-1" is not a port number/, 2],
    [['--port'], /^serve\.mjs: --port needs a value/, 2],
    [['--verbose'], /^serve\.mjs: unknown argument "--verbose"/, 2],
    [
      ['--root', '/nonexistent/kavro-site', '--port', '0'],
      /^serve\.mjs: \/nonexistent\/kavro-site: no such folder/, 1
    ]
  ];
  for (const [args, message, code] of badLines) {
    test(`refuses ${args.join(' ')}`, async () => {
      const run = runServe(args);
      assert.equal(await run.exited, code);
      assert.equal(run.output.stdout, '');
      assert.match(run.output.stderr, message);
      assert.equal(run.output.stderr.split('\n').length, 2, 'one line');
    });
  }

  test('a root that is a file is refused', async () => {
    const run = runServe(['--root', path.join(work, 'secret.txt'), '--port', '0']);
    assert.equal(await run.exited, 1);
    assert.match(run.output.stderr, /secret\.txt: is not a folder\n$/);
  });
});
