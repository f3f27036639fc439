// The page around the game: the canvas, keys, sound, gamepad, the game folder
// in the browser's storage, and the page's buttons. The program (mazequiz.js,
// built from the same sources as the desktop) calls the functions of `mqPage`;
// Emscripten's runtime (FS, IDBFS, HEAPU8, ...) is global in this page.
'use strict';

var mqPage = (function () {
  const page = {};
  const canvas = document.getElementById('canvas');
  const screenBox = document.getElementById('screen');
  const statusLine = document.getElementById('status');
  const params = new URLSearchParams(location.search);
  // The values shared with the program, from the program itself (at start,
  // before its main runs): the game folder, key actions and modifier bits.
  let shared = null, Folder = '';
  function readSharedValues() {
    shared = JSON.parse(UTF8ToString(_mq_web_page_values()));
    Folder = shared.folder;
  }

  page.program = '';          // the program running now: "utility" or "mazequiz"
  page.ready = false;         // the program runs and takes keys
  page.shared = () => shared;

  page.status = function (text) { statusLine.textContent = text; };
  page.startWithGame = function () { return params.get('start') === 'game'; };
  page.paceMs = function () { return parseFloat(params.get('pace')) || 0; };

  // ---- screen (screen.js): each new screen goes to the canvas as it comes ----
  const screen = mqScreen(canvas);
  let lastBorder = '';
  function hex(rgb) { return '#' + (rgb & 0xFFFFFF).toString(16).padStart(6, '0'); }
  function show(pixels, rgb) {
    screen.show(pixels, rgb);
    const border = hex(rgb[0]);
    if (border !== lastBorder) {  // the page around the picture in the background colour
      lastBorder = border;
      document.body.style.backgroundColor = border;
      screenBox.style.backgroundColor = border;
    }
  }
  // The program hands over each new screen before it sleeps: a copy of it is
  // what the canvas shows.
  page.screenChanged = (pixels, rgb) => show(HEAPU8.subarray(pixels, pixels + 64000), rgb);
  Object.defineProperty(page, 'framesDrawn', { get: () => screen.drawn });
  // What the canvas shows (RGBA), for the browser tests: a part of it now, or
  // each screen as it is drawn (`callback` null: no more).
  page.shownPixels = (x, y, w, h) => screen.read(x, y, w, h);
  page.watchFrames = callback => screen.watch(callback);
  page.screenInWorker = () => screen.inWorker;

  // The picture at 4:3 (each screen pixel 1.2 times as tall as wide), as large
  // as the page or the full screen allows.
  function fit() {
    const w = screenBox.clientWidth, h = screenBox.clientHeight;
    const width = Math.max(1, Math.min(w, Math.floor(h * 4 / 3)));
    canvas.style.width = width + 'px';
    canvas.style.height = Math.floor(width * 3 / 4) + 'px';
  }
  new ResizeObserver(fit).observe(screenBox);
  fit();

  // ---- full screen (the button, F11 and Alt+Enter) ----
  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
      return;
    }
    if (!screenBox.requestFullscreen) return;
    screenBox.requestFullscreen().then(() => {
      // In full screen Esc belongs to the game (holding it leaves full screen).
      if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(['Escape']).catch(() => {});
    }).catch(() => {});
  }
  document.addEventListener('fullscreenchange', () => {
    if (!document.fullscreenElement && navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
  });

  // ---- keys: every keydown goes through the program's key table ----
  let keyBuffer = 0;
  page.key = function (key, modifiers) {
    if (!keyBuffer) keyBuffer = _malloc(64);
    stringToUTF8(key, keyBuffer, 64);
    return _mq_web_key(keyBuffer, modifiers);
  };

  // The program sleeps here while it waits for input and nothing changes.
  let wake = null;
  page.idleSleeps = 0;
  page.inputOrTimeout = ms => new Promise(resolve => {
    ++page.idleSleeps;
    const timer = setTimeout(() => { wake = null; resolve(); }, ms);
    wake = () => { clearTimeout(timer); wake = null; resolve(); };
  });
  page.wake = () => { if (wake) wake(); };
  // Files were loaded: the running program ends and the menu starts with them.
  page.requestMenu = () => {
    _mq_web_request_menu();
    page.wake();
  };

  window.addEventListener('keydown', e => {
    audio.start();
    if (!page.ready || e.isComposing) return;
    queueMicrotask(page.wake);
    const m = shared.modifiers;
    const modifiers = (e.shiftKey ? m.shift : 0) | (e.ctrlKey ? m.ctrl : 0) | (e.altKey ? m.alt : 0) |
      (e.metaKey ? m.meta : 0) | (e.getModifierState && e.getModifierState('AltGraph') ? m.altGraph : 0);
    const action = page.key(e.key, modifiers);
    if (action === shared.actions.game) {
      e.preventDefault();  // no scrolling, no browser action, no button pressed by Space or Enter
    } else if (action === shared.actions.fullscreen) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
    }
  }, true);
  for (const type of ['mousedown', 'touchstart', 'pointerdown']) window.addEventListener(type, () => audio.start(), true);

  // ---- sound (audio.js) ----
  const audio = mqAudio();
  page.audio = audio;

  // ---- joystick: the first gamepad, stick and two buttons ----
  function gamepad() {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (const p of pads) if (p && p.connected) return p;
    return null;
  }
  page.padAxis = function (axis) {
    const p = gamepad();
    return p && p.axes.length > axis ? p.axes[axis] : NaN;
  };
  page.padButton = function (button) {
    const p = gamepad();
    return !!(p && p.buttons[button] && p.buttons[button].pressed);
  };

  // ---- problems: said on the page, kept until the player has read them ----
  const problemBox = document.getElementById('problems');
  const problemList = document.getElementById('problem-list');
  page.problems = [];
  function say(text, kind) {
    if (page.problems.includes(text)) return;  // said already, and not read yet
    page.problems.push(text);
    const line = document.createElement('li');
    line.className = kind;
    line.textContent = text;
    problemList.appendChild(line);
    problemBox.hidden = false;
  }
  page.problem = text => say(text, 'problem');
  page.notice = text => say(text, 'notice');  // an outcome the player should see, no problem
  document.getElementById('problems-read').addEventListener('click', e => {
    e.currentTarget.blur();
    problemList.textContent = '';
    page.problems = [];
    problemBox.hidden = true;
    canvas.focus();
  });

  // ---- the game folder in the browser's storage (store.js), file by file ----
  let store = null;
  page.saving = () => !!store && store.saving();
  page.flushFiles = () => (store ? store.flush() : Promise.resolve());
  page.storageProblem = name => (store ? store.failure(name) : '');
  // The program saved `name` (relative to the folder); `now`: written back at once.
  // A report the menu saved goes to the player's downloads at once, as there
  // is no folder to open it from.
  page.fileChanged = function (name, now) {
    store.changed(name, now);
    if (name.startsWith('logs/')) page.logWritten(name);
    if (name.toLowerCase() === 'report.html') {
      const path = Folder + '/' + name;
      page.download('report.html', new Blob([FS.readFile(path)], { type: 'text/html' }));
      page.notice('report.html is in your downloads: open it to print it.');
    }
  };
  // A page closed right after a save still writes it back.
  window.addEventListener('pagehide', () => { page.flushFiles(); });

  // The score table's lock, shared by every tab of the site: held while the
  // game reads the table again, puts the new entry in and saves it; released
  // once the saved table is kept.
  let releaseScores = null;
  page.lockScores = async function () {
    if (!navigator.locks) return store.pull();
    await new Promise(held => {
      navigator.locks.request('mazequiz-scores' + Folder, () => new Promise(release => {
        releaseScores = release;
        held();
      }));
    });
    await store.pull().catch(() => {});
  };
  page.unlockScores = function () {
    const release = releaseScores;
    releaseScores = null;
    if (release) page.flushFiles().finally(release);
  };

  function mountFolder() {
    store = mqStore.create(Folder, page.problem);
    addRunDependency('game-folder');
    store.open().finally(() => {
      removeRunDependency('game-folder');
      page.startUploads();
    });
  }

  document.getElementById('fullscreen').addEventListener('click', e => {
    e.currentTarget.blur();
    toggleFullscreen();
  });

  // ---- the programs ----
  page.starts = 0;  // programs started in this page
  let errors = [];  // what the program wrote to standard error since it started
  page.programStarted = function (name, logProblem) {
    errors = [];
    // The menu says it too, in its status line.
    if (logProblem) page.problem('The last game\'s play log is incomplete: ' + logProblem);
    page.program = name;
    ++page.starts;
    page.ready = true;
    page.status(name === 'mazequiz' ? 'The game' : 'The menu');
    canvas.focus();
  };
  // The program shows an error on its screen: its message goes on the page too.
  page.fatalShown = function () {
    if (errors.length) page.problem('The program stopped: ' + errors.join(' '));
    errors = [];
  };
  page.programEnded = function (status) {
    if (status !== 0) page.fatalShown();
    // A program that ended by itself leaves a black screen, not its last
    // picture (which would look like a menu that no longer answers); an
    // error's message stays.
    if (status === 0) show(new Uint8Array(64000), [0, 0, 0, 0]);
    page.status(status === 0 ? 'The program has ended: press a key to start the menu again.'
      : 'The program stopped with an error: press a key to start the menu again.');
  };
  function programError(text) {
    console.warn(text);
    if (errors.length < 20) errors.push(text);
  }

  // The served site's program (its script and its wasm) comes gzip-compressed
  // (a quarter of the bytes from a server that does not compress) and is
  // unpacked here; a browser without DecompressionStream takes the plain
  // copies. A server that unpacked it already (Content-Encoding) hands over
  // the file itself.
  async function unpackedFile(name) {
    const packed = typeof DecompressionStream === 'function';
    const file = packed ? name + '.gz' : name;
    const response = await fetch(file, { credentials: 'same-origin' });
    if (!response.ok) throw new Error(file + ': ' + response.status + ' ' + response.statusText);
    const bytes = new Uint8Array(await response.arrayBuffer());
    if (!packed || bytes[0] !== 0x1f || bytes[1] !== 0x8b) return bytes;
    return new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
  }
  const cannotLoad = e => page.problem('The program could not be loaded (' + e + '): reload the page.');
  function instantiateProgram(imports, receive) {
    unpackedFile('mazequiz.wasm').then(bytes => WebAssembly.instantiate(bytes, imports))
      .then(result => receive(result.instance, result.module), cannotLoad);
    return {};  // the program's exports come later, through `receive`
  }
  // The program's script, once the page's own scripts have run.
  function loadProgram() {
    unpackedFile('mazequiz.js').then(bytes => {
      const script = document.createElement('script');
      script.src = URL.createObjectURL(new Blob([bytes], { type: 'text/javascript' }));
      script.onerror = () => cannotLoad('mazequiz.js');
      document.body.appendChild(script);
    }, cannotLoad);
  }

  window.Module = {
    preRun: [() => { readSharedValues(); mountFolder(); }],
    print: text => console.log(text),
    printErr: programError,
  };
  // The page in one file carries its program inside.
  if (!window.mqProgramInside) {
    window.Module.instantiateWasm = instantiateProgram;
    loadProgram();
  }
  mqFileButtons(page);
  mqTouchControls(page);
  mqUploads(page);
  // Offline after the first visit (served sites only; the page in one file needs no server).
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    navigator.serviceWorker.register('sw.js').catch(e => console.warn('no offline copy: ' + e));
  }
  return page;
})();
