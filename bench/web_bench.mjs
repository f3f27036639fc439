// The browser's processor time while playing and in the idle menu, the
// renderer's and all of chromium's, and the main thread's busy share; the
// same for a bare page whose worker only wakes up as often as the program's
// did and draws as many screens through the page's own screen code (what
// chromium costs for that much, with no game and no sound); the site's bytes
// over the wire from the README's plain server.
// MQ_BENCH_THREADS=1 also prints the renderer's threads and chromium's processes by kind.
//   node bench/web_bench.mjs SITE_DIR [SECONDS]
// Run through bench/web_bench.sh, which prints the desktop's figures beside these.
import { mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { sleep, serve, launch, siteFiles } from '../tests/web/harness.mjs';

const siteDir = resolve(process.argv[2] || 'build-web/site');
const seconds = Number(process.argv[3] || 60);
const work = mkdtempSync(join(tmpdir(), 'mazequiz-web-bench-'));
const hz = 100;  // the kernel's clock ticks in /proc/PID/stat (CLK_TCK)

// Processor ticks of chromium's processes, by process: {t, renderer, threads}
// (the renderer's threads by name, for seeing where its time goes).
function ticks(rootPid) {
  const children = new Map();
  const stats = new Map();
  for (const d of readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = readFileSync(`/proc/${d}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(f[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(d));
      stats.set(Number(d), { t: Number(f[11]) + Number(f[12]), cmd: readFileSync(`/proc/${d}/cmdline`, 'utf8') });
    } catch (e) { /* ended meanwhile */ }
  }
  const out = new Map();
  const walk = pid => {
    const s = stats.get(pid);
    if (s) {
      const renderer = s.cmd.includes('--type=renderer');
      const threads = {};
      if (renderer) {
        try {
          for (const t of readdirSync(`/proc/${pid}/task`)) {
            const st = readFileSync(`/proc/${pid}/task/${t}/stat`, 'utf8');
            const f = st.slice(st.lastIndexOf(')') + 2).split(' ');
            const name = st.slice(st.indexOf('(') + 1, st.lastIndexOf(')'));
            threads[name] = (threads[name] || 0) + Number(f[11]) + Number(f[12]);
          }
        } catch (e) { /* ended meanwhile */ }
      }
      const type = (/--type=([a-z-]+)/.exec(s.cmd) || [, 'browser'])[1] + (/--utility-sub-type=([\w.]+)/.exec(s.cmd) || [, ''])[1].replace(/^(.+)$/, ' ($1)');
      out.set(pid, { t: s.t, renderer, threads, type });
    }
    for (const c of children.get(pid) || []) walk(c);
  };
  walk(rootPid);
  return out;
}

// The ticks spent between two readings by the processes alive at both
// (a page closed before them may end during them).
function spent(before, after) {
  let all = 0, renderer = 0;
  const threads = {}, types = {};
  for (const [pid, b] of before) {
    const a = after.get(pid);
    if (!a) continue;
    all += a.t - b.t;
    types[a.type] = (types[a.type] || 0) + a.t - b.t;
    if (!a.renderer) continue;
    renderer += a.t - b.t;
    for (const n of Object.keys(a.threads)) threads[n] = (threads[n] || 0) + a.threads[n] - (b.threads[n] || 0);
  }
  return { all, renderer, threads, types };
}

const { server, url } = await serve(siteDir);
const browser = await launch(work, ['--autoplay-policy=no-user-gesture-required']);
try {
  const pid = browser.process().pid;
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  const sessions = new Map();
  const cdpOf = async p => {
    if (!sessions.has(p)) {
      const c = await p.createCDPSession();
      await c.send('Performance.enable');
      sessions.set(p, c);
    }
    return sessions.get(p);
  };
  await cdpOf(page);

  // The bytes the plain server sends for the files of a visit (it does not compress).
  let sent = 0;
  for (const f of siteFiles(siteDir)) {
    sent += (await (await fetch(url + f)).arrayBuffer()).byteLength;
  }
  await page.goto(url + 'index.html');
  await page.waitForFunction(() => mqPage.program === 'utility', { timeout: 15000 });
  // The timers (setTimeout) that fired where the program runs (its worker), counted from now on.
  const countTimers = async on => {
    const worker = on.workers()[0];
    const where = worker || on;
    await where.evaluate(() => {
      const set = self.setTimeout;
      self.mqTimers = 0;
      self.setTimeout = (f, ...rest) => set(typeof f === 'function' ? (...a) => { ++self.mqTimers; f(...a); } : f, ...rest);
    });
    return () => where.evaluate(() => self.mqTimers);
  };
  const programTimers = await countTimers(page);
  // 18 lives, so that the run is play from start to end, not the game-over screen.
  await page.evaluate(async () => {
    const b = await mqPage.fs('readFile', '/game/parms.dat');
    b[13] = 18; b[14] = 0;
    await mqPage.fs('writeFile', '/game/parms.dat', b);
  });
  const measure = async (what, run, on = page, frames = () => on.evaluate(() => mqPage.framesDrawn()),
    timers = programTimers) => {
    const busy = async () => (await cdpOf(on)).send('Performance.getMetrics')
      .then(r => r.metrics.find(m => m.name === 'TaskDuration').value);
    const c0 = ticks(pid), b0 = await busy(), f0 = await frames(), n0 = await timers(), t0 = Date.now();
    await run();
    const c1 = ticks(pid), b1 = await busy(), f1 = await frames(), n1 = await timers(), wall = (Date.now() - t0) / 1000;
    const used = spent(c0, c1);
    const share = t => (100 * t / hz / wall).toFixed(2);
    console.log(`browser ${what}: renderer ${share(used.renderer)}% of one core, all of chromium ` +
      `${share(used.all)}%, main thread busy ${(100 * (b1 - b0) / wall).toFixed(2)}%, ` +
      `${((f1 - f0) / wall).toFixed(1)} screens and ${((n1 - n0) / wall).toFixed(1)} timers a second, over ${wall.toFixed(1)} s`);
    if (process.env.MQ_BENCH_THREADS) {
      const parts = Object.entries(used.threads)
        .filter(([, t]) => t > 0).sort((a, b) => b[1] - a[1]);
      console.log('  renderer threads: ' + parts.map(([n, t]) => `${n} ${share(t)}%`).join(', '));
      console.log('  processes: ' + Object.entries(used.types).filter(([, t]) => t > 0).sort((a, b) => b[1] - a[1])
        .map(([n, t]) => `${n} ${share(t)}%`).join(', '));
    }
    return { screens: (f1 - f0) / wall, timers: (n1 - n0) / wall };
  };

  await sleep(2000);
  await measure('in the idle menu', () => sleep(Math.min(20, seconds) * 1000));

  await page.keyboard.press('Enter');  // Play
  await page.waitForFunction(() => mqPage.program === 'mazequiz', { timeout: 10000 });
  await sleep(3000);
  let seed = 7;
  const random = () => ((seed = (seed * 1103515245 + 12345) & 0x7fffffff) / 0x7fffffff);
  const playing = await measure('while playing', async () => {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      await sleep(250 + random() * 350);
      const key = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight'][Math.floor(random() * 4)];
      await page.keyboard.down(key);
      await sleep(30);
      await page.keyboard.up(key);
    }
  });
  await page.close();

  // The bare page: the same wake-ups and screens in a worker that draws on
  // the page's canvas, as the program's does, and nothing else (a band of
  // the screen moves down a row each screen).
  const bare = await browser.newPage();
  await bare.setViewport({ width: 1024, height: 768 });
  await bare.setContent(`<body style="margin:0;background:#000">
    <canvas id="canvas" width="320" height="200" style="width:1000px;height:625px;image-rendering:pixelated"></canvas>
    <script>${readFileSync(join(siteDir, 'screen.js'), 'utf8')}</script>
    <script>
      function bareWorker() {
        self.mqTimers = 0;
        self.mqScreens = 0;
        self.onmessage = e => {
          const context = e.data.getContext('2d', { alpha: false });
          const paint = mqScreenPainter(context), rows = mqScreenRows();
          const pixels = new Uint8Array(64000);
          let share = 0, row = 0;
          function tick() {
            ++self.mqTimers;
            share += ${playing.screens / playing.timers};
            if (share >= 1) {
              share -= 1;
              pixels.fill(0);
              pixels.fill(1 + (row & 1), (row % 180) * 320, (row % 180 + 20) * 320);
              ++row;
              ++self.mqScreens;
              const change = rows.change(pixels, [0x000000, 0x00aaaa, 0xaa00aa, 0xaaaaaa]);
              if (change) paint(change.top, change.rows, change.colours);
            }
            setTimeout(tick, ${1000 / playing.timers});
          }
          tick();
        };
      }
      const source = mqScreenPainter + '\\n' + mqScreenRows + '\\n(' + bareWorker + ')();';
      const worker = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
      const offscreen = document.getElementById('canvas').transferControlToOffscreen();
      worker.postMessage(offscreen, [offscreen]);
    </script></body>`);
  const bareWorker = () => bare.workers()[0];
  for (let i = 0; i < 50 && !bareWorker(); ++i) await sleep(100);
  await sleep(2000);
  await measure('bare page, the same timers and screens', () => sleep(seconds * 1000), bare,
    () => bareWorker().evaluate(() => self.mqScreens), () => bareWorker().evaluate(() => self.mqTimers));
  console.log(`browser: the plain server sends ${(sent / 1024).toFixed(0)} KB for a visit (the files the page fetches)`);
} finally {
  await browser.close();
  server.kill();
  rmSync(work, { recursive: true, force: true });
}
