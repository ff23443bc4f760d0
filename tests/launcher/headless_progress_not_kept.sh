#!/bin/sh
# headless_progress_not_kept.sh LAUNCHER DIR: when the data folder takes no save file, the game
# still plays its run, the player is told once that progress is not being kept, and the run
# exits with status 1. The folder is left as it was, but for the event database.
set -u
L="$1"
base="$2/not-kept"
rm -rf "$base"
mkdir -p "$base"
bad=0

# run DATA_DIR WHAT: one line saying so, status 1, the run played (its report printed).
run() {
  timeout 60 "$L" --headless --frames 120 --data-dir "$1" > "$base/out" 2> "$base/err"
  status=$?
  [ "$status" -eq 1 ] || { echo "$2: exit status $status, expected 1"; bad=1; }
  [ "$(wc -l < "$base/err")" -eq 1 ] || { echo "$2: expected one line: $(cat "$base/err")"; bad=1; }
  grep -q '^marrowfen: progress is not being kept: ' "$base/err" ||
    { echo "$2: not told: $(cat "$base/err")"; bad=1; }
  grep -q '^scene Level1, 120 frames' "$base/out" || { echo "$2: did not play: $(cat "$base/out")"; bad=1; }
  [ ! -e "$1/gamesave.save" ] || { echo "$2: a save file appeared"; bad=1; }
}

# A folder where the lock file goes: no save can be written, even by root.
mkdir -p "$base/locked/gamesave.save.lock"
run "$base/locked" "lock file cannot be made"
[ -d "$base/locked/gamesave.save.lock" ] || { echo "the folder in the way was touched"; bad=1; }
# The run's analytics events are stored beside it, as in any run.
[ "$(ls -A "$base/locked")" = "$(printf 'events.db\ngamesave.save.lock')" ] ||
  { echo "left behind: $(ls -A "$base/locked")"; bad=1; }

# A read-only folder: only without root, which writes anywhere.
if [ "$(id -u)" -ne 0 ]; then
  mkdir -p "$base/read-only"
  chmod 555 "$base/read-only"
  run "$base/read-only" "read-only folder"
  chmod 755 "$base/read-only"
fi

# A data folder that cannot even be made (its parent is a file) is refused before the run.
printf 'x' > "$base/file"
timeout 60 "$L" --headless --frames 10 --data-dir "$base/file/data" > /dev/null 2> "$base/err"
status=$?
[ "$status" -eq 1 ] || { echo "uncreatable folder: exit status $status, expected 1"; bad=1; }
grep -q "^marrowfen: cannot use the data folder $base/file/data: " "$base/err" ||
  { echo "uncreatable folder: $(cat "$base/err")"; bad=1; }
[ "$(cat "$base/file")" = "x" ] || { echo "the file in the way was changed"; bad=1; }
exit "$bad"
