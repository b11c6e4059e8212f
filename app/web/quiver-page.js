// The page around the game: turns the URL's query into the command line, keeps the player's files
// in IndexedDB, writes the log to the console, unlocks sound and full screen on the first touch,
// passes the safe area, and turns uncaught errors into crash reports.
'use strict';

(function () {
  const DATA = '/data';
  const UI_DUMP_FILE = '/tmp/quiver-ui-dump.json';
  const params = new URLSearchParams(location.search);
  const status = document.getElementById('status');

  // ?scene=Level2&autoplay=play&fixed-dt=0.02 -> --scene=Level2 --autoplay=play --fixed-dt=0.02;
  // flags as name=1. ui-dump=console prints the widget tree here when the run ends.
  const args = ['--data-dir', DATA];
  let uiDumpToConsole = false;
  let hasWindow = false;
  for (const [name, value] of params) {
    if (!/^[a-z][a-z0-9-]*$/.test(name)) continue;
    if (name === 'ui-dump' && value === 'console') {
      uiDumpToConsole = true;
      args.push('--ui-dump', UI_DUMP_FILE);
      continue;
    }
    if (name === 'data-dir') continue; // the player's files always live in IndexedDB
    if (name === 'offline' || name === 'fullscreen') continue; // the page's own: offline=0, fullscreen=0
    if (name === 'window') hasWindow = true;
    args.push(value === '' ? '--' + name : '--' + name + '=' + value);
  }
  if (!hasWindow) args.push('--window', Math.max(64, innerWidth) + 'x' + Math.max(64, innerHeight));

  // Saving: the game writes its files whole (a temporary file renamed over the old one) within one
  // frame; the copy in IndexedDB is brought up to date between frames, in one transaction, so a
  // closed tab or a killed browser keeps the last completed save.
  let syncing = false;
  let again = false;
  let syncTimer = 0;
  function persist() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.error('quiver: saving to IndexedDB failed: ' + error);
      if (again) {
        again = false;
        schedulePersist();
      }
    });
  }
  function schedulePersist() {
    if (!syncTimer) syncTimer = setTimeout(() => { syncTimer = 0; persist(); }, 0);
  }
  function touchesData(path) { return typeof path === 'string' && (path === DATA || path.startsWith(DATA + '/')); }

  function readSafeArea() {
    const probe = document.getElementById('safe-area');
    const style = getComputedStyle(probe);
    return [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom].map((v) => parseFloat(v) || 0);
  }
  function passSafeArea() {
    if (!Module.calledRun || !Module._quiver_set_safe_area) return;
    const [l, t, r, b] = readSafeArea();
    Module._quiver_set_safe_area(l, t, r, b, innerWidth, innerHeight);
  }

  // A crash report for what nothing caught. While the runtime lives the game writes it (with its
  // log and context); after an abort the page writes a short one itself. Either is queued at the
  // next start, as on the desktop.
  let reported = false;
  function report(reason) {
    if (reported) return;
    reported = true;
    try {
      if (!Module.quiverAborted && Module.calledRun) {
        Module.ccall('quiver_crash_report', null, ['string'], [reason]);
      } else if (!recentReport()) {
        const stamp = new Date().toISOString().replace(/[-:]/g, '').replace('T', '-').slice(0, 15);
        try { FS.mkdir(DATA + '/CrashReports'); } catch (e) { /* there already */ }
        FS.writeFile(DATA + '/CrashReports/crash-' + stamp + '-web.txt',
          'Quiver crash report\nreason: ' + reason + '\n--- stack ---\n' + (new Error().stack || '') + '\n');
      }
      persist();
    } catch (e) {
      console.error('quiver: the crash report could not be written: ' + e);
    }
  }
  // Whether the game's own handler has just written a report (an abort after std::terminate).
  function recentReport() {
    try {
      const folder = DATA + '/CrashReports';
      return FS.readdir(folder).some((name) => name.startsWith('crash-') &&
        Date.now() - FS.stat(folder + '/' + name).mtime.getTime() < 10000);
    } catch (e) {
      return false;
    }
  }
  addEventListener('error', (event) => report('uncaught error: ' + (event.message || event.error)));
  addEventListener('unhandledrejection', (event) => report('unhandled rejection: ' + event.reason));

  // Browsers keep sound locked until the player touches the page: every audio context the game
  // makes is resumed on the first touch, click or key.
  const contexts = [];
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    const Tracked = function (...a) {
      const context = new NativeAudioContext(...a);
      contexts.push(context);
      return context;
    };
    Tracked.prototype = NativeAudioContext.prototype;
    window.AudioContext = window.webkitAudioContext = Tracked;
  }
  // For the page's tests: the state and clock of each audio context the game made.
  window.quiverAudio = () => contexts.map((context) => ({ state: context.state, time: context.currentTime }));
  let unlocked = false;
  function firstTouch() {
    for (const context of contexts) if (context.state === 'suspended') context.resume();
    if (unlocked) return;
    unlocked = true;
    // Full screen and landscape where the browser allows them (a phone's does on a tap).
    const root = document.documentElement;
    if (params.get('fullscreen') !== '0' && root.requestFullscreen && !document.fullscreenElement) {
      root.requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock ? screen.orientation.lock('landscape') : null)
        .catch(() => { /* not allowed here: the game plays in the page */ });
    }
  }
  for (const type of ['touchend', 'mouseup', 'keydown']) addEventListener(type, firstTouch, true);
  // No page scrolling, zooming or selection while playing.
  for (const type of ['touchmove', 'gesturestart', 'dblclick', 'contextmenu', 'selectstart'])
    document.addEventListener(type, (event) => event.preventDefault(), { passive: false });

  addEventListener('resize', () => setTimeout(passSafeArea, 0));
  addEventListener('orientationchange', () => setTimeout(passSafeArea, 100));
  document.addEventListener('visibilitychange', () => { if (document.visibilityState === 'hidden') persist(); });
  addEventListener('pagehide', persist);

  // The widget tree at this moment, as JSON text (ui-dump=console gives the one at the end).
  window.quiverUiDump = function () {
    const file = '/tmp/quiver-ui-now.json';
    if (!Module.calledRun || !Module.ccall('quiver_ui_dump', 'number', ['string'], [file])) return null;
    return FS.readFile(file, { encoding: 'utf8' });
  };

  function onLine(text) {
    console.log(text);
    if (uiDumpToConsole && text.startsWith('summary:')) {
      try {
        console.log(FS.readFile(UI_DUMP_FILE, { encoding: 'utf8' }));
      } catch (e) {
        console.error('quiver: no widget tree was written: ' + e);
      }
    }
  }

  window.Module = {
    arguments: args,
    canvas: document.getElementById('canvas'),
    print: onLine,
    printErr: onLine,
    preRun: [function () {
      ENV.QUIVER_ASSETS = '/assets';
      FS.mkdir(DATA);
      FS.mount(IDBFS, {}, DATA);
      // Every change under the data folder asks for a copy to IndexedDB after this frame.
      for (const name of ['rename', 'unlink', 'rmdir', 'mkdir', 'truncate', 'write', 'close']) {
        const original = FS[name];
        FS[name] = function (first, second) {
          const result = original.apply(this, arguments);
          const path = first && typeof first === 'object' ? first.path : first;
          if (touchesData(path) || touchesData(second)) schedulePersist();
          return result;
        };
      }
      addRunDependency('quiver-data');
      FS.syncfs(true, (error) => {
        if (error) console.error('quiver: the saved files could not be read from IndexedDB: ' + error);
        removeRunDependency('quiver-data');
      });
    }],
    onRuntimeInitialized: function () {
      status.style.display = 'none';
      setTimeout(passSafeArea, 0);
    },
    onAbort: function (what) {
      Module.quiverAborted = true;
      report('abort: ' + what);
    },
    setStatus: function (text) { if (text) status.textContent = text; },
  };

  if ('serviceWorker' in navigator && (location.protocol === 'https:' || location.hostname === 'localhost' ||
      location.hostname === '127.0.0.1') && params.get('offline') !== '0') {
    addEventListener('load', () => navigator.serviceWorker.register('sw.js').catch((e) => console.log('quiver: no offline start: ' + e)));
  }
})();
