// The game's screen on the page's canvas. The program's 320 x 200 colour
// numbers become canvas pixels where the program runs: its worker owns the
// canvas (an OffscreenCanvas), and the browser shows each picture without a
// frame of the page. Where a browser cannot hand the canvas to a worker,
// the rows that changed come to the page, which draws them in its next
// animation frame.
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

// The screen last handed on: `change` takes the next one (the colour numbers
// and the four colours as 0xRRGGBB) and gives the rows that differ from it
// ({top, rows, colours}; all rows when the colours changed), or null when it
// is the same screen.
function mqScreenRows() {
  const shown = new Uint8Array(64000), shown32 = new Uint32Array(shown.buffer);
  let shownColours = null;
  return {
    change(pixels, colours) {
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
      if (bottom < top && !newColours) return null;
      if (bottom >= top) shown.set(pixels.subarray(top * 320, (bottom + 1) * 320), top * 320);
      shownColours = colours.slice();
      const from = newColours ? 0 : top, to = newColours ? 200 : bottom + 1;
      return { top: from, rows: shown.slice(from * 320, to * 320), colours: shownColours };
    },
  };
}

// The page's drawing, where the program cannot draw itself: `draw` takes
// rows as `change` gives them, the canvas shows them in the next animation
// frame. `read` gives a part of what the canvas shows, `watch` calls a
// function with each screen drawn (its RGBA pixels and its four colours).
function mqPageScreen(canvas) {
  const screen = { drawn: 0 };
  const context = canvas.getContext('2d', { alpha: false });
  const paint = mqScreenPainter(context);
  const shown = new Uint8Array(64000);
  let colours = null, watcher = null, frameRequested = false;
  let dirtyTop = 200, dirtyBottom = -1;
  function drawNow() {
    frameRequested = false;
    if (dirtyBottom < dirtyTop) return;
    paint(dirtyTop, shown.subarray(dirtyTop * 320, (dirtyBottom + 1) * 320), colours);
    dirtyTop = 200;
    dirtyBottom = -1;
    ++screen.drawn;
    if (watcher) watcher(context.getImageData(0, 0, 320, 200).data, colours);
  }
  screen.draw = function (top, rows, newColours) {
    shown.set(rows, top * 320);
    colours = newColours;
    dirtyTop = Math.min(dirtyTop, top);
    dirtyBottom = Math.max(dirtyBottom, top + rows.length / 320 - 1);
    if (!frameRequested) {
      frameRequested = true;
      requestAnimationFrame(drawNow);
    }
  };
  screen.read = (x, y, w, h) => Promise.resolve(context.getImageData(x, y, w, h).data);
  screen.watch = callback => { watcher = callback; };
  return screen;
}

// The screen on the program's side: drawn there when the page handed over
// its canvas (`attach`), else the rows that changed go to the page, which
// draws them. The border takes the first colour; `watch` sends each screen
// drawn back to the page too (for the browser tests).
function mqProgramScreen(send) {
  const rows = mqScreenRows();
  let context = null, paint = null, watched = false, drawn = 0, border = -1;
  return {
    attach(canvas) {
      context = canvas.getContext('2d', { alpha: false });
      paint = mqScreenPainter(context);
    },
    show(pixels, colours) {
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
    },
    drawn: () => drawn,
    pixels: (x, y, w, h) => context.getImageData(x, y, w, h).data,
    watch(on) { watched = on; },
  };
}
