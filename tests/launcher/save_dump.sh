#!/bin/sh
# save_dump.sh LAUNCHER FILE.save FILE.json: the dump equals the JSON byte for byte.
set -eu
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$1" save dump "$2" > "$out"
cmp "$out" "$3"
