// The page's file buttons: "Download files" (the game folder as one zip),
// "Load files" (chosen files, or the files of a zip, into the folder, each
// file's outcome said on the page) and "Reset to the default content".
// `page` is mqPage: its folder, storage and problem box.
'use strict';

function mqFileButtons(page) {
  const MaxFileBytes = 1 << 20, MaxZipEntries = 500;
  const DefaultContent = '/content';
  const folder = () => page.shared().folder;

  // Every file of a folder (and of its logs/): [{name, data}], names relative.
  function folderFiles(dir, prefix) {
    const files = [];
    for (const name of FS.readdir(dir).sort()) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      const st = FS.stat(path);
      if (FS.isDir(st.mode)) files.push(...folderFiles(path, prefix + name + '/'));
      else files.push({ name: prefix + name, data: FS.readFile(path) });
    }
    return files;
  }
  page.folderFiles = () => folderFiles(folder(), '');

  function download(name, blob) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  }
  page.download = download;

  document.getElementById('download').addEventListener('click', e => {
    e.currentTarget.blur();
    download('mazequiz-files.zip', mqZip.zip(page.folderFiles()));
  });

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
    const here = folder() + '/' + dir;
    const existing = FS.analyzePath(here).exists ? FS.readdir(here).find(n => n.toLowerCase() === base.toLowerCase()) : null;
    return dir + (existing || base);
  }

  // The game's own reading of a data file: '' when it takes it, else its message.
  function gameProblem(path, data) {
    const at = _malloc(Math.max(1, data.length));
    HEAPU8.set(data, at);
    const name = stringToNewUTF8(path);
    const problem = UTF8ToString(_mq_web_check_file(name, at, data.length));
    _free(name);
    _free(at);
    return problem;
  }
  function stringToNewUTF8(text) {
    const size = text.length * 4 + 1, at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
  }

  const picker = document.getElementById('files');
  document.getElementById('load').addEventListener('click', e => {
    e.currentTarget.blur();
    picker.value = '';
    picker.click();
  });

  // The files go in one by one; the outcome of each is said in the problem box.
  picker.addEventListener('change', async () => {
    const loaded = [], refused = [];
    const chosen = [];
    for (const file of picker.files) {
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
      FS.mkdirTree(folder() + '/' + path.slice(0, path.lastIndexOf('/') + 1));
      FS.writeFile(folder() + '/' + path, f.data);
      page.fileChanged(path, false);
      loaded.push(path === f.name ? path : path + ' (from ' + f.name + ')');
    }
    page.loaded = loaded;
    page.refused = refused;
    if (loaded.length) page.notice('Loaded: ' + loaded.join(', ') + '.');
    if (refused.length) {
      page.problem('Not loaded (plain file names of at most 64 letters, digits, . _ -, up to 1 MB each; ' +
        `a zip of at most ${MaxZipEntries} files): ` + refused.join('; ') + '.');
    }
    if (loaded.length) page.requestMenu();
  });

  // Back to the files the page came with, keeping the high scores and the
  // play logs (after a question).
  document.getElementById('reset').addEventListener('click', e => {
    e.currentTarget.blur();
    if (!confirm('Reset to the default content? Word lists, pictures and settings go back to the ones the ' +
      'page came with; high scores and play logs are kept.')) return;
    const kept = name => name.toLowerCase() === 'his.txt';
    for (const name of FS.readdir(folder())) {
      const path = folder() + '/' + name;
      if (name === '.' || name === '..' || kept(name) || FS.isDir(FS.stat(path).mode)) continue;
      FS.unlink(path);
      page.fileChanged(name, false);
    }
    for (const name of FS.readdir(DefaultContent)) {
      if (name.startsWith('.') || (kept(name) && FS.readdir(folder()).some(kept))) continue;
      FS.writeFile(folder() + '/' + name, FS.readFile(DefaultContent + '/' + name));
      page.fileChanged(name, false);
    }
    page.notice('The default content is back; high scores and play logs are kept.');
    page.requestMenu();
  });
}
