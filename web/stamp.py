#!/usr/bin/env python3
"""The served site, every file stamped with the site's version (a digest of
all its files), so a page can tell a file of another publication from its
own: each page script records its version in `mqParts`, the style sheet in
a custom property, the program's script in `mqProgramVersion` and its wasm
in a custom section "mq-version"; index.html names the version and asks for
each file with it (`?v=`), past whatever a cache holds under the plain name,
and the service worker keeps each version in a cache of its own. The
service worker's list of the site's files is written here, from the files
given (the ones index.html names, and the program). Whole-line comments
leave the served scripts: a plain server sends every byte of them to each
visitor, and the sources in web/ keep them.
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


def without_comment_lines(text):
    # Lines that hold only a // comment, outside template literals (a line
    # with an odd number of backticks opens or closes one).
    out, in_template = [], False
    for line in text.split("\n"):
        if in_template or not line.lstrip().startswith("//"):
            out.append(line)
        if line.count("`") % 2:
            in_template = not in_template
    return "\n".join(out)


# The files the service worker keeps: the page's address, every page file
# but the worker itself, and the program as the page fetches it (compressed).
site_files = ["./"] + [name for name in page_files if name != "sw.js"] + [name + ".gz" for name in program_files]


def stamped(name, data):
    if name == "index.html":
        html = data.decode()
        html = html.replace('<meta charset="utf-8">', f'<meta charset="utf-8">\n<meta name="mq-version" content="{version}">', 1)
        html = re.sub(r'(src|href)="([a-z_]+\.(?:js|css|svg|webmanifest))"', rf'\1="\2?v={version}"', html)
        return html.encode()
    if name == "page.css":
        return data + f'\n#bar {{ --mq-version: "{version}"; }}\n'.encode()
    if name.endswith(".js"):
        text = without_comment_lines(data.decode())
        if name == "sw.js":
            listed = ", ".join(f"'{f}'" for f in site_files)
            for empty, filled in (("const Version = '';", f"const Version = '{version}';"),
                                  ("const SiteFiles = [];", f"const SiteFiles = [{listed}];")):
                if empty not in text:
                    sys.exit(f"stamp.py: sw.js has no {empty}")
                text = text.replace(empty, filled, 1)
            return text.encode()
        return (text + f"\n(self.mqParts = self.mqParts || {{}})['{name}'] = '{version}';\n").encode()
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
