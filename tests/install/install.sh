#!/bin/sh
# `cmake --install` into a fresh prefix, twice with a user's edits between:
# the program folder, the links on PATH, the manual pages, the desktop entry
# and icon; the user's data files survive the second install and a rebuild.
#   install.sh CMAKE BUILD-DIR SOURCE-DIR window|no-window
set -eu
cmake=$1 build=$2 source=$3
if [ "$4" = window ]; then window=geninst; else window=; fi
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

folder="$prefix/lib/geninst"
for program in $window geninst-cli gnuplot/bin/wgnuplot; do
  [ -x "$folder/$program" ] || fail "missing program $program"
done
for sub in Data Solution tmp; do
  [ -d "$folder/$sub" ] || fail "missing folder $sub"
done
cmp -s "$source/data/Data/Data_From_Fendru.txt" "$folder/Data/Data_From_Fendru.txt" ||
  fail "the source data file is not the sample"
cmp -s "$source/data/Solution/Solution.txt" "$folder/Solution/Solution.txt" ||
  fail "the solution file is not the sample"
[ -z "$(ls -A "$folder/tmp")" ] || fail "tmp is not empty"

# On PATH: relative links; the program folder is the one of the program the
# link resolves to.
for program in $window geninst-cli; do
  link="$prefix/bin/$program"
  [ -L "$link" ] || fail "$link is no link"
  [ "$(readlink "$link")" = "../lib/geninst/$program" ] || fail "$link -> $(readlink "$link")"
  [ "$link" -ef "$folder/$program" ] || fail "$link does not reach the program"
done
out=$(cd / && "$prefix/bin/geninst-cli" generate H1 2>&1) || fail "generate through the link: $out"
[ "$out" = "$folder/Data/Fendru_H_1_Instance_20_10.txt" ] || fail "generate through the link: $out"

# Manual pages, compressed, that man shows without a complaint.
for page in $window geninst-cli; do
  file="$prefix/share/man/man1/$page.1.gz"
  gzip -t "$file" || fail "$file is no gzip file"
  gzip -dc "$file" | grep -q "^\.TH \"$page\" \"1\"" || fail "$file is no page $page(1)"
  warnings=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null) || fail "man $page: $warnings"
  [ -z "$warnings" ] || fail "man $page: $warnings"
  for section in SYNOPSIS DESCRIPTION "PROGRAM FOLDER" "EXIT STATUS" ENVIRONMENT EXAMPLES; do
    gzip -dc "$file" | grep -q "^\.SH $section\$" || fail "$page(1) has no $section"
  done
done
page=$(gzip -dc "$prefix/share/man/man1/geninst-cli.1.gz")
for word in generate instance solution export check presets --folder --no-wait --help \
  --version --preset --capacity --vehicles --output --sol --rounding --json \
  LC_ALL LC_NUMERIC LC_TIME LANG XDG_DATA_HOME; do
  printf '%s\n' "$page" | grep -qF -- "$word" ||
    fail "geninst-cli(1) does not mention $word"
done

if [ -n "$window" ]; then
  entry="$prefix/share/applications/geninst.desktop"
  [ -f "$entry" ] || fail "missing desktop entry"
  grep -qx "Exec=\"$folder/geninst\"" "$entry" || fail "Exec: $(grep '^Exec=' "$entry")"
  grep -qx "Icon=geninst" "$entry" || fail "no icon in the entry"
  [ -f "$prefix/share/icons/hicolor/256x256/apps/geninst.png" ] || fail "missing icon"
fi
if [ -n "$window" ]; then
  # The window's help labels (its texts are those of form1.ui) name the
  # manual pages installed, and no file that the install lacks.
  texts=$(sed -n 's:.*<string>\(.*\)</string>.*:\1:p' "$source/src/gui/form1.ui")
  pages=$(printf '%s\n' "$texts" | grep -o 'man geninst[a-z-]*' | sort -u | cut -c5-)
  [ -n "$pages" ] || fail "the window names no manual page"
  for page in $pages; do
    [ -f "$prefix/share/man/man1/$page.1.gz" ] || fail "the window names man $page, which is not installed"
  done
  for file in $(printf '%s\n' "$texts" | grep -o 'README\.[A-Za-z]*' | sort -u); do
    [ -n "$(find "$prefix" -name "$file")" ] || fail "the window names $file, which is not installed"
  done
fi
grep -q '^License: Expat' "$prefix/share/doc/geninst/copyright" || fail "no copyright file"

# A second install keeps what the user made of the samples, and lays a
# sample down again where the user removed it.
printf 'my own data\r\n' >"$folder/Data/Data_From_Fendru.txt"
rm "$folder/Solution/Solution.txt"
"$cmake" --install "$build" --prefix "$prefix" >"$prefix/log" || fail "second install"
[ "$(cat "$folder/Data/Data_From_Fendru.txt")" = "$(printf 'my own data\r')" ] ||
  fail "the second install replaced the user's data file"
grep -q "Kept: .*Data_From_Fendru.txt" "$prefix/log" || fail "the install did not say it kept the file"
cmp -s "$source/data/Solution/Solution.txt" "$folder/Solution/Solution.txt" ||
  fail "the removed sample did not come back"
[ -f "$folder/Data/Fendru_H_1_Instance_20_10.txt" ] || fail "the install removed an instance file"

# A rebuild after the repository's sample changed keeps the build folder's
# edited file. The file is put back whole (one rename): other tests read it.
built="$build/geninst/Data/Data_From_Fendru.txt"
sample="$source/data/Data/Data_From_Fendru.txt"
sed '1s/.*/edited by the install test\r/' "$sample" >"$prefix/edited"
cp "$prefix/edited" "$built.new" && mv "$built.new" "$built"
touch "$sample"
"$cmake" --build "$build" --target geninst_samples >/dev/null || fail "rebuild"
cmp -s "$prefix/edited" "$built" || kept=no
cp "$sample" "$built.new" && mv "$built.new" "$built"
[ "${kept:-yes}" = yes ] || fail "the rebuild replaced the edited file of the build"
# Uninstalling by the manifest leaves only the user's files in the folder.
xargs rm -f <"$build/install_manifest.txt"
left=$(cd "$prefix" && find . ! -type d ! -name log ! -name edited | sort | tr '\n' ' ')
[ "$left" = "./lib/geninst/Data/Data_From_Fendru.txt ./lib/geninst/Data/Fendru_H_1_Instance_20_10.txt ./lib/geninst/Solution/Solution.txt " ] ||
  fail "left after uninstalling: $left"
echo "installed twice into $prefix"
