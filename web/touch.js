// On a touch screen: arrows, Space, Enter and Esc under the picture (beside it
// on a screen held sideways). They send the same keys as the keyboard, and an
// arrow held down repeats as a held key does. The typing key opens the
// phone's own keyboard for letters (initials, a name).
'use strict';

function mqTouchControls(page) {
  const controls = document.getElementById('touch');
  const RepeatAfterMs = 400, RepeatEveryMs = 100;

  function show() {
    if (!controls.hidden) return;
    controls.hidden = false;
    window.dispatchEvent(new Event('resize'));  // the picture fits the room left
  }
  if (window.matchMedia && matchMedia('(pointer: coarse)').matches) show();
  window.addEventListener('touchstart', show, { capture: true, passive: true });

  function press(key) {
    if (!page.ready) return;
    page.audio.start();
    page.key(key, 0);
  }
  for (const button of controls.querySelectorAll('button[data-key]')) {
    const key = button.dataset.key === 'Space' ? ' ' : button.dataset.key;
    let timer = 0;
    const release = () => {
      clearTimeout(timer);
      timer = 0;
      button.classList.remove('down');
    };
    button.addEventListener('pointerdown', e => {
      e.preventDefault();
      button.setPointerCapture(e.pointerId);
      button.classList.add('down');
      press(key);
      if (key.startsWith('Arrow')) {
        const again = () => {
          press(key);
          timer = setTimeout(again, RepeatEveryMs);
        };
        timer = setTimeout(again, RepeatAfterMs);
      }
    });
    for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) button.addEventListener(type, release);
    button.addEventListener('contextmenu', e => e.preventDefault());
  }

  // Typing: the typing key focuses a field the player does not see, so the
  // phone's keyboard opens; what comes into the field goes to the game as
  // typed keys. A hardware keyboard's keys went through keydown already, and
  // the game's keys are kept out of the field there, so nothing comes twice.
  // The field holds one placeholder character, so that Backspace in an empty
  // field still has something to delete and is seen. While a keyboard
  // composes a word the field's text changes as a whole: the game gets the
  // difference to what it has of it, Backspaces and then the new letters.
  const field = document.getElementById('typing');
  const Placeholder = '\u00a0';
  let sent = '';  // the letters of the word being composed that the game has
  function clear() {
    field.value = Placeholder;
    field.setSelectionRange(1, 1);
    sent = '';
  }
  function take(composing) {
    const value = field.value;
    const kept = value.startsWith(Placeholder);
    const text = kept ? value.slice(1) : value;
    let same = 0;
    while (same < sent.length && same < text.length && sent[same] === text[same]) ++same;
    const backspaces = sent.length - same + (kept ? 0 : 1);
    for (let i = 0; i < backspaces; ++i) press('Backspace');
    for (const c of text.slice(same)) press(c === '\n' ? 'Enter' : c);
    if (composing) sent = text;
    else clear();
  }
  field.addEventListener('input', e => take(e.isComposing));
  field.addEventListener('compositionend', () => take(false));
  field.addEventListener('focus', clear);
  const typeKey = document.getElementById('type');
  typeKey.addEventListener('pointerdown', e => e.preventDefault());  // the field keeps the focus
  typeKey.addEventListener('click', () => {
    if (document.activeElement === field) field.blur();  // a second press closes the keyboard
    else field.focus();
  });
}
