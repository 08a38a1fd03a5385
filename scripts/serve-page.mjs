#!/usr/bin/env node
// Serves the web build's page (a folder of static files) on 127.0.0.1 only,
// for a user to try it and for the browser tests. What a web host must get
// right is the type of each file, application/wasm above all: browsers
// compile a wasm file while it downloads only when it comes with that type.
//
// Usage: scripts/serve-page.mjs [folder] [port]   (default build-wasm/page, 8080)
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

// Resolves once the server listens; port 0 takes any free one.
export function servePage(folder, port = 0) {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(root + '/') || request.method !== 'GET') {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream',
                                'Cache-Control': 'no-cache' });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolvePromise, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolvePromise(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2] ?? 'build-wasm/page';
  const server = await servePage(folder, Number(process.argv[3] ?? 8080));
  console.log(`The page of ${folder} is at http://127.0.0.1:${server.address().port}/ (Ctrl+C ends it)`);
}
