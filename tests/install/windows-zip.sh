#!/usr/bin/env bash
# The Windows zip as a user meets it: built by scripts/package-windows,
# listed, its texts in Windows' line ends, the version resources in its
# programs, and unpacked and run under wine: an instance file written, and
# the plot command and the front end saying that they found no gnuplot (none
# is installed there).
#   tests/install/windows-zip.sh [ZIP]   (without one, builds it)
set -euo pipefail
cd "$(dirname "$0")/../.."

fail() { echo "FAIL: $*" >&2; exit 1; }

zip=${1:-$(scripts/package-windows | tail -n 1)}
listing=$(unzip -Z1 "$zip" | sort)
expected=$(sort <<'LIST'
geninst/
geninst/Data/
geninst/Data/Data_From_Fendru.txt
geninst/LICENSE.txt
geninst/README.txt
geninst/Solution/
geninst/Solution/Solution.txt
geninst/geninst-cli.exe
geninst/geninst.exe
geninst/gnuplot/
geninst/gnuplot/bin/
geninst/gnuplot/bin/wgnuplot.exe
geninst/tmp/
LIST
)
[ "$listing" = "$expected" ] || fail "the zip holds: $listing"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unzip -q "$zip" -d "$scratch"
folder="$scratch/geninst"
for text in LICENSE.txt README.txt; do
  lines=$(tr -cd '\n' <"$folder/$text" | wc -c)
  crlf=$(grep -c $'\r$' "$folder/$text" || true)
  [ "$lines" -gt 10 ] && [ "$lines" = "$crlf" ] || fail "$text: $crlf of $lines lines end with CR LF"
done
grep -q 'Permission is hereby granted' "$folder/LICENSE.txt" || fail "LICENSE.txt is not the licence"
grep -q 'GENINST_GNUPLOT' "$folder/README.txt" || fail "README.txt says nothing of GENINST_GNUPLOT"
version=$(sed -n 's/^project(geninst VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
head -n 1 "$folder/README.txt" | grep -q "Geninst $version for Windows" || fail "README.txt's title"

# The version resources are UTF-16 texts in the programs.
for program in geninst.exe geninst-cli.exe gnuplot/bin/wgnuplot.exe; do
  texts=$(strings -el "$folder/$program")
  for text in ProductName Geninst FileVersion "$version" FileDescription LegalCopyright \
    "Copyright (c) 2026 the Geninst developers, MIT License"; do
    grep -qxF -- "$text" <<<"$texts" || fail "$program has no version text '$text'"
  done
done
# The window's help labels name the README that the zip holds.
named=$(strings "$folder/geninst.exe" | grep -o 'README\.[A-Za-z]*' | sort -u)
[ -n "$named" ] || fail "the window names no README"
for file in $named; do
  grep -qx "geninst/$file" <<<"$listing" || fail "the window names $file, which the zip lacks"
done
file "$folder/gnuplot/bin/wgnuplot.exe" | grep -q 'PE32+ executable (GUI) x86-64' ||
  fail "the front end is no Windows program of its own: $(file "$folder/gnuplot/bin/wgnuplot.exe")"

# Run where it was unpacked, without a display.
prefix="$PWD/build/windows/wineprefix"
wine_run="$PWD/cmake/wine-run"
run() { env -u DISPLAY -u WAYLAND_DISPLAY "$wine_run" "$prefix" "$@"; }

# README.txt shows every command of the help with an example for cmd and
# one for PowerShell.
readme=$(tr -d '\r' <"$folder/README.txt")
commands=$(run "$folder/geninst-cli.exe" --help | sed -n '/^Commands /,/^$/s/^  \([a-z]\{1,\}\) .*/\1/p')
[ -n "$commands" ] || fail "the help lists no commands"
for command in $commands; do
  for shell in 'geninst-cli\.exe' '\.\\geninst-cli\.exe'; do
    grep -Eq "^ +$shell( --folder [^ ]+)? $command( |\$)" <<<"$readme" ||
      fail "README.txt has no example of $command as $shell"
  done
done
out=$(run "$folder/geninst-cli.exe" generate H1 2>"$scratch/err") || fail "generate H1: $(cat "$scratch/err")"
[ -f "$folder/Data/Fendru_H_1_Instance_20_10.txt" ] || fail "generate H1 wrote $out"
# Without a gnuplot the plot fails, says where it looked, and starts no
# front end; its files are written all the same.
status=0
out=$(run "$folder/geninst-cli.exe" instance H1 2>"$scratch/err") || status=$?
[ "$status" = 1 ] || fail "instance H1 without gnuplot ended with $status: $out $(cat "$scratch/err")"
[ -z "$out" ] || fail "instance H1 without gnuplot printed $out"
head -n 1 "$scratch/err" | grep -qx 'geninst-cli: Geninst found no gnuplot to draw the plot. It looked for:' ||
  fail "instance H1 without gnuplot said: $(cat "$scratch/err")"
grep -q 'set GENINST_GNUPLOT to the path of its bin\\wgnuplot.exe' "$scratch/err" ||
  fail "instance H1 without gnuplot did not say how to install it: $(cat "$scratch/err")"
[ -f "$folder/tmp/genere.plt" ] || fail "instance H1 wrote no genere.plt"
status=0
(cd "$folder/tmp" && run ../gnuplot/bin/wgnuplot.exe genere.plt) 2>"$scratch/err" || status=$?
[ "$status" = 127 ] || fail "the front end without gnuplot ended with $status: $(cat "$scratch/err")"
grep -q 'found no gnuplot' "$scratch/err" || fail "the front end said: $(cat "$scratch/err")"
echo "windows zip: $zip"
