// The page around the game: the canvas, keys, sound, gamepad, the page's
// buttons and its problem box. The program (mazequiz.js, built from the same
// sources as the desktop) runs in a worker with its side of the page
// (program.js: the screen, the game folder, the waits); the two talk through
// messages, so the page's thread is free while the game plays.
'use strict';

var mqPage = (function () {
  const page = {};
  const canvas = document.getElementById('canvas');
  const screenBox = document.getElementById('screen');
  const statusLine = document.getElementById('status');
  const params = new URLSearchParams(location.search);
  // The values shared with the program, from the program itself once it
  // runs: the game folder, key actions, modifier bits and the named keys.
  let shared = null;
  page.shared = () => shared;

  // What the program's side last said of itself.
  page.program = '';   // the program running now: "utility" or "mazequiz"
  page.ready = false;  // the program runs and takes keys
  page.starts = 0;     // programs started in this page
  page.idleSleeps = 0; // sleeps of a program waiting for input with nothing changing
  let saving = false;
  page.saving = () => saving;

  // ---- the page's own texts, in the program's language: the program sends
  // them from its catalogues each time it chooses its language (the
  // teacher's choice in Settings, else the browser's), and the page keeps
  // them for its next start, so they show at once, before the program ----
  const TextsKey = 'mazequiz-page-texts';
  let texts = {}, shownStatus = statusLine.textContent;
  const englishOf = new Map();  // an element: its English text, hint and label
  page.text = english => texts[english] || english;
  page.status = function (text) {
    shownStatus = text;
    statusLine.textContent = page.text(text);
  };
  function showTexts() {
    for (const el of document.querySelectorAll('#bar button, #problems button, #touch button, #typing, #canvas')) {
      if (!englishOf.has(el)) {
        englishOf.set(el, { text: el.children.length === 0 && /[a-z]/i.test(el.textContent) ? el.textContent : '',
          title: el.getAttribute('title') || '', label: el.getAttribute('aria-label') || '' });
      }
      const e = englishOf.get(el);
      if (e.text) el.textContent = page.text(e.text);
      if (e.title) el.title = page.text(e.title);
      if (e.label) el.setAttribute('aria-label', page.text(e.label));
    }
    statusLine.textContent = page.text(shownStatus);
  }
  page.useTexts = function (given) {
    texts = (given && given.texts) || {};
    document.documentElement.lang = (given && given.lang) || 'en';
    page.language = document.documentElement.lang;
    showTexts();
    try { localStorage.setItem(TextsKey, JSON.stringify(given)); } catch (e) { /* a page without storage */ }
  };
  try {
    const kept = JSON.parse(localStorage.getItem(TextsKey) || 'null');
    if (kept) page.useTexts(kept);
  } catch (e) { /* nothing kept, or no storage */ }

  // ---- one version at a time: the served site's files each carry the
  // version of the publication they belong to (the build stamps it in). A
  // page that finds a file of another one (a cache that kept old files, or
  // a site published while it loaded) reloads once; where the mix stays it
  // says so. The page in one file has no version: it is one file. ----
  const siteVersion = (document.querySelector('meta[name="mq-version"]') || {}).content || '';
  const ReloadMark = 'mazequiz-reloaded-for-a-whole-site';
  let programVersion = null;
  page.versions = () => ({ site: siteVersion, parts: { ...(self.mqParts || {}) }, program: programVersion,
    style: getComputedStyle(document.getElementById('bar')).getPropertyValue('--mq-version').trim().replace(/"/g, '') });
  let reloading = false;
  function mixed(what) {
    // (a second look while the reload is on its way, as when the program's
    // versions come, waits for it: the page it is about to leave says nothing)
    if (reloading) return;
    if (window.name !== ReloadMark) {
      reloading = true;
      window.name = ReloadMark;  // kept by the reload, without any storage
      // The caches forget what they hold of the site first: each file is
      // fetched again from the server, past the HTTP cache, and the service
      // worker's copies go (it fills them again).
      const files = [location.href, ...[...document.scripts].filter(s => s.src).map(s => s.src),
        ...[...document.querySelectorAll('link[href]')].map(l => l.href), ...programNames()];
      const again = files.map(f => fetch(f, { cache: 'reload', credentials: 'same-origin' }).catch(() => {}));
      if (self.caches) {
        again.push(caches.keys().then(names => Promise.all(names.filter(n => n.startsWith('mazequiz-site'))
          .map(n => caches.delete(n)))).catch(() => {}));
      }
      Promise.all(again).finally(() => location.reload());
      return;
    }
    page.problem('The page\'s files are of two versions of the site (' + what + ' is not of version ' + siteVersion +
      '), also after a reload: reload the page again in a minute.');
  }
  function checkVersions() {
    if (!siteVersion) return;
    const v = page.versions();
    const names = [...document.scripts].filter(s => s.src).map(s => new URL(s.src).pathname.split('/').pop());
    const other = names.find(n => v.parts[n] !== siteVersion) || (v.style !== siteVersion ? 'page.css' : '') ||
      (v.program && v.program.script !== siteVersion ? 'mazequiz.js' : '') ||
      (v.program && v.program.wasm !== siteVersion ? 'mazequiz.wasm' : '');
    if (other) mixed(other);
    else if (v.program && window.name === ReloadMark) window.name = '';
  }
  window.addEventListener('DOMContentLoaded', checkVersions);
  // (the program's versions come with its start, below)
  function programVersions(versions) {
    programVersion = versions;
    checkVersions();
  }

  // ---- talking with the program's side: messages, and requests with an answer ----
  let port = null;
  const pending = new Map();
  let requestId = 0;
  const post = (message, transfer) => { if (port) port.postMessage(message, transfer || []); };
  // Asks the program's side for `op` (see program.js): a promise of its answer.
  page.call = (op, ...args) => new Promise((ok, fail) => {
    pending.set(++requestId, { ok, fail });
    post({ request: requestId, op, args });
  });
  // The program's file system (readFile, writeFile, readdir, mkdirTree,
  // unlink, analyzePath), as the uploads and the browser tests read it.
  page.fs = (op, ...args) => page.call('fs', op, ...args);
  page.flushFiles = () => page.call('flushFiles');

  // ---- the screen ----
  let pageScreen = null, inWorker = false, watcher = null;
  let programInWorker = false;
  page.screenInWorker = () => inWorker;
  page.programInWorker = () => programInWorker;
  function setBorder(rgb) {  // the page around the picture in the background colour
    const colour = '#' + (rgb & 0xFFFFFF).toString(16).padStart(6, '0');
    document.body.style.backgroundColor = colour;
    screenBox.style.backgroundColor = colour;
  }
  // What the canvas shows (RGBA), for the browser tests: a part of it now, or
  // each screen as it is drawn (`callback` null: no more); the screens drawn so far.
  page.shownPixels = (x, y, w, h) => (inWorker ? page.call('shownPixels', x, y, w, h) : pageScreen.read(x, y, w, h));
  page.watchFrames = callback => {
    watcher = callback;
    if (inWorker) page.call('watch', !!callback);
    else if (pageScreen) pageScreen.watch(callback);
  };
  page.framesDrawn = () => (inWorker ? page.call('framesDrawn') : Promise.resolve(pageScreen ? pageScreen.drawn : 0));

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
  document.getElementById('fullscreen').addEventListener('click', e => {
    e.currentTarget.blur();
    toggleFullscreen();
  });

  // ---- keys: every key the game takes goes to the program ----
  // What the page does with a keydown, at once (the program's key table,
  // which turns it into the game's keys, answers later): the same rule as
  // the program's. 0: the game's key, 1: full screen, 2: the browser's.
  function keyAction(key, modifiers) {
    const m = shared.modifiers, a = shared.actions;
    const altGraph = (modifiers & m.altGraph) !== 0;
    const alt = (modifiers & m.alt) !== 0 && !altGraph;
    const shortcut = (modifiers & (m.ctrl | m.meta)) !== 0 && !altGraph;
    if (key === 'F11' || (alt && key === 'Enter')) return a.fullscreen;
    if (shortcut || alt) return a.browser;
    if (shared.named.includes(key) || [...key].length === 1) return a.game;
    return a.browser;
  }
  page.keyAction = (key, modifiers) => keyAction(key, modifiers);  // for the browser tests
  // A key for the program (from the keyboard or the touch keys): its action.
  page.key = function (key, modifiers) {
    if (!shared) return 2;
    const action = keyAction(key, modifiers);
    if (action === shared.actions.game && page.ready) post({ key, modifiers });
    return action;
  };
  // The page's own controls (the bar's buttons, the problem box's OK): while
  // one has the focus, keys are the browser's (Tab moves on, Enter presses).
  // Tab, which the game does not use, goes from the game to them (Shift+Tab
  // to the last of them), and Tab after the last comes back to the game.
  const controls = () => [...document.querySelectorAll('#bar button, #problems button')].filter(b => b.offsetParent !== null);
  // (a dialog of the page, such as the PIN's, takes its keys too)
  const onControl = () => controls().includes(document.activeElement) || !!document.activeElement.closest('dialog[open]');
  page.focused = () => (document.activeElement === canvas ? 'canvas' : document.activeElement.id || document.activeElement.tagName);
  window.addEventListener('keydown', e => {
    audio.start();
    if (onControl()) return;
    if (e.key === 'Tab' && !e.ctrlKey && !e.altKey && !e.metaKey) {
      const list = controls();
      e.preventDefault();
      if (list.length) list[e.shiftKey ? list.length - 1 : 0].focus();
      return;
    }
    if (!page.ready || e.isComposing) return;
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

  // ---- sound (audio.js): the program's blocks, played on the audio clock;
  // the program is told that clock at each change of the context and every
  // half second while blocks come (it runs the clock on by the time between) ----
  const ClockEveryMs = 500;
  let clockToldAt = -1e9;
  const audio = mqAudio(always => {
    const now = performance.now();
    if (!always && now - clockToldAt < ClockEveryMs) return;
    clockToldAt = now;
    post({ audio: audio.reading() });
  });
  page.audio = audio;

  // ---- joystick: the first gamepad, stick and two buttons, read while the
  // program looks at the stick (a second after it last asked) and posted as
  // they change. Not before: a page that reads gamepads (or listens for them)
  // makes the browser poll the devices all the time. ----
  const PadEveryMs = 20, PadForMs = 1000;
  let padTimer = 0, padWantedAt = 0, lastPad = '';
  function readPad() {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    let pad = null;
    for (const p of pads) if (p && p.connected) { pad = p; break; }
    const now = pad ? { axes: Array.from(pad.axes), buttons: Array.from(pad.buttons, b => !!b.pressed) } : null;
    const text = JSON.stringify(now);
    if (text !== lastPad) {
      lastPad = text;
      post({ pad: now });
    }
    if (performance.now() - padWantedAt > PadForMs) {
      clearInterval(padTimer);
      padTimer = 0;
    }
  }
  function padWanted() {
    padWantedAt = performance.now();
    if (!padTimer) padTimer = setInterval(readPad, PadEveryMs);
    readPad();
  }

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
    // A problem takes the focus (Enter or Space closes the box, and the menu
    // gets neither), except from a game being played: its keys stay the
    // game's, and Tab reaches the box. A notice (an outcome) leaves the focus.
    if (kind === 'problem' && page.program !== 'mazequiz') document.getElementById('problems-read').focus();
  }
  page.problem = text => say(text, 'problem');
  page.notice = text => say(text, 'notice');  // an outcome the player should see, no problem
  // A button pressed with the mouse gives the keys back to the game; one
  // pressed from the keyboard keeps the focus (the player is among the controls).
  document.getElementById('bar').addEventListener('click', e => {
    if (e.detail > 0 && e.target.closest('button')) canvas.focus();
  });
  document.getElementById('problems-read').addEventListener('click', e => {
    e.currentTarget.blur();
    problemList.textContent = '';
    page.problems = [];
    problemBox.hidden = true;
    canvas.focus();
  });

  // A page closed right after a save still writes it back; a page put in the
  // background (where a phone may end it unasked) writes it at once too.
  window.addEventListener('pagehide', () => post({ flush: true }));
  document.addEventListener('visibilitychange', () => { if (document.hidden) post({ flush: true }); });

  // ---- what the program's side says ----
  function received(e) {
    const m = e.data;
    if (m.play) audio.play(m.play, m.start);
    else if (m.rows) pageScreen.draw(m.top, m.rows, m.colours);
    else if ('reply' in m) {
      const answer = pending.get(m.reply);
      pending.delete(m.reply);
      if (answer) { if ('error' in m) answer.fail(new Error(m.error)); else answer.ok(m.value); }
    } else if (m.state) {
      const started = m.state.starts !== page.starts;
      Object.assign(page, { program: m.state.program, ready: m.state.ready, starts: m.state.starts,
        idleSleeps: m.state.idleSleeps });
      saving = m.state.saving;
      if (started && (problemBox.hidden || page.program === 'mazequiz')) canvas.focus();
      page.site.stateChanged();
    } else if (m.frame) {
      if (watcher) watcher(m.frame, m.colours);
    } else if ('border' in m) setBorder(m.border);
    else if (m.silence) audio.silence();
    else if (m.wantPad) padWanted();
    else if (m.status) page.status(m.status);
    else if (m.pageTexts) page.useTexts(m.pageTexts);
    else if (m.problem) page.problem(m.problem);
    else if (m.notice) page.notice(m.notice);
    else if (m.logWritten) page.logWritten(m.logWritten);
    else if (m.download) page.download(m.download, m.blob);
    else if (m.shared) shared = m.shared;
    else if (m.programVersion) programVersions(m.programVersion);
    else if ('stored' in m) {
      // Kept when the browser clears space for other sites, where it allows that.
      if (m.stored && navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
      // Offline after the first visit (served sites only; the page in one
      // file needs no server), where the browser keeps anything for the site.
      if (m.stored && 'serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
        navigator.serviceWorker.register('sw.js').catch(e => console.warn('no offline copy: ' + e));
      }
      page.startUploads();
    }
  }

  // ---- the program: in a worker, or in the page where none starts ----
  const cannotLoad = e => page.problem('The program could not be loaded (' + e + '): reload the page.');
  // The served site's program (its script and its wasm) comes gzip-compressed
  // and is unpacked where it runs; a browser without DecompressionStream
  // takes the plain copies.
  const fileName = name => (typeof DecompressionStream === 'function' ? name + '.gz' : name) + (siteVersion ? '?v=' + siteVersion : '');
  function programNames() { return ['mazequiz.js', 'mazequiz.wasm'].map(fileName); }
  function fetched(name) {
    const file = fileName(name);
    return fetch(file, { credentials: 'same-origin' }).then(response => {
      if (!response.ok) throw new Error(file + ': ' + response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    });
  }
  // The page in one file carries its program inside, as text.
  const inside = document.getElementById('mq-program');
  const programFiles = inside ? Promise.resolve({ program: inside.textContent, wasm: null })
    : Promise.all([fetched('mazequiz.js'), fetched('mazequiz.wasm')]).then(([program, wasm]) => ({ program, wasm }));

  function begin(offscreen) {
    programFiles.then(files => {
      const languages = navigator.languages && navigator.languages.length ? [...navigator.languages] : [navigator.language || ''];
      const init = { params: { start: params.get('start') || '', pace: params.get('pace') || '', languages }, version: siteVersion,
        program: files.program, wasm: files.wasm, canvas: offscreen, audio: audio.reading() };
      const transfer = [offscreen, files.wasm, typeof files.program === 'string' ? null : files.program];
      post({ init }, transfer.filter(Boolean));
    }, cannotLoad);
  }
  // Where no worker can start (or draw): the program's side runs here, over
  // a channel, and the page draws.
  function runHere() {
    const channel = new MessageChannel();
    port = channel.port1;
    port.onmessage = received;
    window.mqZip = mqZipLibrary();
    window.mqStore = mqStoreLibrary();
    window.mqHost = mqProgramSide(channel.port2);
    pageScreen = mqPageScreen(canvas);
    if (watcher) pageScreen.watch(watcher);
    begin(null);
  }
  // The worker is made from the page's own functions, so the page in one
  // file needs no file of its own for it. It answers first whether it can
  // draw; the canvas goes to it then. One that never answers (a policy
  // against Blob scripts): the program runs in the page.
  function startWorker() {
    const source = "'use strict';\nvar mqZip = (" + mqZipLibrary + ")();\nvar mqStore = (" + mqStoreLibrary +
      ")();\n" + mqProgramScript() + '\nvar mqHost = mqProgramSide(self);\n';
    const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    const worker = new Worker(url);
    let answered = false;
    const giveUp = () => {
      if (answered) return;
      answered = true;
      URL.revokeObjectURL(url);
      worker.terminate();
      port = null;
      runHere();
    };
    worker.onerror = e => {
      e.preventDefault();
      // Before its answer: it cannot run here. After it: the program failed in it.
      if (answered) page.problem('The program stopped: ' + (e.message || 'an error in its worker') + ' (reload the page).');
      else giveUp();
    };
    worker.onmessage = e => {
      if (!e.data.hello) return received(e);
      if (answered) return;
      answered = true;
      URL.revokeObjectURL(url);  // the worker runs: its script is no longer needed
      programInWorker = true;
      let offscreen = null;
      if (e.data.canDraw && canvas.transferControlToOffscreen) {
        offscreen = canvas.transferControlToOffscreen();
        inWorker = true;
      } else {
        pageScreen = mqPageScreen(canvas);
        if (watcher) pageScreen.watch(watcher);
      }
      if (inWorker && watcher) page.call('watch', true);
      begin(offscreen);
    };
    port = worker;
    worker.postMessage({ hello: true });
    setTimeout(giveUp, 3000);
  }
  try {
    if (typeof Worker !== 'function') throw new Error('no workers');
    startWorker();
  } catch (e) {
    runHere();
  }

  page.site = mqSiteFiles(page, programFiles);
  mqFileButtons(page);
  mqTouchControls(page);
  mqUploads(page);
  return page;
})();
