// The browser tests of where the page runs: the page in one file opened from
// a folder (file://), a phone's touch screen, and offline after a first visit.
//
//   node places_test.mjs SITE_DIR
// SITE_DIR is the built site; the page in one file is beside it (SITE_DIR/../mazequiz.html).
import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { check, failed, sleep, serve, launch } from './harness.mjs';

const siteDir = resolve(process.argv[2] || 'build-web/site');
const work = mkdtempSync(join(tmpdir(), 'mazequiz-places-'));
const { server, url } = await serve(siteDir);
const browser = await launch(work);
const menuStarted = p => p.waitForFunction(() => window.mqPage && mqPage.program === 'utility', { timeout: 20000 })
  .then(() => true, () => false);
// The digest of a black screen (every pixel 0, 0, 0), which a drawn menu is not.
const blankDigest = (() => {
  let h = 0;
  for (let i = 0; i < 64000; ++i) h = (h * 31) >>> 0;
  return h;
})();
const screenDigest = p => p.evaluate(async () => {
  const d = await mqPage.shownPixels(0, 0, 320, 200);
  let h = 0;
  for (let i = 0; i < d.length; i += 4) h = (h * 31 + d[i] + 7 * d[i + 1] + 13 * d[i + 2]) >>> 0;
  return h;
});

try {
  // ---- from a folder: the one file copied to a "USB stick", opened as file:// ----
  const stick = join(work, 'stick');
  cpSync(join(siteDir, '..', 'mazequiz.html'), join(stick, 'mazequiz.html'));
  const local = await browser.newPage();
  local.on('pageerror', e => check('no script error in the page from a folder', false, e.message));
  await local.goto(pathToFileURL(join(stick, 'mazequiz.html')).href);
  const localStarted = await menuStarted(local);
  check('the page in one file starts the menu from a folder (file://)', localStarted,
    await local.evaluate(() => document.getElementById('status').textContent));
  if (localStarted) {
    await local.evaluate(async () => {
      await mqPage.fs('writeFile', '/game/title7.txt', 'Kept on the stick\r\n');
      await mqPage.call('fileChanged', 'title7.txt');
    });
    await local.waitForFunction(() => !mqPage.saving(), { timeout: 10000 });
    await local.reload();
    await menuStarted(local);
    const kept = await local.evaluate(() => mqPage.fs('readFile', '/game/title7.txt', { encoding: 'utf8' }));
    const problems = await local.evaluate(() => mqPage.problems.join(' '));
    check('from a folder the files stay after a reload, with no problem shown', kept === 'Kept on the stick\r\n' && !problems,
      problems);
    // The program runs and draws off the page's thread there too (the worker
    // is made from the page's own scripts).
    const inWorker = await local.waitForFunction(() => mqPage.screenInWorker() && mqPage.programInWorker(),
      { timeout: 5000 }).then(() => true, () => false);
    const digest = await screenDigest(local);
    check('from a folder the program runs and draws in a worker, and it shows the menu', inWorker && digest !== blankDigest,
      `in a worker: ${inWorker}`);
  }
  await local.close();

  // ---- Quit in the menu: the screen goes black, and a key starts the menu again ----
  const quit = await browser.newPage();
  await quit.goto(url + 'index.html');
  if (await menuStarted(quit)) await sleep(1000);
  await quit.keyboard.press('Escape');
  await sleep(500);
  await quit.keyboard.press('y');
  const ended = await quit.waitForFunction(() => /has ended/.test(document.getElementById('status').textContent),
    { timeout: 5000 }).then(() => true, () => false);
  await sleep(300);
  const endedDigest = await screenDigest(quit);
  await quit.keyboard.press('Enter');
  const again = await quit.waitForFunction(() => mqPage.starts === 2 && mqPage.program === 'utility', { timeout: 5000 })
    .then(() => true, () => false);
  await sleep(1000);
  check('Quit in the menu leaves a black screen, and a key starts the menu again',
    ended && endedDigest === blankDigest && again && (await screenDigest(quit)) !== blankDigest,
    `ended ${ended}, black ${endedDigest === blankDigest}, again ${again}`);
  await quit.close();

  // ---- a browser that cannot hand a canvas to a worker (the program's worker ----
  // ---- posts the rows), or a worker that never answers (the program runs in  ----
  // ---- the page): the page draws the screen itself                           ----
  const noWorker = {
    'without OffscreenCanvas': () => { delete HTMLCanvasElement.prototype.transferControlToOffscreen; },
    'with a worker that never answers': () => { window.Worker = class { postMessage() {} terminate() {} }; },
  };
  for (const [what, stub] of Object.entries(noWorker)) {
    const plain = await browser.newPage();
    plain.on('pageerror', e => check(`no script error in the page ${what}`, false, e.message));
    await plain.evaluateOnNewDocument(stub);
    await plain.goto(url + 'index.html');
    if (await menuStarted(plain)) await sleep(4000);
    const plainDigest = await screenDigest(plain);
    const where = await plain.evaluate(() => [mqPage.screenInWorker(), mqPage.programInWorker()]);
    check(`${what} the page draws the menu on its own thread`, !where[0] && plainDigest !== blankDigest &&
      where[1] === (what === 'without OffscreenCanvas'), `screen, program in a worker: ${where}`);
    await plain.close();
  }

  // ---- a phone: touch controls, the picture at 4:3 across the width, the bar within it ----
  const phone = await browser.newPage();
  phone.on('pageerror', e => check('no script error in the page on a phone', false, e.message));
  await phone.emulate({
    userAgent: 'Mozilla/5.0 (Linux; Android 13) Mobile',
    viewport: { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true },
  });
  await phone.goto(url + 'index.html');
  await menuStarted(phone);
  await sleep(500);
  const layout = await phone.evaluate(() => {
    const box = id => document.getElementById(id).getBoundingClientRect();
    const buttons = [...document.querySelectorAll('#bar button, #touch button')].map(b => b.getBoundingClientRect());
    return {
      controls: !document.getElementById('touch').hidden,
      within: buttons.every(r => r.left >= 0 && r.right <= innerWidth && r.bottom <= innerHeight),
      picture: [box('canvas').width, box('canvas').height],
      status: box('status').right <= innerWidth,
    };
  });
  const [w, h] = layout.picture;
  check('on a phone the touch controls show, every button within the screen, the picture 4:3 across the width',
    layout.controls && layout.within && layout.status && w >= 380 && Math.abs(w * 3 - h * 4) <= 4, JSON.stringify(layout));
  // Down and Enter on the touch controls: the menu's choice moves, then Settings opens.
  const tap = async key => {
    const r = await phone.evaluate(k => {
      const b = document.querySelector(`#touch button[data-key="${k}"]`).getBoundingClientRect();
      return [b.left + b.width / 2, b.top + b.height / 2];
    }, key);
    await phone.touchscreen.tap(r[0], r[1]);
    await sleep(400);
  };
  const s0 = await screenDigest(phone);
  await tap('ArrowDown');
  const s1 = await screenDigest(phone);
  await tap('ArrowUp');
  const s2 = await screenDigest(phone);
  check('the touch arrows move the menu\'s choice as the arrow keys do', s1 !== s0 && s2 === s0);
  await tap('ArrowDown');
  await tap('Enter');
  const s3 = await screenDigest(phone);
  check('Enter on the touch controls opens the chosen screen', s3 !== s1 && s3 !== s0);
  await tap('Escape');
  check('Esc on the touch controls goes back from that screen to the menu, its choice where it was',
    await screenDigest(phone) === s1);
  // The typing key: the phone's keyboard types into the hidden field, and the
  // letters reach the game's name prompt. sendCharacter gives input events
  // with no keydown, as an on-screen keyboard does; Backspace there deletes
  // the field's text and sends no key either.
  await tap('ArrowUp');
  await phone.evaluate(() => mqPage.fs('writeFile', '/game/menu.cfg', 'play_log = on\nask_name = on\nnew_order = off\n'));
  await tap('Enter');
  const typeKey = await phone.evaluate(() => {
    const b = document.getElementById('type').getBoundingClientRect();
    return [b.left + b.width / 2, b.top + b.height / 2];
  });
  await phone.touchscreen.tap(typeKey[0], typeKey[1]);
  const focused = await phone.evaluate(() => document.activeElement && document.activeElement.id);
  for (const c of 'ZOX') await phone.keyboard.sendCharacter(c);
  await phone.evaluate(() => {
    const field = document.getElementById('typing');
    field.value = field.value.slice(0, -1);
    field.dispatchEvent(new InputEvent('input', { inputType: 'deleteContentBackward' }));
  });
  await phone.keyboard.sendCharacter('E');
  await sleep(300);
  await tap('Enter');
  const logged = await phone.waitForFunction(async () => {
    try {
      const logs = (await mqPage.fs('readdir', '/game/logs')).filter(n => n.endsWith('.jsonl'));
      const texts = await Promise.all(logs.map(n => mqPage.fs('readFile', '/game/logs/' + n, { encoding: 'utf8' })));
      return texts.find(t => t.includes('game_start'));
    } catch (e) { return false; }
  }, { timeout: 15000 }).then(h => h.jsonValue(), () => '');
  check('the typing key focuses the hidden field, and letters and Backspace typed there make the name in the play log',
    focused === 'typing' && /"player":"ZOE"/.test(logged), `${focused} ${logged.slice(0, 200)}`);
  await phone.close();

  // ---- offline after the first visit: the service worker gives the site when the server is gone ----
  const app = await browser.newPage();
  app.on('pageerror', e => check('no script error in the page offline', false, e.message));
  await app.goto(url + 'index.html');
  await menuStarted(app);
  await app.evaluate(() => navigator.serviceWorker.ready);
  const manifest = await app.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    return link ? (await fetch(link.href)).json() : null;
  });
  await app.reload();  // now under the worker, which keeps every file as it comes
  await menuStarted(app);
  await sleep(1000);
  server.kill();
  await sleep(300);
  await app.reload();
  const offline = await menuStarted(app);
  check('with the server gone the page reloads from the service worker and starts the menu', offline,
    await app.evaluate(() => document.getElementById('status') && document.getElementById('status').textContent).catch(e => e.message));
  check('the site has a web app manifest to be installed with', !!manifest && manifest.start_url === 'index.html' &&
    manifest.icons.length > 0, JSON.stringify(manifest));
} finally {
  await browser.close();
  server.kill();
  rmSync(work, { recursive: true, force: true });
}
console.log(failed() ? `${failed()} check(s) of the page's places failed` : 'all checks of the page\'s places passed');
process.exit(failed() ? 1 : 0);
