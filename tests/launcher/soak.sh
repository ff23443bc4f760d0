#!/bin/sh
# soak.sh LAUNCHER DIR LEVELS: the bot plays LEVELS levels in a row in one process from a fresh
# save (random offers, realistic ads, a fixed seed so that a failure can be repeated), and
# tools/soak checks every level: the run ends cleanly, every level ends, the save after each
# level reads back and holds the game's progress, progress only grows, and from 90 levels on
# memory does not grow from level to level. `make soak` runs it under the sanitizers.
set -eu
exec python3 "$(dirname "$0")/../../tools/soak" "$1" --levels "$3" --seed 11 --work "$2/soak-$3"
