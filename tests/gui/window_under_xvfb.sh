#!/bin/sh
# The real program on a virtual X display, in a copy of the program folder:
# its window is found by its caption where the stored layout puts it, a
# typed preset edited to no preset stays so when the field is left, a
# mouse click on "Instance representation" opens gnuplot, and closing the
# window ends the program at once while gnuplot stays. Started as xvfb-run
# starts it, outside a login session, it says nothing about its runtime
# folder. Skipped (77) without xvfb-run.
#   window_under_xvfb.sh PROGRAM SEND-CLOSE
set -eu
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is missing (Debian package xvfb): skipped"
  exit 77
fi
for tool in xdotool xauth; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is missing" >&2; exit 1; }
done

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp -R "$(dirname "$1")/." "$folder/"
rm -f "$folder"/tmp/* "$folder"/Data/Fendru_H_*
export PROGRAM="$folder/$(basename "$1")" SEND_CLOSE="$2" ERRORS="$folder/errors"
# No runtime folder, as outside a login session; the temporary folder the
# test's own.
unset XDG_RUNTIME_DIR
export TMPDIR="$folder/temporary"
mkdir "$TMPDIR"

xvfb-run -a -s "-screen 0 1280x1024x24" sh -eu -c '
  fail() { echo "$*" >&2; exit 1; }
  "$PROGRAM" 2>"$ERRORS" & pid=$!
  gnuplot_pid=
  trap "kill $pid 2>/dev/null || true; [ -z \"\$gnuplot_pid\" ] || kill \$gnuplot_pid 2>/dev/null || true" EXIT

  window=$(timeout 20 xdotool search --sync --onlyvisible --name "^Generate Qe and Fendru.s instances\$" | head -n 1)
  [ -n "$window" ] || fail "no window with the caption"
  name=$(xdotool getwindowname "$window")
  [ "$name" = "Generate Qe and Fendru'"'"'s instances" ] || fail "caption: $name"
  geometry=$(xdotool getwindowgeometry "$window")
  echo "$geometry"
  echo "$geometry" | grep -q "Position: 390,146" || fail "not at 390,146"
  echo "$geometry" | grep -q "Geometry: 885x540" || fail "not 885 x 540"

  # Keys and a click as a user gives them: H2 selected, then edited to "H4"
  # with no item selected; leaving the field for "Instance generation"
  # (the middle of Button2: 416, 224, 217 x 65, no frame around the window)
  # selects nothing, so preset 0 is written with the values of H2.
  xdotool windowfocus --sync "$window"
  xdotool key Tab Tab Tab Tab Tab
  xdotool type H2
  xdotool key End
  xdotool type 4
  xdotool key Left BackSpace
  xdotool mousemove 914 402 click 1
  data="$(dirname "$PROGRAM")/Data"
  for step in $(seq 100); do ls "$data"/Fendru_H_* >/dev/null 2>&1 && break; sleep 0.1; done
  sleep 0.5
  xdotool key Return # closes the success message
  written=$(cd "$data" && ls Fendru_H_*) || fail "no instance file written"
  [ "$written" = "Fendru_H_0_Instance_40_6.txt" ] || fail "written: $written"
  echo "leaving the field selected nothing: $written"

  # The middle of Button1 (416, 152, 217 x 65).
  xdotool mousemove 914 330 click 1
  plot=$(timeout 20 xdotool search --sync --onlyvisible --name "^Gnuplot" | head -n 1)
  [ -n "$plot" ] || fail "no gnuplot window"
  gnuplot_pid=$(xdotool getwindowpid "$plot")

  "$SEND_CLOSE" "$window"
  for step in $(seq 40); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
  kill -0 $pid 2>/dev/null && fail "still running 2 s after the window was closed"
  wait $pid || fail "exit status $?"
  kill -0 "$gnuplot_pid" || fail "gnuplot ended with the program"
  echo "closed at once; gnuplot (pid $gnuplot_pid) still running"
  if grep -E "XDG_RUNTIME_DIR|QStandardPaths" "$ERRORS"; then fail "noise on standard error"; fi
'
