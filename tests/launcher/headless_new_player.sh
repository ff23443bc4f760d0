#!/bin/sh
# headless_new_player.sh LAUNCHER DIR: a new player's first level, played from the launcher by
# scripted touches from an empty data folder: the game opens level 1 with the choice of three
# packets; a tap takes the middle one, a drag across the screen opens its flaps, and once the
# packet has shown its parts the first level's tutorial asks for the sport legs (under the
# frame) and the strong body (on the strip's right, dragged under the frame and tapped where
# it shows). With them the first level's powers are strong enough: play starts the race, which
# runs into the base; done completes the level and the next tap opens Level2. A second
# run on the same folder opens Level2. The points are the 540x960 window's pixels.
set -eu
data="$2/new-player-data"
rm -rf "$data"
mkdir -p "$data"
cat > "$2/new-player-taps.json" <<'JSON'
{"events": [
  {"time": 1.0, "tap": [270, 384], "comment": "the middle packet"},
  {"time": 3.5, "units": "fraction", "drag": {"from": [0.15, 0.45], "to": [0.85, 0.45], "seconds": 0.7},
   "comment": "the flaps, left to right"},
  {"time": 12.0, "tap": [270, 437], "comment": "the sport legs, under the frame"},
  {"time": 14.5, "drag": {"from": [270, 437], "to": [70, 437], "seconds": 0.33},
   "comment": "the strip to the left, the strong body to the frame"},
  {"time": 16.5, "tap": [270, 483], "comment": "the strong body"},
  {"time": 19.0, "tap": [270, 160], "comment": "play"},
  {"time": 60.0, "tap": [270, 160], "comment": "done, in the base"},
  {"time": 64.0, "tap": [270, 160], "comment": "the next level"}
]}
JSON
out=$("$1" --headless --frames 3420 --input "$2/new-player-taps.json" --data-dir "$data")
echo "$out" | tail -n 1 | grep -q '^scene Level1, 3420 frames' || { echo "unexpected run: $out"; exit 1; }
"$1" save dump "$data/gamesave.save" | grep -q '"currentLevel": 1,' ||
  { echo "level 1 counted as done before the done button"; exit 1; }
# Again from an empty folder, on to the next level.
rm -rf "$data"
mkdir -p "$data"
out=$("$1" --headless --frames 4000 --input "$2/new-player-taps.json" --data-dir "$data")
echo "$out" | tail -n 1 | grep -q '^scene Level2, 4000 frames' ||
  { echo "level 2 did not open: $out"; exit 1; }
"$1" save dump "$data/gamesave.save" | grep -q '"currentLevel": 2,' ||
  { echo "the first level was not saved: $("$1" save dump "$data/gamesave.save")"; exit 1; }
# The game started again: the save file brings the player back to level 2.
out=$("$1" --headless --frames 120 --data-dir "$data")
echo "$out" | tail -n 1 | grep -q '^scene Level2, 120 frames' ||
  { echo "a restart did not resume at level 2: $out"; exit 1; }
