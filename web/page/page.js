// The page around the game: its command line from the URL, the save put back before it starts,
// sound after the first touch, the back gesture as the game's back key, and the test hooks
// (window.stackisles).
//   index.html?args=--seed%201%20--level%203&script=<a driver script, URL-encoded>
//   &safe=47,0,34,0 pretends the screen has a notch and a home bar (CSS pixels: top,right,bottom,left)
'use strict';

(function () {
  const status = document.getElementById('status');
  const canvas = document.getElementById('canvas');
  const params = new URLSearchParams(location.search);

  // Words of a command line; "double" or 'single' quotes keep spaces in a word.
  function words(text) {
    const out = [];
    const re = /"([^"]*)"|'([^']*)'|(\S+)/g;
    let m;
    while ((m = re.exec(text))) out.push(m[1] !== undefined ? m[1] : m[2] !== undefined ? m[2] : m[3]);
    return out;
  }

  const args = words(params.get('args') || '');
  const SCRIPT_FILE = '/tmp/page-script.txt';
  const script = params.get('script');
  if (script !== null) args.push('--script', SCRIPT_FILE);
  let savePath = '/save/save.db';
  const at = args.indexOf('--save');
  if (at >= 0 && at + 1 < args.length) savePath = args[at + 1];
  else args.push('--save', savePath);

  const saves = window.stackislesSaveStore();
  let ready = false;
  let ended = null;
  const logLines = [];

  function show(text) {
    status.textContent = text;
    status.style.display = text ? 'block' : 'none';
  }

  window.Module = {
    canvas,
    arguments: args,
    print: (t) => { logLines.push(t); console.log(t); },
    printErr: (t) => { logLines.push(t); console.warn(t); },
    stackislesSave: saves,
    setStatus: (t) => { if (!ready) show(t ? 'Loading…' : ''); },
    preRun: [() => {
      // The newest stored copy of the save goes in place before the game opens it.
      Module.addRunDependency('save');
      saves.load(savePath).then((bytes) => {
        const dir = savePath.replace(/\/[^/]*$/, '') || '/';
        Module.FS.mkdirTree(dir);
        if (bytes) Module.FS.writeFile(savePath, bytes);
        if (script !== null) {
          Module.FS.mkdirTree("/tmp");
          Module.FS.writeFile(SCRIPT_FILE, script);
        }
        Module.removeRunDependency('save');
      });
    }],
    onRuntimeInitialized: () => {
      ready = true;
      show('');
      insets();
    },
    onGameEnded: (code) => {
      ended = code;
      // A run told to stop after so many frames (a test's) leaves its last frame in view.
      if (code === 0 && args.includes('--frames')) return;
      show(code === 0 ? 'Thanks for playing. Tap to play again.' : 'Stack Isles stopped (' + code + '). Tap to start again.');
      document.addEventListener('pointerup', () => location.reload(), {once: true});
    },
    onAbort: (what) => { ended = -1; show('Stack Isles stopped: ' + what); },
  };

  // Browsers start sound suspended: the game opens its sound device after the first touch or
  // key, and SDL's audio asks for its context to be resumed by the next one if it still waits.
  const gestures = ['touchstart', 'touchend', 'pointerdown', 'pointerup', 'keydown', 'mousedown'];
  function unlock() {
    if (ready && Module._stackisles_audio_unlocked) Module._stackisles_audio_unlocked();
    if (ready) for (const g of gestures) document.removeEventListener(g, unlock, true);
  }
  for (const g of gestures) document.addEventListener(g, unlock, true);
  window.autoResumeAudioContext = function (ctx) {
    if (!ctx || ctx.state === 'running') return;
    const resume = () => {
      if (ctx.state === 'running') {
        for (const g of gestures) document.removeEventListener(g, resume, true);
        return;
      }
      ctx.resume();
    };
    for (const g of gestures) document.addEventListener(g, resume, true);
  };

  // The phone's back gesture or button goes back a page: keep a page of our own on top, put it
  // back each time, and hand the game its back key (the quit dialog) instead.
  history.replaceState({stackisles: 'base'}, '');
  history.pushState({stackisles: 'game'}, '');
  window.addEventListener('popstate', () => {
    if (ended !== null) return;
    history.pushState({stackisles: 'game'}, '');
    if (ready && Module._stackisles_back) Module._stackisles_back();
  });

  // The notch, rounded corners and home bar (the page's CSS reads them into #safe's padding),
  // in the canvas's pixels: the game keeps its controls out of them.
  const safe = document.getElementById('safe');
  // &safe=TOP,RIGHT,BOTTOM,LEFT (CSS pixels) stands in for a phone's insets on a screen that has none.
  const safeParam = params.get('safe');
  if (safeParam && /^\d+(,\d+){3}$/.test(safeParam))
    safe.style.padding = safeParam.split(',').map((v) => v + 'px').join(' ');
  function insets() {
    if (!ready || !Module._stackisles_safe_insets) return;
    const st = getComputedStyle(safe);
    const r = window.devicePixelRatio || 1;
    Module._stackisles_safe_insets(parseFloat(st.paddingLeft) * r, parseFloat(st.paddingTop) * r,
                                   parseFloat(st.paddingRight) * r, parseFloat(st.paddingBottom) * r);
  }
  window.addEventListener('resize', insets);
  window.addEventListener('orientationchange', insets);

  // A hidden or closing page stores whatever the game wrote since the last copy.
  function flush() {
    if (ready && Module._stackisles_flush_save) Module._stackisles_flush_save();
  }
  document.addEventListener('visibilitychange', () => { if (document.hidden) flush(); });
  window.addEventListener('pagehide', flush);

  // No pinch, double-tap zoom or long-press menus over the game.
  for (const e of ['gesturestart', 'dblclick', 'contextmenu'])
    document.addEventListener(e, (ev) => ev.preventDefault(), {passive: false});
  document.addEventListener('touchmove', (ev) => ev.preventDefault(), {passive: false});

  // A second visit plays offline (sw.js). Browsers allow a service worker on https and on this
  // machine's own address only.
  if ('serviceWorker' in navigator && window.isSecureContext && !params.has('nosw'))
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('stackisles: no offline copy:', e));

  window.stackisles = {
    ready: () => ready,
    ended: () => ended,
    frames: () => (ready ? Module._stackisles_frames() : 0),
    dump: () => (ready ? JSON.parse(Module.UTF8ToString(Module._stackisles_dump())) : null),
    savesBusy: () => saves.busy(),
    // The mean cost of the game's frame callback (ms) since the last call.
    frameMs: () => (ready ? Module._stackisles_frame_ms() : 0),
    log: () => logLines.slice(),
  };
})();
