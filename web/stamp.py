#!/usr/bin/env python3
"""The served site, every file stamped with the site's version (a digest of
all its files), so a page can tell a file of another publication from its
own: each page script records its version in `mqParts`, the style sheet in
a custom property, the program's script in `mqProgramVersion` and its wasm
in a custom section "mq-version"; index.html names the version and asks for
each file with it (`?v=`), past whatever a cache holds under the plain name,
and the service worker keeps each version in a cache of its own.
Usage: stamp.py SOURCE_DIR PROGRAM_DIR SITE_DIR FILE..."""
import gzip
import hashlib
import pathlib
import re
import sys

source, program, site = map(pathlib.Path, sys.argv[1:4])
page_files = sys.argv[4:]
program_files = ["mazequiz.js", "mazequiz.wasm"]

inputs = {name: (source / name).read_bytes() for name in page_files}
inputs.update({name: (program / name).read_bytes() for name in program_files})
digest = hashlib.sha256()
for name in sorted(inputs):
    digest.update(name.encode() + b"\0" + inputs[name] + b"\0")
version = digest.hexdigest()[:12]


def leb128(n):
    out = bytearray()
    while True:
        byte, n = n & 0x7F, n >> 7
        out.append(byte | (0x80 if n else 0))
        if not n:
            return bytes(out)


def wasm_with_version(data):
    # A custom section at the end of the module: the runtime ignores it.
    name = b"mq-version"
    body = leb128(len(name)) + name + version.encode()
    return data + b"\0" + leb128(len(body)) + body


def stamped(name, data):
    if name == "index.html":
        html = data.decode()
        html = html.replace('<meta charset="utf-8">', f'<meta charset="utf-8">\n<meta name="mq-version" content="{version}">', 1)
        html = re.sub(r'(src|href)="([a-z_]+\.(?:js|css|svg|webmanifest))"', rf'\1="\2?v={version}"', html)
        return html.encode()
    if name == "sw.js":
        return data.decode().replace("const Version = '';", f"const Version = '{version}';", 1).encode()
    if name == "page.css":
        return data + f'\n#bar {{ --mq-version: "{version}"; }}\n'.encode()
    if name.endswith(".js"):
        return data + f"\n(self.mqParts = self.mqParts || {{}})['{name}'] = '{version}';\n".encode()
    return data


site.mkdir(parents=True, exist_ok=True)
for name in page_files:
    (site / name).write_bytes(stamped(name, inputs[name]))
program_js = inputs["mazequiz.js"] + f"\nself.mqProgramVersion = '{version}';\n".encode()
wasm = wasm_with_version(inputs["mazequiz.wasm"])
for name, data in (("mazequiz.js", program_js), ("mazequiz.wasm", wasm)):
    (site / name).write_bytes(data)
    # The compressed copy the page fetches (as gzip -9 -n: no name, no time).
    (site / (name + ".gz")).write_bytes(gzip.compress(data, 9, mtime=0))
(site / "version.txt").write_text(version + "\n")
