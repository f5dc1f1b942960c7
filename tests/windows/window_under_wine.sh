#!/bin/sh
# The window on a virtual X display under wine, in a copy of the program
# folder, driven with keys and the mouse by xdotool and looked at from
# outside by the probe (its controls' texts, the selected item, the focus,
# the message boxes): its caption, place and size, the controls of the
# layout, the tab order, each preset by mouse and by keys, typing into the
# combo box, Backspace, leaving the field, the failure box of each button
# and the success box, and closing. Skipped (77) without xvfb-run.
#   window_under_wine.sh GENINST.EXE PROBE.EXE WINE-RUN PREFIX
set -eu
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is missing (Debian package xvfb): skipped"
  exit 77
fi
for tool in xdotool xauth wine; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is missing" >&2; exit 1; }
done

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp -R "$(dirname "$1")/." "$folder/"
rm -f "$folder"/tmp/* "$folder"/Data/Fendru_H_*
# Named in capitals, the program has "Geninst" as its title.
mv "$folder/$(basename "$1")" "$folder/GENINST.EXE"
export PROGRAM="$folder/GENINST.EXE" PROBE="$2" WINE_RUN="$3" PREFIX="$4"

xvfb-run -a -s "-screen 0 1600x1200x24" sh -eu -c '
  fail() { echo "FAILED: $*" >&2; exit 1; }
  probe() { "$WINE_RUN" "$PREFIX" "$PROBE" "$@" | tr -d "\r"; }
  # expect COMMAND LINE...: each line is among what COMMAND prints, within
  # 3 s (keys and clicks reach the program in their own time).
  expect() {
    command=$1; shift
    for attempt in $(seq 15); do
      got=$(probe $command) missing=
      for line in "$@"; do
        printf "%s\n" "$got" | grep -qxF -- "$line" || { missing=$line; break; }
      done
      [ -n "$missing" ] || return 0
      sleep 0.2
    done
    fail "$command: no \"$missing\" in:
$got"
  }
  data="$(dirname "$PROGRAM")/Data"
  # wait_for FILE: the command that writes it has run.
  wait_for() {
    for step in $(seq 100); do [ -e "$1" ] && return 0; sleep 0.1; done
    fail "$1 was not written: $(ls "$data")"
  }
  # refocus: with no window manager on the display, nothing gives the
  # keyboard back to the window when a message box closes.
  refocus() { xdotool windowfocus --sync "$window"; sleep 0.2; }
  # wait_box: a message box shows.
  wait_box() {
    for step in $(seq 50); do
      probe box | grep -qx "box=none" || return 0
      sleep 0.1
    done
    fail "no message box"
  }
  # The prefix is made (on first use) before the clock of the search runs,
  # on the display of the test: a wine server that outlives a program keeps
  # the display it was started with. One server for the whole test: the
  # Debian wineserver ends with the last program of its prefix (-p0), and a
  # program that starts in that moment dies at its start. On SIGINT the
  # server ends its programs, the services of wine among them, then itself.
  "$WINE_RUN" "$PREFIX"
  server=
  for attempt in 1 2 3; do
    WINEPREFIX="$PREFIX" wineserver -f -p & server=$!
    "$WINE_RUN" "$PREFIX" "$PROBE" window >/dev/null 2>&1 || true
    kill -0 $server 2>/dev/null && break
    # A server of the first program came first: again once it has ended.
    server=
    WINEPREFIX="$PREFIX" wineserver -w
  done
  [ -n "$server" ] || fail "no wine server for the test"
  stop_server() { kill -INT $server 2>/dev/null || true; wait $server 2>/dev/null || true; }
  trap stop_server EXIT
  # dpi: the dots per inch of the programs started from here on.
  dpi() {
    "$WINE_RUN" "$PREFIX" reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD \
      /d "$1" /f >/dev/null 2>&1 || fail "no dpi setting"
  }
  dpi 96
  "$WINE_RUN" "$PREFIX" "$PROGRAM" & pid=$!
  trap "kill $pid 2>/dev/null || true; stop_server" EXIT

  window=$(timeout 60 xdotool search --sync --onlyvisible --name "^Generate Qe and Fendru.s instances\$" | head -n 1)
  [ -n "$window" ] || fail "no window with the caption"
  expect window "caption=Generate Qe and Fendru'"'"'s instances" "outer=390,146,885,540" "enabled=yes"
  client=$(probe window | sed -n "s/^client=//p")
  cx=${client%,*} cy=${client#*,}
  # click X Y: the mouse at X, Y of the client area.
  click() { xdotool mousemove $((cx + $1)) $((cy + $2)) click 1; sleep 0.3; }
  echo "window at 390,146, 885 x 540, client area at $client"

  # The stored layout (form/form1layout.h), as the probe prints it: kind,
  # place and size (labels: place; they take the size of their text), and
  # the texts; then the list of the presets.
  layout=$(probe layout)
  [ -n "$layout" ] || fail "the probe printed no layout"
  got=$(probe controls | sed -E "s/^(Label[0-9]=Static [0-9]+,[0-9]+),[0-9]+,[0-9]+\$/\1/")
  printf "%s\n" "$layout" | while IFS= read -r line; do
    printf "%s\n" "$got" | grep -qxF -- "$line" || fail "controls: no \"$line\" in:
$got"
  done
  expect controls "ComboBox1.text=H1" "ComboBox1.items=H1,H2,H3,H4,H5" "ComboBox1.itemheight=13"
  expect state "Edit1=20" "Edit2=10" "ComboBox1=H1" "index=0" "focus=Button1"
  echo "layout and start state as stored"

  # Tab order, forward around and one back.
  xdotool windowfocus --sync "$window"
  for control in Edit1 Edit2 Memo1 Button2 ComboBox1 Memo2 Button3 Button1; do
    xdotool key Tab
    expect state "focus=$control"
  done
  xdotool key shift+Tab
  expect state "focus=Button3"
  echo "tab order as stored"

  # Backspace in the field, entered by Tab: no item, the values kept, and
  # instance generation (by the mouse) writes preset 0.
  click 720 256 # into Memo2
  xdotool key shift+Tab
  expect state "focus=ComboBox1" "selection=0,2"
  xdotool key BackSpace
  expect state "ComboBox1=" "index=-1" "Edit1=20" "Edit2=10"
  click 524 256 # Button2
  wait_for "$data/Fendru_H_0_Instance_20_10.txt"
  wait_box
  expect box "caption=Geninst" "text=instances generation achieved... see into \\Data\\" "icon=none" \
    "buttons=OK" "owner=window" "window=disabled"
  xdotool key Return
  expect box "box=none"
  expect state "focus=Button2" "index=-1"
  echo "Backspace: preset 0 written, success box read and closed"

  # Typing: h completes to H1 (no change), 3 to H3; the letters as typed,
  # the rest of the item highlighted.
  click 720 256
  xdotool key shift+Tab
  xdotool type h
  expect state "ComboBox1=h1" "index=0" "selection=1,2" "Edit1=20" "Edit2=10"
  xdotool type 3
  expect state "ComboBox1=h3" "index=2" "selection=2,2" "Edit1=28" "Edit2=10"
  echo "typing h3 selects H3"

  # Each preset by the keys (the arrows in the closed field) and by the mouse
  # (the list opened by its button, an item clicked).
  for step in "Down 3 40 8" "Down 4 36 10" "Up 3 40 8" "Up 2 28 10" "Up 1 40 6" "Up 0 20 10"; do
    set -- $step
    xdotool key $1
    expect state "index=$2" "Edit1=$3" "Edit2=$4"
  done
  for step in "4 36 10" "1 40 6" "3 40 8" "0 20 10" "2 28 10"; do
    set -- $step
    click 800 42 # the button of the list
    click 700 $((53 + 13 * $1 + 6))
    expect state "index=$1" "Edit1=$2" "Edit2=$3" "ComboBox1=H$(($1 + 1))"
  done
  echo "each preset by keys and by mouse"

  # Leaving the field with a text equal to an item, in either case, selects
  # nothing: typed as another item (which selects it), then edited.
  for case in "H 2 4 Tab" "h 3 1 Tab" "H 5 1 click" "h 2 3 click" "H 1 5 Return" "h 4 2 Return"; do
    set -- $case
    click 720 256
    xdotool key shift+Tab
    xdotool type "$1$2"
    values=$(probe state | grep -E "^Edit[12]=")
    xdotool key End
    xdotool type "$3"
    xdotool key Left BackSpace
    expect state "ComboBox1=$1$3" "index=-1"
    case $4 in
    Tab)
      xdotool key Tab
      expect state "focus=Memo2" "index=-1" "ComboBox1=$1$3" ;;
    Return)
      xdotool key Return
      expect state "focus=ComboBox1" "index=-1" "ComboBox1=$1$3" ;;
    click)
      rm -f "$data"/Fendru_H_*
      click 524 256
      wait_box
      xdotool key Return
      written=$(cd "$data" && ls Fendru_H_*)
      case $written in Fendru_H_0_*) ;; *) fail "written: $written" ;; esac
      expect state "focus=Button2" "index=-1" ;;
    esac
    [ "$(probe state | grep -E "^Edit[12]=")" = "$values" ] || fail "values changed"
  done
  echo "leaving the field by Tab, a click or Enter selects no item"

  # The failure box of each button (instance plot without tmp, generation
  # without the source data, solution plot without the solution), pressed
  # by Space, Enter and the mouse, closed by Enter, Escape and Space; the
  # window as it was afterwards.
  mv "$data/Data_From_Fendru.txt" "$data/source"
  rm -rf "$(dirname "$PROGRAM")/tmp" "$(dirname "$PROGRAM")/Solution/Solution.txt"
  for case in "Button1 416 152 space Return Nom_de_fichier_incorrect." \
              "Button2 416 224 Return Escape Fichier_introuvable." \
              "Button3 464 400 click space Fichier_introuvable."; do
    set -- $case
    # The solution plot writes into tmp first: there, only the solution is missing.
    [ "$1" != Button3 ] || mkdir "$(dirname "$PROGRAM")/tmp"
    before=$(probe state | grep -v "^focus=")
    if [ "$4" = click ]; then click $(($2 + 20)) $(($3 + 20)); else
      click $(($2 + 20)) $(($3 + 20)) # the focus; the click itself shows a box
      wait_box
      xdotool key Return
      expect box "box=none"
      refocus
      xdotool key "$4"
    fi
    wait_box
    expect box "caption=Geninst" "text=$(echo "$6" | tr _ " ")" "icon=shown" "buttons=OK" \
      "owner=window" "window=disabled"
    xdotool key "$5"
    expect box "box=none"
    refocus
    expect window "enabled=yes"
    expect state "focus=$1"
    [ "$(probe state | grep -v "^focus=")" = "$before" ] || fail "$1: the window changed"
  done
  echo "failure boxes read and closed by keys"

  # Closing ends the program at once.
  xdotool key alt+F4
  for step in $(seq 40); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
  kill -0 $pid 2>/dev/null && fail "still running 2 s after the window was closed"
  wait $pid || fail "exit status $?"
  echo "closed at once"

  # At 144 dots per inch the window and its controls are half as large
  # again; 1328 pixels wide, the window moves left to fit on the screen of
  # 1600.
  dpi 144
  "$WINE_RUN" "$PREFIX" "$PROGRAM" & pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name "^Generate Qe and Fendru.s instances\$" | head -n 1)
  [ -n "$window" ] || fail "no window at 144 dots per inch"
  expect window "outer=272,146,1328,810"
  expect controls "Image1=Static 12,12,338,398" "Button1=Button 624,228,326,98" \
    "Edit2=Edit 1032,144,182,32" "ComboBox1=ComboBox 996,48,218,32" "Button3=Button 696,600,518,122"
  dpi 96
  xdotool windowfocus --sync "$window" key alt+F4
  for step in $(seq 40); do kill -0 $pid 2>/dev/null || break; sleep 0.05; done
  wait $pid || fail "exit status $?"
  echo "at 144 dots per inch: scaled, and moved to fit"
'
