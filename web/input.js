// The program's input, on its side of the page: the waits that a key (or
// loaded files) ends early, the keys the page posts, and the gamepad as the
// page last saw it. `idle` is told of each wait that sleeps until input.
'use strict';

function mqProgramInput(send, idle) {
  const input = {};

  let wake = null;
  input.inputOrTimeout = ms => new Promise(resolve => {
    idle();
    const timer = setTimeout(() => { wake = null; resolve(); }, ms);
    wake = () => { clearTimeout(timer); wake = null; resolve(); };
  });
  const wakeUp = () => { if (wake) wake(); };

  // A key's name in the program's memory, in one buffer kept for them all.
  let keyBuffer = 0;
  function keyName(name) {
    if (!keyBuffer) keyBuffer = _malloc(64);
    stringToUTF8(name, keyBuffer, 64);
    return keyBuffer;
  }
  input.key = function (name, modifiers) {
    _mq_web_key(keyName(name), modifiers);
    queueMicrotask(wakeUp);
  };
  input.keyAction = (name, modifiers) => _mq_web_key_action(keyName(name), modifiers);
  // Files were loaded: the running program ends and the menu starts with them.
  input.requestMenu = function () {
    _mq_web_request_menu();
    wakeUp();
  };

  // The gamepad (null: none): the page reads it while the program asks
  // (told again every half second) and posts it as it changes.
  let pad = null, padAskedAt = -1e9;
  function askPad() {
    const now = performance.now();
    if (now - padAskedAt < 500) return;
    padAskedAt = now;
    send({ wantPad: true });
  }
  input.padAxis = axis => {
    askPad();
    return pad && pad.axes.length > axis ? pad.axes[axis] : NaN;
  };
  input.padButton = button => {
    askPad();
    return !!(pad && pad.buttons[button]);
  };
  input.padSeen = seen => { pad = seen; };

  return input;
}
