#!/bin/sh
# scene_fault.sh LAUNCHER DIR ASSETS FAULT MODE STATUS STREAM PATTERN: in a copy of the assets
# folder with FAULT (intact, missing:NAME, syntax:NAME, unknown:NAME for scene NAME), MODE
# (check; game: a headless run of 60 frames; window: 60 frames in a window) ends with exit
# status STATUS and prints a line matching PATTERN (grep -E) on STREAM (out or err); the
# copied assets are left as they were.
set -u
launcher=$1 dir=$2 fault=$4 mode=$5 want=$6 stream=$7 pattern=$8
rm -rf "$dir"
mkdir -p "$dir"
cp -R "$3" "$dir/assets"
scene="$dir/assets/scenes/${fault#*:}.json"
case "$fault" in
  intact) ;;
  missing:*) rm "$scene" ;;
  syntax:*) printf '{"nodes": [' > "$scene" ;;
  unknown:*) printf '{"nodes": [{"name": "Ground", "components": [{"type": "Nope"}]}]}' > "$scene" ;;
  *) echo "unknown fault: $fault"; exit 2 ;;
esac
sums() { (cd "$dir/assets" && find . -type f -exec cksum {} + | sort); }
sums > "$dir/before"
case "$mode" in
  check) "$launcher" check --assets "$dir/assets" > "$dir/out" 2> "$dir/err" ;;
  game) "$launcher" --headless --frames 60 --assets "$dir/assets" --data-dir "$dir/data" \
          > "$dir/out" 2> "$dir/err" ;;
  window) "$launcher" --frames 60 --assets "$dir/assets" --data-dir "$dir/data" \
            > "$dir/out" 2> "$dir/err" ;;
  *) echo "unknown mode: $mode"; exit 2 ;;
esac
status=$?
show() { echo "--- stdout"; cat "$dir/out"; echo "--- stderr"; cat "$dir/err"; }
[ "$status" -eq "$want" ] || { echo "exit status $status, expected $want"; show; exit 1; }
grep -Eq -- "$pattern" "$dir/$stream" || { echo "no line on std$stream matches: $pattern"; show; exit 1; }
sums | cmp -s - "$dir/before" || { echo "the assets changed"; exit 1; }
