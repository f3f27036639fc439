#!/bin/bash
# The game's core sees only the game's face of the platform: no file of the
# core's folders includes the menu's face (platform/menu_platform.h), which
# only the menu, the programs, the back ends, the tools and the tests' support
# may include (HACKING.md, "The platform has two faces"). The layer check
# keeps the core from reaching it through a back end or the menu, so a
# direct include is the one way in. Reads the sources alone (no build).
# Arguments: the built game directory (unused), the source directory.
set -u
SRC=$(cd "${2:-$(dirname "$0")/../..}" && pwd)
cd "$SRC" || exit 1

core="src/game src/flow src/devices src/data src/playfield src/actors src/quiz src/scores src/report src/text"
for folder in $core; do
    [ -d "$folder" ] || { echo "FAIL: no folder $folder: name the core's folders anew"; exit 1; }
done
bad=$(grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"platform/menu_platform\.h"' $core)
if [ -n "$bad" ]; then
    echo "FAIL: the game's core includes the menu's face (platform/menu_platform.h): $bad"
    exit 1
fi
# The game's face itself is made of its own headers alone.
for face in src/platform/*.h; do
    [ "$face" = src/platform/menu_platform.h ] && continue
    if grep -qE '#[[:space:]]*include[[:space:]]*"platform/menu_platform\.h"' "$face"; then
        echo "FAIL: $face, a header of the game's face, includes the menu's face"
        exit 1
    fi
done
echo "platform faces: the game's core includes the game's face alone"
