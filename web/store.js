// The game folder in the browser's storage (IndexedDB), file by file: a tab
// writes back only the files it changed and never deletes a file it did not
// delete, so tabs of the same site keep each other's play logs and scores.
// A tab tells the others which files it wrote (BroadcastChannel); they read
// those files again. The records are laid out as Emscripten's IDBFS lays them
// out (one per path: timestamp, mode, contents), so folders kept by earlier
// versions of the page load unchanged.
'use strict';

// The library's functions (`create`); its text also goes into the program's
// worker, where the folder is kept.
function mqStoreLibrary() {
  'use strict';
  const StoreName = 'FILE_DATA', Version = 21, OpenTimeoutMs = 5000;

  // `folder`: the game folder in the program's file system ("/game");
  // `problem(text)`: shows a problem on the page; `savingChanged()`: called
  // when `saving()` may have changed.
  function create(folder, problem, savingChanged = () => {}) {
    const store = {};
    let db = null;
    const known = new Map();  // path -> timestamp (ms) of the record this tab last wrote or read
    let dirty = new Set(), scheduled = false, writing = null;
    // Some browsers refuse the channel where cookies are blocked: the tab then
    // reads the others' files at the score lock only.
    let channel = null;
    try {
      if (typeof BroadcastChannel === 'function') channel = new BroadcastChannel('mazequiz-files' + folder);
    } catch (e) { /* no channel */ }

    const full = rel => folder + '/' + rel;
    const relative = path => path.slice(folder.length + 1);

    function request(r) {
      return new Promise((ok, fail) => {
        r.onsuccess = () => ok(r.result);
        r.onerror = e => { e.preventDefault(); fail(r.error); };
      });
    }

    function openDatabase() {
      return new Promise((ok, fail) => {
        // Blocked storage may answer with an error, or not at all.
        const timeout = setTimeout(() => fail(new Error('no answer')), OpenTimeoutMs);
        let r;
        try {
          r = indexedDB.open(folder, Version);
        } catch (e) {
          clearTimeout(timeout);
          fail(e);
          return;
        }
        r.onupgradeneeded = () => {
          const files = r.result.objectStoreNames.contains(StoreName) ? r.transaction.objectStore(StoreName)
            : r.result.createObjectStore(StoreName);
          if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
        };
        r.onsuccess = () => { clearTimeout(timeout); ok(r.result); };
        r.onerror = e => { e.preventDefault(); clearTimeout(timeout); fail(r.error); };
        r.onblocked = () => { clearTimeout(timeout); fail(new Error('an older page of this site holds the storage')); };
      });
    }

    // One record into the program's folder (its parent folders made first).
    function place(path, record) {
      if (FS.isDir(record.mode)) {
        FS.mkdirTree(path);
      } else {
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, record.contents);
      }
      known.set(path, record.timestamp.getTime());
    }

    // Opens the storage and puts every file kept there into the folder. On
    // failure the game goes on with the files in memory, and the page says so.
    store.open = async function () {
      FS.mkdirTree(folder);
      try {
        db = await openDatabase();
        const tx = db.transaction([StoreName], 'readonly').objectStore(StoreName);
        const [keys, records] = await Promise.all([request(tx.getAllKeys()), request(tx.getAll())]);
        const order = keys.map((k, i) => i).sort((a, b) => (keys[a] < keys[b] ? -1 : 1));
        for (const i of order) if (String(keys[i]).startsWith(folder + '/')) place(keys[i], records[i]);
        db.onversionchange = () => db.close();
      } catch (e) {
        db = null;
        problem('The browser keeps no files for this page (' + describe(e) + '), so high scores, settings, ' +
          'loaded files and play logs are lost when the page closes: use "Download files" to keep them.');
        return;
      }
      if (await privateWindow()) {
        problem('This is a private window: its high scores, settings, loaded files and play logs go when it ' +
          'closes, so use "Download files" to keep them.');
      }
    };

    // A private window keeps its storage in memory: Firefox's refuses the
    // origin's file system there while its IndexedDB works.
    async function privateWindow() {
      // (A page opened from a file has no origin of its own: it is refused there too.)
      if (!navigator.storage || !navigator.storage.getDirectory || !self.origin || self.origin === 'null') return false;
      try {
        await navigator.storage.getDirectory();
        return false;
      } catch (e) {
        return e && e.name === 'SecurityError';
      }
    }

    function describe(e) {
      if (!e) return 'unknown error';
      if (e.name === 'QuotaExceededError') return 'the storage is full';
      return (e.name && e.name !== 'Error' ? e.name + ': ' : '') + (e.message || String(e));
    }

    // The records for the given files (folders too), in one transaction.
    function writeRecords(paths) {
      return new Promise((ok, fail) => {
        let tx;
        try {
          tx = db.transaction([StoreName], 'readwrite');
        } catch (e) {
          fail(e);
          return;
        }
        const files = tx.objectStore(StoreName);
        const stamps = new Map();
        tx.oncomplete = () => {
          for (const [path, t] of stamps) if (t === null) known.delete(path); else known.set(path, t);
          ok([...stamps.keys()]);
        };
        // A failed write (the quota, most often) aborts the transaction: it
        // always ends here, so no flush waits for ever.
        tx.onabort = () => fail(tx.error || new Error('the write was cancelled'));
        tx.onerror = e => e.preventDefault();
        try {
          const now = new Date();
          for (const path of paths) {
            const info = FS.analyzePath(path);
            if (!info.exists) {
              files.delete(path);
              stamps.set(path, null);
              continue;
            }
            // The parent folders' records, as the loader needs them first.
            for (let p = path.slice(0, path.lastIndexOf('/')); p.length > folder.length; p = p.slice(0, p.lastIndexOf('/'))) {
              if (!known.has(p)) {
                files.put({ timestamp: now, mode: FS.stat(p).mode }, p);
                stamps.set(p, now.getTime());
              }
            }
            const mode = FS.stat(path).mode;
            files.put(FS.isDir(mode) ? { timestamp: now, mode } : { timestamp: now, mode, contents: FS.readFile(path) }, path);
            stamps.set(path, now.getTime());
          }
        } catch (e) {
          tx.abort();
        }
      });
    }

    // Writes every changed file now; resolves when they are kept (or failed,
    // with the problem shown; they are tried again with the next change).
    const failures = new Map();  // path -> why its last write failed
    store.flush = function () {
      if (writing) return writing.then(() => (dirty.size ? store.flush() : undefined));
      if (!dirty.size || !db) {
        dirty.clear();
        savingChanged();
        return Promise.resolve();
      }
      const paths = [...dirty];
      dirty = new Set();
      writing = writeRecords(paths).then(written => {
        for (const p of paths) failures.delete(p);
        if (channel) channel.postMessage(written);
      }, e => {
        for (const p of paths) {
          dirty.add(p);
          failures.set(p, describe(e));
        }
        // One sentence however many files and writes failed (the menu names the file it saved).
        problem(e && e.name === 'QuotaExceededError'
          ? 'The browser\'s storage is full for this page, so the latest changes are kept only until the page ' +
            'closes: use "Download files" to keep them.'
          : 'The browser did not keep the latest changes (' + describe(e) + '), so they are kept only until the ' +
            'page closes: use "Download files" to keep them.');
      }).finally(() => {
        writing = null;
        savingChanged();
      });
      savingChanged();
      return writing;
    };

    // `rel` (relative to the folder) changed or was deleted: written back at
    // once, with the other changes of the same moment (a burst of them, as
    // Load files or the first visit makes, goes in one write; the changes
    // made while a write runs go in the next). Nothing waits: a page closed
    // right after a save keeps it.
    store.changed = function (rel) {
      dirty.add(full(rel));
      if (!scheduled) {
        scheduled = true;
        queueMicrotask(() => {
          scheduled = false;
          store.flush();
        });
      }
      savingChanged();
    };
    store.saving = () => !!(scheduled || writing || dirty.size);
    // Why the last write of `rel` failed, "" when it was kept (or not tried).
    store.failure = rel => failures.get(full(rel)) || '';
    store.available = () => !!db;

    // Reads the given files again (all when none are given) from the storage,
    // as another tab wrote them; a file this tab changed and did not write yet stays.
    store.pull = async function (paths) {
      if (!db) return;
      const files = db.transaction([StoreName], 'readonly').objectStore(StoreName);
      const keys = paths || (await request(files.getAllKeys())).filter(k => String(k).startsWith(folder + '/'));
      const records = await Promise.all(keys.map(k => request(files.get(k))));
      keys.forEach((path, i) => {
        if (dirty.has(path)) return;
        const record = records[i];
        if (!record) {
          if (known.has(path) && FS.analyzePath(path).exists && !FS.isDir(FS.stat(path).mode)) FS.unlink(path);
          known.delete(path);
        } else if (known.get(path) !== record.timestamp.getTime()) {
          place(path, record);
        }
      });
    };
    if (channel) channel.onmessage = e => { store.pull(e.data).catch(() => {}); };

    // ---- records beside the folder's files (keys outside `folder/`, so no
    // loader takes them for files): names claimed for new files, and the
    // logs waiting to go to the teacher. Each change is one read-write
    // transaction, and the browser runs those of all tabs one after another,
    // so a check and its write are never split by another tab. ----
    const ClaimPrefix = folder + '#claimed/', WaitingPrefix = folder + '#waiting/';
    const ClaimForMs = 3600 * 1000;  // a claimed name is written long before this
    const memoryClaims = new Set(), memoryWaiting = new Map();

    // Runs `body(files)` in one read-write transaction: its answer once the transaction is kept.
    function changeRecords(body) {
      return new Promise((ok, fail) => {
        const tx = db.transaction([StoreName], 'readwrite');
        let result;
        tx.oncomplete = () => ok(result);
        tx.onabort = () => fail(tx.error || new Error('the write was cancelled'));
        tx.onerror = e => e.preventDefault();
        body(tx.objectStore(StoreName), value => { result = value; });
      });
    }

    // Claims `rel` (a new file's name) for this tab: false when the file is
    // there, or another tab (or this one) claimed it within the hour. Claims
    // older than that are dropped on the way.
    store.claim = async function (rel) {
      const path = full(rel);
      if (FS.analyzePath(path).exists || memoryClaims.has(path)) return false;
      memoryClaims.add(path);
      if (!db) return true;
      const now = Date.now();
      try {
        return await changeRecords((files, answer) => {
          const range = IDBKeyRange.bound(ClaimPrefix, ClaimPrefix + '\uffff');
          files.openCursor(range).onsuccess = e => {
            const cursor = e.target.result;
            if (!cursor) return;
            if (!(now - cursor.value.at < ClaimForMs)) cursor.delete();
            cursor.continue();
          };
          files.getKey(path).onsuccess = e => {
            if (e.target.result !== undefined) return answer(false);
            files.get(ClaimPrefix + rel).onsuccess = c => {
              const claim = c.target.result;
              if (claim && now - claim.at < ClaimForMs) return answer(false);
              files.put({ at: now }, ClaimPrefix + rel);
              answer(true);
            };
          };
        });
      } catch (e) {
        return true;  // the storage failed: this tab's memory is all there is to share
      }
    };

    // The logs waiting to go to the teacher, shared by the tabs: each a game
    // of a log, {log, from, to} (`log` relative to the folder; its bytes from
    // `from` to `to`, -1: its end). `op`: 'add' (`item`), 'remove' (`item`,
    // once it is sent) or 'list'; the answer is the list, oldest first.
    const waitingKey = item => WaitingPrefix + item.log + '#' + item.to;
    store.waiting = async function (op, item) {
      if (db) {
        try {
          return await changeRecords((files, answer) => {
            if (op === 'add') files.put({ log: item.log, from: item.from, to: item.to, at: Date.now() }, waitingKey(item));
            if (op === 'remove') files.delete(waitingKey(item));
            files.getAll(IDBKeyRange.bound(WaitingPrefix, WaitingPrefix + '\uffff')).onsuccess = e => {
              answer(e.target.result.sort((x, y) => x.at - y.at));
            };
          });
        } catch (e) { /* the storage failed (full, most often): the list in memory */ }
      }
      if (op === 'add' && !memoryWaiting.has(waitingKey(item))) memoryWaiting.set(waitingKey(item), { ...item, at: Date.now() });
      if (op === 'remove') memoryWaiting.delete(waitingKey(item));
      return [...memoryWaiting.values()];
    };

    // ---- the teacher's files the site carries beside the page: what the
    // folder last took from the site is recorded beside the files (a digest
    // of each file), so a file is taken again only once the site's copy
    // changed, and a file changed here (Load files, the menu's Settings)
    // stays until then ----
    const SitePrefix = folder + '#site/';

    // `answers`: [{name, data}] (the site's file) or [{name, gone: true}] (the
    // site has none). Each file that differs from the one last taken goes
    // into the folder unless `check(name, data)` gives a problem; a file the
    // site no longer has gives way to `defaults`' copy (or none), where the
    // folder still holds the site's. `fresh`: every file of the site again,
    // as after a reset. `mayChange()`: false, the folder is left as it is
    // ({later: true}). The answer: {taken, refused} (names; "name: problem").
    store.takeSite = async function (answers, { fresh = false, check, defaults, mayChange = () => true }) {
      const records = new Map();
      if (db && !fresh) {
        try {
          const files = db.transaction([StoreName], 'readonly').objectStore(StoreName);
          const range = IDBKeyRange.bound(SitePrefix, SitePrefix + '\uffff');
          const [keys, values] = await Promise.all([request(files.getAllKeys(range)), request(files.getAll(range))]);
          keys.forEach((k, i) => records.set(k.slice(SitePrefix.length), values[i].digest));
        } catch (e) { /* none readable: the site's files are taken again */ }
      }
      if (!mayChange()) return { later: true };
      const taken = [], refused = [], record = new Map();  // name -> [its file, digest to keep or null to forget]
      for (const answer of answers) {
        const name = answer.name, had = records.get(name);
        // The folder's own spelling of the name, where it has the file in another case.
        const rel = FS.readdir(folder).find(n => n.toLowerCase() === name) || name, path = full(rel);
        if (answer.gone) {
          if (had === undefined) continue;
          record.set(name, [rel, null]);
          if (!FS.analyzePath(path).exists || digest(FS.readFile(path)) !== had) continue;
          const original = defaults + '/' + name;
          if (FS.analyzePath(original).exists) FS.writeFile(path, FS.readFile(original));
          else FS.unlink(path);
        } else {
          const d = digest(answer.data);
          if (d === had) continue;
          const problem = check(name, answer.data);
          if (problem) {
            refused.push(name + ': ' + problem);
            continue;
          }
          FS.writeFile(path, answer.data);
          record.set(name, [rel, d]);
        }
        store.changed(rel);
        taken.push(rel);
      }
      if (!record.size) return { taken, refused };
      // Recorded once the storage kept the files: a file it refused is taken again next time.
      await store.flush();
      if (db) {
        await changeRecords(files => {
          for (const [name, [rel, d]] of record) {
            if (failures.has(full(rel))) continue;
            if (d === null) files.delete(SitePrefix + name);
            else files.put({ digest: d }, SitePrefix + name);
          }
        }).catch(() => {});
      }
      return { taken, refused };
    };

    return store;
  }

  // A file's digest (its length and two 32-bit FNV-1a hashes of different
  // primes): enough to tell the site's new copy of a file from the last one.
  function digest(bytes) {
    let a = 0x811c9dc5, b = 0x811c9dc5;
    for (let i = 0; i < bytes.length; ++i) {
      a = Math.imul(a ^ bytes[i], 0x01000193);
      b = Math.imul(b ^ bytes[i], 0x5bd1e995);
    }
    return bytes.length + ':' + (a >>> 0).toString(16) + ':' + (b >>> 0).toString(16);
  }

  return { create };
}
