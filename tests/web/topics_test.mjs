// The teacher's files the site carries (topics/ beside the page), in chromium
// and in firefox: a site without the folder starts as it always did; a fresh
// profile takes the folder's files (and refuses one the game cannot read); a
// game started at once is not changed under the player; a file changed in
// the browser stays while the site's is unchanged, and gives way once the
// teacher changes hers; a file taken off the site brings the page's default
// back; Reset to the default content puts the site's files back over the
// defaults; a reload offline keeps what was taken.
//
//   node topics_test.mjs SITE_DIR
import { cpSync, mkdirSync, mkdtempSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { check, failed, sleep, serve, launchEngine, Engines } from './harness.mjs';

const siteDir = resolve(process.argv[2] || 'build-web/site');
const work = mkdtempSync(join(tmpdir(), 'mazequiz-topics-'));
const served = join(work, 'served'), topics = join(served, 'topics');
cpSync(siteDir, served, { recursive: true });

// The teacher's files, each copied to the server with a date of its own, as
// a copy made minutes later has (a plain server tells changes by the date).
let minutes = 0;
function publish(name, text) {
  mkdirSync(topics, { recursive: true });
  writeFileSync(join(topics, name), text);
  const at = new Date(Date.now() - 3600 * 1000 + ++minutes * 60 * 1000);
  utimesSync(join(topics, name), at, at);
}
const titles = ['Words of our class', 'Our animals', 'Our towns', 'Our French', 'Our shapes', 'Our sums',
  'Our clock', 'Our fruit'].join('\r\n') + '\r\n\x1a';
const wordList = pairs => `${pairs.length - 1}\r\n0\r\n1\r\n` + pairs.map(([a, b]) => `${a}, -1, ${b}, -1\r\n`).join('') + '\x1a';
const ourWords = wordList([['sun', 'moon'], ['sea', 'sand'], ['red', 'blue'], ['tree', 'leaf']]);
const newWords = wordList([['one', 'two'], ['left', 'right'], ['cat', 'dog'], ['salt', 'pepper']]);
const localWords = wordList([['ice', 'fire'], ['top', 'toe'], ['wet', 'dry'], ['old', 'new']]);

let { server, url } = await serve(served);

const menuRuns = tab => tab.waitForFunction(() => window.mqPage && mqPage.program === 'utility' && mqPage.ready,
  { timeout: 20000, polling: 200 }).then(() => true, () => false);
const read = (tab, name) => tab.evaluate(async n => ((await mqPage.fs('analyzePath', '/game/' + n)).exists
  ? mqPage.fs('readFile', '/game/' + n, { encoding: 'utf8' }) : null), name);
const defaultOf = (tab, name) => tab.evaluate(n => mqPage.fs('readFile', '/content/' + n, { encoding: 'utf8' }), name);
// Until the game folder's `name` holds `text` (the site's files come in the background).
const holds = (tab, name, text) => tab.waitForFunction(async (n, t) => {
  try {
    return (await mqPage.fs('readFile', '/game/' + n, { encoding: 'utf8' })) === t;
  } catch (e) { return false; }
}, { timeout: 15000, polling: 200 }, name, text).then(() => true, () => false);
// The menu's screen once it has settled (its first page names the topic's title).
async function menuScreen(tab) {
  await menuRuns(tab);
  await sleep(1500);
  return tab.evaluate(async () => Array.from(await mqPage.shownPixels(0, 0, 320, 200)).join());
}
async function visit(tab) {
  await tab.goto(url + 'index.html');
  return menuRuns(tab);
}

async function inEngine(engine) {
  const says = text => `${text} (${engine})`;
  rmSync(topics, { recursive: true, force: true });

  // ---- a site without the folder: the page's defaults, nothing said ----
  let browser = await launchEngine(engine, work);
  let before;
  try {
    const tab = await browser.newPage();
    tab.on('pageerror', e => check(says('no script error in the page'), false, e.message));
    await visit(tab);
    before = await menuScreen(tab);
    const problems = await tab.evaluate(() => mqPage.problems);
    check(says('without a topics folder a fresh profile starts with the page\'s defaults and nothing is said'),
      (await read(tab, 'titles.txt')) === (await defaultOf(tab, 'titles.txt')) && problems.length === 0 &&
      (await tab.evaluate(() => mqPage.starts)) === 1, problems.join(' | '));
  } finally {
    await browser.close();
  }

  // ---- the folder reaches a fresh profile ----
  publish('titles.txt', titles);
  publish('title0.txt', ourWords);
  publish('set3.dat', 'not a picture set');
  browser = await launchEngine(engine, work);
  try {
    const tab = await browser.newPage();
    // (Offline, Firefox reports the service worker's network error for a
    // file it never kept, upload.json, as an error of the page.)
    tab.on('pageerror', e => /upload\.json.*ServiceWorker/.test(e.message) ||
      check(says('no script error in the page'), false, e.message));
    await visit(tab);
    const came = await holds(tab, 'titles.txt', titles) && await holds(tab, 'title0.txt', ourWords);
    const shown = await menuScreen(tab);
    const problems = await tab.evaluate(() => mqPage.problems);
    check(says('a fresh profile takes the site\'s topics without Load files, and its menu shows them'),
      came && shown !== before, `${came}, menu ${shown !== before ? 'changed' : 'as before'}`);
    check(says('a file of the folder the game cannot read is left out, and the page says so'),
      (await read(tab, 'set3.dat')) === (await defaultOf(tab, 'set3.dat')) &&
      problems.length === 1 && /^Not taken from the site's topics folder: set3\.dat: the game cannot read it/.test(problems[0]),
      problems.join(' | '));
    await tab.evaluate(() => document.getElementById('problems-read').click());
    rmSync(join(topics, 'set3.dat'));

    // A game started at once is not changed under the player: the files come at the menu after it.
    const game = await browser.newPage();
    await game.goto(url.replace('127.0.0.1', 'localhost') + 'index.html?start=game');  // (another origin: a fresh folder)
    const playing = await game.waitForFunction(() => window.mqPage && mqPage.program === 'mazequiz',
      { timeout: 20000, polling: 200 }).then(() => true, () => false);
    await sleep(3000);
    const during = [await game.evaluate(() => [mqPage.program, mqPage.starts].join()),
      await read(game, 'titles.txt') === await defaultOf(game, 'titles.txt')];
    await game.keyboard.press('Escape');
    await sleep(2500);
    await game.keyboard.press('n');
    check(says('a game started at once plays with the files it started with; the site\'s come at the menu after it'),
      playing && during[0] === 'mazequiz,1' && during[1] && await menuRuns(game) && await holds(game, 'titles.txt', titles),
      `${playing} ${during.join(' ')}`);
    await game.close();

    // A file changed in this browser (as a save of the menu or Load files
    // makes it) stays while the site's copy is unchanged; nothing is taken again.
    await tab.evaluate(async text => {
      await mqPage.fs('writeFile', '/game/title0.txt', text);
      await mqPage.call('fileChanged', 'title0.txt');
      await mqPage.flushFiles();
    }, localWords);
    await visit(tab);
    await sleep(3000);
    check(says('after a reload the browser\'s own change stays while the site\'s file is unchanged, and the menu is not restarted'),
      (await read(tab, 'title0.txt')) === localWords && (await read(tab, 'titles.txt')) === titles &&
      (await tab.evaluate(() => mqPage.starts)) === 1, `${JSON.stringify((await read(tab, 'title0.txt')).slice(0, 20))}, starts ${await tab.evaluate(() => mqPage.starts)}`);

    // The teacher changes her file on the server: it reaches this profile.
    publish('title0.txt', newWords);
    await visit(tab);
    check(says('a file the teacher changed on the server replaces the one the profile has'), await holds(tab, 'title0.txt', newWords));

    // She takes titles.txt off the site: the page's default comes back.
    rmSync(join(topics, 'titles.txt'));
    await visit(tab);
    const back = await holds(tab, 'titles.txt', await defaultOf(tab, 'titles.txt'));
    check(says('a file taken off the site gives way to the page\'s default, and the menu shows it again'),
      back && (await menuScreen(tab)) === before && (await read(tab, 'title0.txt')) === newWords);

    // Reset to the default content: the defaults, with the site's files over them.
    tab.on('dialog', d => d.accept());
    await tab.evaluate(() => document.getElementById('reset').click());
    await sleep(1000);
    check(says('Reset to the default content puts the site\'s files back over the page\'s defaults'),
      await holds(tab, 'title0.txt', newWords) &&
      (await read(tab, 'title1.txt')) === (await defaultOf(tab, 'title1.txt')));

    // Offline (a first reload under the service worker, then the server gone): what was taken stays.
    await tab.evaluate(() => navigator.serviceWorker.ready);
    await visit(tab);
    await sleep(1000);
    server.kill();
    await sleep(300);
    await tab.reload();
    const offline = await menuRuns(tab);
    await sleep(1500);
    check(says('offline the page starts from the service worker and keeps the site\'s files'),
      offline && (await read(tab, 'title0.txt')) === newWords);
  } finally {
    await browser.close();
    server.kill();
    ({ server, url } = await serve(served));
  }
}

try {
  for (const engine of Engines) {
    await inEngine(engine).catch(e => check(`the site's topics folder (${engine})`, false, e.stack));
  }
} finally {
  server.kill();
  rmSync(work, { recursive: true, force: true });
}
console.log(failed() ? `${failed()} check(s) of the site's topics folder failed` : 'all checks of the site\'s topics folder passed');
process.exit(failed() ? 1 : 0);
