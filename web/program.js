// The program's side of the page: what runs beside the program (mazequiz.js)
// in its own worker, off the page's thread. It gives the program `mqHost`,
// the functions the program calls, made of parts in files of their own: the
// screen, drawn here on the canvas the page handed over (screen.js), the
// sound's clock (audio.js), the waits for input (input.js), the game folder
// in memory and in the browser's storage with the score lock (folder.js),
// the file buttons' work (loading.js) and the teacher's PIN (pin.js). The
// page (page.js) keeps what needs it: keys, touch, the gamepad, the sound
// itself, the buttons and the problem box; the two talk through `port`.
// Where no worker can start the same code runs in the page itself, over a
// message channel. Emscripten's runtime (FS, HEAPU8, ...) is global where the
// program runs.
'use strict';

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
