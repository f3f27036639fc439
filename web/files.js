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
    teacherPin().then(pin => { if (pin !== null) return page.call('resetContent', pin); }).catch(failed);
  });
}
