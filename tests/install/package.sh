#!/usr/bin/env bash
# The Debian package as a user meets it: built by scripts/package, checked by
# lintian (no error), unpacked into a scratch root and run from there as an
# unprivileged user with a scratch home: the per-user program folder made
# once and then left as the user keeps it, XDG_DATA_HOME honoured, the real
# front end and gnuplot; run as root, root's own folder too; and nothing
# under the unpacked root changed.
#   tests/install/package.sh [PACKAGE.deb]   (without one, builds it)
set -euo pipefail
cd "$(dirname "$0")/../.."

fail() { echo "FAIL: $*" >&2; exit 1; }
milliseconds() { echo $(($(date +%s%N) / 1000000)); }

if [ $# -ge 1 ]; then
  deb=$1
else
  start=$(milliseconds)
  deb=$(scripts/package | tail -n 1)
  echo "package: $deb, built in $(($(milliseconds) - start)) ms"
fi
start=$(milliseconds)
lintian --fail-on error "$deb" || fail "lintian reports errors"
echo "lintian: $(($(milliseconds) - start)) ms"

scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
root="$scratch/root" home="$scratch/home"
dpkg-deb -x "$deb" "$root"
# The README and the troubleshooting page where Debian keeps a package's
# documents, compressed, each the repository's own.
for doc in README.md docs/troubleshooting.md; do
  installed_doc="$root/usr/share/doc/geninst/$(basename "$doc").gz"
  [ -f "$installed_doc" ] || fail "no $installed_doc"
  gzip -dc "$installed_doc" | cmp -s - "$doc" || fail "$installed_doc is not $doc"
done
# Read-only for its users, as an installed package is.
chmod -R a-w "$root/usr"
mkdir "$home"
if [ "$(id -u)" -eq 0 ]; then
  chown 65534:65534 "$home"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
  as_user=()
fi
snapshot() {
  (cd "$root" && find . -printf '%p %y %m %s %l\n' | sort &&
    find . -type f -exec sha256sum {} + | sort)
}
before=$(snapshot)
echo "package: running the programs from the unpacked root"

installed="$root/usr/lib/geninst/"
# Runs a program of the package as the user; its standard error goes into
# $scratch/err. The user's umask is 027 to show that the folders take it.
run() {
  "${as_user[@]}" env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 \
    sh -c 'umask 027; exec "$@"' sh "$@" 2>"$scratch/err"
}
cli() { run "$root/usr/bin/geninst-cli" "$@"; }
last_error() { tail -n 1 "$scratch/err"; }

# First use: the folder is made and the command line says so, once.
folder="$home/.local/share/geninst/"
out=$(cli generate H1) || fail "generate H1: $(cat "$scratch/err")"
[ "$out" = "${folder}Data/Fendru_H_1_Instance_20_10.txt" ] || fail "generate H1 wrote $out"
[ "$(grep -c "made your program folder $folder" "$scratch/err")" = 1 ] ||
  fail "no notice of the new folder: $(cat "$scratch/err")"
cmp -s "${installed}Data/Data_From_Fendru.txt" "${folder}Data/Data_From_Fendru.txt" ||
  fail "the per-user source data file is not the installed one"
cmp -s "${installed}Solution/Solution.txt" "${folder}Solution/Solution.txt" ||
  fail "the per-user solution file is not the installed one"
[ "$(readlink "${folder}gnuplot/bin/wgnuplot")" = "${installed}gnuplot/bin/wgnuplot" ] ||
  fail "wgnuplot is no link to the installed front end"
[ "$(stat -c %a "${folder}" "${folder}Data" "${folder}tmp")" = "$(printf '750\n750\n750')" ] ||
  fail "the folders do not follow the umask: $(stat -c '%a %n' "$folder" "${folder}Data")"
[ "$(stat -c %a "${folder}Data/Data_From_Fendru.txt")" = 640 ] ||
  fail "the copies do not follow the umask"
[ "$(stat -c %a "$home/.local" "$home/.local/share")" = "$(printf '700\n700')" ] ||
  fail "the base folders made are not private"
# The instance file is the one the same program writes in a folder of its own.
mkdir -p "$home/own/Data" "$home/own/Solution" "$home/own/tmp"
cp "${installed}Data/Data_From_Fendru.txt" "$home/own/Data/"
[ "$(id -u)" -ne 0 ] || chown -R 65534:65534 "$home/own"
cli --folder "$home/own" generate H1 >/dev/null || fail "generate H1 in a folder: $(last_error)"
cmp -s "$home/own/Data/Fendru_H_1_Instance_20_10.txt" "${folder}Data/Fendru_H_1_Instance_20_10.txt" ||
  fail "the per-user instance file differs from the one of --folder"

# init lays out a folder of the user's from the installed one.
out=$(cli init "$home/laid") || fail "init: $(cat "$scratch/err")"
[ "$out" = "$home/laid/" ] || fail "init printed $out"
cmp -s "${installed}Data/Data_From_Fendru.txt" "$home/laid/Data/Data_From_Fendru.txt" ||
  fail "init did not copy the installed source data file"
[ "$(readlink "$home/laid/gnuplot/bin/wgnuplot")" = "${installed}gnuplot/bin/wgnuplot" ] ||
  fail "init's wgnuplot is no link to the installed front end"
cli --folder "$home/laid" generate H2 >/dev/null || fail "generate in init's folder: $(last_error)"

# Once made, no notice.
cli generate H2 >/dev/null || fail "generate H2: $(last_error)"
[ ! -s "$scratch/err" ] || fail "said something the second time: $(cat "$scratch/err")"

# The plot with the installed front end and the real gnuplot.
cli instance H3 >/dev/null || fail "instance H3: $(last_error)"
for _ in $(seq 300); do
  [ -s "${folder}tmp/courbe.gif" ] && [ -s "${folder}tmp/courbe.png" ] && [ -s "${folder}tmp/courbe.emf" ] && break
  sleep 0.1
done
for picture in courbe.emf courbe.png courbe.gif; do
  [ -s "${folder}tmp/$picture" ] || fail "instance H3 left no $picture"
done
[ "$(head -c 4 "${folder}tmp/courbe.png" | tail -c 3)" = PNG ] || fail "courbe.png is no PNG"
cli --folder "$home/own" instance H3 >/dev/null 2>&1 || true # no front end there
cmp -s "$home/own/tmp/Data.dat" "${folder}tmp/Data.dat" ||
  fail "the per-user Data.dat differs from the one of --folder"

# The folder as the user left it: an edited data file stays, a removed
# solution file and a removed tmp/ stay removed, and the commands that need
# them fail.
printf 'mine\r\nmine\r\nmine\r\n20 1 2 3.5 4\r\n' >"${folder}Data/Data_From_Fendru.txt"
edited=$(sha256sum <"${folder}Data/Data_From_Fendru.txt")
rm "${folder}Solution/Solution.txt"
cli generate H1 >/dev/null || fail "generate H1 on the user's data: $(last_error)"
[ "$(sed -n 7p "${folder}Data/Fendru_H_1_Instance_20_10.txt")" = "$(printf '4 1 2 3.5\r')" ] ||
  fail "generate did not take the user's data line"
[ "$(sha256sum <"${folder}Data/Data_From_Fendru.txt")" = "$edited" ] || fail "the data file was changed"
if cli solution H1 >/dev/null; then fail "solution without Solution.txt succeeded"; fi
[ "$(last_error)" = "Fichier introuvable." ] || fail "solution without Solution.txt: $(last_error)"
rm -r "${folder}tmp"
if cli instance H1 >/dev/null; then fail "instance without tmp/ succeeded"; fi
[ "$(last_error)" = "Nom de fichier incorrect." ] || fail "instance without tmp/: $(last_error)"
[ ! -e "${folder}Solution/Solution.txt" ] && [ ! -e "${folder}tmp" ] ||
  fail "a removed file or folder came back"

# XDG_DATA_HOME names where the folder lies.
xdg() { "${as_user[@]}" env -i HOME="$home" PATH=/usr/bin:/bin XDG_DATA_HOME="$1" \
  "$root/usr/bin/geninst-cli" "${@:2}" 2>"$scratch/err"; }
out=$(xdg "$home/data" generate H4) || fail "generate H4 with XDG_DATA_HOME: $(last_error)"
[ "$out" = "$home/data/geninst/Data/Fendru_H_4_Instance_40_8.txt" ] || fail "XDG_DATA_HOME: $out"
grep -q "made your program folder $home/data/geninst/" "$scratch/err" || fail "no notice for XDG_DATA_HOME"
# --folder wins: no per-user folder is made.
xdg "$home/never" --folder "$home/own" generate H5 >/dev/null || fail "--folder: $(last_error)"
[ ! -e "$home/never" ] || fail "--folder made a per-user folder"
# A link planted where the folder should be is not followed to make it.
mkdir "$home/planted"
ln -s "$home/elsewhere" "$home/planted/geninst"
[ "$(id -u)" -ne 0 ] || chown -hR 65534:65534 "$home/planted"
if xdg "$home/planted" generate H1 >/dev/null; then fail "generate through a dangling link succeeded"; fi
[ ! -e "$home/elsewhere" ] || fail "the dangling link was followed"
grep -q "cannot use your program folder" "$scratch/err" || fail "no word on the planted link: $(cat "$scratch/err")"

# The package's folder named by --folder is refused, the user's own named.
if cli --folder "$installed" generate H1 >/dev/null; then fail "generate in the package's folder succeeded"; fi
grep -q "^geninst-cli: $installed is the package's program folder, which is never written: work in your own, $folder, which is used without --folder\$" \
  "$scratch/err" || fail "no word on the package's folder: $(cat "$scratch/err")"

# The window makes the folder too, on its first start.
"${as_user[@]}" env -i HOME="$home" PATH=/usr/bin:/bin XDG_DATA_HOME="$home/window" \
  QT_QPA_PLATFORM=offscreen "$root/usr/bin/geninst" >/dev/null 2>&1 &
window=$!
for _ in $(seq 100); do
  [ -f "$home/window/geninst/Data/Data_From_Fendru.txt" ] && break
  sleep 0.1
done
kill "$window" 2>/dev/null || true
wait "$window" 2>/dev/null || true
[ -L "$home/window/geninst/gnuplot/bin/wgnuplot" ] || fail "the window made no per-user folder"

# Root too works in a folder of its own: the package's folder is never
# written, whoever runs the program.
if [ "$(id -u)" -eq 0 ]; then
  echo "package: running the programs as root"
  root_home="$scratch/root-home"
  mkdir "$root_home"
  out=$(env -i HOME="$root_home" PATH=/usr/bin:/bin "$root/usr/bin/geninst-cli" generate H1 2>"$scratch/err") ||
    fail "generate H1 as root: $(cat "$scratch/err")"
  [ "$out" = "$root_home/.local/share/geninst/Data/Fendru_H_1_Instance_20_10.txt" ] ||
    fail "generate H1 as root wrote $out"
  grep -q "made your program folder $root_home/.local/share/geninst/ (.* belongs to the package)" \
    "$scratch/err" || fail "no notice of root's folder: $(cat "$scratch/err")"
  # Not even root writes into the package's folder.
  if env -i HOME="$root_home" PATH=/usr/bin:/bin "$root/usr/bin/geninst-cli" --folder "$installed" \
    generate H1 >/dev/null 2>"$scratch/err"; then
    fail "generate as root in the package's folder succeeded"
  fi
  grep -q "$installed is the package's program folder" "$scratch/err" ||
    fail "no word to root on the package's folder: $(cat "$scratch/err")"
else
  echo "package: not run as root, so root's own folder is not tried"
fi

[ "$(snapshot)" = "$before" ] || fail "the unpacked root changed: $(diff <(echo "$before") <(snapshot))"
echo "package: every check held"
