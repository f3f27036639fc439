#!/bin/bash
# Builds the Debian package of mazequiz from this tree with the standard tools
# (debian/, debhelper and CMake, dpkg-buildpackage -us -uc -b) in a copy of
# the tree, so the tree and its build directories stay as they are, and
# checks the package with lintian. Installs what the build needs first (as
# root, or with sudo).
#
# Usage: bash tools/build-deb.sh [--out DIR] [--no-lintian]
# The package, mazequiz_VERSION_ARCH.deb, goes to DIR (default: build-deb/),
# with the build's log, build.log.
#
# The distributor's fields come from the environment: the maintainer from
# DEBFULLNAME and DEBEMAIL (as for dch; a package must name one, so the build
# stops without DEBEMAIL), the homepage from MQ_HOMEPAGE and the
# screenshots' web folder from MQ_SCREENSHOTS (default: docs/ at the
# homepage); those two are left out when not set.
set -euo pipefail
SRC=$(cd "$(dirname "$0")/.." && pwd)
OUT=$SRC/build-deb
LINTIAN=yes
usage() { echo "usage: bash tools/build-deb.sh [--out DIR] [--no-lintian]" >&2; exit 2; }
while [ $# -gt 0 ]; do
    case "$1" in
    --out) [ $# -ge 2 ] || usage; OUT=$2; shift 2 ;;
    --no-lintian) LINTIAN=no; shift ;;
    *) usage ;;
    esac
done
case "${DEBEMAIL:-}" in
*@*) ;;
*) echo "build-deb: set DEBEMAIL (and DEBFULLNAME) to the maintainer the package names, as for dch" >&2; exit 2 ;;
esac
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)

if [ "$(id -u)" = 0 ]; then SUDO=; else SUDO=sudo; fi
export DEBIAN_FRONTEND=noninteractive
APT="apt-get -o DPkg::Lock::Timeout=300"
# The build dependencies, as debian/control names them, and lintian.
need=
command -v dpkg-checkbuilddeps > /dev/null && dpkg-checkbuilddeps "$SRC/debian/control" 2> /dev/null || need=yes
[ $LINTIAN = no ] || command -v lintian > /dev/null || need=yes
if [ -n "$need" ]; then
    $SUDO $APT update
    $SUDO $APT install -y dpkg-dev
    $SUDO $APT build-dep -y "$SRC"
    [ $LINTIAN = no ] || $SUDO $APT install -y lintian
fi

WORK=$(mktemp -d /tmp/mazequiz-deb-XXXXXX)
trap 'rm -rf "$WORK"' EXIT
version=$(dpkg-parsechangelog -l "$SRC/debian/changelog" -S Version)
tree=$WORK/mazequiz-$version
mkdir "$tree"
# The sources only: no build directories, no Git data, no installed npm modules.
tar -C "$SRC" --exclude='./build*' --exclude=./.git --exclude='./obj-*' --exclude=node_modules \
    --exclude=./debian/.debhelper --exclude=./debian/mazequiz --exclude=./debian/tmp -cf - . | tar -C "$tree" -xf -

# The maintainer in the control file and the changelog's sign-off lines.
case "$DEBEMAIL" in
*"<"*">"*) maintainer=$DEBEMAIL ;;
*) maintainer="${DEBFULLNAME:-mazequiz} <$DEBEMAIL>" ;;
esac
sed -i "s|^Maintainer: .*|Maintainer: $maintainer|" "$tree/debian/control"
sed -i "s|^ -- .*>  | -- $maintainer  |" "$tree/debian/changelog"
if [ -n "${MQ_HOMEPAGE:-}" ]; then
    sed -i "s|^Standards-Version: .*|&\nHomepage: $MQ_HOMEPAGE|" "$tree/debian/control"
fi
echo "build-deb: maintainer $maintainer${MQ_HOMEPAGE:+, homepage $MQ_HOMEPAGE}"

start=$(date +%s)
log=$OUT/build.log
(cd "$tree" && DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc -b) > "$log" 2>&1 || {
    tail -n 40 "$log" >&2
    echo "build-deb: dpkg-buildpackage failed (the last lines above; all of it in $log)" >&2
    exit 1
}
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
deb=mazequiz_${version}_${arch}.deb
cp "$WORK/$deb" "$OUT/"
echo "build-deb: $OUT/$deb built in $(( $(date +%s) - start )) s"

if [ $LINTIAN = yes ]; then
    # Errors and warnings fail; the other tags are shown.
    lintian --fail-on error,warning --info "$WORK/mazequiz_${version}_${arch}.changes"
    echo "build-deb: lintian: no errors, no warnings"
fi
