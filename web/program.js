// The program's side of the page: what runs beside the program (mazequiz.js)
// in its own worker, off the page's thread. It gives the program `mqHost`,
// the functions the program calls: the screen (drawn here on the canvas the
// page handed over), the waits for input, the game folder in memory and in
// the browser's storage (store.js), the score lock, the sound's clock. The
// page (page.js) keeps what needs it: keys, touch, the gamepad, the sound
// itself, the buttons and the problem box; the two talk through `port`.
// Where no worker can start the same code runs in the page itself, over a
// message channel. Emscripten's runtime (FS, HEAPU8, ...) is global where the
// program runs.
'use strict';

function mqProgramSide(port) {
  const host = {};
  const SampleRate = 48000, DefaultContent = '/content';
  const MaxFileBytes = 1 << 20, MaxZipEntries = 500;
  const send = (message, transfer) => port.postMessage(message, transfer || []);
  let shared = null, Folder = '', store = null, params = {};

  // What the page shows of the program, sent to it as it changes.
  const state = { program: '', starts: 0, ready: false, idleSleeps: 0, saving: false };
  const publish = () => send({ state });
  host.problem = text => send({ problem: text });
  host.pageTexts = json => send({ pageTexts: JSON.parse(json) });
  host.notice = text => send({ notice: text });
  const status = text => send({ status: text });

  host.startWithGame = () => params.start === 'game';
  host.languages = () => params.languages;
  host.paceMs = () => parseFloat(params.pace) || 0;

  // ---- the screen: drawn here when the page handed over its canvas, else
  // the rows that changed go to the page, which draws them ----
  const rows = mqScreenRows();
  let context = null, paint = null, watched = false, drawn = 0, border = -1;
  function showScreen(pixels, colours) {
    const change = rows.change(pixels, colours);
    if (!change) return;
    if ((colours[0] & 0xFFFFFF) !== border) {
      border = colours[0] & 0xFFFFFF;
      send({ border });
    }
    ++drawn;
    if (paint) {
      paint(change.top, change.rows, change.colours);
      if (watched) send({ frame: context.getImageData(0, 0, 320, 200).data, colours: change.colours });
    } else {
      send({ rows: change.rows, top: change.top, colours: change.colours }, [change.rows.buffer]);
    }
  }
  // The program hands over each new screen before it sleeps.
  host.screenChanged = (pixels, rgb) => showScreen(HEAPU8.subarray(pixels, pixels + 64000), rgb);

  // ---- waits and keys ----
  let wake = null;
  host.inputOrTimeout = ms => new Promise(resolve => {
    ++state.idleSleeps;
    publish();
    const timer = setTimeout(() => { wake = null; resolve(); }, ms);
    wake = () => { clearTimeout(timer); wake = null; resolve(); };
  });
  const wakeUp = () => { if (wake) wake(); };
  let keyBuffer = 0;
  function keyName(name) {
    if (!keyBuffer) keyBuffer = _malloc(64);
    stringToUTF8(name, keyBuffer, 64);
    return keyBuffer;
  }
  function key(name, modifiers) {
    if (!state.ready) return;
    _mq_web_key(keyName(name), modifiers);
    queueMicrotask(wakeUp);
  }
  // Files were loaded: the running program ends and the menu starts with them.
  function requestMenu() {
    _mq_web_request_menu();
    wakeUp();
  }

  // ---- the gamepad, as the page last saw it (null: none); the page reads
  // it while the program asks (told again every half second) ----
  let pad = null, padAskedAt = -1e9;
  function askPad() {
    const now = performance.now();
    if (now - padAskedAt < 500) return;
    padAskedAt = now;
    send({ wantPad: true });
  }
  host.padAxis = axis => {
    askPad();
    return pad && pad.axes.length > axis ? pad.axes[axis] : NaN;
  };
  host.padButton = button => {
    askPad();
    return !!(pad && pad.buttons[button]);
  };

  // ---- sound: the blocks go to the page, which plays them on its audio
  // clock. The program's clock is that clock as the page last read it, run
  // on by the time since (both sides' times are on one scale, from
  // performance.timeOrigin); it never goes back. ----
  let reading = { clock: 0, at: 0, running: false }, lastClock = 0;  // the page's first comes with its settings
  host.audio = {
    clock() {
      const at = performance.timeOrigin + performance.now();
      lastClock = Math.max(lastClock, reading.clock + (at - reading.at) * (SampleRate / 1000));
      return lastClock;
    },
    isRunning: () => reading.running,
    play(samples, start) {
      const copy = samples.slice();
      send({ play: copy, start }, [copy.buffer]);
    },
    silence: () => send({ silence: true }),
  };

  // ---- the game folder ----
  // The program saved `name` (relative to the folder): written back to the storage.
  host.fileChanged = function (name) {
    store.changed(name);
    if (name.startsWith('logs/')) send({ logWritten: name });
    if (name.toLowerCase() === 'report.html') {
      // A report the menu saved goes to the player's downloads: there is no folder to open it from.
      send({ download: 'report.html', blob: new Blob([FS.readFile(Folder + '/' + name)], { type: 'text/html' }) });
      host.notice('report.html is in your downloads: open it to print it.');
    }
  };
  host.storageProblem = name => (store ? store.failure(name) : '');
  const flushFiles = () => (store ? store.flush() : Promise.resolve());
  function savingChanged() {
    const saving = !!store && store.saving();
    if (saving === state.saving) return;
    state.saving = saving;
    publish();
  }

  // The score table's lock, shared by every tab of the site: held while the
  // game reads the table again, puts the new entry in and saves it; released
  // once the saved table is kept.
  // A browser that refuses the lock (site data blocked) plays on without it:
  // its tabs share no storage then, so there is nothing to guard.
  let releaseScores = null;
  host.lockScores = async function () {
    if (navigator.locks) {
      await new Promise(held => {
        try {
          navigator.locks.request('mazequiz-scores' + Folder, () => new Promise(release => {
            releaseScores = release;
            held();
          })).catch(held);
        } catch (e) {
          held();
        }
      });
    }
    await store.pull().catch(() => {});
  };
  // A new file's name, claimed for this tab (false: another tab has it).
  host.claimNewFile = name => store.claim(name);
  host.unlockScores = function () {
    const release = releaseScores;
    releaseScores = null;
    if (release) flushFiles().finally(release);
  };

  // ---- the programs ----
  let errors = [];  // what the program wrote to standard error since it started
  host.programStarted = function (name, logProblem) {
    errors = [];
    // The menu says it too, in its status line.
    if (logProblem) host.problem('The last game\'s play log is incomplete: ' + logProblem);
    state.program = name;
    ++state.starts;
    state.ready = true;
    publish();
    status(name === 'mazequiz' ? 'The game' : 'The menu');
  };
  // The program shows an error on its screen: its message goes on the page too.
  host.fatalShown = function () {
    if (errors.length) host.problem('The program stopped: ' + errors.join(' '));
    errors = [];
  };
  host.programEnded = function (status_) {
    if (status_ !== 0) host.fatalShown();
    // A program that ended by itself leaves a black screen, not its last
    // picture (which would look like a menu that no longer answers); an
    // error's message stays.
    if (status_ === 0) showScreen(new Uint8Array(64000), [0, 0, 0, 0]);
    status(status_ === 0 ? 'The program has ended: press a key to start the menu again.'
      : 'The program stopped with an error: press a key to start the menu again.');
  };
  function programError(text) {
    console.warn(text);
    if (errors.length < 20) errors.push(text);
  }

  // ---- the page's file buttons ----
  // Every file of a folder (and of its logs/): [{name, data}], names relative.
  function folderFiles(dir, prefix) {
    const files = [];
    for (const name of FS.readdir(dir).sort()) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      if (FS.isDir(FS.stat(path).mode)) files.push(...folderFiles(path, prefix + name + '/'));
      else files.push({ name: prefix + name, data: FS.readFile(path) });
    }
    return files;
  }

  // Plain file names only (the picker gives no folders): nothing can land outside the game folder.
  const safeName = name => /^[A-Za-z0-9][A-Za-z0-9_.-]{0,63}$/.test(name) && !name.includes('..');

  // A chosen file's place in the game folder: its plain name, or logs/ and the
  // name for a play log of a downloaded zip; null for anything else. A name
  // that differs from a file of the folder only in case is that file's name
  // (the game finds files in any case, so both would be one file to it).
  function folderPath(name) {
    const parts = name.split(/[\\/]/);
    const base = parts[parts.length - 1];
    if (!safeName(base)) return null;
    const dir = parts.length > 1 && parts[parts.length - 2] === 'logs' ? 'logs/' : '';
    const here = Folder + '/' + dir;
    const existing = FS.analyzePath(here).exists ? FS.readdir(here).find(n => n.toLowerCase() === base.toLowerCase()) : null;
    return dir + (existing || base);
  }

  // The game's own reading of a data file: '' when it takes it, else its message.
  function gameProblem(path, data) {
    const at = _malloc(Math.max(1, data.length));
    HEAPU8.set(data, at);
    const size = path.length * 4 + 1, name = _malloc(size);
    stringToUTF8(path, name, size);
    const problem = UTF8ToString(_mq_web_check_file(name, at, data.length));
    _free(name);
    _free(at);
    return problem;
  }

  // ---- the teacher's PIN before her files are replaced, read as the menu
  // reads it: a menu.cfg with a PIN record is locked whatever else is
  // damaged in it; a damaged record, or a menu.cfg not readable, locks too ----
  // The last record ('' none, '?' one not readable).
  function pinRecord() {
    const name = FS.readdir(Folder).find(n => n.toLowerCase() === 'menu.cfg');
    let record = '', text;
    try {
      text = name ? new TextDecoder().decode(FS.readFile(Folder + '/' + name)) : '';
    } catch (e) {
      return '?';
    }
    for (const line of text.split('\n')) {
      const m = /^[ \t\r]*teacher_pin[ \t\r]*=[ \t\r]*(.*?)[ \t\r]*$/.exec(line);
      if (m) record = m[1] || '?';
    }
    return record;
  }
  const hexBytes = s => (/^([0-9a-f]{2})*$/i.test(s) ? Uint8Array.from(s.match(/../g) || [], h => parseInt(h, 16)) : null);
  function parsedPin(record) {
    const [scheme, rounds, salt, hash, more] = record.split('$').map((part, i) => (i === 2 || i === 3 ? hexBytes(part) : part));
    const iterations = /^[0-9]+$/.test(rounds) ? Number(rounds) : 0;
    return scheme === 'pbkdf2-sha256' && more === undefined && iterations >= 1 && iterations <= 1e7 && salt &&
      salt.length >= 8 && hash && hash.length === 32 ? { iterations, salt, hash } : null;
  }
  // What the page does first: 'none', 'ask' or 'locked'.
  const pinState = () => (!pinRecord() ? 'none' : parsedPin(pinRecord()) ? 'ask' : 'locked');
  // Runs `replace` when no PIN is set or `pin` is it; else says why not.
  async function withPin(pin, replace) {
    const record = pinRecord(), p = record && parsedPin(record), subtle = self.crypto && crypto.subtle;
    let refusal = !record ? '' : !p ? 'Locked: the PIN in menu.cfg is damaged'
      : !pin ? 'Only the teacher may replace these files: the teacher\'s PIN is needed.'
      : !subtle ? 'This browser checks no PIN on a page served over plain http: the files are left unchanged.' : null;
    if (refusal === null) {
      const key = await subtle.importKey('raw', new TextEncoder().encode(pin), 'PBKDF2', false, ['deriveBits']);
      const bits = new Uint8Array(await subtle.deriveBits({ name: 'PBKDF2', hash: 'SHA-256', iterations: p.iterations,
        salt: p.salt }, key, 256));
      refusal = bits.reduce((d, b, i) => d | (b ^ p.hash[i]), 0) ? 'Wrong PIN: only the teacher may go on' : '';
      if (refusal) await new Promise(go => setTimeout(go, 1000));  // slows guessing down, as in the menu
    }
    if (!refusal) return replace();
    host.problem(refusal);
    return { refused: refusal };
  }

  // Load files: the chosen files (File objects) go in one by one; the
  // outcome of each is said in the page's problem box.
  async function loadFiles(files) {
    const loaded = [], refused = [];
    const chosen = [];
    for (const file of files) {
      if (/\.zip$/i.test(file.name)) {
        try {
          if (file.size > 64 * MaxFileBytes) throw new Error('larger than 64 MB');
          const entries = await mqZip.unzip(new Uint8Array(await file.arrayBuffer()), MaxFileBytes, MaxZipEntries);
          chosen.push(...entries.map(e => ({ name: e.name, data: e.data, problem: e.problem && e.problem + ' (in ' + file.name + ')' })));
        } catch (e) {
          refused.push(file.name + ': ' + e.message);
        }
      } else if (file.size > MaxFileBytes) {
        refused.push(file.name + ': too large');
      } else {
        chosen.push({ name: file.name, data: new Uint8Array(await file.arrayBuffer()), problem: '' });
      }
    }
    for (const f of chosen) {
      const path = folderPath(f.name);
      let problem = f.problem || (!path ? 'not a plain file name' : f.data.length > MaxFileBytes ? 'too large' : '');
      if (!problem) {
        const game = gameProblem(path.replace(/^logs\//, ''), f.data);
        if (game) problem = 'the game cannot read it ("' + game + '")';
      }
      if (problem) {
        refused.push(f.name + ': ' + problem);
        continue;
      }
      FS.mkdirTree(Folder + '/' + path.slice(0, path.lastIndexOf('/') + 1));
      FS.writeFile(Folder + '/' + path, f.data);
      host.fileChanged(path);
      loaded.push(path === f.name ? path : path + ' (from ' + f.name + ')');
    }
    if (loaded.length) host.notice('Loaded: ' + loaded.join(', ') + '.');
    if (refused.length) {
      host.problem('Not loaded (plain file names of at most 64 letters, digits, . _ -, up to 1 MB each; ' +
        `a zip of at most ${MaxZipEntries} files): ` + refused.join('; ') + '.');
    }
    if (loaded.length) requestMenu();
    return { loaded, refused };
  }

  // Back to the files the page came with, keeping the high scores and the play logs.
  function resetContent() {
    const kept = name => name.toLowerCase() === 'his.txt';
    for (const name of FS.readdir(Folder)) {
      const path = Folder + '/' + name;
      if (name === '.' || name === '..' || kept(name) || FS.isDir(FS.stat(path).mode)) continue;
      FS.unlink(path);
      host.fileChanged(name);
    }
    for (const name of FS.readdir(DefaultContent)) {
      if (name.startsWith('.') || (kept(name) && FS.readdir(Folder).some(kept))) continue;
      FS.writeFile(Folder + '/' + name, FS.readFile(DefaultContent + '/' + name));
      host.fileChanged(name);
    }
    host.notice('The default content is back; high scores and play logs are kept.');
    requestMenu();
  }

  // The teacher's files the site carries (the page fetched them): the ones
  // changed on the server since the folder last took them go in, checked as
  // Load files checks them, and the menu starts again with them. Never under
  // a game being played: the page hands them over again at the next menu.
  async function takeSiteFiles(answers, fresh) {
    function check(name, data) {
      if (data.length > MaxFileBytes) return 'larger than 1 MB';
      const problem = gameProblem(name, data);
      return problem ? 'the game cannot read it ("' + problem + '")' : '';
    }
    const outcome = await store.takeSite(answers, { fresh, check, defaults: DefaultContent,
      mayChange: () => state.program === 'utility' });
    if (outcome.refused && outcome.refused.length) {
      host.problem('Not taken from the site\'s topics folder: ' + outcome.refused.join('; ') + '.');
    }
    if (outcome.taken && outcome.taken.length) requestMenu();
    return outcome;
  }

  // ---- what the page asks for, each with an answer ----
  const requests = {
    // The program's file system, for the page's uploads and the browser tests.
    fs(op, ...args) {
      if (!['readFile', 'writeFile', 'readdir', 'mkdirTree', 'unlink', 'analyzePath'].includes(op)) {
        throw new Error('no such file operation: ' + op);
      }
      // What a path holds, without the file system's own objects (they cannot be posted).
      if (op === 'analyzePath') return { exists: FS.analyzePath(args[0]).exists };
      return FS[op](...args);
    },
    fileChanged: name => host.fileChanged(name),
    lockScores: () => host.lockScores(),
    unlockScores: () => host.unlockScores(),
    flushFiles,
    waiting: (op, item) => store.waiting(op, item),
    pinState,
    // The PIN the teacher typed goes no further than its check.
    loadFiles: (files, pin) => withPin(pin, () => loadFiles(files)),
    resetContent: pin => withPin(pin, resetContent),
    siteFiles: (answers, fresh) => takeSiteFiles(answers, fresh),
    zipFolder: () => mqZip.zip(folderFiles(Folder, '')),
    keyAction: (name, modifiers) => _mq_web_key_action(keyName(name), modifiers),
    framesDrawn: () => drawn,
    shownPixels: (x, y, w, h) => context.getImageData(x, y, w, h).data,
    watch(on) { watched = on; },
  };
  async function answer(m) {
    try {
      send({ reply: m.request, value: await requests[m.op](...m.args) });
    } catch (e) {
      send({ reply: m.request, error: String(e && e.message || e) });
    }
  }

  // ---- starting: the page's settings, its canvas (or none) and the program ----
  function start(init) {
    params = init.params;
    reading = init.audio;
    lastClock = 0;
    if (init.canvas) {
      context = init.canvas.getContext('2d', { alpha: false });
      paint = mqScreenPainter(context);
    }
    self.Module = {
      preRun: [() => {
        shared = JSON.parse(UTF8ToString(_mq_web_page_values()));
        Folder = shared.folder;
        send({ shared });
        store = mqStore.create(Folder, host.problem, savingChanged);
        addRunDependency('game-folder');
        store.open().finally(() => {
          removeRunDependency('game-folder');
          send({ stored: store.available() });
        });
      }],
      print: text => console.log(text),
      printErr: programError,
    };
    // The versions the program's two files carry (the served site's build stamps them), for the page's check.
    const versions = {};
    const told = () => { if (init.version && 'script' in versions && 'wasm' in versions) send({ programVersion: versions }); };
    if (init.wasm) {
      self.Module.instantiateWasm = (imports, receive) => {
        unpacked(init.wasm).then(bytes => WebAssembly.instantiate(bytes, imports))
          .then(result => {
            const section = WebAssembly.Module.customSections(result.module, 'mq-version')[0];
            versions.wasm = section ? new TextDecoder().decode(section) : '';
            told();
            receive(result.instance, result.module);
          }, cannotLoad);
        return {};  // the program's exports come later, through `receive`
      };
    }
    const text = typeof init.program === 'string' ? Promise.resolve(init.program)
      : unpacked(init.program).then(bytes => new TextDecoder().decode(bytes));
    // Run in the global scope, as a script of its own would be.
    text.then(source => {
      (0, eval)(source);
      versions.script = self.mqProgramVersion || '';
      told();
    }, cannotLoad);
  }
  const cannotLoad = e => host.problem('The program could not be loaded (' + e + '): reload the page.');
  // The served program comes gzip-compressed (a quarter of the bytes from a
  // server that does not compress); a server that unpacked it already
  // (Content-Encoding) handed over the file itself.
  function unpacked(bytes) {
    const data = new Uint8Array(bytes);
    if (data[0] !== 0x1f || data[1] !== 0x8b || typeof DecompressionStream !== 'function') return Promise.resolve(data);
    return new Response(new Blob([data]).stream().pipeThrough(new DecompressionStream('gzip'))).arrayBuffer();
  }

  port.onmessage = e => {
    const m = e.data;
    if (m.key) key(m.key, m.modifiers);
    else if ('request' in m) answer(m);
    else if ('pad' in m) pad = m.pad;
    else if (m.audio) reading = m.audio;
    else if (m.flush) flushFiles();
    else if (m.hello) send({ hello: true, canDraw: canDraw() });
    else if (m.init) start(m.init);
  };
  // Whether this side can draw in 2D on a canvas handed to it.
  function canDraw() {
    try {
      return typeof OffscreenCanvas === 'function' && !!new OffscreenCanvas(1, 1).getContext('2d');
    } catch (e) {
      return false;
    }
  }
  return host;
}
