// Zip files for the page: "Download files" writes one (stored entries, no
// compression; names beyond ASCII marked as UTF-8), "Load files" reads one
// (stored or deflated entries, each checked against its CRC-32).
'use strict';

// The library's functions; its text goes into the program's worker, where
// the folder is zipped and loaded zips are read.
function mqZipLibrary() {
  'use strict';
  const crcTable = (() => {
    const t = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
      t[n] = c >>> 0;
    }
    return t;
  })();
  function crc32(data) {
    let c = 0xFFFFFFFF;
    for (let i = 0; i < data.length; ++i) c = crcTable[(c ^ data[i]) & 0xFF] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  }

  // [{name, data}] as a zip file's Blob, every entry stamped with the time now.
  function zip(files) {
    const parts = [], central = [];
    let offset = 0;
    const now = new Date();
    const time = (now.getHours() << 11) | (now.getMinutes() << 5) | (now.getSeconds() >> 1);
    const date = ((now.getFullYear() - 1980) << 9) | ((now.getMonth() + 1) << 5) | now.getDate();
    for (const f of files) {
      const name = new TextEncoder().encode(f.name);
      // Bit 11 of the flags: the name is UTF-8 (without it, readers take
      // the old DOS character set).
      const flags = name.some(b => b >= 0x80) ? 0x0800 : 0;
      const crc = crc32(f.data);
      // The local header and the central entry share these fields; in the
      // entry they sit two bytes later (after its "version made by").
      const header = (size, signature, at) => {
        const v = new DataView(new ArrayBuffer(size));
        v.setUint32(0, signature, true);
        v.setUint16(4, 20, true);
        v.setUint16(at, 20, true);
        v.setUint16(at + 2, flags, true);
        v.setUint16(at + 6, time, true);
        v.setUint16(at + 8, date, true);
        v.setUint32(at + 10, crc, true);
        v.setUint32(at + 14, f.data.length, true);
        v.setUint32(at + 18, f.data.length, true);
        v.setUint16(at + 22, name.length, true);
        return v;
      };
      const local = header(30, 0x04034b50, 4);
      const entry = header(46, 0x02014b50, 6);
      entry.setUint32(42, offset, true);
      parts.push(local, name, f.data);
      central.push(entry, name);
      offset += 30 + name.length + f.data.length;
    }
    const size = central.reduce((n, p) => n + p.byteLength, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true);
    end.setUint32(12, size, true);
    end.setUint32(16, offset, true);
    return new Blob([...parts, ...central, end], { type: 'application/zip' });
  }

  // Unpacks at most `limit` bytes of a deflated entry: null when it holds more.
  // The packed bytes go in by the kilobyte, each after the output before it
  // was read, so no more than about a megabyte past the limit is ever unpacked
  // (a small zip cannot fill the memory).
  async function inflate(raw, limit) {
    const SliceBytes = 1024;
    const stream = new DecompressionStream('deflate-raw');
    const writer = stream.writable.getWriter(), reader = stream.readable.getReader();
    let stopped = false;
    const feeding = (async () => {
      for (let at = 0; at < raw.length && !stopped; at += SliceBytes) await writer.write(raw.subarray(at, at + SliceBytes));
      if (!stopped) await writer.close();
    })();
    feeding.catch(() => {});
    const parts = [];
    let total = 0;
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        total += value.length;
        if (total > limit) {
          stopped = true;
          reader.cancel().catch(() => {});
          writer.abort().catch(() => {});
          return null;
        }
        parts.push(value);
      }
      await feeding;
    } finally {
      stopped = true;
    }
    const data = new Uint8Array(total);
    let at = 0;
    for (const p of parts) {
      data.set(p, at);
      at += p.length;
    }
    return data;
  }

  // The entries of a zip file (stored or deflated), folders skipped:
  // [{name, data, problem}], data null and a problem ("too large") for an
  // entry of more than `maxBytes`, damaged (cut short, not unpackable, or
  // its bytes not matching its CRC-32) or packed in a form this reader does
  // not know. A zip of more than `maxEntries` entries is refused whole.
  async function unzip(bytes, maxBytes = Infinity, maxEntries = Infinity) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    let end = bytes.length - 22;
    while (end >= 0 && view.getUint32(end, true) !== 0x06054b50) --end;
    if (end < 0) throw new Error('not a zip file');
    const count = view.getUint16(end + 10, true);
    if (count > maxEntries) throw new Error(`more than ${maxEntries} files`);
    let p = view.getUint32(end + 16, true);
    const entries = [];
    for (let i = 0; i < count && p + 46 <= bytes.length && view.getUint32(p, true) === 0x02014b50; ++i) {
      const method = view.getUint16(p + 10, true), crc = view.getUint32(p + 16, true);
      const packed = view.getUint32(p + 20, true), size = view.getUint32(p + 24, true);
      const nameLength = view.getUint16(p + 28, true), extra = view.getUint16(p + 30, true);
      const comment = view.getUint16(p + 32, true), local = view.getUint32(p + 42, true);
      const name = new TextDecoder().decode(bytes.subarray(p + 46, p + 46 + nameLength));
      p += 46 + nameLength + extra + comment;
      if (name.endsWith('/')) continue;
      if (local + 30 > bytes.length) throw new Error('a damaged zip file');
      const start = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
      const raw = bytes.subarray(start, start + packed);
      let data = null, problem = '';
      try {
        if (raw.length < packed) throw new Error('cut short');
        if (method === 0) data = raw.length <= maxBytes ? raw.slice() : null;
        else if (method === 8 && typeof DecompressionStream === 'function') data = await inflate(raw, maxBytes);
        else problem = 'packed in a way the page cannot unpack';
        if (!data && !problem) problem = 'too large';
        if (data && (data.length !== size || crc32(data) !== crc)) {
          data = null;
          problem = 'damaged (its bytes do not match the check sum the zip file gives)';
        }
      } catch (e) {
        data = null;
        problem = 'damaged';
      }
      entries.push({ name, data, problem });
    }
    return entries;
  }

  return { zip, unzip, crc32 };
}
