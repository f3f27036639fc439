// The browser tests: the built site served on 127.0.0.1, played in Debian's
// chromium through puppeteer-core with real key events.
//
//   node browser_test.mjs SITE_DIR GAME_DIR
//
// SITE_DIR is the built site (tools/build-web.sh), GAME_DIR a native build's
// game folder: its headless `mazequiz` gives the screens the canvas must show.
// Prints one line per check and exits with 1 when any failed.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, cpSync, existsSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { gzipSync } from 'node:zlib';
import { join, resolve } from 'node:path';
import { check, failed, sleep, serve, launch, siteFiles } from './harness.mjs';

const [siteDir, gameDir] = process.argv.slice(2).map(p => p && resolve(p));
if (!siteDir || !gameDir) {
  console.error('usage: node browser_test.mjs SITE_DIR GAME_DIR');
  process.exit(2);
}
const goldenDir = resolve(import.meta.dirname ?? new URL('.', import.meta.url).pathname, '../golden');
const work = mkdtempSync(join(tmpdir(), 'mazequiz-web-'));

// ---- the headless runner's screens (the same content as the site's) ----
const contentDir = join(work, 'content');
cpSync(join(siteDir, '..', 'content'), contentDir, { recursive: true });

function headlessScreen(seconds, keysFile) {
  const dir = mkdtempSync(join(work, 'run-'));
  cpSync(contentDir, dir, { recursive: true });
  const dump = join(dir, 'screen.txt');
  const args = ['--headless', '--dir', dir, '--until', String(seconds), '--screen-dump', dump];
  if (keysFile) args.push('--keys', keysFile);
  execFileSync(join(gameDir, 'mazequiz'), args, { stdio: ['ignore', 'ignore', 'inherit'] });
  const screen = readFileSync(dump, 'utf8').split('\n').join('');
  rmSync(dir, { recursive: true });
  return screen;
}

// The key file of a golden replay: [{t, keys: [puppeteer key names or texts]}].
function goldenKeys(name) {
  const names = { left: 'ArrowLeft', right: 'ArrowRight', up: 'ArrowUp', down: 'ArrowDown', enter: 'Enter', esc: 'Escape' };
  const events = [];
  for (const raw of readFileSync(join(goldenDir, name), 'utf8').split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (!line) continue;
    const [t, ...words] = line.split(/\s+/);
    if (words[0] === 'snap') continue;
    events.push({ t: parseFloat(t), keys: words.map(w => names[w] ?? { text: w.replace(/"/g, '') }) });
  }
  return events;
}

// ---- the page's weight: every file of the site, compressed ----
const weight = readdirSync(siteDir).filter(f => !f.endsWith('.gz'))
  .reduce((n, f) => n + gzipSync(readFileSync(join(siteDir, f)), { level: 9 }).length, 0);
check('the page weighs less than 1 MB compressed', weight < 1 << 20, `${(weight / 1024).toFixed(0)} KB with gzip`);
// What a plain server (no compression) sends for a visit: the program comes packed.
const plain = siteFiles(siteDir).reduce((n, f) => n + readFileSync(join(siteDir, f)).length, 0);
check('a plain server sends less than 500 KB for a visit', plain < 500 * 1024, `${(plain / 1024).toFixed(0)} KB`);

// ---- the server and the browser ----
const downloads = join(work, 'downloads');
const { server, url } = await serve(siteDir);
const browser = await launch(work);

try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  page.on('pageerror', e => check('no script error in the page', false, e.message));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await cdp.send('Performance.enable');

  // Every screen the canvas shows, as digits 0-3 (through the page's palette),
  // with the page time it first appeared.
  const recordCanvas = () => document.addEventListener('DOMContentLoaded', () => {
    window.mqShown = [];
    mqPage.watchFrames((rgba, palette) => {
      let digits = '';
      for (let i = 0; i < 64000; ++i) {
        const rgb = (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2];
        const c = palette.indexOf(rgb);
        digits += c < 0 ? '?' : String(c);
      }
      const last = window.mqShown[window.mqShown.length - 1];
      if (!last || last.digits !== digits) window.mqShown.push({ t: performance.now(), digits });
    });
  });
  const atPageTime = t => page.evaluate(t => new Promise(r => setTimeout(r, Math.max(0, t - performance.now()))), t);
  const pressAll = async keys => {
    for (const k of keys) {
      if (typeof k === 'string') await page.keyboard.press(k);
      else await page.keyboard.type(k.text);
    }
  };
  const busy = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return Object.fromEntries(metrics.map(m => [m.name, m.value]));
  };

  // ---- 1. The game's first screens, pixel for pixel ----
  const walk = goldenKeys('walk_first_level.keys');
  const firstKey = walk[0].t;
  const headless = [];
  for (let t = 0.1; t <= firstKey + 1e-9; t += 0.1) {
    const s = headlessScreen(t.toFixed(1));
    if (!headless.length || headless[headless.length - 1].digits !== s) headless.push({ t, digits: s });
    else headless[headless.length - 1].until = t;
  }
  // Screens that stay half a second (not a chaser on its way): the level screen, the figure at the start.
  const steady = headless.filter(s => (s.until ?? s.t) - s.t >= 0.5);
  const playScreen = headlessScreen(firstKey.toFixed(1));

  await page.evaluateOnNewDocument(recordCanvas);
  // Every keydown as the page left it: whether the page kept the browser from acting on it.
  await page.evaluateOnNewDocument(() => {
    window.mqKeysSeen = [];
    window.addEventListener('keydown', e => window.mqKeysSeen.push({ key: e.key, prevented: e.defaultPrevented }));
  });
  // A gamepad the test holds: navigator.getGamepads() gives it once plugged in.
  await page.evaluateOnNewDocument(() => {
    window.mqPad = null;
    navigator.getGamepads = () => [window.mqPad];
  });
  const pad = (x, y, button) => page.evaluate((x, y, b) => {
    const plugged = !window.mqPad;
    window.mqPad = { connected: true, axes: [x, y], buttons: [{ pressed: b }, { pressed: false }] };
    if (plugged) window.dispatchEvent(new Event('gamepadconnected'));
  }, x, y, button);
  // A second tab of the same site shows the menu meanwhile: it takes the
  // score lock while this tab's game ends, saves a score of its own under it,
  // and must lose none of this tab's files, nor this tab any of its.
  const other = await browser.newPage();
  other.on('pageerror', e => check('no script error in the second tab', false, e.message));
  await other.goto(url + 'index.html');
  await other.waitForFunction(() => mqPage.program === 'utility', { timeout: 15000 });
  await page.bringToFront();
  await page.goto(url + 'index.html?start=game');
  await page.waitForFunction(d => (window.mqShown || []).some(s => s.digits === d), { timeout: 20000, polling: 20 },
    playScreen);
  const shown = await page.evaluate(() => window.mqShown.map(s => ({ t: s.t, digits: s.digits })));
  let at = 0;
  for (const s of steady) {
    const i = shown.findIndex((b, k) => k >= at && b.digits === s.digits);
    check(`the canvas shows the headless runner's screen of ${s.t.toFixed(1)} s, pixel for pixel`, i >= 0,
      i < 0 ? `${shown.length} screens seen` : '');
    if (i >= 0) at = i;
  }
  const playShownAt = shown.find(s => s.digits === playScreen).t;
  await page.evaluate(() => { mqPage.watchFrames(null); });

  // ---- 2. Real keys: the first level walked out, a question answered right, ----
  // ----    Esc, initials, and "n" back to the menu; the sound meanwhile     ----
  const shift = playShownAt / 1000 - firstKey;  // page seconds of a key file's time
  const initials = goldenKeys('game_over_initials.keys');
  const script = [
    ...walk,
    // On in level 2: Esc ends the game, the initials, the table, "n".
    { t: 24, keys: ['Escape'] },
    ...initials.filter(e => e.t >= 16.5).map(e => ({ t: e.t + 10, keys: e.keys })),
    { t: 29, keys: [] },  // the second tab puts "AA 99" first in the table and lets go of the lock
  ].sort((a, b) => a.t - b.t);
  // The analyser is read in the page every 20 ms until the question is answered
  // (the level's tune and the prize tune play by then), and not later, so the
  // busy time below is the game's alone.
  await page.evaluate(() => {
    window.mqLoudest = 0;
    window.mqSampler = setInterval(() => { window.mqLoudest = Math.max(window.mqLoudest, mqPage.audio.level()); }, 20);
  });
  let before = null, after = null;
  for (const e of script) {
    await atPageTime((e.t + shift) * 1000);
    await pressAll(e.keys);
    if (e.t === 10.1) await page.evaluate(() => clearInterval(window.mqSampler));
    if (e.t === 12.5) before = { metrics: await busy(), wall: Date.now() };  // walking on after the question
    if (e.t === 24) after = { metrics: await busy(), wall: Date.now() };     // through the level's end into level 2
    if (e.t === 24) await other.evaluate(() => mqPage.call('lockScores'));
    if (e.t === 29) {
      await other.evaluate(async () => {
        const lines = (await mqPage.fs('readFile', '/game/his.txt', { encoding: 'utf8' })).split('\r\n');
        lines.splice(0, 2, 'AA', ' 99 ');
        await mqPage.fs('writeFile', '/game/his.txt', lines.join('\r\n'));
        await mqPage.call('fileChanged', 'his.txt');
        await mqPage.call('unlockScores');
      });
    }
  }
  const loudest = await page.evaluate(() => window.mqLoudest);
  const audioState = await page.evaluate(() => mqPage.audio.context && mqPage.audio.context.state);
  check('the tunes reach the Web Audio analyser', loudest > 0.01, `audio ${audioState}, peak level ${loudest.toFixed(3)}`);
  if (before && after) {
    const wall = (after.wall - before.wall) / 1000;
    const task = after.metrics.TaskDuration - before.metrics.TaskDuration;
    const share = (100 * task) / wall;
    // A figure, not a pass/fail test: timings on a shared machine vary.
    console.log(`figure: main thread busy ${share.toFixed(2)} % of the wall time while playing ` +
      `(${(task * 1000).toFixed(0)} ms of tasks in ${wall.toFixed(1)} s; goal under 2 %)`);
  }
  check('the busy time while playing was measured', before !== null && after !== null);
  check('the program runs and draws its screen in a worker, off the page\'s thread',
    await page.evaluate(() => mqPage.screenInWorker() && mqPage.programInWorker()));
  const handedOver = await page.waitForFunction(() => mqPage.program === 'utility', { timeout: 15000 })
    .then(() => true, () => false);
  check('"n" at "Play again (Y/N)?" hands over to the menu in the same page', handedOver,
    'program ' + (await page.evaluate(() => mqPage.program)));

  // The page and the program agree on the values they share: the page's game
  // folder is the storage it mounted, and the key actions and modifier bits
  // mean to the page what they mean to the program.
  const agreed = await page.evaluate(async () => {
    const s = mqPage.shared(), m = s.modifiers, a = s.actions;
    const seen = window.mqKeysSeen;
    return {
      folder: (await mqPage.fs('readdir', s.folder)).includes('mz.dat'),
      fullscreen: mqPage.key('Enter', m.alt) === a.fullscreen && mqPage.key('F11', 0) === a.fullscreen,
      browser: ['ctrl', 'meta', 'alt'].every(b => mqPage.key('q', m[b]) === a.browser),
      game: seen.filter(k => /^Arrow|^Enter$|^[a-zA-Z]$/.test(k.key)).every(k => k.prevented) && seen.length >= 10,
    };
  });
  check('the page and the program agree on the game folder, the key actions and the modifier bits',
    Object.values(agreed).every(Boolean), JSON.stringify(agreed));
  // The page decides at once what a keydown is (the program runs in a worker):
  // by the same rule as the program's key table, key for key.
  const disagreed = await page.evaluate(async () => {
    const m = mqPage.shared().modifiers;
    const keys = ['a', 'N', '7', ' ', '\u00e9', '\u20ac', '@', 'Enter', 'Escape', 'Esc', 'Backspace', 'Tab', 'ArrowUp',
      'Left', 'Home', 'PageDown', 'Delete', 'F1', 'F10', 'F11', 'F12', 'Shift', 'Control', 'Dead', 'Unidentified',
      'CapsLock', 'Process', 'ab'];
    const mods = [0, m.shift, m.ctrl, m.alt, m.meta, m.ctrl | m.alt | m.altGraph, m.alt | m.altGraph, m.shift | m.alt];
    const wrong = [];
    for (const k of keys) {
      for (const b of mods) {
        const program = await mqPage.call('keyAction', k, b);
        if (mqPage.keyAction(k, b) !== program) wrong.push(`${k}+${b}: page ${mqPage.keyAction(k, b)}, program ${program}`);
      }
    }
    return wrong;
  });
  check('the page takes each key as the program\'s key table does (28 keys, 8 sets of modifiers)', !disagreed.length,
    disagreed.join('; '));

  // The idle menu: the program sleeps until a key instead of polling, and the
  // audio context is suspended once the sound has been silent for a second.
  await sleep(2500);
  const idle0 = await page.evaluate(() => ({ sleeps: mqPage.idleSleeps, state: mqPage.audio.context.state }));
  const idleBusy0 = await busy(), idleWall0 = Date.now();
  await sleep(4000);
  const idleBusy1 = await busy(), idleWall1 = Date.now();
  const idleSleeps = await page.evaluate(() => mqPage.idleSleeps) - idle0.sleeps;
  console.log(`figure: main thread busy ${(100 * (idleBusy1.TaskDuration - idleBusy0.TaskDuration) /
    ((idleWall1 - idleWall0) / 1000)).toFixed(2)} % of the wall time in the idle menu (goal under 1 %)`);
  check('the idle menu sleeps until a key comes (a wake-up every half second, no polling)', idleSleeps >= 4 && idleSleeps <= 10,
    `${idleSleeps} sleeps in 4 s`);
  check('the audio context is suspended while the sound is silent', idle0.state === 'suspended', idle0.state);

  // The second tab sees the game's play log without a reload.
  const seenByOther = await other.waitForFunction(async () => (await mqPage.fs('analyzePath', '/game/logs')).exists &&
    (await mqPage.fs('readdir', '/game/logs')).some(n => n.endsWith('.jsonl')), { timeout: 5000 }).then(() => true, () => false);
  check('a second tab sees the play log the first one wrote', seenByOther);

  // ---- 3. Download files: the play log shows the level's end and the answer ----
  await page.waitForFunction(() => !mqPage.saving(), { timeout: 10000 });
  await page.click('#download');
  let zipFile = null;
  for (let i = 0; i < 100 && !zipFile; ++i) {
    await sleep(100);
    if (existsSync(downloads)) zipFile = readdirSync(downloads).find(f => f.endsWith('.zip'));
  }
  let downloaded = null;
  if (check('"Download files" gives a zip file', !!zipFile)) {
    const files = readStoredZip(readFileSync(join(downloads, zipFile)));
    downloaded = files;
    const logName = Object.keys(files).find(n => /^logs\/.*\.jsonl$/.test(n));
    check('the zip holds the game folder and a play log', !!files['his.txt'] && !!files['mz.dat'] && !!logName,
      Object.keys(files).join(' '));
    const log = logName ? files[logName].toString('utf8').trim().split('\n').map(l => JSON.parse(l)) : [];
    check('the play log shows the first level ended', log.some(e => e.event === 'level_end' && e.level === 1),
      log.map(e => e.event).join(' '));
    check('the play log shows a question answered right', log.some(e => e.event === 'question' && e.correct === true));
    check('the play log shows the game over with the initials',
      log.some(e => e.event === 'game_over' && e.initials === 'JO'));
  }

  // ---- 4. After a reload: the high-score table kept the initials ----
  await page.goto(url + 'index.html');
  await page.waitForFunction(() => mqPage.program === 'utility', { timeout: 15000 });
  const table = await page.evaluate(() => mqPage.fs('readFile', '/game/his.txt', { encoding: 'utf8' }));
  check('after a reload the high-score table holds the initials, under the score the second tab saved under the lock',
    /^AA\r\n 99 \r\nJO\r\n 20 /.test(table), JSON.stringify(table));
  const logsKept = await page.evaluate(async () => (await mqPage.fs('readdir', '/game/logs')).filter(n => n.endsWith('.jsonl')).length);
  check('the play log is kept though the second tab wrote the folder after it', logsKept === 1, `${logsKept} logs`);
  await other.close();

  // Full screen: the button, and F11 back; the picture fills the screen at 4:3.
  const fullscreen = () => page.evaluate(() => [document.fullscreenElement && document.fullscreenElement.id,
    parseInt(canvas.style.width), parseInt(canvas.style.height), innerWidth, innerHeight]);
  await page.click('#fullscreen');
  await sleep(500);
  const [inFull, w, h, pageW, pageH] = await fullscreen();
  await page.keyboard.press('F11');
  await sleep(500);
  const [afterF11] = await fullscreen();
  check('"Full screen" shows the picture at 4:3 as large as the screen, F11 goes back',
    inFull === 'screen' && Math.abs(w * 3 - h * 4) <= 4 && (w === pageW || h === pageH) && !afterF11,
    `${w} x ${h} on ${pageW} x ${pageH}`);

  // ---- 5. Play in the menu starts the game; Esc and "n" come back ----
  await sleep(500);
  await page.keyboard.press('Enter');
  const started = await page.waitForFunction(() => mqPage.program === 'mazequiz', { timeout: 10000 })
    .then(() => true, () => false);
  check('"Play" in the menu starts the game in the same page', started);
  if (started) {
    await sleep(1500);
    const woke = await page.evaluate(() => mqPage.audio.context.state);
    check('the audio context wakes for the next sound', woke === 'running', woke);
    await sleep(4500);
    await page.keyboard.press('Escape');
    await sleep(3000);
    await page.keyboard.press('n');
    const back = await page.waitForFunction(() => mqPage.program === 'utility', { timeout: 10000 })
      .then(() => true, () => false);
    check('"n" after that game comes back to the menu', back);
  }

  // ---- 5a. Esc on the menu's first page asks; "n" stays, the menu goes on ----
  await sleep(800);
  const beforeEsc = await page.evaluate(async () => [mqPage.starts, await mqPage.framesDrawn()]);
  await page.keyboard.press('Escape');
  await sleep(800);
  const asked = await page.evaluate(async () => [mqPage.starts, await mqPage.framesDrawn(), mqPage.program,
    document.getElementById('status').textContent]);
  await page.keyboard.press('n');
  await sleep(800);
  const stayed = await page.evaluate(async () => [mqPage.program, document.getElementById('status').textContent,
    await mqPage.framesDrawn()]);
  check('Esc on the menu\'s first page asks (the screen changes, the menu runs on) and "n" stays',
    asked[0] === beforeEsc[0] && asked[1] > beforeEsc[1] && asked[2] === 'utility' && !/ended/.test(asked[3]) &&
    stayed[0] === 'utility' && !/ended/.test(stayed[1]) && stayed[2] > asked[1], JSON.stringify([beforeEsc, asked, stayed]));

  // ---- 5b. Results, "Save report": the report comes as a download ----
  for (const k of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter']) {
    await page.keyboard.press(k);
    await sleep(150);
  }
  await sleep(500);
  await page.keyboard.press('ArrowDown');
  await sleep(150);
  await page.keyboard.press('Enter');
  let report = null;
  for (let i = 0; i < 50 && !report; ++i) {
    await sleep(100);
    report = readdirSync(downloads).find(f => f === 'report.html');
  }
  check('"Save report" in the Results gives report.html as a download', !!report &&
    /<html/i.test(readFileSync(join(downloads, report), 'utf8')), readdirSync(downloads).join(' '));
  await page.keyboard.press('Escape');
  await sleep(300);

  // ---- 6. Load files and the gamepad: settings with the joystick on, loaded ----
  // ----    through the page's button; the calibration done with the pad    ----
  const joystickContent = join(work, 'joystick');
  cpSync(join(goldenDir, '../../content'), join(work, 'joystick-src'), { recursive: true });
  const parms = join(work, 'joystick-src', 'parms.txt');
  writeFileSync(parms, readFileSync(parms, 'utf8').replace(/joystickOn = 0/, 'joystickOn = 1'));
  execFileSync(join(gameDir, 'mazequiz-content'), ['build', join(work, 'joystick-src'), joystickContent],
    { stdio: 'ignore' });
  await page.evaluate(() => { window.mqShown = []; });
  const startsBefore = await page.evaluate(() => mqPage.starts);
  const picker = await page.$('#files');
  // The level screen is compared with the game's own below: the menu's Play
  // keeps the game's order of questions.
  writeFileSync(join(joystickContent, 'menu.cfg'), 'new_order = off\n');
  await picker.uploadFile(join(joystickContent, 'parms.dat'), join(joystickContent, 'menu.cfg'));
  const restarted = await page.waitForFunction(n => mqPage.starts > n && mqPage.program === 'utility',
    { timeout: 10000 }, startsBefore).then(() => true, () => false);
  const stored = await page.evaluate(async () => Array.from(await mqPage.fs('readFile', '/game/parms.dat')));
  check('"Load files" puts the chosen file into the game folder and starts the menu again',
    restarted && Buffer.from(stored).equals(readFileSync(join(joystickContent, 'parms.dat'))));
  await sleep(1000);
  await page.keyboard.press('Enter');  // Play: the game starts with the joystick on and asks for the corners
  await page.waitForFunction(() => mqPage.program === 'mazequiz', { timeout: 10000 });
  await sleep(1500);
  // As a player does it: the stick into the corner, then the button.
  for (const [x, y, b] of [[-1, -1, false], [-1, -1, true], [-1, -1, false], [1, 1, false], [1, 1, true], [0, 0, false]]) {
    await pad(x, y, b);
    await sleep(300);
  }
  const levelScreen = steady[steady.length - 1].digits;
  const calibrated = await page.waitForFunction(d => window.mqShown.some(s => s.digits === d),
    { timeout: 15000, polling: 50 }, levelScreen).then(() => true, () => false);
  if (!check('the gamepad calibrates the joystick: then the level screen comes, pixel for pixel', calibrated) &&
      process.env.MQ_WEB_SHOTS) await page.screenshot({ path: join(process.env.MQ_WEB_SHOTS, 'gamepad.png') });
  if (calibrated) {
    await page.waitForFunction(d => window.mqShown.some(s => s.digits === d), { timeout: 15000, polling: 50 }, playScreen);
    const figureAt = () => page.evaluate(async () => Array.from(await mqPage.shownPixels(264, 160, 32, 20)).join(','));
    const standing = await figureAt();
    await pad(-1, 0, false);  // the stick to the left: the figure walks off its start cell
    await sleep(1500);
    check('the gamepad stick steers the figure', (await figureAt()) !== standing);
    await pad(0, 0, false);
  }

  // ---- 7. Load files with the downloaded zip: the folder comes back ----
  if (downloaded) {
    const startsBefore = await page.evaluate(() => mqPage.starts);
    await (await page.$('#files')).uploadFile(join(downloads, zipFile));
    await page.waitForFunction(n => mqPage.starts > n, { timeout: 10000 }, startsBefore).catch(() => {});
    const back = await page.evaluate(names => Promise.all(names.map(async n => Array.from(await mqPage.fs('readFile', '/game/' + n)))),
      Object.keys(downloaded));
    check('"Load files" with the downloaded zip puts back every file, the play log in logs/ too',
      Object.values(downloaded).every((data, i) => Buffer.from(back[i]).equals(data)), Object.keys(downloaded).join(' '));
  }
} finally {
  await browser.close();
  server.kill();
  rmSync(work, { recursive: true, force: true });
}

// The entries of a zip file written without compression: {name: Buffer}.
function readStoredZip(buf) {
  const files = {};
  let p = 0;
  while (p + 30 <= buf.length && buf.readUInt32LE(p) === 0x04034b50) {
    const size = buf.readUInt32LE(p + 18), nameLength = buf.readUInt16LE(p + 26), extra = buf.readUInt16LE(p + 28);
    const name = buf.subarray(p + 30, p + 30 + nameLength).toString('utf8');
    const start = p + 30 + nameLength + extra;
    files[name] = buf.subarray(start, start + size);
    p = start + size;
  }
  return files;
}

console.log(failed() ? `${failed()} browser check(s) failed` : 'all browser checks passed');
process.exit(failed() ? 1 : 0);
