#!/bin/sh
# headless_new_game.sh LAUNCHER DIR NEW_GAME.save: a first run in an empty data folder writes
# the new game's file, byte for byte, and a second run reads it back.
set -eu
data="$2/headless-data"
rm -rf "$data"
"$1" --headless --frames 120 --data-dir "$data"
cmp "$data/gamesave.save" "$3"
"$1" --headless --frames 30 --data-dir "$data"
