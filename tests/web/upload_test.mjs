// The test of the logs to the teacher: the administrators' guide's drop
// folder (Debian's lighttpd with mod_webdav, its lines taken from that guide
// as written, on another port than the site, so the page uploads across origins), checked
// with curl for what each account may do; then, in chromium and in firefox,
// upload.json beside the page, a game sent as it ends, games waiting while
// the server is down (from two tabs at once) and each sent once when it is back.
//
//   node upload_test.mjs SITE_DIR
import { execFileSync, spawn } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { check, failed, sleep, serve, launchEngine, Engines } from './harness.mjs';

const siteDir = resolve(process.argv[2] || 'build-web/site');
const lighttpd = ['/usr/sbin/lighttpd', '/usr/bin/lighttpd'].find(existsSync);
if (!lighttpd) {
  console.error('lighttpd is not installed (apt-get install lighttpd lighttpd-mod-webdav)');
  process.exit(1);
}
const work = mkdtempSync(join(tmpdir(), 'mazequiz-upload-'));

const freePort = () => new Promise(ok => {
  const s = createServer().listen(0, '127.0.0.1', () => {
    const { port } = s.address();
    s.close(() => ok(port));
  });
});

// The site with the school's settings file beside the page.
const davPort = await freePort();
const site = join(work, 'site');
cpSync(siteDir, site, { recursive: true });
writeFileSync(join(site, 'upload.json'), JSON.stringify({
  folder: `http://127.0.0.1:${davPort}/drop/`, user: 'class7', password: 'upload-only' }));
const { server, url } = await serve(site);
const pageOrigin = new URL(url).origin;

// The administrators' guide's lines for lighttpd, with this test's places in them.
const readme = readFileSync(new URL('../../docs/administrators.md', import.meta.url), 'utf8');
const recipe = [...readme.matchAll(/```conf\n([\s\S]*?)```/g)].map(m => m[1]).find(b => b.includes('mod_webdav'));
const davRoot = join(work, 'dav'), drop = join(davRoot, 'drop');
mkdirSync(drop, { recursive: true });
const account = (user, password) => `${user}:${execFileSync('openssl', ['passwd', '-apr1', password], { encoding: 'utf8' }).trim()}\n`;
writeFileSync(join(work, 'users'), account('class7', 'upload-only') + account('teacher', 'reads-all'));
writeFileSync(join(work, 'lighttpd.conf'), `server.modules = ()
server.document-root = "${davRoot}"
server.bind = "127.0.0.1"
server.port = ${davPort}
server.errorlog = "${join(work, 'dav-error.log')}"
` + recipe.replaceAll('/etc/lighttpd/drop.users', join(work, 'users'))
  .replaceAll('https://games.school.example', pageOrigin));
let dav = null;
async function davUp() {
  dav = spawn(lighttpd, ['-D', '-f', join(work, 'lighttpd.conf')], { stdio: 'ignore' });
  await sleep(500);
}
function davDown() {
  dav.kill();
  dav = null;
}
const uploaded = () => readdirSync(drop).filter(n => n.endsWith('.jsonl')).sort();

// What an account may do in the folder: curl's status for each request.
function curlStatus(args) {
  try {
    return execFileSync('curl', ['-s', '-o', '/dev/null', '-w', '%{http_code}', '--max-time', '5', ...args],
      { encoding: 'utf8' });
  } catch (e) {
    return 'no answer (' + (e.stdout || e.message) + ')';
  }
}

async function folderRules() {
  const folder = `http://127.0.0.1:${davPort}/drop/`;
  const pupil = ['-u', 'class7:upload-only'], teacher = ['-u', 'teacher:reads-all'];
  const body = join(work, 'a-log'), big = join(work, 'big-log');
  writeFileSync(body, '{"t":0,"event":"game_start"}\n');
  writeFileSync(big, Buffer.alloc(1100 * 1024, 'x'));
  writeFileSync(big + '-small', '{"t":1,"event":"game_start"}\n');
  const newOnly = ['-H', 'If-None-Match: *'];
  const cases = [
    ['a pupil PUTs a new file', [...pupil, ...newOnly, '-T', body, folder + 'one.jsonl'], '201'],
    ['the same name again is refused, the file stays', [...pupil, ...newOnly, '-T', big + '-small', folder + 'one.jsonl'], '412'],
    ['a PUT without If-None-Match is refused', [...pupil, '-T', body, folder + 'one.jsonl'], '403'],
    ['... also for a new name', [...pupil, '-T', body, folder + 'two.jsonl'], '403'],
    ['a file over 1 MB is refused', [...pupil, ...newOnly, '-T', big, folder + 'big.jsonl'], '413'],
    ['a wrong password is refused', ['-u', 'class7:guess', ...newOnly, '-T', body, folder + 'three.jsonl'], '401'],
    ['no password is refused', [...newOnly, '-T', body, folder + 'three.jsonl'], '401'],
    ['a pupil cannot read a file', [...pupil, folder + 'one.jsonl'], '401'],
    ['a pupil cannot list the folder', [...pupil, '-X', 'PROPFIND', '-H', 'Depth: 1', folder], '401'],
    ['a pupil cannot delete', [...pupil, '-X', 'DELETE', folder + 'one.jsonl'], '403'],
    ['a pupil cannot move', [...pupil, '-X', 'MOVE', '-H', `Destination: ${folder}moved.jsonl`, folder + 'one.jsonl'], '403'],
    ['a pupil cannot copy', [...pupil, '-X', 'COPY', '-H', `Destination: ${folder}copy.jsonl`, folder + 'one.jsonl'], '403'],
    ['a pupil cannot make a folder', [...pupil, '-X', 'MKCOL', folder + 'sub/'], '403'],
    ['a pupil cannot change properties', [...pupil, '-X', 'PROPPATCH', folder + 'one.jsonl'], '403'],
    ['a pupil cannot lock', [...pupil, '-X', 'LOCK', folder + 'one.jsonl'], '403'],
    ['the teacher reads a file', [...teacher, folder + 'one.jsonl'], '200'],
    ['the teacher lists the folder', [...teacher, '-X', 'PROPFIND', '-H', 'Depth: 1', folder], '207'],
    ['the browser\'s check for a file not there yet', ['-X', 'OPTIONS', '-H', `Origin: ${pageOrigin}`,
      '-H', 'Access-Control-Request-Method: PUT', folder + 'new.jsonl'], '200'],
  ];
  const wrong = cases.map(([what, args, want]) => [what, curlStatus(args), want]).filter(([, got, want]) => got !== want);
  check('the guide\'s drop folder: the pupils\' account PUTs new files and nothing else, the teacher reads',
    wrong.length === 0, wrong.map(([what, got, want]) => `${what}: ${got}, not ${want}`).join('; '));
  check('a refused PUT leaves the file as it was', readFileSync(join(drop, 'one.jsonl'), 'utf8') === readFileSync(body, 'utf8') &&
    uploaded().join(' ') === 'one.jsonl', uploaded().join(' '));
  // The answer to the browser's check: its headers and an empty body that ends.
  const head = execFileSync('curl', ['-s', '-i', '--max-time', '5', '-X', 'OPTIONS', '-H', `Origin: ${pageOrigin}`,
    '-H', 'Access-Control-Request-Method: PUT', folder + 'new.jsonl'], { encoding: 'utf8' });
  check('the check\'s answer names the page\'s origin and has an empty body', head.includes(`Access-Control-Allow-Origin: ${pageOrigin}`) &&
    /Content-Length: 0/i.test(head) && !/chunked/i.test(head), head.split('\r\n').slice(0, 3).join(' | '));
  rmSync(join(drop, 'one.jsonl'));
}

// The games of the sent files, in the order of their starts.
const sentGames = () => uploaded().flatMap(n => readFileSync(join(drop, n), 'utf8').trim().split('\n')
  .map(l => JSON.parse(l)).filter(l => l.event === 'game_start'));

async function inEngine(engine) {
  for (const n of uploaded()) rmSync(join(drop, n));
  const browser = await launchEngine(engine, work);
  const says = what => `${what} (${engine})`;
  try {
    const open = async () => {
      const page = await browser.newPage();
      // (Firefox reports a PUT to a stopped server as an error of the page.)
      page.on('pageerror', e => {
        if (!/CORS request did not succeed/.test(e.message)) check(says('no script error in the page'), false, e.message);
      });
      return page;
    };
    const page = await open();
    // A game the page starts with its log: Esc ends it at once, "n" after it.
    // (The tab in front: a tab behind runs no animation frames, which the waits poll on.)
    const startGame = async tab => {
      await tab.bringToFront();
      await tab.goto(url + 'index.html?start=game');
      await tab.waitForFunction(() => mqPage.program === 'mazequiz' && mqPage.uploads.settings, { timeout: 15000 });
    };
    const endGame = async tab => {
      await tab.bringToFront();
      await sleep(3000);
      await tab.keyboard.press('Escape');
      await sleep(2500);
      await tab.keyboard.press('n');
      await tab.waitForFunction(() => mqPage.program === 'utility', { timeout: 15000 });
    };
    const line = tab => tab.evaluate(() => document.getElementById('uploads').textContent);

    // ---- the server up: the game goes as it ends, before the menu comes back ----
    await page.goto(url + 'index.html?start=game');
    await page.waitForFunction(() => mqPage.program === 'mazequiz' && mqPage.uploads.settings, { timeout: 15000 });
    await sleep(4000);
    await page.keyboard.press('Escape');
    const atEnd = await page.waitForFunction(() => mqPage.uploads.sent.length === 1, { timeout: 10000 }).then(() => true, () => false);
    const stillGame = await page.evaluate(() => mqPage.program);
    const first = uploaded();
    const log = first.length ? readFileSync(join(drop, first[0]), 'utf8').trim().split('\n').map(l => JSON.parse(l)) : [];
    check(says('a game\'s log is in the WebDAV folder as the game ends (the page still open, still the game)'),
      atEnd && stillGame === 'mazequiz' && first.length === 1 && log[0].event === 'game_start' &&
      log[log.length - 1].event === 'game_over', `${first.join(' ')}, ${stillGame}`);
    check(says('the page says the log was sent'), /1 sent/.test(await line(page)) && !/waiting/.test(await line(page)), await line(page));
    // "Play again": the second game goes on its own, without the first.
    await page.keyboard.press('y');
    await sleep(4000);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => mqPage.uploads.sent.length === 2, { timeout: 10000 }).catch(() => {});
    await sleep(1000);
    await page.keyboard.press('n');
    await page.waitForFunction(() => mqPage.program === 'utility', { timeout: 15000 });
    await sleep(1000);
    check(says('a second game of the same log goes as it ends, on its own; the menu\'s line after it sends nothing'),
      uploaded().length === 2 && sentGames().length === 2, uploaded().join(' '));

    // ---- the server down: two tabs' games wait in one list ----
    davDown();
    // Both tabs open before either game ends: each list of the old page kept only its own.
    const other = await open();
    await startGame(page);
    await startGame(other);
    await endGame(page);
    await endGame(other);
    await sleep(1500);
    const lists = await Promise.all([page, other].map(t => t.evaluate(() => mqPage.call('waiting', 'list'))));
    check(says('with the server down both tabs\' games wait, in one list'), lists.every(l => l.length === 2) &&
      /2 waiting/.test(await line(page)), `${lists.map(l => l.length).join(', ')}: ${await line(page)}`);
    await other.close();
    await page.bringToFront();
    await page.goto(url + 'index.html');  // the list outlives the page
    await page.waitForFunction(() => mqPage.program === 'utility', { timeout: 15000 });

    // ---- the server back: each waiting game arrives once ----
    await davUp();
    const back = await page.waitForFunction(() => mqPage.uploads.queue.length === 0 && mqPage.uploads.sent.length === 2,
      { timeout: 25000 }).then(() => true, () => false);
    const games = sentGames();
    check(says('the waiting games of both tabs are sent once the server is back, also after a reload'),
      back && uploaded().length === 4 && games.length === 4, uploaded().join(' '));

    // A game sent again (its answer lost, or another tab sent it too): the
    // folder has it already, it counts as sent, and no second file comes.
    const before = uploaded();
    await page.evaluate(async () => {
      const logs = (await mqPage.fs('readdir', '/game/logs')).filter(n => n.endsWith('.jsonl')).sort();
      const log = 'logs/' + logs[logs.length - 1];
      const text = await mqPage.fs('readFile', '/game/' + log, { encoding: 'utf8' });
      const end = new TextEncoder().encode(text.slice(0, text.indexOf('\n', text.indexOf('"game_over"')) + 1)).length;
      await mqPage.call('waiting', 'add', { log, from: 0, to: end });
      window.dispatchEvent(new Event('online'));
    });
    const again = await page.waitForFunction(() => mqPage.uploads.queue.length === 0 && mqPage.uploads.sent.length === 3,
      { timeout: 10000 }).then(() => true, () => false);
    check(says('a game sent again counts as sent (412, the same name) and leaves no second copy'),
      again && uploaded().join(' ') === before.join(' '), uploaded().join(' '));
  } finally {
    await browser.close();
  }
}

try {
  await davUp();
  await folderRules();
  for (const engine of Engines) await inEngine(engine);
} finally {
  if (dav) davDown();
  server.kill();
  rmSync(work, { recursive: true, force: true });
}
console.log(failed() ? `${failed()} check(s) of the uploads failed` : 'all checks of the uploads passed');
process.exit(failed() ? 1 : 0);
