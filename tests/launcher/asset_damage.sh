#!/bin/sh
# asset_damage.sh LAUNCHER DIR ASSETS FILE FAULT MODE STATUS PATTERN: a player with the save of
# a played level starts the game on a copy of the assets in which FILE (relative to the assets
# folder) is damaged by FAULT (see asset_damage.py; "intact" damages nothing). MODE: game (a
# headless run of 120 frames) or window (120 frames in a window). The run must end with exit
# status STATUS, by itself (no signal, no hang, no sanitizer report), with a line on stderr
# matching PATTERN (grep -E) that names the file and no other line (PATTERN "-": stderr empty),
# no line longer than 1000 characters, and the save file and its backup byte for byte as they
# were (for a game that goes on, as the same run on the intact assets leaves them).
set -u
launcher=$1 dir=$2 assets=$3 file=$4 fault=$5 mode=$6 want=$7 pattern=$8
here=$(dirname "$0")
rm -rf "$dir"
mkdir -p "$dir"
# The save of a player who has played level 3 and is on level 4, made on the intact assets.
"$launcher" sim --level 3 --data-dir "$dir/data" --assets "$assets" > "$dir/sim" 2>&1 ||
  { echo "the save could not be made:"; cat "$dir/sim"; exit 1; }
[ -f "$dir/data/gamesave.save" ] && [ -f "$dir/data/gamesave.save.bak" ] ||
  { echo "the played level left no save and backup"; ls -la "$dir/data"; exit 1; }
# Opened once more, the game marks the packet earned there as shown: the level then opens on
# its menu and power bars, which the image rows need drawn.
"$launcher" --headless --frames 10 --assets "$assets" --data-dir "$dir/data" > "$dir/again" 2>&1 ||
  { echo "the game did not open the save:"; cat "$dir/again"; exit 1; }
cp "$dir/data/gamesave.save" "$dir/save-before"
cp "$dir/data/gamesave.save.bak" "$dir/backup-before"

cp -R "$assets" "$dir/assets"
if [ "$fault" != intact ]; then
  python3 "$here/asset_damage.py" "$dir/assets/$file" "$fault" || exit 2
fi

# One run of the game in the chosen mode on the assets $1 and the data folder $2.
play() {
  case "$mode" in
    game) timeout 120 "$launcher" --headless --frames 120 --assets "$1" --data-dir "$2" ;;
    # The GL driver and the desktop bus keep allocations to the end of the process, which the
    # leak checker would report whatever the game does; memory errors are still reported.
    window) ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
            timeout 120 "$launcher" --frames 120 --assets "$1" --data-dir "$2" ;;
    *) echo "unknown mode: $mode" >&2; exit 2 ;;
  esac
}
# A game that goes on may save as it would on intact assets (a packet shown is marked shown):
# the same run on a copy of the folder and the intact assets gives the save it must leave.
if [ "$want" -eq 0 ]; then
  cp -R "$dir/data" "$dir/reference"
  play "$assets" "$dir/reference" > "$dir/reference.out" 2>&1 || true
  cp "$dir/reference/gamesave.save" "$dir/save-before"
  cp "$dir/reference/gamesave.save.bak" "$dir/backup-before"
fi
play "$dir/assets" "$dir/data" > "$dir/out" 2> "$dir/err"
status=$?
show() { echo "--- stdout"; cat "$dir/out"; echo "--- stderr"; head -c 4000 "$dir/err"; }
bad=0
[ "$status" -ne 124 ] || { echo "the run hung"; show; exit 1; }
[ "$status" -lt 128 ] || { echo "the run died of signal $((status - 128))"; bad=1; }
[ "$status" -eq "$want" ] || { echo "exit status $status, expected $want"; bad=1; }
if grep -Eq 'Sanitizer|runtime error:' "$dir/err"; then echo "a sanitizer reported"; bad=1; fi
if [ "$pattern" = - ]; then
  [ ! -s "$dir/err" ] || { echo "stderr is not empty"; bad=1; }
else
  grep -Eq -- "$pattern" "$dir/err" || { echo "no line on stderr matches: $pattern"; bad=1; }
  [ "$(wc -l < "$dir/err")" -eq 1 ] || { echo "more than the one line"; bad=1; }
fi
if awk 'length > 1000 { found = 1 } END { exit !found }' "$dir/err"; then
  echo "a line of more than 1000 characters"; bad=1
fi
cmp -s "$dir/data/gamesave.save" "$dir/save-before" ||
  { echo "the save file is not what the intact game leaves"; bad=1; }
cmp -s "$dir/data/gamesave.save.bak" "$dir/backup-before" ||
  { echo "the backup is not what the intact game leaves"; bad=1; }
[ "$bad" -eq 0 ] || show
exit "$bad"
