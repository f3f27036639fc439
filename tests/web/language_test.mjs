// The browser test of the page's language: the menu takes the browser's
// languages (navigator.languages), so a report saved from the menu's Results
// is in German for a German browser and in English for an English one, and
// a German browser's first visit starts from the German topics. The page's
// own texts follow the program's language, and the teacher's choice in
// Settings, kept by the page, wins over the browser's at the next visit.
// The name typed for a game keeps every letter the game can show.
//
//   node language_test.mjs SITE_DIR
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { check, failed, sleep, serve, launch } from './harness.mjs';

const siteDir = resolve(process.argv[2] || 'build-web/site');
const work = mkdtempSync(join(tmpdir(), 'mazequiz-language-'));
const { server, url } = await serve(siteDir);
const browser = await launch(work);

// Opens the page with the browser's languages set to `languages`, saves the
// report from Results and gives back the saved report.html and the first
// line of titles.txt.
async function reportIn(languages) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.on('pageerror', e => check(`no script error in the page (${languages})`, false, e.message));
  await page.evaluateOnNewDocument(list => {
    Object.defineProperty(navigator, 'languages', { get: () => list });
    Object.defineProperty(navigator, 'language', { get: () => list[0] });
  }, languages);
  await page.goto(url + 'index.html');
  await page.waitForFunction(() => window.mqPage && mqPage.program === 'utility', { timeout: 20000 });
  await sleep(500);
  for (const k of ['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter', 'ArrowDown', 'Enter']) {
    await page.keyboard.press(k);
    await sleep(150);
  }
  let html = '';
  for (let i = 0; i < 50 && !html; ++i) {
    await sleep(100);
    html = await page.evaluate(() => mqPage.fs('readFile', '/game/report.html', { encoding: 'utf8' }).catch(() => ''));
  }
  const titles = await page.evaluate(() => mqPage.fs('readFile', '/game/titles.txt', { encoding: 'utf8' }).catch(() => ''));
  await context.close();
  return { html, firstTitle: titles.split('\r\n')[0] };
}

// A page with the browser's languages set to `languages`, the menu started.
async function pageIn(context, languages) {
  const page = await context.newPage();
  page.on('pageerror', e => check(`no script error in the page (${languages})`, false, e.message));
  await page.evaluateOnNewDocument(list => {
    Object.defineProperty(navigator, 'languages', { get: () => list });
    Object.defineProperty(navigator, 'language', { get: () => list[0] });
  }, languages);
  await page.goto(url + 'index.html');
  await page.waitForFunction(() => window.mqPage && mqPage.program === 'utility', { timeout: 20000 });
  await sleep(500);
  return page;
}
const barText = page => page.evaluate(() => [document.getElementById('load').textContent,
  document.getElementById('fullscreen').title, document.documentElement.lang].join(' | '));

try {
  {
    const context = await browser.createBrowserContext();
    let page = await pageIn(context, ['de-DE', 'de', 'en']);
    check('a German browser gets the page\'s own texts in German', await barText(page) ===
      'Dateien laden | Vollbild (F11) | de', await barText(page));
    // The teacher chooses French in Settings (menu.cfg): the program tells the
    // page, which keeps it; at the next visit the page is French from the start.
    await page.evaluate(async () => {
      await mqPage.fs('writeFile', '/game/menu.cfg', 'language = fr\n');
      await mqPage.call('fileChanged', 'menu.cfg');
      await mqPage.call('flushFiles');
    });
    await page.reload();
    await page.waitForFunction(() => window.mqPage && mqPage.program === 'utility', { timeout: 20000 });
    await sleep(500);
    const chosen = await barText(page);
    // The next visit: the kept texts show before the program has started.
    await page.reload({ waitUntil: 'domcontentloaded' });
    const early = await page.evaluate(() => (window.mqPage && mqPage.program ? 'started ' : '') +
      document.getElementById('load').textContent);
    await page.waitForFunction(() => window.mqPage && mqPage.program === 'utility', { timeout: 20000 });
    await sleep(500);
    check('the language chosen in Settings wins over the browser\'s, and the page keeps it for its next start',
      chosen === 'Charger des fichiers | Plein écran (F11) | fr' && early === 'Charger des fichiers' &&
      await barText(page) === chosen, chosen + ' / ' + early + ' / ' + await barText(page));
    // The name for a game, typed on a keyboard that has these letters: each
    // reaches the play log's game_start as typed.
    await page.evaluate(() => mqPage.fs('writeFile', '/game/menu.cfg',
      'play_log = on\nask_name = on\nnew_order = off\n'));
    await page.keyboard.press('Enter');
    await sleep(500);
    const keys = await page.target().createCDPSession();
    for (const c of 'Zoë Jürgen Öß') {
      await keys.send('Input.dispatchKeyEvent', { type: 'keyDown', key: c, text: c, unmodifiedText: c });
      await keys.send('Input.dispatchKeyEvent', { type: 'keyUp', key: c });
      await sleep(60);
    }
    await sleep(300);
    await page.keyboard.press('Enter');
    const logged = await page.waitForFunction(async () => {
      try {
        const logs = (await mqPage.fs('readdir', '/game/logs')).filter(n => n.endsWith('.jsonl'));
        const texts = await Promise.all(logs.map(n => mqPage.fs('readFile', '/game/logs/' + n, { encoding: 'utf8' })));
        return texts.find(t => t.includes('game_start'));
      } catch (e) { return false; }
    }, { timeout: 15000 }).then(h => h.jsonValue(), () => '');
    check('the name field takes every letter the game can show: "Zo\u00eb J\u00fcrgen \u00d6\u00df" reaches game_start',
      logged.split('\n').some(l => { try { return JSON.parse(l).player === 'Zo\u00eb J\u00fcrgen \u00d6\u00df'; } catch (e) { return false; } }),
      logged.slice(0, 300));
    await context.close();
  }
  const german = await reportIn(['de-DE', 'de', 'en']);
  check('a German browser gets the menu in German: the report it saves is German',
    german.html.includes('<html lang="de">') && german.html.includes('<h1>mazequiz-Ergebnisse</h1>'),
    german.html.slice(0, 200));
  check('a German browser\'s first visit has the German topics', german.firstTitle === 'Gegenteile', german.firstTitle);
  const french = await reportIn(['fr-FR', 'en-US']);
  check('a French browser gets French, and the English topics', french.html.includes('<html lang="fr">') &&
    french.html.includes('<h1>Résultats de mazequiz</h1>') && french.firstTitle === 'Opposites',
    french.html.slice(0, 200) + ' / ' + french.firstTitle);
  const english = await reportIn(['it-IT', 'en-US']);
  check('a browser without a language of ours gets English', english.html.includes('<html lang="en">') &&
    english.html.includes('<h1>mazequiz results</h1>'), english.html.slice(0, 200));
} finally {
  await browser.close();
  server.kill();
  rmSync(work, { recursive: true, force: true });
}
console.log(failed() ? `${failed()} check(s) of the page's language failed` : 'all checks of the page\'s language passed');
process.exit(failed() ? 1 : 0);
