#!/usr/bin/env bash
# Measures instance generation with one long free line in the source data
# file: the time should grow in proportion to the line's length and the
# memory not at all, since a free line is only skipped, never held.
#   bench/skip_long_lines.sh [geninst-cli, default build/default/geninst/geninst-cli]
set -euo pipefail
cd "$(dirname "$0")/.."

cli=$(realpath "${1:-build/default/geninst/geninst-cli}")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir "$folder/Data" "$folder/Solution" "$folder/tmp"

printf '%12s  %10s  %12s\n' "line bytes" "seconds" "max RSS KiB"
for length in 0 1000000 10000000 100000000 1000000000; do
  {
    printf 'free line one\r\n'
    head -c "$length" /dev/zero | tr '\0' 'x'
    printf '\r\nfree line three\r\n200 -50 40 750.25 3 60 -10 1200 7\r\n'
  } >"$folder/Data/Data_From_Fendru.txt"
  # The file is read once first, so that every run finds it in the page cache.
  cat "$folder/Data/Data_From_Fendru.txt" >/dev/null
  /usr/bin/time -f '%e %M' -o "$folder/time" "$cli" --folder "$folder" generate H1 >/dev/null
  read -r seconds rss <"$folder/time"
  printf '%12s  %10s  %12s\n' "$length" "$seconds" "$rss"
done
