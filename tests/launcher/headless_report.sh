#!/bin/sh
# headless_report.sh LAUNCHER DIR: a headless run ends with one line naming its scene, frames
# and times, and a scripted Escape ends it as the window's key would.
set -eu
data="$2/report-data"
rm -rf "$data"
mkdir -p "$data"
out=$("$1" --headless --frames 45 --data-dir "$data")
echo "$out" | tail -n 1 | grep -Eq '^scene Level[0-9]+, 45 frames, 0\.75 game s, [0-9.]+ wall ms$' ||
  { echo "unexpected report: $out"; exit 1; }
printf '{"events": [{"frame": 12, "key": "Escape"}]}' > "$data/escape.json"
out=$("$1" --headless --frames 600 --input "$data/escape.json" --data-dir "$data")
echo "$out" | tail -n 1 | grep -q ', 12 frames, 0.20 game s' ||
  { echo "Escape did not end the run at frame 12: $out"; exit 1; }
