#!/bin/bash
# Makes po/mazequiz.pot again from the texts the code wraps (tr, trGame, mt,
# mtFill and N_) and brings every po/LANG.po up to it: new texts come in
# untranslated (a changed text too; its old translation stays as an obsolete
# "#~" entry to copy from). Needs gettext (xgettext, msgmerge).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files 'src/*.cpp' 'src/*.h' 'tools/*.cpp' 'tools/*.h' | sort > po/.sources
xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=tr --keyword=trGame --keyword=mt --keyword=mtFill:1 --keyword=N_ \
    --add-comments=TRANSLATORS --add-location=file --sort-by-file --package-name=mazequiz --omit-header \
    --files-from=po/.sources -o po/mazequiz.pot
rm po/.sources
for po in po/*.po; do
    msgmerge --quiet --update --backup=none --no-fuzzy-matching --add-location=file "$po" po/mazequiz.pot
done
