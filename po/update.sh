#!/bin/bash
# Makes po/mazequiz.pot again from the texts the code wraps (tr, trCp437,
# trCp437Fill and N_; trc with its context, trn with its plural forms) and those of
# the desktop entry and the software centre's entry (packaging/), and brings
# every po/LANG.po up to it: new texts come in untranslated (a changed text
# too; its old translation stays as an obsolete "#~" entry to copy from).
# Needs gettext (xgettext, msgcat, msgmerge).
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git ls-files 'src/*.cpp' 'src/*.h' 'tools/*.cpp' 'tools/*.h' | sort > "$work/sources"
xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=tr --keyword=trCp437 --keyword=trCp437Fill:1 \
    --keyword=N_ --keyword=trc:1c,2 --keyword=trn:1,2 \
    --add-comments=TRANSLATORS --add-location=file --sort-by-file --omit-header \
    --files-from="$work/sources" -o "$work/code.pot"
xgettext --from-code=UTF-8 --add-location=file --omit-header \
    packaging/mazequiz.desktop packaging/mazequiz.metainfo.xml.in -o "$work/packaging.pot"
# The template's header: what msgfmt --check asks of one, English's plural rule.
cat > "$work/header.pot" <<HEADER
# The texts of mazequiz to translate: the menu, How to play, the game's
# screens, the report, the tools, the desktop entry and the software centre's
# entry. Made by po/update.sh from the sources; do not edit.
msgid ""
msgstr ""
"Project-Id-Version: mazequiz\n"
"Report-Msgid-Bugs-To: \n"
"PO-Revision-Date: $(date -u +%Y-%m-%d) 00:00+0000\n"
"Last-Translator: mazequiz developers\n"
"Language-Team: mazequiz developers\n"
"Language: \n"
"MIME-Version: 1.0\n"
"Content-Type: text/plain; charset=UTF-8\n"
"Content-Transfer-Encoding: 8bit\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"

HEADER
msgcat --use-first --add-location=file "$work/header.pot" "$work/code.pot" "$work/packaging.pot" -o po/mazequiz.pot
for po in po/*.po; do
    msgmerge --quiet --update --backup=none --no-fuzzy-matching --add-location=file "$po" po/mazequiz.pot
done
# The languages the desktop entry and the software centre's entry are made in.
ls po/*.po | sed 's|po/||; s|\.po$||' > po/LINGUAS
