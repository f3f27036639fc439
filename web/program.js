// The program's side of the page: what runs beside the program (mazequiz.js)
// in its own worker, off the page's thread. It gives the program `mqHost`,
// the functions the program calls, made of parts of one subject each: the
// screen, drawn here on the canvas the page handed over (`mqProgramScreen`,
// screen.js), the sound's clock (`mqProgramSound`, audio.js), and below the
// waits for input, the game folder in memory and in the browser's storage
// with the score lock, the file buttons' work and the teacher's PIN. The
// page (page.js) keeps what needs it: keys, touch, the gamepad, the sound
// itself, the buttons and the problem box; the two talk through `port`.
// Where no worker can start the same code runs in the page itself, over a
// message channel. Emscripten's runtime (FS, HEAPU8, ...) is global where the
// program runs.
'use strict';

// The program's input, on its side of the page: the waits that a key (or
// loaded files) ends early, the keys the page posts, and the gamepad as the
// page last saw it. `idle` is told of each wait that sleeps until input.
function mqProgramInput(send, idle) {
  const input = {};

  let wake = null;
  input.inputOrTimeout = ms => new Promise(resolve => {
    idle();
    const timer = setTimeout(() => { wake = null; resolve(); }, ms);
    wake = () => { clearTimeout(timer); wake = null; resolve(); };
  });
  const wakeUp = () => { if (wake) wake(); };

  // A key's name in the program's memory, in one buffer kept for them all.
  let keyBuffer = 0;
  function keyName(name) {
    if (!keyBuffer) keyBuffer = _malloc(64);
    stringToUTF8(name, keyBuffer, 64);
    return keyBuffer;
  }
  input.key = function (name, modifiers) {
    _mq_web_key(keyName(name), modifiers);
    queueMicrotask(wakeUp);
  };
  input.keyAction = (name, modifiers) => _mq_web_key_action(keyName(name), modifiers);
  // Files were loaded: the running program ends and the menu starts with them.
  input.requestMenu = function () {
    _mq_web_request_menu();
    wakeUp();
  };

  // The gamepad (null: none): the page reads it while the program asks
  // (told again every half second) and posts it as it changes.
  let pad = null, padAskedAt = -1e9;
  function askPad() {
    const now = performance.now();
    if (now - padAskedAt < 500) return;
    padAskedAt = now;
    send({ wantPad: true });
  }
  input.padAxis = axis => {
    askPad();
    return pad && pad.axes.length > axis ? pad.axes[axis] : NaN;
  };
  input.padButton = button => {
    askPad();
    return !!(pad && pad.buttons[button]);
  };
  input.padSeen = seen => { pad = seen; };

  return input;
}

// The game folder, on the program's side of the page: the program's files in
// memory (Emscripten's FS at `path`), written back to the browser's storage
// (store.js) as the program saves them, and the score table's lock, shared by
// every tab of the site. `say` has the page's problem box and notices;
// `savingChanged(saving)` is told when the write-back starts or ends.
function mqGameFolder(send, say, savingChanged) {
  const folder = { path: '', store: null };

  // Opens the folder's storage; the promise ends when its files are in memory.
  let saving = false;
  folder.open = function (path) {
    folder.path = path;
    folder.store = mqStore.create(path, say.problem, () => {
      const now = folder.store.saving();
      if (now !== saving) savingChanged(saving = now);
    });
    return folder.store.open();
  };

  // The program saved `name` (relative to the folder): written back to the storage.
  folder.fileChanged = function (name) {
    folder.store.changed(name);
    if (name.startsWith('logs/')) send({ logWritten: name });
    if (name.toLowerCase() === 'report.html') {
      // A report the menu saved goes to the player's downloads: there is no folder to open it from.
      send({ download: 'report.html', blob: new Blob([FS.readFile(folder.path + '/' + name)], { type: 'text/html' }) });
      say.notice('report.html is in your downloads: open it to print it.');
    }
  };
  folder.storageProblem = name => (folder.store ? folder.store.failure(name) : '');
  folder.flush = () => (folder.store ? folder.store.flush() : Promise.resolve());

  // The score table's lock: held while the game reads the table again, puts
  // the new entry in and saves it; released once the saved table is kept.
  // A browser that refuses the lock (site data blocked) plays on without it:
  // its tabs share no storage then, so there is nothing to guard.
  let releaseScores = null;
  folder.lockScores = async function () {
    if (navigator.locks) {
      await new Promise(held => {
        try {
          navigator.locks.request('mazequiz-scores' + folder.path, () => new Promise(release => {
            releaseScores = release;
            held();
          })).catch(held);
        } catch (e) {
          held();
        }
      });
    }
    await folder.store.pull().catch(() => {});
  };
  folder.unlockScores = function () {
    const release = releaseScores;
    releaseScores = null;
    if (release) folder.flush().finally(release);
  };
  // A new file's name, claimed for this tab (false: another tab has it).
  folder.claimNewFile = name => folder.store.claim(name);

  return folder;
}

// The page's file buttons, on the program's side: Load files (each file
// checked by the game's own reading before it goes into the game folder),
// Reset to the default content, and the folder's files for a zip.
// Also the teacher's files the site carries. `say` has the page's problem
// box and notices; `requestMenu` ends the running program so that the menu
// starts with the new files; `inMenu` tells whether the menu runs.
function mqFolderLoading(folder, say, requestMenu, inMenu) {
  const DefaultContent = '/content';
  const MaxFileBytes = 1 << 20, MaxZipEntries = 500;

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
    const here = folder.path + '/' + dir;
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
      FS.mkdirTree(folder.path + '/' + path.slice(0, path.lastIndexOf('/') + 1));
      FS.writeFile(folder.path + '/' + path, f.data);
      folder.fileChanged(path);
      loaded.push(path === f.name ? path : path + ' (from ' + f.name + ')');
    }
    if (loaded.length) say.notice('Loaded: ' + loaded.join(', ') + '.');
    if (refused.length) {
      say.problem('Not loaded (plain file names of at most 64 letters, digits, . _ -, up to 1 MB each; ' +
        `a zip of at most ${MaxZipEntries} files): ` + refused.join('; ') + '.');
    }
    if (loaded.length) requestMenu();
    return { loaded, refused };
  }

  // Back to the files the page came with, keeping the high scores and the play logs.
  function resetContent() {
    const kept = name => name.toLowerCase() === 'his.txt';
    for (const name of FS.readdir(folder.path)) {
      const path = folder.path + '/' + name;
      if (name === '.' || name === '..' || kept(name) || FS.isDir(FS.stat(path).mode)) continue;
      FS.unlink(path);
      folder.fileChanged(name);
    }
    for (const name of FS.readdir(DefaultContent)) {
      if (name.startsWith('.') || (kept(name) && FS.readdir(folder.path).some(kept))) continue;
      FS.writeFile(folder.path + '/' + name, FS.readFile(DefaultContent + '/' + name));
      folder.fileChanged(name);
    }
    say.notice('The default content is back; high scores and play logs are kept.');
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
    const outcome = await folder.store.takeSite(answers, { fresh, check, defaults: DefaultContent, mayChange: inMenu });
    if (outcome.refused && outcome.refused.length) {
      say.problem('Not taken from the site\'s topics folder: ' + outcome.refused.join('; ') + '.');
    }
    if (outcome.taken && outcome.taken.length) requestMenu();
    return outcome;
  }

  return { loadFiles, resetContent, takeSiteFiles, zip: () => mqZip.zip(folderFiles(folder.path, '')) };
}

// The teacher's PIN before her files are replaced, on the program's side,
// read as the menu reads it: a menu.cfg with a PIN record is locked whatever
// else is damaged in it; a damaged record, or a menu.cfg not readable, locks
// too. The PIN is checked with WebCrypto's PBKDF2 and kept nowhere.
function mqTeacherPin(folder, problem) {
  // The last record ('' none, '?' one not readable).
  function pinRecord() {
    const name = FS.readdir(folder.path).find(n => n.toLowerCase() === 'menu.cfg');
    let record = '', text;
    try {
      text = name ? new TextDecoder().decode(FS.readFile(folder.path + '/' + name)) : '';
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
  return {
    // What the page does first: 'none', 'ask' or 'locked'.
    state: () => (!pinRecord() ? 'none' : parsedPin(pinRecord()) ? 'ask' : 'locked'),
    // Runs `replace` when no PIN is set or `pin` is it; else says why not.
    async withPin(pin, replace) {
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
      problem(refusal);
      return { refused: refusal };
    },
  };
}

// The program's side as the text of one script, for its worker.
function mqProgramScript() {
  return [mqScreenPainter, mqScreenRows, mqProgramScreen, mqProgramSound, mqProgramInput, mqGameFolder,
    mqFolderLoading, mqTeacherPin, mqProgramSide].join('\n');
}

function mqProgramSide(port) {
  const host = {};
  const send = (message, transfer) => port.postMessage(message, transfer || []);
  let params = {};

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

  // The program hands over each new screen before it sleeps.
  const screen = mqProgramScreen(send);
  host.screenChanged = (pixels, rgb) => screen.show(HEAPU8.subarray(pixels, pixels + 64000), rgb);

  const sound = mqProgramSound(send);
  host.audio = sound;

  const input = mqProgramInput(send, () => {
    ++state.idleSleeps;
    publish();
  });
  host.inputOrTimeout = input.inputOrTimeout;
  host.padAxis = input.padAxis;
  host.padButton = input.padButton;

  const folder = mqGameFolder(send, host, saving => {
    state.saving = saving;
    publish();
  });
  host.fileChanged = folder.fileChanged;
  host.storageProblem = folder.storageProblem;
  host.lockScores = folder.lockScores;
  host.unlockScores = folder.unlockScores;
  host.claimNewFile = folder.claimNewFile;

  const loading = mqFolderLoading(folder, host, input.requestMenu, () => state.program === 'utility');
  const pin = mqTeacherPin(folder, host.problem);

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
    if (status_ === 0) screen.show(new Uint8Array(64000), [0, 0, 0, 0]);
    status(status_ === 0 ? 'The program has ended: press a key to start the menu again.'
      : 'The program stopped with an error: press a key to start the menu again.');
  };
  function programError(text) {
    console.warn(text);
    if (errors.length < 20) errors.push(text);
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
    flushFiles: folder.flush,
    waiting: (op, item) => folder.store.waiting(op, item),
    pinState: pin.state,
    // The PIN the teacher typed goes no further than its check.
    loadFiles: (files, typed) => pin.withPin(typed, () => loading.loadFiles(files)),
    resetContent: typed => pin.withPin(typed, loading.resetContent),
    siteFiles: loading.takeSiteFiles,
    zipFolder: loading.zip,
    keyAction: input.keyAction,
    framesDrawn: screen.drawn,
    shownPixels: screen.pixels,
    watch: screen.watch,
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
    sound.read(init.audio);
    if (init.canvas) screen.attach(init.canvas);
    self.Module = {
      preRun: [() => {
        const shared = JSON.parse(UTF8ToString(_mq_web_page_values()));
        send({ shared });
        addRunDependency('game-folder');
        folder.open(shared.folder).finally(() => {
          removeRunDependency('game-folder');
          send({ stored: folder.store.available() });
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
    if (m.key) {
      if (state.ready) input.key(m.key, m.modifiers);
    } else if ('request' in m) answer(m);
    else if ('pad' in m) input.padSeen(m.pad);
    else if (m.audio) sound.read(m.audio);
    else if (m.flush) folder.flush();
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
