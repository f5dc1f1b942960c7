#!/bin/sh
# The manual pages as man shows them: every underscore and asterisk of the
# source is either emphasis or shown inside a name. One that scdoc left as
# it stands (an emphasis that did not start, as in
# "Fendru_H__N__Instance__A___B_") is a fault of the page.
#   tests/install/manpages.sh SCDOC PAGE.scd...
set -eu
scdoc=$1
shift
status=0
for page in "$@"; do
  stray=$("$scdoc" <"$page" | groff -man -Tutf8 -P-cbou 2>/dev/null |
    grep -nE '(^|[^[:alnum:]])_|_([^[:alnum:]]|$)|\*[[:alnum:]]|[[:alnum:]]\*' || true)
  if [ -n "$stray" ]; then
    echo "FAIL: $page shows emphasis marks as text:" >&2
    echo "$stray" >&2
    status=1
  fi
done
[ "$status" -ne 0 ] || echo "manpages: no stray emphasis in $#"
exit "$status"
