#!/bin/sh
# scripts/check-tidy over a compile database of the fixture's files: a file
# with findings fails the check, each finding named at its place; the same
# file without them passes; a build without a database is no pass.
#   check_tidy.sh CHECK-TIDY FIXTURE
set -eu
check=$1
fixture=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A build folder whose compile database holds the files given.
database() {
  mkdir -p "$scratch/$1"
  folder=$1
  shift
  {
    echo '['
    separator=
    for file in "$@"; do
      printf '%s{"directory": "%s", "file": "%s", "command": "c++ -std=c++20 -c %s"}\n' \
        "$separator" "$scratch/$folder" "$fixture/$file" "$fixture/$file"
      separator=,
    done
    echo ']'
  } >"$scratch/$folder/compile_commands.json"
}

database planted planted.cpp clean.cpp
status=0
got=$("$check" "$scratch/planted" 2>&1) || status=$?
[ "$status" -eq 1 ] || { printf 'FAILED: exit status %s, not 1\n%s\n' "$status" "$got"; exit 1; }
for finding in 'planted.cpp:8:12: error: .* \[bugprone-use-after-move' \
  'planted.cpp:13:28: error: .* \[performance-for-range-copy'; do
  echo "$got" | grep -q -- "$finding" ||
    { printf 'FAILED: no finding %s in\n%s\n' "$finding" "$got"; exit 1; }
done
if echo "$got" | grep -q 'clean.cpp:'; then printf 'FAILED: a finding in clean.cpp\n%s\n' "$got"; exit 1; fi
echo "$got" | grep -q '^check-tidy: findings in 1 of 2 sources$' ||
  { printf 'FAILED: no closing line\n%s\n' "$got"; exit 1; }

database clean clean.cpp
"$check" "$scratch/clean" >/dev/null 2>&1 || { echo "FAILED: the clean file was refused"; exit 1; }

if "$check" "$scratch/none" 2>/dev/null; then echo "FAILED: no database, passed"; exit 1; fi
echo "tidy check: the planted findings refused, the clean file passed"
