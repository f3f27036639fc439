// The page's file buttons, on the program's side: Load files (each file
// checked by the game's own reading before it goes into the game folder),
// Reset to the default content, and the folder's files for a zip.
// Also the teacher's files the site carries. `say` has the page's problem
// box and notices; `requestMenu` ends the running program so that the menu
// starts with the new files; `inMenu` tells whether the menu runs.
'use strict';

function mqFolderLoading(folder, say, requestMenu, inMenu) {
  const DefaultContent = '/content';
  const MaxFileBytes = 1 << 20, MaxZipEntries = 500;

  // Every file of a folder (and of its logs/): [{name, data}], names relative.
  function folderFiles(dir, prefix) {
    const files = [];
    for (const name of FS.readdir(dir).sort()) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      if (FS.isDir(FS.stat(path).mode)) files.push(...folderFiles(path, prefix + name + '/'));
      else files.push({ name: prefix + name, data: FS.readFile(path) });
    }
    return files;
  }

  // Plain file names only (the picker gives no folders): nothing can land outside the game folder.
  const safeName = name => /^[A-Za-z0-9][A-Za-z0-9_.-]{0,63}$/.test(name) && !name.includes('..');

  // A chosen file's place in the game folder: its plain name, or logs/ and the
  // name for a play log of a downloaded zip; null for anything else. A name
  // that differs from a file of the folder only in case is that file's name
  // (the game finds files in any case, so both would be one file to it).
  function folderPath(name) {
    const parts = name.split(/[\\/]/);
    const base = parts[parts.length - 1];
    if (!safeName(base)) return null;
    const dir = parts.length > 1 && parts[parts.length - 2] === 'logs' ? 'logs/' : '';
    const here = folder.path + '/' + dir;
    const existing = FS.analyzePath(here).exists ? FS.readdir(here).find(n => n.toLowerCase() === base.toLowerCase()) : null;
    return dir + (existing || base);
  }

  // The game's own reading of a data file: '' when it takes it, else its message.
  function gameProblem(path, data) {
    const at = _malloc(Math.max(1, data.length));
    HEAPU8.set(data, at);
    const size = path.length * 4 + 1, name = _malloc(size);
    stringToUTF8(path, name, size);
    const problem = UTF8ToString(_mq_web_check_file(name, at, data.length));
    _free(name);
    _free(at);
    return problem;
  }

  // Load files: the chosen files (File objects) go in one by one; the
  // outcome of each is said in the page's problem box.
  async function loadFiles(files) {
    const loaded = [], refused = [];
    const chosen = [];
    for (const file of files) {
      if (/\.zip$/i.test(file.name)) {
        try {
          if (file.size > 64 * MaxFileBytes) throw new Error('larger than 64 MB');
          const entries = await mqZip.unzip(new Uint8Array(await file.arrayBuffer()), MaxFileBytes, MaxZipEntries);
          chosen.push(...entries.map(e => ({ name: e.name, data: e.data, problem: e.problem && e.problem + ' (in ' + file.name + ')' })));
        } catch (e) {
          refused.push(file.name + ': ' + e.message);
        }
      } else if (file.size > MaxFileBytes) {
        refused.push(file.name + ': too large');
      } else {
        chosen.push({ name: file.name, data: new Uint8Array(await file.arrayBuffer()), problem: '' });
      }
    }
    for (const f of chosen) {
      const path = folderPath(f.name);
      let problem = f.problem || (!path ? 'not a plain file name' : f.data.length > MaxFileBytes ? 'too large' : '');
      if (!problem) {
        const game = gameProblem(path.replace(/^logs\//, ''), f.data);
        if (game) problem = 'the game cannot read it ("' + game + '")';
      }
      if (problem) {
        refused.push(f.name + ': ' + problem);
        continue;
      }
      FS.mkdirTree(folder.path + '/' + path.slice(0, path.lastIndexOf('/') + 1));
      FS.writeFile(folder.path + '/' + path, f.data);
      folder.fileChanged(path);
      loaded.push(path === f.name ? path : path + ' (from ' + f.name + ')');
    }
    if (loaded.length) say.notice('Loaded: ' + loaded.join(', ') + '.');
    if (refused.length) {
      say.problem('Not loaded (plain file names of at most 64 letters, digits, . _ -, up to 1 MB each; ' +
        `a zip of at most ${MaxZipEntries} files): ` + refused.join('; ') + '.');
    }
    if (loaded.length) requestMenu();
    return { loaded, refused };
  }

  // Back to the files the page came with, keeping the high scores and the play logs.
  function resetContent() {
    const kept = name => name.toLowerCase() === 'his.txt';
    for (const name of FS.readdir(folder.path)) {
      const path = folder.path + '/' + name;
      if (name === '.' || name === '..' || kept(name) || FS.isDir(FS.stat(path).mode)) continue;
      FS.unlink(path);
      folder.fileChanged(name);
    }
    for (const name of FS.readdir(DefaultContent)) {
      if (name.startsWith('.') || (kept(name) && FS.readdir(folder.path).some(kept))) continue;
      FS.writeFile(folder.path + '/' + name, FS.readFile(DefaultContent + '/' + name));
      folder.fileChanged(name);
    }
    say.notice('The default content is back; high scores and play logs are kept.');
    requestMenu();
  }

  // The teacher's files the site carries (the page fetched them): the ones
  // changed on the server since the folder last took them go in, checked as
  // Load files checks them, and the menu starts again with them. Never under
  // a game being played: the page hands them over again at the next menu.
  async function takeSiteFiles(answers, fresh) {
    function check(name, data) {
      if (data.length > MaxFileBytes) return 'larger than 1 MB';
      const problem = gameProblem(name, data);
      return problem ? 'the game cannot read it ("' + problem + '")' : '';
    }
    const outcome = await folder.store.takeSite(answers, { fresh, check, defaults: DefaultContent, mayChange: inMenu });
    if (outcome.refused && outcome.refused.length) {
      say.problem('Not taken from the site\'s topics folder: ' + outcome.refused.join('; ') + '.');
    }
    if (outcome.taken && outcome.taken.length) requestMenu();
    return outcome;
  }

  return { loadFiles, resetContent, takeSiteFiles, zip: () => mqZip.zip(folderFiles(folder.path, '')) };
}
