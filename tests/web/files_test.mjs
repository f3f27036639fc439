// The browser tests of the page's files and problems: Load files (its
// outcome per file, a name in other case, a data file the game cannot read,
// zip bombs and zips of too many files), Reset to the default content, a save
// right before a reload, and storage that is blocked or full.
//
//   node files_test.mjs SITE_DIR
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { deflateRawSync } from 'node:zlib';
import { join, resolve } from 'node:path';
import { check, failed, sleep, serve, launch, programHeap } from './harness.mjs';

const siteDir = resolve(process.argv[2] || 'build-web/site');
const work = mkdtempSync(join(tmpdir(), 'mazequiz-files-'));

// A zip of deflated entries [{name, data: Buffer}], the CRCs left 0: the
// refusals tried here come before the page checks them.
function deflatedZip(entries) {
  const parts = [], central = [];
  let offset = 0;
  for (const e of entries) {
    const name = Buffer.from(e.name), packed = deflateRawSync(e.data, { level: 9 });
    const local = Buffer.alloc(30), entry = Buffer.alloc(46);
    local.writeUInt32LE(0x04034b50, 0);
    entry.writeUInt32LE(0x02014b50, 0);
    for (const [b, at] of [[local, 4], [entry, 6]]) {
      b.writeUInt16LE(20, at);
      b.writeUInt16LE(8, at + 4);
      b.writeUInt32LE(packed.length, at + 14);
      b.writeUInt32LE(e.data.length, at + 18);
      b.writeUInt16LE(name.length, at + 22);
    }
    entry.writeUInt32LE(offset, 42);
    parts.push(local, name, packed);
    central.push(entry, name);
    offset += 30 + name.length + packed.length;
  }
  const size = central.reduce((n, b) => n + b.length, 0);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(entries.length, 8);
  end.writeUInt16LE(entries.length, 10);
  end.writeUInt32LE(size, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...parts, ...central, end]);
}

const fixture = (name, data) => {
  const dir = mkdtempSync(join(work, 'file-'));
  writeFileSync(join(dir, name), data);
  return join(dir, name);
};

const { server, url, port } = await serve(siteDir);
const browser = await launch(work);
try {
  const page = await browser.newPage();
  page.on('pageerror', e => check('no script error in the page', false, e.message));
  page.on('dialog', d => d.accept());
  const started = () => page.waitForFunction(() => mqPage.program === 'utility', { timeout: 15000 });
  const box = () => page.evaluate(() => ({ shown: !document.getElementById('problems').hidden, text: mqPage.problems.join(' | ') }));
  const load = async file => {
    const before = await page.evaluate(() => mqPage.problems.length);
    await (await page.$('#files')).uploadFile(file);
    await page.waitForFunction(n => mqPage.problems.length > n, { timeout: 10000 }, before);
    await sleep(1000);  // the menu starts again meanwhile: the outcome must stay
  };
  const read = name => page.evaluate(async n => (await mqPage.fs('analyzePath', '/game/' + n)).exists ?
    mqPage.fs('readFile', '/game/' + n, { encoding: 'utf8' }) : null, name);
  await page.goto(url + 'index.html');
  await started();

  // ---- Load files: the outcome per file stays; a name in upper case replaces the file ----
  await load(fixture('TITLE3.TXT', 'Loaded in upper case\r\n'));
  let said = await box();
  const names = await page.evaluate(async () => (await mqPage.fs('readdir', '/game')).filter(n => /^title3\.txt$/i.test(n)));
  check('"Load files" says what it loaded, and it stays on the page while the menu starts again',
    said.shown && /Loaded: title3\.txt \(from TITLE3\.TXT\)/.test(said.text), said.text);
  check('a file named in other case replaces the file of that name', names.join() === 'title3.txt' &&
    (await read('title3.txt')) === 'Loaded in upper case\r\n', names.join());

  // ---- a data file the game cannot read is refused at Load files ----
  const mzBefore = await page.evaluate(async () => (await mqPage.fs('readFile', '/game/mz.dat')).length);
  await load(fixture('mz.dat', Buffer.alloc(3000, 0x41)));
  said = await box();
  const mzAfter = await page.evaluate(async () => (await mqPage.fs('readFile', '/game/mz.dat')).length);
  check('a garbage mz.dat is refused at Load files with the game\'s message, the old one kept',
    /Not loaded .*mz\.dat: the game cannot read it/.test(said.text) && mzAfter === mzBefore && mzBefore !== 3000, said.text);

  // ---- zips: a bomb stops at the limit, too many entries are refused whole ----
  const bomb = fixture('bomb.zip', deflatedZip([{ name: 'title4.txt', data: Buffer.alloc(256 << 20, 0x20) }]));
  // Unpacked where the program runs (its worker): its heap, and the page's.
  const heaps = () => Promise.all([programHeap(page), page.evaluate(() => performance.memory.usedJSHeapSize)]);
  const heapBefore = await heaps();
  const t0 = Date.now();
  await load(bomb);
  said = await box();
  const heapAfter = await heaps();
  const grown = Math.max(heapAfter[0] - heapBefore[0], heapAfter[1] - heapBefore[1]);
  check('a zip bomb (256 MB in one entry) is refused while it is unpacked',
    /title4\.txt: too large \(in bomb\.zip\)/.test(said.text) && grown < 64 << 20,
    `${(grown / 1048576).toFixed(1)} MB more heap, ${Date.now() - t0} ms`);
  const many = fixture('many.zip', deflatedZip(Array.from({ length: 600 }, (_, i) => ({ name: `w${i}.txt`, data: Buffer.from('x') }))));
  await load(many);
  said = await box();
  const manyIn = await page.evaluate(async () => (await mqPage.fs('readdir', '/game')).filter(n => /^w\d+\.txt$/.test(n)).length);
  check('a zip of 600 files is refused whole', /many\.zip: more than 500 files/.test(said.text) && manyIn === 0, said.text);

  // ---- Reset to the default content: the files go back, scores and logs stay ----
  await page.evaluate(async () => {
    await mqPage.fs('writeFile', '/game/his.txt', 'RS\r\n 77 \r\n');
    await mqPage.call('fileChanged', 'his.txt');
    await mqPage.fs('mkdirTree', '/game/logs');
    await mqPage.fs('writeFile', '/game/logs/kept.jsonl', '{}\n');
    await mqPage.call('fileChanged', 'logs/kept.jsonl');
  });
  const starts = await page.evaluate(() => mqPage.starts);
  await page.click('#reset');
  await page.waitForFunction(n => mqPage.starts > n, { timeout: 10000 }, starts);
  await page.waitForFunction(() => !mqPage.saving(), { timeout: 10000 });
  const defaultTitle = await page.evaluate(() => mqPage.fs('readFile', '/content/title3.txt', { encoding: 'utf8' }));
  await page.reload();
  await started();
  check('"Reset to the default content" brings back the files, keeps the scores and the logs, after a reload too',
    (await read('title3.txt')) === defaultTitle && (await read('his.txt')) === 'RS\r\n 77 \r\n' &&
    (await read('logs/kept.jsonl')) === '{}\n');

  // ---- a save right before the page is reloaded is kept: nothing waits to be written ----
  let keptSaves = 0;
  for (let i = 0; i < 5; ++i) {
    await page.evaluate(async i => {
      await mqPage.fs('writeFile', `/game/late${i}.txt`, 'saved\r\n');
      await mqPage.call('fileChanged', `late${i}.txt`);
    }, i);
    await page.reload();
    await started();
    if ((await read(`late${i}.txt`)) === 'saved\r\n') ++keptSaves;
  }
  check('a file saved right before the page is reloaded is kept', keptSaves === 5, `${keptSaves} of 5 kept`);

  // ---- storage blocked: the page says so and the game runs from memory ----
  // A browser whose settings block site data, as a school's managed browsers may.
  const blockingBrowser = await launch(work, [], { profile: { default_content_setting_values: { cookies: 2 } } });
  const blocked = await blockingBrowser.newPage();
  blocked.on('pageerror', e => check('no script error in the page without storage', false, e.message));
  await blocked.goto(url + 'index.html');
  const blockedStarted = await blocked.waitForFunction(() => mqPage.program === 'utility', { timeout: 15000 }).then(() => true, () => false);
  const blockedSaid = await blocked.evaluate(() => mqPage.problems.join(' '));
  check('with storage blocked the menu starts and the page says the files are lost when it closes',
    blockedStarted && /keeps no files .*denied.*lost when the page closes/.test(blockedSaid), blockedSaid);
  // The game's own error reaches the page: a garbage mz.dat put in behind the page's back, then Play.
  await blocked.evaluate(() => mqPage.fs('writeFile', '/game/mz.dat', new Uint8Array(100)));
  await sleep(500);
  await blocked.keyboard.press('Enter');  // OK in the problem box, which has the focus
  await sleep(300);
  await blocked.keyboard.press('Enter');
  const stopped = await blocked.waitForFunction(() => /program stopped: /.test(mqPage.problems.join(' ')), { timeout: 10000 })
    .then(() => true, () => false);
  check('the game\'s error message appears on the page', stopped, await blocked.evaluate(() => mqPage.problems.join(' | ')));
  await blockingBrowser.close();

  // ---- a small quota on a first visit: the flush ends with a message, the menu starts ----
  const small = await browser.newPage();
  const cdp = await small.createCDPSession();
  const origin = `http://localhost:${port}`;
  await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 20000 });
  await small.goto(origin + '/index.html');
  const smallStarted = await small.waitForFunction(() => mqPage.program === 'utility', { timeout: 15000 }).then(() => true, () => false);
  const full = await small.waitForFunction(() => /storage is full/.test(mqPage.problems.join(' ')), { timeout: 10000 })
    .then(() => true, () => false);
  check('with a small quota the menu starts and the page says the storage is full', smallStarted && full,
    await small.evaluate(() => document.getElementById('status').textContent + ' / ' + mqPage.problems.join(' | ')));
  // A game with its play log there: the log is not kept, and the menu after it is told so.
  await small.goto(origin + '/index.html?start=game');
  const smallGame = await small.waitForFunction(() => mqPage.program === 'mazequiz', { timeout: 15000 }).then(() => true, () => false);
  await sleep(5000);
  await small.keyboard.press('Escape');
  await sleep(3000);
  await small.keyboard.press('n');
  const toldMenu = await small.waitForFunction(() => mqPage.program === 'utility' &&
    /last game's play log is incomplete: .*storage is full/.test(mqPage.problems.join(' ')), { timeout: 10000 })
    .then(() => true, () => false);
  check('with a small quota the menu after a game says its play log is incomplete', smallGame && toldMenu,
    await small.evaluate(() => mqPage.program + ' / ' + mqPage.problems.join(' | ')));
  await small.close();
} finally {
  await browser.close();
  server.kill();
  rmSync(work, { recursive: true, force: true });
}
console.log(failed() ? `${failed()} check(s) of the page's files failed` : 'all checks of the page\'s files passed');
process.exit(failed() ? 1 : 0);
