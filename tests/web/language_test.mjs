// The browser test of the page's language: the menu takes the browser's
// languages (navigator.languages), so a report saved from the menu's Results
// is in German for a German browser and in English for an English one, and
// a German browser's first visit starts from the German topics.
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

try {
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
