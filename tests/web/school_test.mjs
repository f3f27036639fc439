// What a school meets, in chromium and in firefox: a new build published
// on the same address (with old file dates, as a plain server sends them),
// two tabs starting a game in the same second, the browser's storage
// settings (site data or cookies blocked, a private window, a small quota),
// and the keyboard between the game and the page's controls.
//
//   node school_test.mjs SITE_DIR
import { cpSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { check, failed, sleep, serve, launchEngine, Engines } from './harness.mjs';

const siteDir = resolve(process.argv[2] || 'build-web/site');
const work = mkdtempSync(join(tmpdir(), 'mazequiz-school-'));
const built = readFileSync(join(siteDir, 'version.txt'), 'utf8').trim();

// ---- publishing: the build's site, or the same site as another version
// (every stamp changed, the page's title too), its files two days old ----
const served = join(work, 'served');
mkdirSync(served);
function publish(version, { keep = [] } = {}) {
  const twoDaysAgo = new Date(Date.now() - 2 * 86400 * 1000);
  for (const name of readdirSync(siteDir)) {
    if (name.endsWith('.gz') || keep.includes(name)) continue;
    let data = readFileSync(join(siteDir, name));
    if (name === 'mazequiz.wasm') {
      // The version's custom section is at the module's end.
      const at = data.lastIndexOf(Buffer.from(built));
      data = Buffer.concat([data.subarray(0, at), Buffer.from(version), data.subarray(at + built.length)]);
    } else if (!/\.(svg|webmanifest)$/.test(name)) {
      data = Buffer.from(data.toString('utf8').replaceAll(built, version)
        .replace('<title>mazequiz</title>', `<title>mazequiz ${version}</title>`));
    }
    writeFileSync(join(served, name), data);
    writeFileSync(join(served, name + '.gz'), gzipSync(data, { level: 9 }));
    for (const f of [name, name + '.gz']) utimesSync(join(served, f), twoDaysAgo, twoDaysAgo);
  }
}

const { server, url } = await serve(served);
// (Polled by time: a tab behind another runs no animation frames.)
const started = (tab, program = 'utility') => tab.waitForFunction(p => window.mqPage && mqPage.program === p,
  { timeout: 20000, polling: 200 }, program).then(() => true, () => false);
// Ends the game of `tab` at once (Esc), and "n" at "Play again": back to the menu.
async function endGame(tab) {
  await tab.bringToFront();
  await sleep(2500);
  await tab.keyboard.press('Escape');
  await sleep(2500);
  await tab.keyboard.press('n');
  return started(tab);
}
// Every version the page's files carry, as one list.
const versionsOf = tab => tab.evaluate(() => {
  const v = mqPage.versions();
  return [v.site, v.style, ...Object.values(v.parts), v.program && v.program.script, v.program && v.program.wasm, document.title];
});
const whole = (list, version) => list.slice(0, -1).every(v => v === version) && list[list.length - 1].endsWith(version);

async function versions(browser, says) {
  publish(built);
  const page = await browser.newPage();
  await page.goto(url);
  await started(page);
  await page.waitForFunction(() => mqPage.versions().program, { timeout: 10000 }).catch(() => {});
  const first = await versionsOf(page);
  check(says('the site is whole at the first visit'), whole(first, built) && first.length >= 13, first.join(' '));
  await sleep(1500);  // the service worker installs

  // A new build on the same address: the reload and a new tab show it whole.
  const next = 'f'.repeat(built.length);
  publish(next);
  await page.reload();
  await started(page);
  await page.waitForFunction(() => mqPage.versions().program, { timeout: 10000 }).catch(() => {});
  const reloaded = await versionsOf(page);
  const tab = await browser.newPage();
  await tab.goto(url + 'index.html');
  await started(tab);
  await tab.waitForFunction(() => mqPage.versions().program, { timeout: 10000 }).catch(() => {});
  const opened = await versionsOf(tab);
  check(says('after a new build is published, the reload shows the new site whole'), whole(reloaded, next), reloaded.join(' '));
  check(says('... and so does a new tab'), whole(opened, next), opened.join(' '));
  await tab.close();

  // A site published by halves (page.js still of the last one): the page
  // reloads once, then says so.
  const half = 'e'.repeat(built.length);
  publish(half, { keep: ['page.js'] });
  await page.reload();
  const said = await page.waitForFunction(() => window.mqPage && /two versions of the site \(page\.js/.test(mqPage.problems.join(' ')),
    { timeout: 20000 }).then(() => true, () => false);
  const loads = await page.evaluate(() => performance.getEntriesByType('navigation')[0].type);
  check(says('a page that finds files of two versions reloads once, then says so'), said && loads === 'reload',
    `${loads}: ${await page.evaluate(() => window.mqPage && mqPage.problems.join(' | '))}`);
  await page.close();
  publish(built);
}

// ---- two tabs starting a game at once: a log each, one game in each ----
async function twoTabs(browser, says) {
  const tabs = [await browser.newPage(), await browser.newPage()];
  let logs = [], sameSecond = 0, rounds = 0;
  // Until the two started in the same second (most rounds do), at most three rounds.
  for (; rounds < 3 && !sameSecond; ++rounds) {
    await Promise.all(tabs.map(t => t.goto(url + 'index.html?start=game')));
    await Promise.all(tabs.map(t => started(t, 'mazequiz')));
    for (const t of tabs) await endGame(t);
    await sleep(1000);
    logs = await tabs[0].evaluate(async () => {
      await mqPage.call('lockScores');  // reads the folder again, as the other tab wrote it
      await mqPage.call('unlockScores');
      const names = (await mqPage.fs('readdir', '/game/logs')).filter(n => n.endsWith('.jsonl')).sort();
      return Promise.all(names.map(async n => ({ name: n, text: await mqPage.fs('readFile', '/game/logs/' + n, { encoding: 'utf8' }) })));
    });
    const seconds = logs.map(l => l.name.slice(0, 19));
    sameSecond = seconds.length - new Set(seconds).size;
  }
  const starts = logs.map(l => (l.text.match(/"event":"game_start"/g) || []).length);
  const overs = logs.map(l => (l.text.match(/"event":"game_over"/g) || []).length);
  check(says('two tabs starting a game in the same second write a log each, one game in each'),
    sameSecond > 0 && logs.length === 2 * rounds && starts.every(n => n === 1) && overs.every(n => n === 1),
    `${rounds} round(s), ${logs.map((l, i) => `${l.name}: ${starts[i]} start(s), ${overs[i]} end(s)`).join('; ')}`);
  for (const t of tabs) await t.close();
}

// ---- the browser's storage settings: one sentence, and the game plays to its end ----
const StorageSettings = {
  chromium: [
    ['site data blocked', { preferences: { profile: { default_content_setting_values: { cookies: 2 } } } }, /^The browser keeps no files for this page/],
    ['a small quota', { quota: 20000 }, /^The browser's storage is full for this page/],
  ],
  firefox: [
    ['cookies blocked', { firefoxPrefs: { 'network.cookie.cookieBehavior': 2 } }, /^The browser keeps no files for this page/],
    ['a private window', { firefoxPrefs: { 'browser.privatebrowsing.autostart': true } }, /^This is a private window: .*go when it closes/],
    ['a small quota', { firefoxPrefs: { 'dom.quotaManager.temporaryStorage.fixedLimit': 20 } }, /storage is full for this page|keeps no files/],
  ],
};
async function storageSetting(engine, [what, settings, said]) {
  const says = text => `${text}, ${what} (${engine})`;
  const browser = await launchEngine(engine, work, settings);
  try {
    const tab = await browser.newPage();
    tab.on('pageerror', e => check(says('no script error in the page'), false, e.message));
    if (settings.quota) {
      const cdp = await tab.createCDPSession();
      await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(url).origin, quotaSize: settings.quota });
    }
    await tab.goto(url + 'index.html?start=game', { waitUntil: 'domcontentloaded', timeout: 60000 });
    const game = await started(tab, 'mazequiz');
    const ended = game && await endGame(tab);
    await sleep(1000);
    const problems = await tab.evaluate(() => mqPage.problems);
    // The game's own note on its log ("incomplete: the storage is full") may come beside it.
    const storage = problems.filter(p => !/^The last game's play log/.test(p));
    check(says('the game plays to its end and back to the menu, with one sentence on the storage'),
      ended && storage.length === 1 && said.test(storage[0]), `${game}, ${ended}: ${problems.join(' | ')}`);
  } finally {
    await browser.close();
  }
}

// ---- the keyboard between the game and the page's controls ----
async function keyboard(browser, says) {
  const tab = await browser.newPage();
  await tab.goto(url + 'index.html');
  await started(tab);
  await sleep(500);
  const focused = () => tab.evaluate(() => mqPage.focused());
  const walk = [await focused()];
  for (let i = 0; i < 5; ++i) {
    await tab.keyboard.press('Tab');
    walk.push(await focused());
  }
  const ring = await tab.evaluate(() => document.getElementById('canvas').matches(':focus-visible') &&
    getComputedStyle(document.getElementById('canvas')).outlineStyle !== 'none');
  await tab.keyboard.down('Shift');
  await tab.keyboard.press('Tab');
  await tab.keyboard.up('Shift');
  const back = await focused();
  check(says('Tab goes from the game through the page\'s buttons and back; Shift+Tab to the last button'),
    walk.join(' ') === 'canvas fullscreen load download reset canvas' && back === 'reset', walk.join(' ') + ' / ' + back);
  check(says('the game\'s screen shows that it has the keys'), ring);

  // A problem in the menu: the box takes the focus, Enter closes it, and the menu starts no game.
  await tab.keyboard.press('Tab');
  await tab.evaluate(() => mqPage.problem('A problem to read.'));
  const inBox = await focused();
  await tab.keyboard.press('Enter');
  await sleep(2000);
  const after = await tab.evaluate(() => [mqPage.problems.length, document.getElementById('problems').hidden, mqPage.program]);
  check(says('the problem box takes the focus and Enter closes it without starting a game'),
    inBox === 'problems-read' && after[0] === 0 && after[1] && after[2] === 'utility' && await focused() === 'canvas',
    `${inBox}, then ${after.join(' ')} ${await focused()}`);
  // And the game still has the keys: Enter now plays.
  await tab.keyboard.press('Enter');
  check(says('... after which the game has the keys again'), await started(tab, 'mazequiz'));
  await tab.close();
}

async function inEngine(engine) {
  const says = what => `${what} (${engine})`;
  const browser = await launchEngine(engine, work);
  try {
    await versions(browser, says);
    await keyboard(browser, says);
    await twoTabs(browser, says);
  } finally {
    await browser.close();
  }
  for (const setting of StorageSettings[engine]) {
    await storageSetting(engine, setting).catch(e => check(`a game under ${setting[0]} (${engine})`, false, e.message));
  }
}

try {
  for (const engine of Engines) await inEngine(engine);
} finally {
  server.kill();
  rmSync(work, { recursive: true, force: true });
}
console.log(failed() ? `${failed()} check(s) of the school's browsers failed` : 'all checks of the school\'s browsers passed');
process.exit(failed() ? 1 : 0);
