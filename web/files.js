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

  const picker = document.getElementById('files');
  document.getElementById('load').addEventListener('click', e => {
    e.currentTarget.blur();
    picker.value = '';
    picker.click();
  });
  // The files go in one by one; the outcome of each is said in the problem box.
  picker.addEventListener('change', () => {
    page.call('loadFiles', [...picker.files]).catch(failed);
  });

  // Back to the files the page came with, keeping the high scores and the
  // play logs (after a question).
  document.getElementById('reset').addEventListener('click', e => {
    e.currentTarget.blur();
    if (!confirm('Reset to the default content? Word lists, pictures and settings go back to the ones the ' +
      'page came with; high scores and play logs are kept.')) return;
    page.call('resetContent').catch(failed);
  });
}
