#!/bin/sh
# scripts/check-layers on a small tree: the includes that climb a layer or
# reach beside it, by a relative path, and from a folder the table does not
# name are each reported at their line, as are the system's headers that
# only the table's system folders may include; the others pass.
#   check_layers.sh CHECK-LAYERS FIXTURE
set -eu
fixture=$2
status=0
got=$("$1" "$fixture/layers.txt" "$fixture/src") || status=$?
expected='left/disk.cpp:2: left includes <filesystem>, which only mid, top include
left/disk.cpp:3: left includes <sys/stat.h>, which only mid, top include
left/plot.cpp:3: left (layer 3) includes "right/solver.h" of right (layer 3)
left/plot.cpp:4: left (layer 3) includes "top/window.h" of top (layer 4)
right/solver.h:1: "../base/kinds.h" climbs by a relative path
stray/lost.cpp: the folder stray is in no layer of the table'
[ "$status" -eq 1 ] || { echo "FAILED: exit status $status, not 1"; exit 1; }
[ "$got" = "$expected" ] || { printf 'FAILED: reported\n%s\nexpected\n%s\n' "$got" "$expected"; exit 1; }

# Without the stray folder and the bad includes, the tree passes.
clean=$(mktemp -d)
trap 'rm -rf "$clean"' EXIT
cp -R "$fixture/src" "$clean/src"
rm -r "$clean/src/stray" "$clean/src/left/plot.cpp" "$clean/src/right/solver.h" \
  "$clean/src/left/disk.cpp"
"$1" "$fixture/layers.txt" "$clean/src" || { echo "FAILED: the clean tree was refused"; exit 1; }

# A table that is not there is no pass.
if "$1" "$fixture/none.txt" "$clean/src" 2>/dev/null; then echo "FAILED: no table, passed"; exit 1; fi
echo "layer check: climbing, neighbouring, relative, stray and system includes refused"
