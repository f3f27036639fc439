// The browser test of the logs to the teacher: a real WebDAV server
// (Debian's lighttpd with mod_webdav, on another port than the site, so the
// page uploads across origins with CORS, and with a password), upload.json
// beside the page, a game ended with the server up, one with it down, and
// the waiting log sent once it is back.
//
//   node upload_test.mjs SITE_DIR
import { spawn } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { check, failed, sleep, serve, launch } from './harness.mjs';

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

// The school's WebDAV folder /drop/: PUT with a user name and password;
// the CORS answers (the browser's preflight carries no password) for the page's origin.
const davRoot = join(work, 'dav'), drop = join(davRoot, 'drop');
mkdirSync(drop, { recursive: true });
const davPort = await freePort();
writeFileSync(join(work, 'users'), 'class7:upload-only\n');
writeFileSync(join(work, 'lighttpd.conf'), `
server.modules = ("mod_setenv", "mod_auth", "mod_authn_file", "mod_webdav")
server.document-root = "${davRoot}"
server.bind = "127.0.0.1"
server.port = ${davPort}
server.errorlog = "${join(work, 'dav-error.log')}"
webdav.activate = "enable"
webdav.is-readonly = "disable"
auth.backend = "plain"
auth.backend.plain.userfile = "${join(work, 'users')}"
$HTTP["request-method"] != "OPTIONS" {
  auth.require = ("/drop/" => ("method" => "basic", "realm" => "drop", "require" => "valid-user"))
}
setenv.add-response-header = ("Access-Control-Allow-Origin" => "*",
  "Access-Control-Allow-Methods" => "PUT, OPTIONS",
  "Access-Control-Allow-Headers" => "Authorization, Content-Type, If-None-Match")
`);
let dav = null;
async function davUp() {
  dav = spawn(lighttpd, ['-D', '-f', join(work, 'lighttpd.conf')], { stdio: 'ignore' });
  await sleep(500);
}
function davDown() {
  dav.kill();
  dav = null;
}

// The site with the school's settings file beside the page.
const site = join(work, 'site');
cpSync(siteDir, site, { recursive: true });
writeFileSync(join(site, 'upload.json'), JSON.stringify({
  folder: `http://127.0.0.1:${davPort}/drop/`, user: 'class7', password: 'upload-only' }));
const { server, url } = await serve(site);
const browser = await launch(work);
const uploaded = () => readdirSync(drop).filter(n => n.endsWith('.jsonl')).sort();

try {
  await davUp();
  const page = await browser.newPage();
  page.on('pageerror', e => check('no script error in the page', false, e.message));
  // A game the page starts with its log: Esc ends it at once, "n" after it.
  const playShortGame = async () => {
    await page.goto(url + 'index.html?start=game');
    await page.waitForFunction(() => mqPage.program === 'mazequiz', { timeout: 15000 });
    await sleep(5000);
    await page.keyboard.press('Escape');
    await sleep(3000);
    await page.keyboard.press('n');
    await page.waitForFunction(() => mqPage.program === 'utility', { timeout: 15000 });
  };
  const line = () => page.evaluate(() => document.getElementById('uploads').textContent);

  // ---- the server up: the log goes at once, whole, under a name of its own ----
  await playShortGame();
  const sent = await page.waitForFunction(() => mqPage.uploads.sent.length === 1, { timeout: 10000 }).then(() => true, () => false);
  const first = uploaded();
  const log = first.length ? readFileSync(join(drop, first[0]), 'utf8').trim().split('\n').map(l => JSON.parse(l)) : [];
  check('after a game its play log is in the WebDAV folder, up to the game over', sent && first.length === 1 &&
    log[0].event === 'game_start' && log[log.length - 1].event === 'game_over', first.join(' '));
  check('the page says the log was sent', /1 sent/.test(await line()) && !/waiting/.test(await line()), await line());

  // ---- the server down: the next log waits, in the browser's storage too ----
  davDown();
  await playShortGame();
  await sleep(1500);
  const waiting = await line();
  check('with the server down the log waits, and the page says so', /1 waiting/.test(waiting) && uploaded().length === 1, waiting);
  await page.goto(url + 'index.html');  // the queue outlives the page
  await page.waitForFunction(() => mqPage.program === 'utility', { timeout: 15000 });
  const queued = await page.evaluate(() => mqPage.uploads.queue.length);

  // ---- the server back: the waiting log goes, no file is replaced ----
  await davUp();
  const back = await page.waitForFunction(() => mqPage.uploads.queue.length === 0 && mqPage.uploads.sent.length === 1,
    { timeout: 20000 }).then(() => true, () => false);
  const all = uploaded();
  check('the waiting log is sent once the server is back, also after a reload', queued === 1 && back && all.length === 2 &&
    readFileSync(join(drop, first[0]), 'utf8').trim().split('\n').length === log.length,
    `queued ${queued}, sent ${back}: ${all.join(' ')}`);

  // A file of that name already in the folder stays as it is: the log takes the next name.
  const name = all[1].replace(/\.jsonl$/, '');
  await page.evaluate(async () => {
    const logs = (await mqPage.fs('readdir', '/game/logs')).filter(n => n.endsWith('.jsonl')).sort();
    mqPage.uploads.queue.push({ log: 'logs/' + logs[logs.length - 1] });
  });
  await page.evaluate(() => window.dispatchEvent(new Event('online')));
  await page.waitForFunction(() => mqPage.uploads.queue.length === 0, { timeout: 10000 }).catch(() => {});
  check('a log sent again never replaces the file in the folder: it takes the next free name',
    uploaded().includes(name + '-2.jsonl') && uploaded().length === 3, uploaded().join(' '));
} finally {
  if (dav) davDown();
  await browser.close();
  server.kill();
  rmSync(work, { recursive: true, force: true });
}
console.log(failed() ? `${failed()} check(s) of the uploads failed` : 'all checks of the uploads passed');
process.exit(failed() ? 1 : 0);
