// The game folder, on the program's side of the page: the program's files in
// memory (Emscripten's FS at `path`), written back to the browser's storage
// (store.js) as the program saves them, and the score table's lock, shared by
// every tab of the site. `say` has the page's problem box and notices;
// `savingChanged(saving)` is told when the write-back starts or ends.
'use strict';

function mqGameFolder(send, say, savingChanged) {
  const folder = { path: '', store: null };

  // Opens the folder's storage; the promise ends when its files are in memory.
  let saving = false;
  folder.open = function (path) {
    folder.path = path;
    folder.store = mqStore.create(path, say.problem, () => {
      const now = folder.store.saving();
      if (now !== saving) savingChanged(saving = now);
    });
    return folder.store.open();
  };

  // The program saved `name` (relative to the folder): written back to the storage.
  folder.fileChanged = function (name) {
    folder.store.changed(name);
    if (name.startsWith('logs/')) send({ logWritten: name });
    if (name.toLowerCase() === 'report.html') {
      // A report the menu saved goes to the player's downloads: there is no folder to open it from.
      send({ download: 'report.html', blob: new Blob([FS.readFile(folder.path + '/' + name)], { type: 'text/html' }) });
      say.notice('report.html is in your downloads: open it to print it.');
    }
  };
  folder.storageProblem = name => (folder.store ? folder.store.failure(name) : '');
  folder.flush = () => (folder.store ? folder.store.flush() : Promise.resolve());

  // The score table's lock: held while the game reads the table again, puts
  // the new entry in and saves it; released once the saved table is kept.
  // A browser that refuses the lock (site data blocked) plays on without it:
  // its tabs share no storage then, so there is nothing to guard.
  let releaseScores = null;
  folder.lockScores = async function () {
    if (navigator.locks) {
      await new Promise(held => {
        try {
          navigator.locks.request('mazequiz-scores' + folder.path, () => new Promise(release => {
            releaseScores = release;
            held();
          })).catch(held);
        } catch (e) {
          held();
        }
      });
    }
    await folder.store.pull().catch(() => {});
  };
  folder.unlockScores = function () {
    const release = releaseScores;
    releaseScores = null;
    if (release) folder.flush().finally(release);
  };
  // A new file's name, claimed for this tab (false: another tab has it).
  folder.claimNewFile = name => folder.store.claim(name);

  return folder;
}
