#!/bin/sh
# `cmake --install` into a fresh prefix lays out the program folder and the
# desktop's entry and icon, the entry naming the installed program.
#   install_layout.sh CMAKE BUILD-DIR
set -eu
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$1" --install "$2" --prefix "$prefix" >/dev/null

fail() { echo "$*" >&2; exit 1; }
folder="$prefix/lib/geninst"
for program in geninst geninst-cli gnuplot/bin/wgnuplot; do
  [ -x "$folder/$program" ] || fail "missing program $program"
done
for sub in Data Solution tmp; do
  [ -d "$folder/$sub" ] || fail "missing folder $sub"
done
[ -f "$folder/Data/Data_From_Fendru.txt" ] || fail "missing source data file"
[ -z "$(ls -A "$folder/tmp")" ] || fail "tmp is not empty"

entry="$prefix/share/applications/geninst.desktop"
[ -f "$entry" ] || fail "missing desktop entry"
grep -qx "Exec=\"$folder/geninst\"" "$entry" || fail "Exec: $(grep '^Exec=' "$entry")"
grep -qx "Icon=geninst" "$entry" || fail "no icon in the entry"
[ -f "$prefix/share/icons/hicolor/256x256/apps/geninst.png" ] || fail "missing icon"
echo "installed into $prefix"
