// The browser build's figures, in headless Chromium with SwiftShader as a phone (844x390 at pixel
// ratio 3): what the first start downloads (gzip), the page load to the main menu's first frame,
// the frame time of Level 12 at Medium quality with the bot playing, and the wasm memory after it.
//   node tests/web/figures.mjs [BUILD_DIR]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { serve, launch, close, phonePage, waitForLine } from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || path.join(here, '..', '..', 'build', 'web'));
const first = ['index.html', 'quiver-page.js', 'quiver-data.js', 'quiver.js', 'quiver.wasm', 'quiver.data',
  'manifest.webmanifest', 'icons/icon-192.png'];
let gzip = 0;
for (const name of first) gzip += zlib.gzipSync(fs.readFileSync(path.join(site, name)), { level: 9 }).length;

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launch();
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];

const menu = [];
for (let i = 0; i < 3; ++i) {
  const page = await phonePage(browser);
  const start = Date.now();
  await page.goto(base + '?offline=0');
  await waitForLine(page, /Main menu ready/, 60);
  menu.push(Date.now() - start);
  await page.close();
}

const page = await phonePage(browser);
await page.goto(base + '?scene=Level12&autoplay=play&quality=Medium&frames=900');
await waitForLine(page, /Opened scene "Level12"/, 120);
await new Promise((r) => setTimeout(r, 20000));
await page.screenshot({ path: path.join(here, '..', '..', 'build', 'web-test', 'level12.png') });
const summary = await waitForLine(page, /^summary: /, 900);
const values = Object.fromEntries(summary.replace(/^summary: /, '').split(' ').map((p) => p.split('=')));
const frameMs = (Number(values.game_seconds) * 1000) / Number(values.frames);
const memory = await page.evaluate(() => (window.wasmMemory ? wasmMemory.buffer.byteLength : Module.HEAP8.length));
await close(browser);
server.close();

console.log(`web figure: download_gzip_mb=${(gzip / 1e6).toFixed(2)} (goal <= 6)`);
console.log(`web figure: menu_first_frame_s=${(median(menu) / 1000).toFixed(2)} (goal <= 3; runs ${menu.join(', ')} ms)`);
console.log(`web figure: level12_frame_ms=${frameMs.toFixed(1)} (${values.frames} frames, Medium, SwiftShader)`);
console.log(`web figure: wasm_memory_mb=${(memory / 1048576).toFixed(0)} after Level 12 (goal <= 256)`);
