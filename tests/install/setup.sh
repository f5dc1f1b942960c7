#!/bin/sh
# scripts/setup by purpose: the list for building and running holds what the
# build needs and no test tool; the list with --test adds the test tools.
# Read from the script's own lists (--list), not from a fresh machine.
#   tests/install/setup.sh SOURCE_DIR
set -eu
setup="$1/scripts/setup"
fail() { echo "FAIL: $*" >&2; exit 1; }

base=$("$setup" --list)
full=$("$setup" --test --list)
has() { printf '%s\n' "$1" | grep -qx -- "$2"; }

for needed in build-essential cmake qt6-base-dev gnuplot-qt; do
  has "$base" "$needed" || fail "scripts/setup does not install $needed"
done
for tool in wine wine64 g++-mingw-w64-x86-64-posix lintian valgrind clang hyperfine xvfb \
  googletest libgtest-dev libbenchmark-dev poppler-utils librsvg2-bin; do
  has "$base" "$tool" && fail "scripts/setup installs the test tool $tool"
  has "$full" "$tool" || fail "scripts/setup --test does not install $tool"
done
for package in $base; do
  has "$full" "$package" || fail "scripts/setup --test leaves out $package"
done
if "$setup" --tests >/dev/null 2>&1; then fail "scripts/setup took an unknown option"; fi
echo "setup: $(echo "$base" | wc -l) packages for building and running, $(echo "$full" | wc -l) with the tests"
