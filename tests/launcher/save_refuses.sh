#!/bin/sh
# save_refuses.sh LAUNCHER DIR: a damaged file gives exit status 1 and one line with an offset.
set -u
mkdir -p "$2"
bad="$2/garbage.save"
printf '\000\001\000\000\000\377\377' > "$bad"
err=$("$1" save dump "$bad" 2>&1 >/dev/null)
status=$?
[ "$status" -eq 1 ] || { echo "exit status $status, expected 1"; exit 1; }
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || { echo "expected one line: $err"; exit 1; }
printf '%s\n' "$err" | grep -q 'offset' || { echo "no offset named: $err"; exit 1; }
