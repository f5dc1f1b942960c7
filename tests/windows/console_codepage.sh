#!/bin/sh
# geninst-cli under wine on a console (a pseudo-terminal, which script(1)
# gives): the console's code page is 850 again once it has ended.
#   console_codepage.sh PROBE CLI WINE-RUN PREFIX
probe=$1 cli=$2 wine_run=$3 prefix=$4
command -v script >/dev/null || { echo "script(1) is missing"; exit 77; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for arguments in presets "generate --a x"; do
  rm -f "$out/cp"
  script -qec "\"$wine_run\" \"$prefix\" \"$probe\" \"$cli\" \"$arguments\" Z:$out/cp" /dev/null \
    >/dev/null 2>&1 </dev/null
  status=$?
  [ "$status" -ne 77 ] || { echo "no console under wine here"; exit 77; }
  [ -f "$out/cp" ] || { echo "FAIL: the probe wrote nothing (status $status)"; exit 1; }
  [ "$(cat "$out/cp")" = 850 ] ||
    { echo "FAIL: after geninst-cli $arguments the console's code page is $(cat "$out/cp")"; exit 1; }
done
echo "the console's code page is given back after success and after wrong usage"
