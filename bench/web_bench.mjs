// The browser's processor time while playing and in the idle menu, the
// renderer's and all of chromium's, and the main thread's busy share; the
// site's bytes over the wire from the README's plain server.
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

// Processor ticks of chromium's processes: {renderer, all}.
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
  let all = 0, renderer = 0;
  const walk = pid => {
    const s = stats.get(pid);
    if (s) {
      all += s.t;
      if (s.cmd.includes('--type=renderer')) renderer += s.t;
    }
    for (const c of children.get(pid) || []) walk(c);
  };
  walk(rootPid);
  return { all, renderer };
}

const { server, url } = await serve(siteDir);
const browser = await launch(work, ['--autoplay-policy=no-user-gesture-required']);
try {
  const pid = browser.process().pid;
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find(m => m.name === 'TaskDuration').value;

  // The bytes the plain server sends for the files of a visit (it does not compress).
  let sent = 0;
  for (const f of siteFiles(siteDir)) {
    sent += (await (await fetch(url + f)).arrayBuffer()).byteLength;
  }
  await page.goto(url + 'index.html');
  await page.waitForFunction(() => mqPage.program === 'utility', { timeout: 15000 });
  // 18 lives, so that the run is play from start to end, not the game-over screen.
  await page.evaluate(() => {
    const b = FS.readFile('/game/parms.dat');
    b[13] = 18; b[14] = 0;
    FS.writeFile('/game/parms.dat', b);
  });
  const measure = async (what, run) => {
    const c0 = ticks(pid), b0 = await busy(), t0 = Date.now();
    await run();
    const c1 = ticks(pid), b1 = await busy(), wall = (Date.now() - t0) / 1000;
    const share = t => (100 * t / hz / wall).toFixed(2);
    console.log(`browser ${what}: renderer ${share(c1.renderer - c0.renderer)}% of one core, all of chromium ` +
      `${share(c1.all - c0.all)}%, main thread busy ${(100 * (b1 - b0) / wall).toFixed(2)}% over ${wall.toFixed(1)} s`);
  };

  await sleep(2000);
  await measure('in the idle menu', () => sleep(Math.min(20, seconds) * 1000));

  await page.keyboard.press('Enter');  // Play
  await page.waitForFunction(() => mqPage.program === 'mazequiz', { timeout: 10000 });
  await sleep(3000);
  let seed = 7;
  const random = () => ((seed = (seed * 1103515245 + 12345) & 0x7fffffff) / 0x7fffffff);
  await measure('while playing', async () => {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      await sleep(250 + random() * 350);
      const key = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight'][Math.floor(random() * 4)];
      await page.keyboard.down(key);
      await sleep(30);
      await page.keyboard.up(key);
    }
  });
  console.log(`browser: the plain server sends ${(sent / 1024).toFixed(0)} KB for a visit (the files the page fetches)`);
} finally {
  await browser.close();
  server.kill();
  rmSync(work, { recursive: true, force: true });
}
