// The teacher's PIN before her files are replaced, on the program's side,
// read as the menu reads it: a menu.cfg with a PIN record is locked whatever
// else is damaged in it; a damaged record, or a menu.cfg not readable, locks
// too. The PIN is checked with WebCrypto's PBKDF2 and kept nowhere.
'use strict';

function mqTeacherPin(folder, problem) {
  // The last record ('' none, '?' one not readable).
  function pinRecord() {
    const name = FS.readdir(folder.path).find(n => n.toLowerCase() === 'menu.cfg');
    let record = '', text;
    try {
      text = name ? new TextDecoder().decode(FS.readFile(folder.path + '/' + name)) : '';
    } catch (e) {
      return '?';
    }
    for (const line of text.split('\n')) {
      const m = /^[ \t\r]*teacher_pin[ \t\r]*=[ \t\r]*(.*?)[ \t\r]*$/.exec(line);
      if (m) record = m[1] || '?';
    }
    return record;
  }
  const hexBytes = s => (/^([0-9a-f]{2})*$/i.test(s) ? Uint8Array.from(s.match(/../g) || [], h => parseInt(h, 16)) : null);
  function parsedPin(record) {
    const [scheme, rounds, salt, hash, more] = record.split('$').map((part, i) => (i === 2 || i === 3 ? hexBytes(part) : part));
    const iterations = /^[0-9]+$/.test(rounds) ? Number(rounds) : 0;
    return scheme === 'pbkdf2-sha256' && more === undefined && iterations >= 1 && iterations <= 1e7 && salt &&
      salt.length >= 8 && hash && hash.length === 32 ? { iterations, salt, hash } : null;
  }
  return {
    // What the page does first: 'none', 'ask' or 'locked'.
    state: () => (!pinRecord() ? 'none' : parsedPin(pinRecord()) ? 'ask' : 'locked'),
    // Runs `replace` when no PIN is set or `pin` is it; else says why not.
    async withPin(pin, replace) {
      const record = pinRecord(), p = record && parsedPin(record), subtle = self.crypto && crypto.subtle;
      let refusal = !record ? '' : !p ? 'Locked: the PIN in menu.cfg is damaged'
        : !pin ? 'Only the teacher may replace these files: the teacher\'s PIN is needed.'
        : !subtle ? 'This browser checks no PIN on a page served over plain http: the files are left unchanged.' : null;
      if (refusal === null) {
        const key = await subtle.importKey('raw', new TextEncoder().encode(pin), 'PBKDF2', false, ['deriveBits']);
        const bits = new Uint8Array(await subtle.deriveBits({ name: 'PBKDF2', hash: 'SHA-256', iterations: p.iterations,
          salt: p.salt }, key, 256));
        refusal = bits.reduce((d, b, i) => d | (b ^ p.hash[i]), 0) ? 'Wrong PIN: only the teacher may go on' : '';
        if (refusal) await new Promise(go => setTimeout(go, 1000));  // slows guessing down, as in the menu
      }
      if (!refusal) return replace();
      problem(refusal);
      return { refused: refusal };
    },
  };
}
