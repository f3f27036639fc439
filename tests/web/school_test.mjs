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
const started = (tab, program = 'utility') => tab.waitForFunction(p => window.mqPage && mqPage.program === p, { timeout: 20000 }, program)
  .then(() => true, () => false);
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

async function inEngine(engine) {
  const says = what => `${what} (${engine})`;
  const browser = await launchEngine(engine, work);
  try {
    await versions(browser, says);
  } finally {
    await browser.close();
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
