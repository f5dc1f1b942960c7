#!/bin/sh
# Starts the real program on a virtual X display and finds its window by its
# caption, where the stored layout puts it. Skipped (77) without xvfb-run.
set -eu
program=$1
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is missing (Debian package xvfb): skipped"
  exit 77
fi
for tool in xdotool xauth; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is missing" >&2; exit 1; }
done

export PROGRAM="$program"
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh -eu -c '
  "$PROGRAM" & pid=$!
  trap "kill $pid 2>/dev/null || true" EXIT
  window=$(timeout 20 xdotool search --sync --onlyvisible --name "^Generate Qe and Fendru.s instances\$" | head -n 1)
  [ -n "$window" ] || { echo "no window with the caption" >&2; exit 1; }
  name=$(xdotool getwindowname "$window")
  [ "$name" = "Generate Qe and Fendru'"'"'s instances" ] || { echo "caption: $name" >&2; exit 1; }
  geometry=$(xdotool getwindowgeometry "$window")
  echo "$geometry"
  echo "$geometry" | grep -q "Position: 390,146" || { echo "not at 390,146" >&2; exit 1; }
  echo "$geometry" | grep -q "Geometry: 885x540" || { echo "not 885 x 540" >&2; exit 1; }
  kill -0 $pid
'
