#!/bin/bash
# The Debian package as a school's machine meets it: built by
# tools/build-deb.sh (lintian clean), or the one MQ_DEB names; installed with
# apt-get; the launcher started by a new user, a game played headless in that
# user's own folder, the class folder set in /etc/mazequiz.conf, an upgrade
# to a newer version and the removal, with the user's folder (scores,
# settings, topics, logs) untouched by all of it. Leaves nothing installed.
# A system test (MQ_SYSTEM_TESTS=1); needs root, dpkg and apt-get: skipped
# (77) without them, and in a sanitizer build tree (the normal build tests
# the package).
# Arguments: the built game directory, the source directory.
set -u
. "${BASH_SOURCE[0]%/*}/lib/common.sh"
require_built_game
SRC=$(cd "$2" && pwd)
BUILD=$(dirname "$GAME_DIR")
skip() { echo "SKIP: $*"; exit 77; }
system_test "installing the package"
[ "$(id -u)" = 0 ] || skip "installing a package needs root"
command -v dpkg > /dev/null && command -v apt-get > /dev/null || skip "dpkg or apt-get missing"
grep -q '^MQ_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt" 2> /dev/null && skip "a sanitizer build"
# One package test at a time on a machine (other build trees run it too):
# the install, upgrade and removal of one would pull the package from under
# another's.
exec 9> /run/lock/mazequiz-package-test.lock
flock -w 1800 9 || skip "another package test held the machine for 30 minutes"
case "$(dpkg-query -W -f '${Status}' mazequiz 2> /dev/null)" in
"" | *not-installed) ;;
*) skip "a mazequiz package is on this machine already; it is left alone" ;;
esac
export DEBIAN_FRONTEND=noninteractive
# A maintainer for a package that is built, installed and removed here only.
if [ -z "${DEBEMAIL:-}" ]; then export DEBFULLNAME="mazequiz package test" DEBEMAIL=package-test@mazequiz.example; fi
APT="apt-get -o DPkg::Lock::Timeout=300 -y"

make_work_dir deb
chmod 755 "$WORK"  # the class folder is in here
PUPIL=mqpupil$$
CLASS_GROUP=mqclass$$
installed=
cleanup() {
    [ -z "$installed" ] || dpkg --purge mazequiz > /dev/null 2>&1
    id "$PUPIL" > /dev/null 2>&1 && userdel -r "$PUPIL" 2> /dev/null
    getent group "$CLASS_GROUP" > /dev/null && groupdel "$CLASS_GROUP"
    rm -rf "$WORK"
}
trap cleanup EXIT
trap "exit 1" INT TERM HUP  # and so through cleanup

# As the pupil, in a login shell (the PATH of a new account).
as_pupil() { runuser -l "$PUPIL" -c "$1" < /dev/null; }
# The pupil's files with their contents, modes and times (not the folders,
# which gain what a newer version brings).
snapshot() {
    (cd "$OWN" && find . ! -type d -printf '%p %m %T@ %l ' -exec sh -c 'if [ -L "$1" ]; then echo; else sha256sum < "$1"; fi' _ {} \; | sort)
}

# ---- the package
start=$(date +%s)
if [ -n "${MQ_DEB:-}" ]; then
    DEB=$(readlink -f "$MQ_DEB")
else
    bash "$SRC/tools/build-deb.sh" --out "$WORK/deb" > "$WORK/build-deb.log" 2>&1 || {
        fail "tools/build-deb.sh: $(tail -n 30 "$WORK/build-deb.log")"; finish ""; }
    grep 'build-deb:' "$WORK/build-deb.log"
    DEB=$(ls "$WORK"/deb/mazequiz_*.deb)
fi
built=$(date +%s)
version=$(dpkg-deb -f "$DEB" Version)
deps=$(dpkg-deb -f "$DEB" Depends)
build_tools=$(tr ',|' '\n\n' <<< "$deps" | sed 's/^ *//; s/[ (].*//' |
    grep -E -- '-dev$|^(cmake|g\+\+.*|gcc.*|cpp.*|build-essential|debhelper|dpkg-dev|librsvg2-bin)$')
[ -z "$build_tools" ] || fail "the package depends on build tools: $build_tools"

# ---- install, and what the package puts where
installed=yes
$APT install "$DEB" > "$WORK/install.log" 2>&1 < /dev/null || { fail "apt-get install: $(tail -n 5 "$WORK/install.log")"; finish ""; }
[ "$(dpkg-query -W -f '${Version}' mazequiz)" = "$version" ] || fail "version $version is not the installed one"
for f in /usr/share/metainfo/org.mazequiz.mazequiz.metainfo.xml /usr/share/applications/mazequiz.desktop \
         /usr/share/icons/hicolor/scalable/apps/mazequiz.svg /usr/share/icons/hicolor/48x48/apps/mazequiz.png; do
    [ -f "$f" ] || fail "$f is not installed"
done
if command -v appstreamcli > /dev/null; then
    out=$(appstreamcli validate --no-net --pedantic /usr/share/metainfo/org.mazequiz.mazequiz.metainfo.xml 2>&1) ||
        fail "appstreamcli validate: $out"
fi
if command -v desktop-file-validate > /dev/null; then
    out=$(desktop_entry_problems /usr/share/applications/mazequiz.desktop)
    [ -z "$out" ] || fail "desktop-file-validate: $out"
fi

# ---- the package's own test (debian/tests, as autopkgtest runs it: from the
# source tree, against the installed programs)
mkdir "$WORK/adt"
(cd "$SRC" && AUTOPKGTEST_TMP=$WORK/adt sh debian/tests/installed-programs) > "$WORK/adt.log" 2>&1 ||
    fail "debian/tests/installed-programs: $(tail -n 20 "$WORK/adt.log")"

# ---- a new account: the launcher on its PATH, the manual page, the first start
useradd -m -s /bin/bash "$PUPIL"
HOME_DIR=$(getent passwd "$PUPIL" | cut -d: -f6)
OWN=$HOME_DIR/.local/share/mazequiz
[ "$(as_pupil 'command -v mazequiz')" = /usr/games/mazequiz ] || fail "a new account does not find the launcher on its PATH"
if command -v man > /dev/null; then
    as_pupil 'LC_ALL=C.UTF-8 MANWIDTH=80 man -P cat mazequiz 2>&1' | grep 'maze game with a matching quiz' > /dev/null ||
        fail "man mazequiz: $(as_pupil 'man -w mazequiz 2>&1')"
    as_pupil 'LC_ALL=C.UTF-8 MANWIDTH=80 man -P cat 5 mazequiz-play-log 2>&1' | grep 'JSON Lines' > /dev/null ||
        fail "man 5 mazequiz-play-log: $(as_pupil 'man -w 5 mazequiz-play-log 2>&1')"
fi
out=$(as_pupil 'mazequiz --headless --until 1' 2>&1) || fail "the launcher's first start: $out"
[ -f "$OWN/mz.dat" ] || { fail "the first start made no game folder in $OWN"; finish ""; }

# ---- a game in the pupil's folder: a score, a play log; changed settings and topics
score_keys abc > "$HOME_DIR/score.keys"
chown "$PUPIL:" "$HOME_DIR/score.keys"
out=$(as_pupil 'cd ~/.local/share/mazequiz && mkdir -p logs &&
    /usr/libexec/mazequiz/mazequiz --headless --keys ~/score.keys --until 40 --log logs/ann.jsonl --player Ann' 2>&1) || fail "the game: $out"
grep -q '^abc' "$OWN/his.txt" || fail "the game left no score in his.txt"
grep -q '"game_over"' "$OWN/logs/ann.jsonl" 2> /dev/null || fail "the game left no play log"
cp -r "$SRC/content" "$WORK/ours"
sed -i 's/^skillLevel = .*/skillLevel = 2/' "$WORK/ours/parms.txt"
sed -i '1s/.*/Our words/' "$WORK/ours/titles.txt"
/usr/games/mazequiz-content build "$WORK/ours" "$WORK/ours-built" > /dev/null || fail "the installed mazequiz-content build"
for f in parms.dat titles.txt; do
    cmp -s "$WORK/ours-built/$f" /usr/share/mazequiz/content/$f && fail "the changed $f is the default one"
    install -o "$PUPIL" -g "$PUPIL" -m 644 "$WORK/ours-built/$f" "$OWN/$f"
done
before=$(snapshot)
[ "$(wc -l <<< "$before")" -eq "$(find "$OWN" ! -type d | wc -l)" ] || fail "the snapshot has not one line per file"
for f in his.txt parms.dat titles.txt logs/ann.jsonl; do
    grep -q "^\./$f " <<< "$before" || fail "the pupil's $f is not in the snapshot of the folder"
done

# ---- the class folder of /etc/mazequiz.conf, the pupil's own setting and --class
groupadd "$CLASS_GROUP"
usermod -a -G "$CLASS_GROUP" "$PUPIL"
CLASS=$WORK/class
install -d -g "$CLASS_GROUP" -m 2775 "$CLASS"
# No file in /etc is the package's: the administrator makes the settings from the example.
[ -e /etc/mazequiz.conf ] && fail "the package installed /etc/mazequiz.conf"
[ -z "$(dpkg-query -W -f '${Conffiles}' mazequiz)" ] || fail "the package has conffiles: $(dpkg-query -W -f '${Conffiles}' mazequiz)"
EXAMPLE=/usr/share/doc/mazequiz/examples/mazequiz.conf
grep -q '^#CLASS_FOLDER=' "$EXAMPLE" || fail "$EXAMPLE does not show the setting"
cp "$EXAMPLE" /etc/mazequiz.conf
echo "CLASS_FOLDER=$CLASS" >> /etc/mazequiz.conf
cp /etc/mazequiz.conf "$WORK/admin.conf"
as_pupil 'mazequiz --help' | grep -F "class folder $CLASS" > /dev/null || fail "the launcher's help does not name the class folder of /etc/mazequiz.conf"
out=$(as_pupil 'umask 022; mazequiz --headless --until 1' 2>&1) || fail "the launcher in the class folder: $out"
[ -f "$CLASS/mz.dat" ] && [ ! -e "$CLASS/utility" ] || fail "the launcher did not set up the class folder (or put a program into it)"
[ "$(stat -c '%a %G' "$CLASS/title0.txt" 2> /dev/null)" = "664 $CLASS_GROUP" ] ||
    fail "a file copied into the class folder is not the group's to write: $(stat -c '%a %G' "$CLASS/title0.txt" 2>&1)"
as_pupil 'mkdir -p ~/.config/mazequiz && echo "CLASS_FOLDER=" > ~/.config/mazequiz/mazequiz.conf'
as_pupil 'mazequiz --help' | grep -F "own game directory, $OWN" > /dev/null || fail "an empty CLASS_FOLDER in the pupil's own settings does not choose the own folder"
as_pupil "mazequiz --class $CLASS --help" | grep -F "class folder $CLASS" > /dev/null || fail "--class does not choose the class folder"
[ "$(snapshot)" = "$before" ] || fail "the class folder's start changed the pupil's own folder"

# ---- the upgrade: the same package as a newer version with a new picture set
# and other comments in the example settings
dpkg-deb -R "$DEB" "$WORK/newer"
sed -i "s/^Version: .*/Version: $version+1/" "$WORK/newer/DEBIAN/control"
cp "$WORK/newer/usr/share/mazequiz/content/set0.dat" "$WORK/newer/usr/share/mazequiz/content/set9.dat"
sed -i '1s/.*/# mazequiz: the class folder setting, in the words of a newer version./' "$WORK/newer$EXAMPLE"
(cd "$WORK/newer" && md5sum usr/share/mazequiz/content/set9.dat >> DEBIAN/md5sums &&
    sed -i "\| ${EXAMPLE#/}\$|d" DEBIAN/md5sums && md5sum "${EXAMPLE#/}" >> DEBIAN/md5sums)
dpkg-deb --root-owner-group -b "$WORK/newer" "$WORK/mazequiz_${version}+1.deb" > /dev/null || fail "repacking the newer version"
$APT install "$WORK/mazequiz_${version}+1.deb" > "$WORK/upgrade.log" 2>&1 < /dev/null || fail "the upgrade: $(tail -n 5 "$WORK/upgrade.log")"
[ "$(dpkg-query -W -f '${Version}' mazequiz)" = "$version+1" ] || fail "the upgrade did not install $version+1"
cmp -s /etc/mazequiz.conf "$WORK/admin.conf" || fail "the upgrade changed the administrator's /etc/mazequiz.conf"
[ "$(snapshot)" = "$before" ] || fail "the upgrade changed the pupil's folder"
out=$(as_pupil 'mazequiz --headless --until 1' 2>&1) || fail "the launcher after the upgrade: $out"
[ -f "$OWN/set9.dat" ] || fail "the newer version's picture set did not reach the pupil's folder"
after=$(snapshot)
missing=$(comm -23 <(echo "$before") <(echo "$after"))
[ -z "$missing" ] || fail "the start after the upgrade changed the pupil's files: $missing"

# ---- remove, then purge
$APT remove mazequiz > "$WORK/remove.log" 2>&1 < /dev/null || fail "apt-get remove: $(tail -n 5 "$WORK/remove.log")"
[ -e /usr/games/mazequiz ] && fail "the launcher is still there after the removal"
[ -f /etc/mazequiz.conf ] || fail "the removal took the administrator's /etc/mazequiz.conf (only a purge may)"
[ "$(snapshot)" = "$after" ] || fail "the removal changed the pupil's folder"
dpkg --purge mazequiz > /dev/null 2>&1 || fail "dpkg --purge"
installed=
[ -e /etc/mazequiz.conf ] && fail "the purge left /etc/mazequiz.conf"
[ "$(snapshot)" = "$after" ] || fail "the purge changed the pupil's folder"
[ -f "$CLASS/his.txt" ] || fail "the class folder lost its files"

# ---- from a package that shipped /etc/mazequiz.conf (a conffile) the
# administrator changed: the upgrade asks nothing (standard input is
# /dev/null, so a question would fail it) and keeps the line.
rm -rf "$WORK/older" && dpkg-deb -R "$DEB" "$WORK/older"
sed -i "s/^Version: .*/Version: ${version}~old/" "$WORK/older/DEBIAN/control"
install -D -m 644 "$SRC/packaging/mazequiz.conf" "$WORK/older/etc/mazequiz.conf"
echo /etc/mazequiz.conf > "$WORK/older/DEBIAN/conffiles"
dpkg-deb --root-owner-group -b "$WORK/older" "$WORK/mazequiz_${version}~old.deb" > /dev/null || fail "packing the older version"
installed=yes
$APT install "$WORK/mazequiz_${version}~old.deb" > "$WORK/old.log" 2>&1 < /dev/null || fail "installing the older version: $(tail -n 5 "$WORK/old.log")"
echo "CLASS_FOLDER=$CLASS" >> /etc/mazequiz.conf
cp /etc/mazequiz.conf "$WORK/admin-old.conf"
$APT install "$DEB" > "$WORK/from-old.log" 2>&1 < /dev/null || fail "the upgrade from the conffile: $(tail -n 5 "$WORK/from-old.log")"
grep -i 'conffile\|configuration file' "$WORK/from-old.log" && fail "the upgrade from the conffile spoke of it"
cmp -s /etc/mazequiz.conf "$WORK/admin-old.conf" || fail "the upgrade from the conffile changed the administrator's /etc/mazequiz.conf"
as_pupil 'rm -f ~/.config/mazequiz/mazequiz.conf; mazequiz --help' | grep -F "class folder $CLASS" > /dev/null ||
    fail "after the upgrade from the conffile the launcher does not read /etc/mazequiz.conf"
dpkg --purge mazequiz > /dev/null 2>&1 || fail "dpkg --purge after the upgrade from the conffile"
installed=
[ -e /etc/mazequiz.conf ] && fail "the purge left the former conffile /etc/mazequiz.conf"

echo "package built in $((built - start)) s, the rest took $(( $(date +%s) - built )) s"
finish "Debian package: built, installed, played by a new account, upgraded (also from the conffile of old) without a question, removed; the pupil's folder and the administrator's settings untouched"
