// The game's screen on the page's canvas. The program's 320 x 200 colour
// numbers become canvas pixels in a worker that owns the canvas (an
// OffscreenCanvas): the page's own thread only copies the screen and posts
// it, and the browser shows each picture without a frame of the page. Where
// a browser cannot hand the canvas to a worker, the page draws it itself in
// its next animation frame.
'use strict';

// Paints screens into a 2D context, from the rows that changed: `rows` are
// the colour numbers of whole rows from row `top` on. Only they are mapped
// and put into the canvas (a chaser's step touches a few rows); a new
// palette redraws all. Runs in the worker (its text is the worker's script)
// or in the page.
function mqScreenPainter(context) {
  const image = context.createImageData(320, 200);
  const imageWords = new Uint32Array(image.data.buffer);
  const pixels = new Uint8Array(64000);
  let lastWords = null;
  return function paint(top, rows, colours) {
    pixels.set(rows, top * 320);
    // 0xRRGGBB as the canvas's bytes R, G, B, A (a little-endian word).
    const words = colours.map(c => (0xFF000000 | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)) >>> 0);
    const all = !lastWords || words.some((w, i) => w !== lastWords[i]);
    lastWords = words;
    const from = all ? 0 : top, to = all ? 200 : top + rows.length / 320;
    for (let x = from * 320, end = to * 320; x < end; ++x) imageWords[x] = words[pixels[x] & 3];
    if (to > from) context.putImageData(image, 0, 0, 0, from, 320, to - from);
  };
}

// The worker's side: the canvas comes first, then screens; a read request
// is answered with the canvas's pixels, and while watched each screen drawn
// is sent back (the browser tests compare them with the headless runner's).
function mqScreenWorker() {
  let context = null, paint = null, watched = false;
  const pixelsOf = (x, y, w, h) => context.getImageData(x, y, w, h).data;
  self.onmessage = e => {
    const m = e.data;
    if (m.hello) {
      // Whether this worker can draw in 2D at all (some browsers hand over a canvas but cannot).
      let canDraw = false;
      try {
        canDraw = typeof OffscreenCanvas === 'function' && !!new OffscreenCanvas(1, 1).getContext('2d');
      } catch (e) { /* cannot */ }
      self.postMessage({ hello: true, canDraw });
    } else if (m.canvas) {
      context = m.canvas.getContext('2d', { alpha: false });
      paint = mqScreenPainter(context);
    } else if (m.rows) {
      paint(m.top, m.rows, m.colours);
      if (watched) self.postMessage({ frame: pixelsOf(0, 0, 320, 200), colours: m.colours });
    } else if (m.read) {
      self.postMessage({ read: m.id, data: pixelsOf(...m.read) });
    } else if ('watch' in m) {
      watched = m.watch;
    }
  };
}

// The page's side: `show` hands over a screen (the colour numbers and the
// four colours as 0xRRGGBB), `read` gives a part of what the canvas shows,
// `watch` calls a function with each screen drawn (its RGBA pixels and its
// four colours). Only the rows that differ from the screen shown before are
// handed on, and a screen equal to it is not drawn again.
function mqScreen(canvas) {
  const screen = { drawn: 0, inWorker: false };
  const shown = new Uint8Array(64000), shown32 = new Uint32Array(shown.buffer);
  let shownColours = null;
  let worker = null, ready = false, watcher = null;
  let context = null, paint = null, frameRequested = false;
  let dirtyTop = 200, dirtyBottom = -1, dirtyColours = false;  // what the page's next frame draws
  const reads = new Map();
  let readId = 0;

  function drawn(rgba, colours) {
    ++screen.drawn;
    if (watcher) watcher(rgba(), colours);
  }
  // In the page: the rows changed since its last frame go to the canvas in the next animation frame.
  function drawHere() {
    frameRequested = false;
    if (dirtyBottom < dirtyTop && !dirtyColours) return;
    const top = dirtyBottom < dirtyTop ? 0 : dirtyTop, end = dirtyBottom < dirtyTop ? 0 : dirtyBottom + 1;
    dirtyTop = 200;
    dirtyBottom = -1;
    dirtyColours = false;
    paint(top, shown.subarray(top * 320, end * 320), shownColours);
    drawn(() => context.getImageData(0, 0, 320, 200).data, shownColours);
  }
  function frameHere() {
    if (ready && !frameRequested) {
      frameRequested = true;
      requestAnimationFrame(drawHere);
    }
  }
  function useThePage() {
    if (worker) worker.terminate();
    worker = null;
    context = canvas.getContext('2d', { alpha: false });
    paint = mqScreenPainter(context);
    ready = true;
    frameHere();
  }
  function post(top, end) {
    const rows = shown.slice(top * 320, end * 320);
    worker.postMessage({ top, rows, colours: shownColours }, [rows.buffer]);
    if (!watcher) ++screen.drawn;
  }

  // The worker is made from this file's own functions, so the page in one
  // file needs no file of its own for it; the canvas is handed over once the
  // worker answers, and the page draws itself when it does not.
  try {
    if (!canvas.transferControlToOffscreen || typeof Worker !== 'function') throw new Error('no OffscreenCanvas');
    const source = mqScreenPainter.toString() + '\n(' + mqScreenWorker.toString() + ')();\n';
    const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    worker = new Worker(url);
    worker.onerror = e => {
      e.preventDefault();
      URL.revokeObjectURL(url);
      if (!ready) useThePage();
    };
    worker.onmessage = e => {
      const m = e.data;
      if (m.hello) {
        URL.revokeObjectURL(url);  // the worker runs: its script is no longer needed
        if (!m.canDraw) {
          useThePage();
          return;
        }
        const offscreen = canvas.transferControlToOffscreen();
        worker.postMessage({ canvas: offscreen }, [offscreen]);
        screen.inWorker = ready = true;
        if (watcher) worker.postMessage({ watch: true });
        if (shownColours) post(0, 200);  // what came before the worker was there
      } else if (m.frame) {
        drawn(() => m.frame, m.colours);
      } else if ('read' in m) {
        reads.get(m.read)(m.data);
        reads.delete(m.read);
      }
    };
    worker.postMessage({ hello: true });
    // A worker that never answers (a page policy against Blob scripts): the page draws.
    setTimeout(() => { if (!ready) useThePage(); }, 3000);
  } catch (e) {
    useThePage();
  }

  screen.show = function (pixels, colours) {
    const now32 = new Uint32Array(pixels.buffer, pixels.byteOffset, 16000);
    let top = 200, bottom = -1;
    for (let y = 0; y < 200; ++y) {
      for (let x = y * 80, end = x + 80; x < end; ++x) {
        if (now32[x] !== shown32[x]) {
          if (top > y) top = y;
          bottom = y;
          break;
        }
      }
    }
    const newColours = !shownColours || colours.some((c, i) => c !== shownColours[i]);
    if (bottom < top && !newColours) return;
    if (bottom >= top) shown.set(pixels.subarray(top * 320, (bottom + 1) * 320), top * 320);
    shownColours = colours.slice();
    if (screen.inWorker) {
      post(bottom < top ? 0 : top, bottom + 1);
    } else {
      dirtyTop = Math.min(dirtyTop, top);
      dirtyBottom = Math.max(dirtyBottom, bottom);
      dirtyColours = dirtyColours || newColours;
      frameHere();
    }
  };
  screen.read = function (x, y, w, h) {
    if (!screen.inWorker) return Promise.resolve(ready ? context.getImageData(x, y, w, h).data : new Uint8ClampedArray(w * h * 4));
    return new Promise(resolve => {
      reads.set(++readId, resolve);
      worker.postMessage({ read: [x, y, w, h], id: readId });
    });
  };
  screen.watch = function (callback) {
    watcher = callback;
    if (screen.inWorker) worker.postMessage({ watch: !!callback });
  };
  return screen;
}
