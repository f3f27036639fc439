// On a touch screen: arrows, Space and Enter under the picture (beside it on
// a screen held sideways). They send the same keys as the keyboard, and an
// arrow held down repeats as a held key does.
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
    page.wake();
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
}
