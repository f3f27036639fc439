// What the browser tests share: the check lines, the site's server and
// Debian's chromium (or firefox-esr, through WebDriver BiDi) driven by puppeteer-core.
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

let failures = 0;
export function check(name, ok, detail = '') {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
  if (!ok) failures++;
  return ok;
}
export const failed = () => failures;
export const sleep = ms => new Promise(r => setTimeout(r, ms));

// A plain web server for `dir` on 127.0.0.1 (the site is also reached as
// localhost: another origin, with storage of its own). Its log of requests
// (standard error) is dropped: a pipe nobody reads fills up after some
// thousand requests, and the server then stops answering.
export function serve(dir) {
  return new Promise((ok, fail) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '0'],
      { cwd: dir, stdio: ['ignore', 'pipe', 'ignore'] });
    server.stdout.on('data', d => {
      const m = /port (\d+)/.exec(String(d));
      if (m) ok({ server, url: `http://127.0.0.1:${m[1]}/`, port: Number(m[1]) });
    });
    server.on('exit', code => fail(new Error('the web server ended: ' + code)));
  });
}

// The engines the tests run in both: Debian's chromium and firefox-esr.
export const Engines = ['chromium', 'firefox'];

// Firefox with `prefs` (about:config's names and values, e.g. cookies
// blocked) in a profile of its own.
export function launchFirefox(work, prefs = {}) {
  const profile = mkdtempSync(join(work, 'firefox-'));
  return puppeteer.launch({
    browser: 'firefox', protocol: 'webDriverBiDi', executablePath: '/usr/bin/firefox-esr', headless: true,
    userDataDir: profile, extraPrefsFirefox: { 'browser.shell.checkDefaultBrowser': false, ...prefs },
  });
}

// `engine`'s browser: chromium with `extraArgs` and `preferences`, firefox with `firefoxPrefs`.
export function launchEngine(engine, work, { extraArgs = [], preferences = null, firefoxPrefs = {} } = {}) {
  return engine === 'firefox' ? launchFirefox(work, firefoxPrefs) : launch(work, extraArgs, preferences);
}

// `preferences`: the profile's settings as the browser's own settings page
// keeps them (e.g. site data blocked), written before it starts.
export async function launch(work, extraArgs = [], preferences = null) {
  const chromium = execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
  const profile = mkdtempSync(join(work, 'profile-'));
  if (preferences) {
    mkdirSync(join(profile, 'Default'));
    writeFileSync(join(profile, 'Default', 'Preferences'), JSON.stringify(preferences));
  }
  return puppeteer.launch({
    executablePath: chromium,
    ignoreDefaultArgs: true,
    pipe: true,
    args: ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--window-size=1024,768',
      `--user-data-dir=${profile}`,
      ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []), ...extraArgs],
  });
}

// The files a visit of the served site fetches: the list its service worker
// keeps (the page's address './' is index.html).
export function siteFiles(dir) {
  const list = /const SiteFiles = \[([^\]]*)\]/.exec(readFileSync(join(dir, 'sw.js'), 'utf8'))[1];
  return [...list.matchAll(/'([^']+)'/g)].map(m => m[1]).filter(f => f !== './');
}

// The JavaScript heap in use (bytes) of the program's worker of `page`, or
// of the page where the program runs in the page.
export async function programHeap(page) {
  const worker = page.workers()[0];
  if (worker) return (await worker.client.send('Runtime.getHeapUsage')).usedSize;
  return page.evaluate(() => performance.memory.usedJSHeapSize);
}
