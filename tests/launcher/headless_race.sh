#!/bin/sh
# headless_race.sh LAUNCHER DIR FIXTURE_ASSETS: with --race the racer shows itself, counts down
# 4 seconds and runs. On the fixture track, with every power at 6.05, 10 seconds (600 frames)
# leave it 6 seconds of running: about 6 × 6.05 = 36.3 units along z. The game's own Level1 is
# run too, from a new game.
set -eu
data="$2/race-data"
rm -rf "$data"
mkdir -p "$data"
out=$("$1" --headless --race --frames 600 --scene RaceTrack --assets "$3" --data-dir "$data")
racer=$(echo "$out" | grep '^racer ' || true)
echo "$racer" | grep -Eq '^racer race, z 3[5-7]\.[0-9]+$' ||
  { echo "the racer did not run as expected: $out"; exit 1; }
echo "$out" | tail -n 1 | grep -q '^scene RaceTrack, 600 frames, 10.00 game s' ||
  { echo "unexpected report: $out"; exit 1; }
# Still counting down at 3.9 s: it has not moved.
out=$("$1" --headless --race --frames 234 --scene RaceTrack --assets "$3" --data-dir "$data")
echo "$out" | grep -Eq '^racer countdown, z 0\.00$' ||
  { echo "the racer moved before its countdown ended: $out"; exit 1; }
# Without --race the racer waits for the level's interface.
out=$("$1" --headless --frames 600 --scene RaceTrack --assets "$3" --data-dir "$data")
echo "$out" | grep -q '^racer ' && { echo "a racer line without --race: $out"; exit 1; }
# A new game from the start-up scene: Level1 opens paused, the start lifts the pause, and the
# racer runs its whole track into the base within 40 seconds.
out=$("$1" --headless --race --frames 2400 --data-dir "$data")
echo "$out" | grep -Eq '^racer base, ' || { echo "the racer did not reach the base: $out"; exit 1; }
echo "$out" | tail -n 1 | grep -Eq '^scene Level1, 2400 frames' ||
  { echo "Level1 did not run with --race: $out"; exit 1; }
