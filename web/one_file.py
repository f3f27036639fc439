#!/usr/bin/env python3
"""The page in one HTML file: index.html with its style sheet and scripts put
inside it, and the program's script as text (mazequiz.js, the build that
carries its wasm inside).
Usage: one_file.py INDEX_HTML MAZEQUIZ_JS OUT_HTML"""
import base64
import pathlib
import re
import sys

index, program, out = map(pathlib.Path, sys.argv[1:4])
folder = index.parent


def script(text):
    # A script's text must not end the <script> element early.
    return "<script>\n" + text.replace("</script", "<\\/script") + "\n</script>"


def inline(match):
    return script((folder / match.group(1)).read_text(encoding="utf-8"))


html = index.read_text(encoding="utf-8")
css = (folder / "page.css").read_text(encoding="utf-8")
html = html.replace('<link rel="stylesheet" href="page.css">', "<style>\n" + css + "</style>")
html = re.sub(r'<script src="([^"]+)"></script>', inline, html)
# The program's script as text, before the page's scripts, which hand it to
# the program's worker (the served page fetches it).
program_text = '<script type="text/plain" id="mq-program">\n' + \
    program.read_text(encoding="utf-8").replace("</script", "<\\/script") + "\n</script>\n"
html = html.replace("<script>\n", program_text + "<script>\n", 1)
# No manifest from a folder (no site to install); the icon goes inside.
html = html.replace('<link rel="manifest" href="manifest.webmanifest">\n', "")
icon = (folder / "icon.svg").read_bytes()
html = html.replace('href="icon.svg"', 'href="data:image/svg+xml;base64,' + base64.b64encode(icon).decode() + '"')
out.write_text(html, encoding="utf-8")
