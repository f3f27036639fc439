// The page's zip code (web/zip.js) under node, without a browser: what it
// writes reads back, a name beyond ASCII carries the UTF-8 flag (bit 11) in
// both headers, and an entry whose bytes do not match its CRC-32, stored or
// deflated, is refused as damaged while the good entries beside it load.
//
//   node zip_test.mjs web/zip.js
import { readFileSync } from 'node:fs';
import { deflateRawSync } from 'node:zlib';

const source = readFileSync(process.argv[2] || 'web/zip.js', 'utf8');
const mqZip = new Function(source + '\nreturn mqZipLibrary();')();
let failures = 0;
const check = (what, ok, detail = '') => {
  if (!ok) {
    ++failures;
    console.log(`FAIL: ${what}${detail ? ': ' + detail : ''}`);
  }
};
const bytes = text => new TextEncoder().encode(text);

// A zip of [{name, data, method}] (0 stored, 8 deflated) with true CRCs, and
// where each entry's packed bytes and central entry start.
function zipOf(entries) {
  const parts = [], central = [], places = [];
  let offset = 0;
  for (const e of entries) {
    const name = Buffer.from(e.name), packed = e.method === 8 ? deflateRawSync(e.data) : Buffer.from(e.data);
    const local = Buffer.alloc(30), entry = Buffer.alloc(46);
    local.writeUInt32LE(0x04034b50, 0);
    entry.writeUInt32LE(0x02014b50, 0);
    for (const [b, at] of [[local, 4], [entry, 6]]) {
      b.writeUInt16LE(20, at);
      b.writeUInt16LE(e.method, at + 4);
      b.writeUInt32LE(mqZip.crc32(e.data), at + 10);
      b.writeUInt32LE(packed.length, at + 14);
      b.writeUInt32LE(e.data.length, at + 18);
      b.writeUInt16LE(name.length, at + 22);
    }
    entry.writeUInt32LE(offset, 42);
    places.push({ data: offset + 30 + name.length, length: packed.length });
    parts.push(local, name, packed);
    central.push(entry, name);
    offset += 30 + name.length + packed.length;
  }
  let at = offset;
  for (let i = 0; i < central.length; i += 2) {
    places[i / 2].central = at;
    at += central[i].length + central[i + 1].length;
  }
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(entries.length, 8);
  end.writeUInt16LE(entries.length, 10);
  end.writeUInt32LE(at - offset, 12);
  end.writeUInt32LE(offset, 16);
  return { zip: new Uint8Array(Buffer.concat([...parts, ...central, end])), places };
}

// ---- what the page writes reads back, with the UTF-8 flag on the names that need it
const files = [{ name: 'title0.txt', data: bytes('Katze;cat\r\n') }, { name: 'Übung é.txt', data: bytes('x') }];
const written = new Uint8Array(await mqZip.zip(files).arrayBuffer());
const back = await mqZip.unzip(written);
check('a zip the page writes reads back whole',
  back.length === 2 && back.every((e, i) => e.name === files[i].name && !e.problem && Buffer.from(e.data).equals(Buffer.from(files[i].data))),
  JSON.stringify(back.map(e => [e.name, e.problem])));
const view = new DataView(written.buffer);
const localFlags = [], centralFlags = [];
for (let p = 0; p + 4 <= written.length; ++p) {
  if (view.getUint32(p, true) === 0x04034b50) localFlags.push(view.getUint16(p + 6, true));
  if (view.getUint32(p, true) === 0x02014b50) centralFlags.push(view.getUint16(p + 8, true));
}
check('an ASCII name has no UTF-8 flag, a name beyond ASCII has it, in both headers',
  JSON.stringify(localFlags) === '[0,2048]' && JSON.stringify(centralFlags) === '[0,2048]',
  `local ${localFlags}, central ${centralFlags}`);

// ---- damage: one case per row; the second entry is damaged, the first loads
const text = bytes('hot;cold\r\nwet;dry\r\nup;down\r\n'.repeat(4));
const damaged = /^damaged/;
const cases = [
  { what: 'a stored entry with one byte changed', method: 0, spoil: (z, e) => { z[e.data + 3] ^= 0x01; }, problem: /^damaged \(its bytes do not match the check sum/ },
  { what: 'a deflated entry with one packed byte changed', method: 8, spoil: (z, e) => { z[e.data + e.length - 2] ^= 0x10; }, problem: damaged },
  { what: 'a deflated entry whose check sum is wrong', method: 8, spoil: (z, e) => { z[e.central + 16] ^= 0xFF; }, problem: /^damaged \(its bytes do not match the check sum/ },
  { what: 'a stored entry said to be longer than its bytes', method: 0, spoil: (z, e) => { new DataView(z.buffer).setUint32(e.central + 20, 1 << 20, true); }, problem: damaged },
];
for (const c of cases) {
  const { zip, places } = zipOf([{ name: 'title1.txt', data: text, method: c.method }, { name: 'title2.txt', data: text, method: c.method }]);
  const good = await mqZip.unzip(zip.slice());
  check(`${c.what}: unspoilt, it loads`, good.length === 2 && good.every(e => !e.problem), JSON.stringify(good.map(e => e.problem)));
  c.spoil(zip, places[1]);
  const got = await mqZip.unzip(zip);
  check(`${c.what}: refused as damaged, the good entry loads`,
    got.length === 2 && !got[0].problem && Buffer.from(got[0].data).equals(Buffer.from(text)) && got[1].data === null && c.problem.test(got[1].problem),
    JSON.stringify(got.map(e => [e.name, e.problem])));
}

if (failures) {
  console.log(`${failures} failure(s)`);
  process.exit(1);
}
console.log(`zip: written and read back, UTF-8 flags, ${cases.length} kinds of damage refused`);
