#!/bin/sh
# headless_new_game.sh LAUNCHER DIR NEW_GAME.save: a first run in an empty data folder writes
# the new game's file, byte for byte, before the first level has started; once it has, the
# packet choice it opens with is saved as shown; a second run reads the file back.
set -eu
data="$2/headless-data"
rm -rf "$data"
"$1" --headless --frames 0 --data-dir "$data"
cmp "$data/gamesave.save" "$3"
"$1" --headless --frames 120 --data-dir "$data"
"$1" save dump "$data/gamesave.save" | grep -q '"showPacket": false' ||
  { echo "the packet choice of level 1 was not saved as shown"; exit 1; }
"$1" --headless --frames 30 --data-dir "$data"
