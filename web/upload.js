// The play logs to the teacher: when the school puts `upload.json` beside
// the page, naming a WebDAV folder (and, where the share needs them, the
// user name and password for uploading there), each game goes there as soon
// as it is over (HTTP PUT, never replacing a file of the folder): the lines
// of its log from the end of the game before to its "game_over". Games not
// sent yet wait in a list kept in the browser's storage beside the files,
// one list for all the site's tabs, and go when the folder answers again.
// The page shows how many this page sent and how many wait.
//
//   upload.json: {"folder": "https://cloud.school.example/public.php/webdav/",
//                 "user": "share-token", "password": ""}
'use strict';

function mqUploads(page) {
  const OldQueueKey = 'mazequiz-upload-queue', BrowserKey = 'mazequiz-browser-id';
  const RetryMs = [2000, 5000, 15000, 60000];
  const line = document.getElementById('uploads');
  // `queue`: the waiting games as this page last read the shared list.
  const uploads = { settings: null, sent: [], queue: [], tries: 0 };
  page.uploads = uploads;

  // The browser's storage may be blocked: the id then lives as long as the page.
  const kept = {
    get(key) { try { return localStorage.getItem(key); } catch (e) { return null; } },
    set(key, value) { try { localStorage.setItem(key, value); } catch (e) { /* memory only */ } },
    remove(key) { try { localStorage.removeItem(key); } catch (e) { /* nothing kept */ } },
  };
  let browserId = kept.get(BrowserKey);
  if (!browserId) {
    browserId = Array.from(crypto.getRandomValues(new Uint8Array(4)), b => b.toString(16).padStart(2, '0')).join('');
    kept.set(BrowserKey, browserId);
  }
  const waiting = (op, item) => page.call('waiting', op, item).then(list => { uploads.queue = list; return list; });

  function show() {
    if (!uploads.settings) return;
    line.hidden = false;
    const parts = [];
    if (uploads.sent.length || !uploads.queue.length) parts.push(page.text('{1} sent').replace('{1}', uploads.sent.length));
    if (uploads.queue.length) parts.push(page.text('{1} waiting').replace('{1}', uploads.queue.length));
    line.textContent = page.text('Logs to the teacher: {1}').replace('{1}', parts.join(', '));
    line.title = uploads.problem ? 'Not sent yet: ' + uploads.problem : '';
  }

  // The folder's address, with a slash at its end; only http(s).
  function folderUrl(settings) {
    const url = new URL(String(settings.folder), location.href);
    if (!/^https?:$/.test(url.protocol)) throw new Error('not an http or https address');
    if (!url.pathname.endsWith('/')) url.pathname += '/';
    return url;
  }

  // Eight hex digits of the bytes (FNV-1a), for names that follow from the content.
  function digest(bytes) {
    let h = 0x811c9dc5;
    for (const b of bytes) h = Math.imul(h ^ b, 0x01000193);
    return (h >>> 0).toString(16).padStart(8, '0');
  }

  // One waiting game to the folder, under a name made of the log's, this
  // browser's id and the content's digest: the same game always gets the
  // same name, and no other game gets it. A file already there (412 to
  // If-None-Match) is this game, sent before (its answer lost, or by another
  // tab): it counts as sent, and nothing is replaced.
  async function send(item) {
    const path = page.shared().folder + '/' + item.log;
    if (!(await page.fs('analyzePath', path)).exists) return null;  // gone from the folder: nothing to send
    const whole = await page.fs('readFile', path);
    const data = whole.subarray(item.from, item.to < 0 ? whole.length : item.to);
    const name = item.log.replace(/^logs\//, '').replace(/\.jsonl$/, '') + '-' + browserId + '-' + digest(data) + '.jsonl';
    const headers = { 'Content-Type': 'application/x-ndjson', 'If-None-Match': '*' };
    const s = uploads.settings;
    if (s.user) headers.Authorization = 'Basic ' + btoa(unescape(encodeURIComponent(s.user + ':' + (s.password || ''))));
    const response = await fetch(new URL(name, folderUrl(s)), { method: 'PUT', headers, body: data,
      credentials: 'omit', cache: 'no-store' });
    if (response.ok || response.status === 412) return name;
    throw new Error(`the folder answered ${response.status} ${response.statusText}`);
  }

  // The list is sent by one tab at a time (the others would only find the
  // same files there); where the browser has no locks, or refuses them, each
  // tab sends on its own, which the names make safe.
  async function oneTabAtATime(body) {
    if (!navigator.locks) return body();
    let ran = false;
    try {
      return await navigator.locks.request('mazequiz-uploads' + page.shared().folder, { ifAvailable: true },
        lock => (lock ? (ran = true, body()) : 'busy'));
    } catch (e) {
      if (ran) throw e;
      return body();
    }
  }

  let running = false, timer = 0;
  async function sendQueue() {
    clearTimeout(timer);
    timer = 0;
    if (running || !uploads.settings) return;
    running = true;
    let again = false;
    try {
      const outcome = await oneTabAtATime(async () => {
        for (let list = await waiting('list'); list.length; list = await waiting('list')) {
          const item = list[0];
          const name = await send(item);
          await waiting('remove', item);
          if (name) uploads.sent.push(name);
          uploads.tries = 0;
          uploads.problem = '';
          show();
        }
      });
      // Another tab sends now: this one looks again later, in case that one stops.
      again = outcome === 'busy';
    } catch (e) {
      uploads.problem = e.message;
      again = true;
    } finally {
      running = false;
      show();
    }
    if (again) timer = setTimeout(sendQueue, RetryMs[Math.min(uploads.tries++, RetryMs.length - 1)]);
  }
  window.addEventListener('online', sendQueue);

  // The ends of the log's lines that end a game (after "game_over"), as byte offsets.
  function gameEnds(bytes) {
    const ends = [], decoder = new TextDecoder();
    for (let start = 0; start < bytes.length;) {
      let end = bytes.indexOf(10, start);
      end = end < 0 ? bytes.length : end + 1;
      if (/"event"\s*:\s*"game_over"/.test(decoder.decode(bytes.subarray(start, end)))) ends.push(end);
      start = end;
    }
    return ends;
  }

  // A line of the running game's log was written (`log` relative to the
  // game folder): after a "game_over", that game joins the waiting list
  // and goes at once.
  page.logWritten = async function (log) {
    if (!uploads.settings) return;
    const bytes = await page.fs('readFile', page.shared().folder + '/' + log);
    const ends = gameEnds(bytes);
    if (!ends.length || ends[ends.length - 1] !== bytes.length) return;  // the last line ends no game
    await waiting('add', { log, from: ends.length > 1 ? ends[ends.length - 2] : 0, to: bytes.length });
    show();
    // Once the log is kept in the browser's storage, then to the folder.
    page.flushFiles().finally(sendQueue);
  };

  // The settings beside the page; none (or no web server) means no uploads.
  page.startUploads = async function () {
    if (!/^https?:$/.test(location.protocol)) return;
    let response;
    try {
      response = await fetch('upload.json', { cache: 'no-store' });
    } catch (e) {
      return;
    }
    if (!response.ok) return;
    try {
      const settings = await response.json();
      folderUrl(settings);
      uploads.settings = settings;
    } catch (e) {
      page.problem('upload.json beside the page is not usable (' + e.message + '): no logs go to the teacher.');
      return;
    }
    // Logs that an earlier version of the page left waiting in its own list, whole.
    let old = [];
    try { old = JSON.parse(kept.get(OldQueueKey) || '[]'); } catch (e) { /* none usable */ }
    for (const item of Array.isArray(old) ? old : []) {
      if (item && typeof item.log === 'string') await waiting('add', { log: item.log, from: 0, to: -1 });
    }
    kept.remove(OldQueueKey);
    await waiting('list');
    show();
    sendQueue();
  };
}
