#!/bin/sh
# geninst-cli under wine on a console (a pseudo-terminal, which script(1)
# gives) and into a pipe: on the console accented letters of a path show as
# they are, on standard output and standard error; into a pipe the bytes are
# the UTF-8 that the program writes on every system.
#   console_text.sh CLI WINE-RUN PREFIX
cli=$1 wine_run=$2 prefix=$3
command -v script >/dev/null || { echo "script(1) is missing"; exit 77; }
command -v perl >/dev/null || { echo "perl is missing"; exit 77; }
fail() { printf 'FAIL: %s\n' "$*"; exit 1; }
# A short folder, so that the console's lines stay within its 80 columns.
scratch=$(mktemp -d /tmp/gXXXXXX)
trap 'rm -rf "$scratch"' EXIT
export LANG=C.UTF-8
: >"$scratch/Accès"
folder=$(printf 'Z:%s' "$scratch" | tr / '\\')
script -qec "\"$wine_run\" \"$prefix\" \"$cli\" init '$folder\\José'; \
  \"$wine_run\" \"$prefix\" \"$cli\" init '$folder\\Accès'" /dev/null >"$scratch/console" 2>&1 </dev/null
# What the console shows: its cursor moves taken out, a move to the right as
# the blanks it passes.
shown=$(perl -pe 's/\e\[(\d+)C/" " x $1/ge; s/\e\[[0-9;?]*[A-Za-z]//g; s/\r//g' "$scratch/console")
[ -n "$shown" ] || { echo "no console under wine here"; exit 77; }
expected="$folder\\José\\
geninst-cli: $folder\\Accès is a file, where a folder belongs"
[ "$shown" = "$expected" ] || fail "the console shows
$shown
instead of
$expected"

# Into a pipe and into a file: the bytes as they are.
"$wine_run" "$prefix" "$cli" init "$folder\\Né" | od -An -tx1 | tr -d ' \n' >"$scratch/piped"
printf '%s\\N\303\251\\\n' "$folder" | od -An -tx1 | tr -d ' \n' | cmp -s - "$scratch/piped" ||
  fail "standard output into a pipe holds $(cat "$scratch/piped")"
"$wine_run" "$prefix" "$cli" init "$folder\\Accès" 2>"$scratch/err"
printf 'geninst-cli: %s\\Acc\303\250s is a file, where a folder belongs\n' "$folder" |
  cmp -s - "$scratch/err" || fail "standard error into a file holds $(od -c "$scratch/err")"
echo "the console shows accented paths as they are; pipes and files take the UTF-8 bytes"
