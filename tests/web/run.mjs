// The browser tests of the web build: headless Chromium as a phone (844x390 at pixel ratio 3,
// touch, a mobile user agent) plays build/web. Screenshots go to build/web-test/.
//   node tests/web/run.mjs [BUILD_DIR]
// Prints one line per test and closes with "N passed, N failed"; exits non-zero on a failure.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, close, phonePage, waitForLine, difference, collector, evaluateUntouched, PHONE } from './browser.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const site = path.resolve(process.argv[2] || path.join(root, 'build', 'web'));
const shots = path.join(root, 'build', 'web-test');
fs.mkdirSync(shots, { recursive: true });
for (const old of fs.readdirSync(shots)) if (old.startsWith('failure-')) fs.rmSync(path.join(shots, old));

const server = await serve(site);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launch();
const figures = {};
const results = [];

function check(condition, message) {
  if (!condition) throw new Error(message);
}
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// The widget tree printed by ui-dump=console, the line after the summary.
async function widgetDump(page, seconds) {
  const summary = await waitForLine(page, /^summary: /, seconds);
  const at = page.lines.indexOf(summary);
  const json = await waitForLine(page, /^\{/, 30, at);
  return { summary, dump: JSON.parse(json) };
}
function widget(dump, suffix) {
  for (const canvas of dump.canvases) for (const w of canvas.widgets) if (w.path.endsWith(suffix)) return w;
  return null;
}
function counters(summary) {
  const values = {};
  for (const pair of summary.replace(/^summary: /, '').split(' ')) {
    const [k, v] = pair.split('=');
    values[k] = v;
  }
  return values;
}
// Game pixels (top-left origin) to the page's CSS pixels.
function toPage(dump, point) {
  return { x: (point[0] * 844) / dump.screen[0], y: (point[1] * 390) / dump.screen[1] };
}
async function endRun(page) {
  await page.evaluate(() => Module._quiver_quit());
}

// QUIVER_WEB_ONLY=REGEX runs only the tests whose names match (while working on one).
const only = process.env.QUIVER_WEB_ONLY ? new RegExp(process.env.QUIVER_WEB_ONLY) : null;

async function test(name, body) {
  if (only && !only.test(name)) return;
  const page = await phonePage(browser);
  const started = Date.now();
  try {
    await body(page);
    check(page.errors.length === 0, 'page errors: ' + page.errors.join('; '));
    results.push(true);
    console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    results.push(false);
    console.log(`FAIL ${name}: ${error.message}`);
    for (const line of page.lines.slice(-15)) console.log('     | ' + line.slice(0, 240));
    await page.screenshot({ path: path.join(shots, 'failure-' + name.replace(/\W+/g, '-') + '.png') }).catch(() => {});
  } finally {
    await page.close();
  }
}

let campaignPoint = null;

await test('the page reaches the main menu', async (page) => {
  const start = Date.now();
  await page.goto(base);
  await waitForLine(page, /Main menu ready/, 60);
  figures.menu_first_frame_ms = Date.now() - start;
  await pause(500);
  await page.screenshot({ path: path.join(shots, 'main-menu.png') });
});

await test('a tap on Campaign opens the map', async (page) => {
  await page.goto(base + '?ui-dump=console');
  await waitForLine(page, /Main menu ready/, 60);
  await pause(300);
  // Where the button is, from the game's own widget tree at this moment: a first run tells.
  const probe = await phonePage(browser);
  await probe.goto(base + '?frames=20&ui-dump=console');
  const first = await widgetDump(probe, 60);
  await probe.close();
  const button = widget(first.dump, 'Buttons/Campaign Button');
  check(button && button.shown && button.interactable, 'no Campaign button on the menu');
  campaignPoint = toPage(first.dump, button.center);
  await page.touchscreen.tap(campaignPoint.x, campaignPoint.y);
  await pause(1500);
  await page.screenshot({ path: path.join(shots, 'campaign-map.png') });
  await endRun(page);
  const { dump } = await widgetDump(page, 30);
  const map = widget(dump, 'Canvas/Panels/Campaign');
  const menu = widget(dump, 'Canvas/Panels/Main Menu');
  check(map && map.shown, 'the campaign map is not shown after the tap');
  check(menu && !menu.shown, 'the main menu still shows after the tap');
});

await test('the bot wins Level 2 in the page and a reload keeps the progress', async (page) => {
  // Level 2 counts once Level 1 is won: the bot wins that first, without drawing, to be quick.
  await page.goto(base + '?scene=Level1&autoplay=play&fixed-dt=0.02&seed=1&frames=4000&headless=1');
  const first = counters(await waitForLine(page, /^summary: /, 300));
  check(Number(first.stars) >= 1, 'Level 1 was not won: ' + JSON.stringify(first));
  await pause(500);
  const start = Date.now();
  const from = page.lines.length;
  await page.goto(base + '?scene=Level2&autoplay=play&fixed-dt=0.02&seed=1&frames=4000&quality=Low');
  await waitForLine(page, /Opened scene "Level2"/, 60, from);
  await pause(8000);
  await page.screenshot({ path: path.join(shots, 'level2-playing.png') });
  const summary = await waitForLine(page, /^summary: /, 600, from);
  figures.level2_seconds = (Date.now() - start) / 1000;
  const values = counters(summary);
  check(Number(values.stars) >= 1, 'Level 2 was not won: ' + summary);
  await page.screenshot({ path: path.join(shots, 'level2-end.png') });
  // A new start of the page (a reload) reads the saved profile back from IndexedDB.
  await pause(500);
  const reload = page.lines.length;
  await page.goto(base + '?print-profile=1');
  // The profile comes as JSON, one console line per line of text.
  await waitForLine(page, /^\}$/, 60, reload);
  const open = page.lines.indexOf('{', reload);
  const profile = JSON.parse(page.lines.slice(open, page.lines.indexOf('}', open) + 1).join('\n'));
  console.log('     profile after the reload: ' + JSON.stringify(profile).slice(0, 200));
  check(profile.Level >= 2 && (profile.Scores || {})['1'] > 0,
    'the profile after the reload does not hold the won level: ' + JSON.stringify(profile).slice(0, 300));
});

// The events of a played level go to the collector through the page's fetch; a collector that
// is down at first gets them on a later try, and the outbox in IndexedDB ends up empty.
await test('the analytics of a played level reach the collector through fetch and leave the outbox', async (page) => {
  const sink = await collector();
  try {
    sink.refuse.push(503); // the first batch waits for the next try
    const url = encodeURIComponent(sink.url);
    await page.goto(base + `?scene=Level1&autoplay=play&fixed-dt=0.02&seed=1&frames=4000&headless=1&analytics-url=${url}`);
    const values = counters(await waitForLine(page, /^summary: /, 300));
    check(Number(values.stars) >= 1, 'Level 1 was not won: ' + JSON.stringify(values));
    check(page.lines.some((l) => /Analytics: the collector refused \d+ event\(s\) \(HTTP 503\)/.test(l)),
      'the refused first try left no warning');
    // What the run had not sent when it ended waits in the outbox: the next start sends it.
    const from = page.lines.length;
    await page.goto(base + `?analytics-url=${url}`);
    await waitForLine(page, /Main menu ready/, 60, from);
    const outbox = () => page.evaluate(() => {
      try {
        return FS.readFile('/data/AnalyticsOutbox.jsonl', { encoding: 'utf8' }).split('\n').filter((l) => l.trim()).length;
      } catch (error) {
        return 0; // no file: nothing waiting
      }
    });
    const until = Date.now() + 60000;
    while ((await outbox()) > 0 || !sink.events.some((e) => e.name === 'LevelStats' && e.level === 'Level1')) {
      check(Date.now() < until, `after 60 s ${await outbox()} event(s) still wait, ${sink.events.length} arrived`);
      await pause(200);
    }
    const stats = sink.events.find((e) => e.name === 'LevelStats' && e.level === 'Level1');
    check(stats.id && stats.id.length === 32 && stats.parameters && Object.keys(stats.parameters).length >= 10,
      'the level statistics arrived incomplete: ' + JSON.stringify(stats).slice(0, 300));
    const ids = new Set(sink.events.map((e) => e.id));
    check(ids.size === sink.events.length, `${sink.events.length - ids.size} event(s) arrived twice`);
    await endRun(page);
    const second = counters(await waitForLine(page, /^summary: /, 30, from));
    // Each start counts what the collector accepted from it: together, every event that arrived.
    const delivered = Number(values.analytics_delivered || 0) + Number(second.analytics_delivered || 0);
    check(delivered === sink.events.length,
      `the runs count ${delivered} delivered event(s), the collector has ${sink.events.length}`);
    figures.analytics_events = sink.events.length;
    figures.analytics_requests = sink.requests;
  } finally {
    sink.server.close();
  }
});

// Turning the phone: upright, the game shows its "turn your phone" card over the level; on its
// side again the card goes and the level plays on at the new size.
await test('the canvas follows a rotation: portrait shows the turn card, landscape plays', async (page) => {
  await page.goto(base + '?scene=Level1&quality=Medium');
  await waitForLine(page, /Opened scene "Level1"/, 60);
  await pause(3000);
  const card = (dump) => widget(dump, 'Portrait/Turn Your Phone');
  const now = async () => JSON.parse(await page.evaluate(() => window.quiverUiDump()));
  const wide = await now();
  check(card(wide) && !card(wide).shown, 'the turn card shows in landscape');
  await page.setViewport({ ...PHONE.viewport, width: 390, height: 844, isLandscape: false });
  // The card, with its note laid out and drawn (the frame after the resize may be midway).
  const noted = (dump) => {
    const note = widget(dump, 'Turn Your Phone/Card/Text');
    return card(dump) && card(dump).shown && note && note.visible && note.text.length > 10;
  };
  let tall;
  const until = Date.now() + 30000;
  do {
    await pause(300);
    tall = await now();
  } while (!noted(tall) && Date.now() < until);
  await page.screenshot({ path: path.join(shots, 'rotated-portrait.png') });
  check(tall.screen[1] > tall.screen[0], 'the game did not follow the rotation: screen ' + tall.screen.join('x'));
  check(noted(tall), 'no turn card in portrait: ' + JSON.stringify(widget(tall, 'Turn Your Phone/Card/Text')).slice(0, 300));
  const canvas = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  check(canvas[1] > canvas[0], 'the canvas stayed wide: ' + canvas.join('x'));
  await page.setViewport(PHONE.viewport);
  let back;
  const until2 = Date.now() + 30000;
  do {
    await pause(300);
    back = await now();
  } while (card(back) && card(back).shown && Date.now() < until2);
  await pause(500);
  const a = await page.screenshot({ path: path.join(shots, 'rotated-back.png') });
  check(back.screen[0] > back.screen[1], 'the game did not turn back: screen ' + back.screen.join('x'));
  check(!card(back).shown, 'the turn card stays after turning back');
  // It plays: a swipe turns the view.
  await page.touchscreen.touchStart(560, 200);
  for (let i = 1; i <= 12; ++i) {
    await page.touchscreen.touchMove(560 - i * 20, 200);
    await pause(30);
  }
  await page.touchscreen.touchEnd();
  await pause(400);
  const b = await page.screenshot();
  check(difference(a, b) > 2, 'the level does not answer a swipe after turning back');
});

// Browsers keep sound locked until a touch: the game's audio context waits suspended, and the first
// tap resumes it, its clock running from then on.
await test('sound starts on the first touch', async (page) => {
  await page.goto(base);
  await waitForLine(page, /Main menu ready/, 60);
  await pause(500);
  const before = await evaluateUntouched(page, 'window.quiverAudio()');
  check(before.length >= 1, 'the game made no audio context');
  check(before.every((c) => c.state === 'suspended'), 'sound ran before any touch: ' + JSON.stringify(before));
  // A tap on the menu's background, away from its buttons.
  await page.touchscreen.tap(422, 8);
  let after;
  const until = Date.now() + 10000;
  do {
    await pause(200);
    after = await page.evaluate(() => window.quiverAudio());
  } while (!after.every((c) => c.state === 'running') && Date.now() < until);
  check(after.every((c) => c.state === 'running'), 'the tap did not start the sound: ' + JSON.stringify(after));
  const t0 = after[0].time;
  await pause(500);
  const t1 = (await page.evaluate(() => window.quiverAudio()))[0].time;
  check(t1 > t0, `the audio clock stands still after the tap (${t0} -> ${t1})`);
});

// A phone with a notch: the browser's safe-area insets (env(safe-area-inset-*)) reach the level's
// HUD, whose safe area keeps its controls out of them.
await test('the safe area of the display reaches the HUD', async (page) => {
  const cdp = await page.createCDPSession();
  const insets = { top: 0, left: 48, right: 32, bottom: 20 };
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
  await page.goto(base + '?scene=Level1');
  await waitForLine(page, /Opened scene "Level1"/, 60);
  await pause(3000);
  await page.screenshot({ path: path.join(shots, 'safe-area-hud.png') });
  const css = await page.evaluate(() => {
    const style = getComputedStyle(document.getElementById('safe-area'));
    return [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom].map(parseFloat);
  });
  check(css[0] === insets.left && css[2] === insets.right, 'the page did not see the insets: ' + css.join(','));
  const dump = JSON.parse(await page.evaluate(() => window.quiverUiDump()));
  const safe = widget(dump, 'Level HUD/Safe Area');
  check(safe, 'no HUD safe area in the widget tree');
  const scale = dump.screen[0] / 844;
  const [x, y, w, h] = safe.rect;
  const near = (a, b) => Math.abs(a - b) <= 2;
  check(near(x, insets.left * scale) && near(dump.screen[0] - (x + w), insets.right * scale) &&
    near(dump.screen[1] - (y + h), insets.bottom * scale) && near(y, insets.top * scale),
    `the HUD's safe area is ${safe.rect.map(Math.round).join(',')} on ${dump.screen.join('x')}, insets ${JSON.stringify(insets)}`);
});

await test('a touch swipe turns the view in Level 1', async (page) => {
  await page.goto(base + '?scene=Level1');
  await waitForLine(page, /Opened scene "Level1"/, 60);
  await pause(4000);
  const a = await page.screenshot();
  await pause(400);
  const b = await page.screenshot();
  // One finger from the middle of the screen to the left, as a player looks around.
  await page.touchscreen.touchStart(560, 200);
  for (let i = 1; i <= 12; ++i) {
    await page.touchscreen.touchMove(560 - i * 20, 200);
    await pause(30);
  }
  await page.touchscreen.touchEnd();
  await pause(400);
  const c = await page.screenshot();
  fs.writeFileSync(path.join(shots, 'level1-before-swipe.png'), b);
  fs.writeFileSync(path.join(shots, 'level1-after-swipe.png'), c);
  const still = difference(a, b);
  const turned = difference(b, c);
  figures.swipe_difference = turned.toFixed(1) + ' vs ' + still.toFixed(1) + ' unswiped';
  check(turned > 4 * still + 2, `the view did not turn: difference ${turned.toFixed(2)} after the swipe, ${still.toFixed(2)} without`);
});

await test('after a first visit the game starts offline', async (page) => {
  await page.goto(base);
  await waitForLine(page, /Main menu ready/, 60);
  // The service worker has every file of the game in its cache once it is active.
  await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    for (let i = 0; i < 600 && !registration.active; ++i) await new Promise((r) => setTimeout(r, 100));
  });
  await page.setOfflineMode(true);
  const from = page.lines.length;
  await page.reload();
  await waitForLine(page, /Main menu ready/, 60, from);
  await page.setOfflineMode(false);
});

await test('an uncaught error becomes a crash report, queued at the next start', async (page) => {
  await page.goto(base + '?scene=UISandbox&crash-test=exception');
  await waitForLine(page, /Crash test: crashing on purpose/, 60);
  await pause(2000);
  page.errors.length = 0; // the crash is the point here
  const from = page.lines.length;
  await page.goto(base + '?frames=60&fixed-dt=0.02');
  await waitForLine(page, /The last run crashed \(uncaught exception: crash test\)/, 60, from);
  await waitForLine(page, /^summary: /, 60, from);
});

await close(browser);
server.close();
const passed = results.filter(Boolean).length;
console.log('web figures: ' + JSON.stringify(figures));
console.log(`web: ${passed} passed, ${results.length - passed} failed`);
process.exit(passed === results.length ? 0 : 1);
