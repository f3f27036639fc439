// The page's file buttons: "Download files" (the game folder as one zip),
// "Load files" (chosen files, or the files of a zip, into the folder, each
// file's outcome said on the page) and "Reset to the default content". The
// folder is on the program's side (program.js), which does the work; `page`
// is mqPage.
'use strict';

function mqFileButtons(page) {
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
  const failed = e => page.problem('The game folder did not answer (' + e.message + ').');

  document.getElementById('download').addEventListener('click', e => {
    e.currentTarget.blur();
    page.call('zipFolder').then(zip => download('mazequiz-files.zip', zip), failed);
  });

  // The teacher's PIN before her files are replaced, typed in a small
  // dialog ('' none set; null: cancelled or locked). It goes only to the
  // program's side, which checks it and keeps nothing.
  async function teacherPin() {
    const state = await page.call('pinState');
    if (state !== 'ask') {
      if (state === 'locked') page.problem(page.text('Locked: the PIN in menu.cfg is damaged'));
      return state === 'none' ? '' : null;
    }
    const dialog = document.createElement('dialog');
    dialog.id = 'pin';
    dialog.innerHTML = '<form method="dialog"><label><span></span> <input type="password" autocomplete="off" ' +
      'inputmode="numeric" maxlength="12"></label> <button value="ok"></button> <button type="button"></button></form>';
    const [label, field, ok, cancel] = dialog.querySelectorAll('span, input, button');
    label.textContent = page.text('Teacher\'s PIN:');
    ok.textContent = page.text('OK');
    cancel.textContent = page.text('Cancel');
    cancel.onclick = () => dialog.close();
    document.body.appendChild(dialog);
    const pin = await new Promise(done => {
      dialog.onclose = () => done(dialog.returnValue === 'ok' ? field.value : null);
      dialog.showModal();  // Esc cancels it
    });
    dialog.remove();
    document.getElementById('canvas').focus();
    return pin;
  }

  const picker = document.getElementById('files');
  document.getElementById('load').addEventListener('click', e => {
    e.currentTarget.blur();
    picker.value = '';
    picker.click();
  });
  // The files go in one by one; the outcome of each is said in the problem box.
  picker.addEventListener('change', () => {
    const files = [...picker.files];
    teacherPin().then(pin => { if (pin !== null) return page.call('loadFiles', files, pin); }).catch(failed);
  });

  // Back to the files the page came with, keeping the high scores and the
  // play logs (after a question).
  document.getElementById('reset').addEventListener('click', e => {
    e.currentTarget.blur();
    if (!confirm('Reset to the default content? Word lists, pictures and settings go back to the ones the ' +
      'page came with; high scores and play logs are kept.')) return;
    teacherPin().then(async pin => {
      if (pin === null) return;
      const outcome = await page.call('resetContent', pin);
      if (!(outcome && outcome.refused)) page.site.reset();
    }).catch(failed);
  });
}

// The teacher's files the site carries: a folder `topics/` beside the page on
// the server may hold any of the game folder's files that are the teacher's,
// under these names (a server need not list a folder, so each is asked for).
// The page asks once `after` settled (the program's files come first), in
// the background, past the browser's cache unless the server says the file
// is unchanged (the browser revalidates with If-None-Match or
// If-Modified-Since), and hands the answers to the program's side once the
// menu runs; it takes the files that changed on the server since it last
// took them (store.js). `page` is mqPage.
function mqSiteFiles(page, after) {
  const Folder = 'topics/';
  const names = ['titles.txt', 'menu.cfg', 'parms.dat', 'mz.dat'];
  for (let n = 0; n < 8; ++n) names.push('title' + n + '.txt');
  for (let n = 0; n < 16; ++n) names.push('set' + n + '.dat');

  // Each file's answer: its bytes, `gone` (the server has none of that name),
  // or nothing (no answer: the network is down, or the server failed).
  function fetchAll() {
    if (!/^https?:$/.test(location.protocol)) return Promise.resolve([]);
    return Promise.all(names.map(name => fetch(Folder + name, { cache: 'no-cache', credentials: 'same-origin' }).then(r => {
      if (r.status === 404 || r.status === 410) return { name, gone: true };
      // (a page that a server gives for every address it lacks is no file)
      if (!r.ok || r.redirected || /^text\/html/i.test(r.headers.get('Content-Type') || '')) return null;
      return r.arrayBuffer().then(data => ({ name, data: new Uint8Array(data) }));
    }).catch(() => null))).then(list => list.filter(Boolean));
  }
  let answers = after.then(() => fetchAll(), () => fetchAll()), fresh = false, handing = false;
  // Handed over while the menu runs; the program's side says `later` when a
  // game started in between, and they go at the next menu.
  async function hand() {
    if (!answers || handing || page.program !== 'utility' || !page.ready) return;
    handing = true;
    const asked = answers, list = await asked;  // (none from a page opened as a file)
    const outcome = list.length ? await page.call('siteFiles', list, fresh).catch(() => ({})) : {};
    handing = false;
    // (a reset meanwhile asked again: its answers go next)
    if (answers !== asked) hand();
    else if (!outcome.later) answers = null;
  }
  return {
    stateChanged: hand,
    // After a reset the site's files come back over the page's defaults.
    reset() {
      answers = fetchAll();
      fresh = true;
      hand();
    },
  };
}
