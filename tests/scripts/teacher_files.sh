#!/bin/bash
# The teacher's files in a class folder: the teacher owns the settings,
# titles, word lists and picture sets, readable but not writable for a
# pupil's account; the folder
# itself is open, so the pupil's games save their scores. The pupil's menu
# shows Settings and Topics read-only (the screens differ from the teacher's)
# and no key changes a file; the teacher's own menu still saves.
# Run as root, the pupil is a new account made for the test (root may write
# any file; a system test, MQ_SYSTEM_TESTS=1); run as anyone else, the
# teacher's files are made read-only.
# Arguments: the built game directory, the source directory.
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
require_built_game
make_work_dir teacher-files
chmod 755 "$WORK"
dir=$WORK/class
mkdir "$dir"
cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$GAME_DIR/mazequiz" "$GAME_DIR/utility" "$dir/"
printf 'play_log = off\n' >"$dir/menu.cfg"
chmod 777 "$dir"
chmod 666 "$dir/his.txt"

as_pupil() { "$@"; }
if [ "$(id -u)" = 0 ]; then
    system_test "the pupil's account"
    pupil=mqpupil$$
    useradd --no-create-home --shell /usr/sbin/nologin "$pupil" || { echo "FAIL: useradd $pupil"; exit 1; }
    trap 'userdel "$pupil" 2>/dev/null; rm -rf "$WORK"' EXIT
    chmod 644 "$dir"/*.dat "$dir"/*.txt "$dir/menu.cfg" && chmod 666 "$dir/his.txt"
    as_pupil() { runuser -u "$pupil" -- "$@"; }
else
    chmod 444 "$dir"/*.dat "$dir"/title*.txt "$dir/menu.cfg"
fi
before=$(cd "$dir" && md5sum parms.dat titles.txt title0.txt menu.cfg)

# Settings: Right on the topic (a teacher's menu shows the next topic at
# once), the screen, then End, Enter (a teacher's menu saves). Topics: topic
# 0, Enter on its first entry (a teacher's menu opens the entry form), the
# screen, Esc. So the screens are the teacher's only when the keys worked.
shots=$WORK/shots
mkdir -m 777 "$shots"
printf '0.5 down enter right\n1.0 snap %s/settings.txt\n1.5 end enter\n2.0 esc esc\n' "$shots" >"$WORK/settings.keys"
printf '0.5 down down enter enter down down down enter\n1.0 snap %s/topic.txt\n1.5 end enter\n2.0 esc esc esc\n' "$shots" >"$WORK/topic.keys"
for k in settings topic; do
    as_pupil "$dir/utility" --headless --dir "$dir" --keys "$WORK/$k.keys" --until 3 \
        --screenshot "$shots/$k.png" >"$WORK/$k.out" 2>&1 ||
        fail "the pupil's $k session failed: $(cat "$WORK/$k.out")"
    [ -s "$shots/$k.txt" ] || fail "no screen of the pupil's $k session"
done
after=$(cd "$dir" && md5sum parms.dat titles.txt title0.txt menu.cfg)
[ "$before" = "$after" ] || fail "the pupil's keys changed a teacher's file"

# The same keys where the files may be written: other screens, and a save.
open=$WORK/open
mkdir "$open"
cp "$GAME_DIR"/*.dat "$GAME_DIR"/*.txt "$open/"
for k in settings topic; do
    sed "s|$shots/|$shots/open-|" "$WORK/$k.keys" >"$WORK/open-$k.keys"
    "$GAME_DIR/utility" --headless --dir "$open" --keys "$WORK/open-$k.keys" --until 3 >/dev/null 2>&1
    [ -s "$shots/open-$k.txt" ] || fail "no screen of the $k session in the writable folder"
    cmp -s "$shots/$k.txt" "$shots/open-$k.txt" && fail "the pupil's $k screen is the teacher's"
done
cmp -s "$open/parms.dat" "$GAME_DIR/parms.dat" && fail "the writable folder's settings were not saved"

[ -n "${KEEP_SHOTS:-}" ] && cp "$shots"/*.png "$KEEP_SHOTS/"
finish "teacher's files: the pupil's Settings and Topics only show, nothing changed"
