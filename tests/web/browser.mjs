// What the browser tests share: a static server for build/web on the loopback address, headless
// Chromium (Debian's) with phone emulation, and a page that collects the game's console lines.
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png',
};

export function serve(root) {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    if (!file.startsWith(path.resolve(root))) {
      response.writeHead(403).end();
      return;
    }
    if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache' });
      response.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// An analytics collector on the loopback address, as the game's page sees one: another origin, so
// it answers the browser's CORS preflight. It keeps every event of every batch it accepts; `refuse`
// answers the next N batches with that status instead.
export function collector() {
  const state = { events: [], requests: 0, refuse: [] };
  const cors = { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Methods': 'POST',
    'Access-Control-Allow-Headers': 'Content-Type', 'Access-Control-Max-Age': '600' };
  const server = http.createServer((request, response) => {
    if (request.method === 'OPTIONS') {
      response.writeHead(204, cors).end();
      return;
    }
    const chunks = [];
    request.on('data', (chunk) => chunks.push(chunk));
    request.on('end', () => {
      state.requests += 1;
      if (request.method !== 'POST') {
        response.writeHead(405, cors).end();
        return;
      }
      const status = state.refuse.shift();
      if (status) {
        response.writeHead(status, cors).end();
        return;
      }
      let batch;
      try {
        batch = JSON.parse(Buffer.concat(chunks).toString('utf8'));
      } catch (error) {
        response.writeHead(400, cors).end();
        return;
      }
      state.events.push(...(batch.events || []));
      response.writeHead(200, { ...cors, 'Content-Type': 'application/json' }).end('{"ok":true}');
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    state.server = server;
    state.url = `http://127.0.0.1:${server.address().port}/events`;
    resolve(state);
  }));
}

export const PHONE = {
  viewport: { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/120.0.0.0 Mobile Safari/537.36',
};

export async function launch() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--disable-quic', '--disable-features=Translate,MediaRouter'];
  // Sound stays with Chromium's own rule, as on a phone: locked until the page gets a touch.
  // (Its --autoplay-policy=user-gesture-required would leave audio contexts running from the start.)
  // Chromium refuses to run as root with its sandbox on.
  if (process.geteuid && process.geteuid() === 0) args.push('--no-sandbox');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quiver-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.QUIVER_CHROMIUM || '/usr/bin/chromium', headless: true, args,
    userDataDir: profile, protocolTimeout: 600000,
  });
  browser.profile = profile;
  return browser;
}

export async function close(browser) {
  await browser.close();
  fs.rmSync(browser.profile, { recursive: true, force: true });
}

// A phone-sized page whose console lines and errors are kept.
export async function phonePage(browser) {
  const page = await browser.newPage();
  await page.emulate(PHONE);
  page.lines = [];
  page.errors = [];
  page.on('console', (message) => {
    const text = message.text();
    page.lines.push(text);
    if (process.env.QUIVER_WEB_VERBOSE) console.log('  page: ' + text.slice(0, 300));
  });
  page.on('pageerror', (error) => page.errors.push(String(error)));
  return page;
}

// Evaluates an expression in the page without the user activation that page.evaluate gives (which
// a browser counts as a touch: it would unlock sound, for one).
export async function evaluateUntouched(page, expression) {
  if (!page.untouchedSession) page.untouchedSession = await page.createCDPSession();
  const { result, exceptionDetails } = await page.untouchedSession.send('Runtime.evaluate',
    { expression, userGesture: false, returnByValue: true, awaitPromise: true });
  if (exceptionDetails) throw new Error('in the page: ' + (exceptionDetails.exception?.description || exceptionDetails.text));
  return result.value;
}

// Waits until a console line matches, for at most `seconds`; returns the line.
export async function waitForLine(page, pattern, seconds, from = 0) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    for (let i = from; i < page.lines.length; ++i) if (pattern.test(page.lines[i])) return page.lines[i];
    if (page.errors.length) throw new Error('page error: ' + page.errors.join('; '));
    if (Date.now() > until) throw new Error(`no console line like ${pattern} within ${seconds} s`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// The RGBA pixels of a PNG screenshot (8-bit RGB or RGBA, not interlaced), for comparisons.
export function decodePng(buffer) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('ascii', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : 3;
      if (body[8] !== 8 || (body[9] !== 6 && body[9] !== 2) || body[12] !== 0) throw new Error('unsupported PNG');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * channels);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = value & 255;
    }
  }
  return { width, height, channels, pixels };
}

// The mean absolute difference of two same-sized screenshots, 0 to 255.
export function difference(first, second) {
  const a = decodePng(first), b = decodePng(second);
  if (a.width !== b.width || a.height !== b.height) return 255;
  let sum = 0;
  for (let i = 0; i < a.pixels.length; ++i) sum += Math.abs(a.pixels[i] - b.pixels[i]);
  return sum / a.pixels.length;
}
