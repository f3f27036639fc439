// The browser tests of the teacher's PIN before the page replaces her files:
// with a PIN set in menu.cfg, "Reset to the default content" and Load files
// ask for it and refuse without it or with a wrong one (also when the page's
// dialog is passed by); a damaged record locks; without a PIN both work as
// before.
//
//   node pin_test.mjs SITE_DIR
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { pbkdf2Sync, randomBytes } from 'node:crypto';
import { join, resolve } from 'node:path';
import { check, failed, sleep, serve, launch } from './harness.mjs';

const siteDir = resolve(process.argv[2] || 'build-web/site');
const work = mkdtempSync(join(tmpdir(), 'mazequiz-pin-'));

// The record the menu writes for `pin` (fewer rounds than its own, to be quick).
function pinRecord(pin, iterations = 2000) {
  const salt = randomBytes(16);
  return `pbkdf2-sha256$${iterations}$${salt.toString('hex')}$${pbkdf2Sync(pin, salt, iterations, 32, 'sha256').toString('hex')}`;
}
const fixture = (name, data) => {
  const dir = mkdtempSync(join(work, 'file-'));
  writeFileSync(join(dir, name), data);
  return join(dir, name);
};

const { server, url } = await serve(siteDir);
const browser = await launch(work);
try {
  const page = await browser.newPage();
  page.on('pageerror', e => check('no script error in the page', false, e.message));
  page.on('dialog', d => d.accept());  // the question before Reset
  const started = () => page.waitForFunction(() => mqPage.program === 'utility', { timeout: 15000 });
  const read = name => page.evaluate(async n => (await mqPage.fs('analyzePath', '/game/' + n)).exists ?
    mqPage.fs('readFile', '/game/' + n, { encoding: 'utf8' }) : null, name);
  const write = (name, text) => page.evaluate(async (n, t) => {
    await mqPage.fs('writeFile', '/game/' + n, t);
    await mqPage.call('fileChanged', n);
  }, name, text);
  const problems = () => page.evaluate(() => mqPage.problems.join(' | '));
  const clearProblems = () => page.evaluate(() => { mqPage.problems = []; document.getElementById('problem-list').textContent = ''; });
  // Answers the PIN dialog from the keyboard (null: Esc); false when none was asked.
  const answer = async pin => {
    const asked = await page.waitForSelector('#pin[open]', { timeout: 5000 }).then(() => true, () => false);
    if (!asked) return false;
    if (pin === null) {
      await page.keyboard.press('Escape');
    } else {
      await page.keyboard.type(pin);
      await page.keyboard.press('Enter');
    }
    return true;
  };
  // Does `action`, answers the dialog with `pin` (undefined: expects none)
  // and waits for the outcome: the menu started again, or a problem said.
  const attempt = async (action, pin) => {
    const before = await page.evaluate(() => ({ starts: mqPage.starts, said: mqPage.problems.length }));
    await action();
    const asked = pin === undefined ? false : await answer(pin);
    const changed = await page.waitForFunction(b => mqPage.starts > b.starts || mqPage.problems.length > b.said,
      { timeout: pin === null ? 1500 : 10000 }, before).then(() => true, () => false);
    await sleep(300);
    return { asked, restarted: (await page.evaluate(() => mqPage.starts)) > before.starts, changed };
  };
  const reset = () => page.click('#reset');
  const loadTitle = text => async () => (await page.$('#files')).uploadFile(fixture('title3.txt', text));

  await page.goto(url + 'index.html');
  await started();
  const defaultTitle = await read('title3.txt');

  // ---- without a PIN: no question, both work as before ----
  let r = await attempt(loadTitle('No PIN here\r\n'));
  check('without a PIN Load files asks nothing and loads', !r.asked && r.restarted &&
    (await read('title3.txt')) === 'No PIN here\r\n' && !(await page.$('#pin')), await problems());
  r = await attempt(reset);
  check('without a PIN Reset asks nothing and resets', r.restarted && (await read('title3.txt')) === defaultTitle);

  // ---- a PIN below a damaged line (the menu locks all the same) ----
  const mine = 'The teacher\'s own\r\n';
  await write('title3.txt', mine);
  await write('menu.cfg', 'play_log = yes\nteacher_pin = ' + pinRecord('4711') + '\n');
  const locked = await read('menu.cfg');
  await clearProblems();

  const cases = [
    ['Reset, cancelled', reset, null, ''],
    ['Reset, an empty PIN', reset, '', /teacher's PIN is needed/],
    ['Reset, a wrong PIN', reset, '4712', /Wrong PIN: only the teacher may go on/],
    ['Load files, cancelled', loadTitle('Planted\r\n'), null, ''],
    ['Load files, a wrong PIN', loadTitle('Planted\r\n'), '0000', /Wrong PIN/],
  ];
  for (const [name, action, pin, said] of cases) {
    await clearProblems();
    r = await attempt(action, pin);
    const text = await problems();
    check(`with a PIN set: ${name} asks for it and changes nothing`, r.asked && !r.restarted &&
      (said ? said.test(text) : !text) && (await read('title3.txt')) === mine && (await read('menu.cfg')) === locked,
    text);
  }
  // A menu.cfg without the PIN, loaded with a wrong one, does not unlock.
  await clearProblems();
  r = await attempt(async () => (await page.$('#files')).uploadFile(fixture('menu.cfg', 'play_log = on\n')), '1234');
  check('with a PIN set a menu.cfg without it is not loaded with a wrong PIN', r.asked && !r.restarted &&
    (await read('menu.cfg')) === locked, await problems());

  // The program's side checks it itself: the operations called past the dialog refuse.
  await clearProblems();
  const direct = await page.evaluate(async () => [
    await mqPage.call('resetContent'),
    await mqPage.call('loadFiles', [new File(['Planted\r\n'], 'title3.txt')], '9999'),
  ]);
  check('with a PIN set the operations refuse without the right PIN when called past the dialog',
    direct.every(d => d && d.refused) && (await read('title3.txt')) === mine && (await read('menu.cfg')) === locked,
    JSON.stringify(direct));

  // The right PIN, typed from the keyboard: Load files, then Reset.
  await clearProblems();
  r = await attempt(loadTitle('From the teacher\r\n'), '4711');
  check('with the right PIN Load files loads', r.asked && r.restarted && (await read('title3.txt')) === 'From the teacher\r\n',
    await problems());
  r = await attempt(reset, '4711');
  check('with the right PIN Reset resets', r.asked && r.restarted && (await read('title3.txt')) === defaultTitle,
    await problems());

  // ---- a damaged record locks, without a question ----
  for (const [name, record] of [['a salt that is not hexadecimal', 'pbkdf2-sha256$2000$zz00112233445566$' + '00'.repeat(32)],
    ['an empty record', ''], ['another scheme', pinRecord('4711').replace('pbkdf2-sha256', 'md5')]]) {
    await write('title3.txt', mine);
    await write('menu.cfg', 'teacher_pin = ' + record + '\n');
    await clearProblems();
    r = await attempt(reset);
    const text = await problems();
    check(`a damaged PIN record (${name}) locks Reset`, !r.restarted && !(await page.$('#pin')) &&
      /Locked: the PIN in menu.cfg is damaged/.test(text) && (await read('title3.txt')) === mine, text);
  }
} finally {
  await browser.close();
  server.kill();
  rmSync(work, { recursive: true, force: true });
}
console.log(failed() ? `${failed()} check(s) of the teacher's PIN failed` : 'all checks of the teacher\'s PIN passed');
process.exit(failed() ? 1 : 0);
