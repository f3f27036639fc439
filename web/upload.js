// The play logs to the teacher: when the school puts `upload.json` beside
// the page, naming a WebDAV folder (and, where the share needs them, the
// user name and password for uploading there), each game's log is sent there
// once the game is over (HTTP PUT, never replacing a file of the folder).
// Logs not sent yet wait in a queue kept in the browser's storage and go when
// the folder answers again. The page shows how many were sent and wait.
//
//   upload.json: {"folder": "https://cloud.school.example/public.php/webdav/",
//                 "user": "share-token", "password": ""}
'use strict';

function mqUploads(page) {
  const QueueKey = 'mazequiz-upload-queue', BrowserKey = 'mazequiz-browser-id';
  const RetryMs = [2000, 5000, 15000, 60000];
  const line = document.getElementById('uploads');
  const uploads = { settings: null, sent: [], queue: [], tries: 0 };
  page.uploads = uploads;

  // The browser's storage may be blocked: the queue then lives as long as the page.
  const kept = {
    get(key) { try { return localStorage.getItem(key); } catch (e) { return null; } },
    set(key, value) { try { localStorage.setItem(key, value); } catch (e) { /* memory only */ } },
  };
  let browserId = kept.get(BrowserKey);
  if (!browserId) {
    browserId = Array.from(crypto.getRandomValues(new Uint8Array(4)), b => b.toString(16).padStart(2, '0')).join('');
    kept.set(BrowserKey, browserId);
  }
  try { uploads.queue = JSON.parse(kept.get(QueueKey) || '[]'); } catch (e) { uploads.queue = []; }
  const save = () => kept.set(QueueKey, JSON.stringify(uploads.queue));

  function show() {
    if (!uploads.settings) return;
    line.hidden = false;
    const parts = [];
    if (uploads.sent.length || !uploads.queue.length) parts.push(`${uploads.sent.length} sent`);
    if (uploads.queue.length) parts.push(`${uploads.queue.length} waiting`);
    line.textContent = 'Logs to the teacher: ' + parts.join(', ');
    line.title = uploads.problem ? 'Not sent yet: ' + uploads.problem : '';
  }

  // The folder's address, with a slash at its end; only http(s).
  function folderUrl(settings) {
    const url = new URL(String(settings.folder), location.href);
    if (!/^https?:$/.test(url.protocol)) throw new Error('not an http or https address');
    if (!url.pathname.endsWith('/')) url.pathname += '/';
    return url;
  }

  // One log to the folder: its name there carries this browser's id, so the
  // logs of a class never share a name; a file already there is never replaced
  // (If-None-Match), the next free name is taken instead.
  async function send(item) {
    const path = page.shared().folder + '/' + item.log;
    if (!(await page.fs('analyzePath', path)).exists) return true;  // gone from the folder: nothing to send
    const data = await page.fs('readFile', path);
    const base = item.log.replace(/^logs\//, '').replace(/\.jsonl$/, '') + '-' + browserId;
    const headers = { 'Content-Type': 'application/x-ndjson', 'If-None-Match': '*' };
    const s = uploads.settings;
    if (s.user) headers.Authorization = 'Basic ' + btoa(unescape(encodeURIComponent(s.user + ':' + (s.password || ''))));
    for (let n = 1; n <= 20; ++n) {
      const name = base + (n > 1 ? '-' + n : '') + '.jsonl';
      const response = await fetch(new URL(name, folderUrl(s)), { method: 'PUT', headers, body: data,
        credentials: 'omit', cache: 'no-store' });
      if (response.ok) {
        item.sentAs = name;
        return true;
      }
      if (response.status !== 412) throw new Error(`the folder answered ${response.status} ${response.statusText}`);
    }
    throw new Error('no free name in the folder');
  }

  let running = false, timer = 0;
  async function sendQueue() {
    clearTimeout(timer);
    timer = 0;
    if (running || !uploads.settings) return;
    running = true;
    try {
      while (uploads.queue.length) {
        const item = uploads.queue[0];
        await send(item);
        uploads.queue.shift();
        save();
        uploads.sent.push(item.sentAs || item.log);
        uploads.tries = 0;
        uploads.problem = '';
        show();
      }
    } catch (e) {
      uploads.problem = e.message;
      const wait = RetryMs[Math.min(uploads.tries++, RetryMs.length - 1)];
      timer = setTimeout(sendQueue, wait);
    } finally {
      running = false;
      show();
    }
  }
  window.addEventListener('online', sendQueue);

  // A line of the running game's log was written (`log` relative to the
  // game folder): after the game's last line, the log joins the queue.
  page.logWritten = async function (log) {
    if (!uploads.settings || uploads.queue.some(i => i.log === log)) return;
    const text = await page.fs('readFile', page.shared().folder + '/' + log, { encoding: 'utf8' });
    const last = text.trimEnd().split('\n').pop();
    if (!/"event"\s*:\s*"game_over"/.test(last) || uploads.queue.some(i => i.log === log)) return;
    uploads.queue.push({ log });
    save();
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
    show();
    sendQueue();
  };
}
