#!/bin/sh
# record_replay.sh LAUNCHER DIR MODE: a new player's first level played and recorded
# (--record), then replayed headless (--input) on a fresh copy of the same starting data folder.
# The replay must reach the same frames: the same save file byte for byte, the same stored
# events (their UTC stamps too: the recording keeps the clock), the same frame count and scene,
# and recorded again while it replays, the same recording line for line.
#   headless  the level played headless by an input script (--frames 4000)
#   window    the packet, the assembly and the race's start played in a window by the same
#             script, ended by a scripted Escape 6 s into the race (the whole level is the
#             headless case's); the window's real frame times are recorded
#   xtest     a window played through the X server's mouse and keyboard (XTest), as a player's
#             hand would: the input arrives as SDL events, at real times
# The window modes need a display (exit 77 without one, or without XTest for xtest).
set -eu
launcher=$1 work=$2/record-replay-$3 mode=$3
here=$(dirname "$0")
case $mode in
  window|xtest) [ -n "${DISPLAY:-}" ] || { echo "no display (run under xvfb-run)"; exit 77; } ;;
esac
rm -rf "$work"
mkdir -p "$work/start" "$work/first" "$work/replay"

# The starting data folder: a new player's, with an ad settings file (the realistic ads the game
# has anyway) so that the folder holds a file for the recording to note.
printf '{"mode": "realistic"}\n' > "$work/start/ads.json"
ads_size=$(wc -c < "$work/start/ads.json" | tr -d ' ')
cp -R "$work/start/." "$work/first/"
cp -R "$work/start/." "$work/replay/"

# The new player's level 1 (as headless_new_player.sh plays it): the middle packet, the flaps,
# the tutorial's two parts, play, done in the base, the next level. Window pixels, 540x960.
cat > "$work/taps.json" <<'JSON'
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
  {"time": 64.0, "tap": [270, 160], "comment": "the next level"},
  {"time": 67.0, "key": "Escape", "comment": "the window's run ends here"}
]}
JSON

rec=$work/level1.rec
case $mode in
  headless)
    "$launcher" --headless --frames 4000 --input "$work/taps.json" --record "$rec" \
      --data-dir "$work/first" > "$work/first.out" ;;
  window)
    python3 -c 'import json, sys
d = json.load(open(sys.argv[1]))
d["events"] = [e for e in d["events"] if e["time"] <= 19.0] + [{"time": 25.0, "key": "Escape"}]
json.dump(d, open(sys.argv[2], "w"))' "$work/taps.json" "$work/window.json"
    "$launcher" --input "$work/window.json" --record "$rec" --data-dir "$work/first" \
      > "$work/first.out" ;;
  xtest)
    "$launcher" --record "$rec" --data-dir "$work/first" > "$work/first.out" 2>&1 &
    game=$!
    status=0
    python3 "$here/xtest_play.py" 540 960 || status=$?
    if [ "$status" != 0 ]; then
      kill "$game" 2>/dev/null || true
      wait "$game" 2>/dev/null || true
      exit "$status"
    fi
    wait "$game" || { echo "the played run failed: $(cat "$work/first.out")"; exit 1; } ;;
esac

# What was played: the recording ends with the frames and the scene of the run, and the save
# it left.
last=$(tail -n 1 "$rec")
frames=$(echo "$last" | sed -n 's/^{"end":true,"frames":\([0-9]*\),"scene":"\([^"]*\)".*/\1/p')
scene=$(echo "$last" | sed -n 's/^{"end":true,"frames":\([0-9]*\),"scene":"\([^"]*\)".*/\2/p')
[ -n "$frames" ] || { echo "the recording has no end line: $last"; exit 1; }
echo "$last" | grep -q "\"data\":\[{\"file\":\"gamesave.save\",\"size\":$(wc -c < "$work/first/gamesave.save" | tr -d ' ')," ||
  { echo "the end line does not note the save: $last"; exit 1; }
head -n 1 "$rec" | grep -q "\"data\":\[{\"file\":\"ads.json\",\"size\":$ads_size," ||
  { echo "the recording does not note the data folder: $(head -n 1 "$rec")"; exit 1; }
case $mode in
  window)
    [ "$frames" -ge 1200 ] && [ "$scene" = Level1 ] ||
      { echo "the race was not reached: $frames frames, scene $scene"; exit 1; }
    grep -q '"input":"touch_down"' "$rec" || { echo "no touch was recorded"; exit 1; } ;;
  headless)
    [ "$frames" -ge 3600 ] && [ "$scene" = Level2 ] ||
      { echo "level 1 was not played through: $frames frames, scene $scene"; exit 1; }
    "$launcher" save dump "$work/first/gamesave.save" | grep -q '"currentLevel": 2,' ||
      { echo "level 1 was not saved as done"; exit 1; }
    grep -q '"input":"touch_down"' "$rec" || { echo "no touch was recorded"; exit 1; } ;;
  xtest)
    grep -q '"input":"mouse_down","button":0' "$rec" || { echo "no click was recorded"; exit 1; }
    # Escape closes the window before its frame steps: the arrow key is the key recorded.
    grep -q '"input":"key_down","key":"RightArrow"' "$rec" || { echo "no key was recorded"; exit 1; } ;;
esac
if [ "$mode" != headless ]; then
  # Real frame times: not all alike.
  [ "$(grep -o '"dt":[0-9.e-]*' "$rec" | sort -u | wc -l)" -gt 10 ] ||
    { echo "the window's frame times were not recorded"; exit 1; }
fi

# The replay, headless, recorded again as it plays.
out=$("$launcher" --headless --input "$rec" --record "$work/again.rec" --data-dir "$work/replay")
echo "$out" | tail -n 1 | grep -q "^scene $scene, $frames frames" ||
  { echo "the replay ended elsewhere: $out (recorded: $scene, $frames frames)"; exit 1; }
cmp "$work/first/gamesave.save" "$work/replay/gamesave.save" ||
  { echo "the replay's save differs"; exit 1; }
"$launcher" events --data-dir "$work/first" > "$work/first.events"
"$launcher" events --data-dir "$work/replay" > "$work/replay.events"
[ -s "$work/first.events" ] || { echo "the run stored no events"; exit 1; }
cmp "$work/first.events" "$work/replay.events" || {
  echo "the replay's events differ:"; diff "$work/first.events" "$work/replay.events" | head; exit 1; }
cmp "$rec" "$work/again.rec" || {
  echo "the replay recorded differs:"; diff "$rec" "$work/again.rec" | head; exit 1; }

# Replayed on the starting folder with a save of a player at level 5 put in: the launcher says
# the folder is not as the recording found it, that the run ended elsewhere and that the save
# ends unlike the recorded run's, exit status 1.
if [ "$mode" = headless ]; then
  mkdir -p "$work/other"
  cp -R "$work/start/." "$work/other/"
  "$launcher" save dump "$work/first/gamesave.save" | sed 's/"currentLevel": [0-9]*,/"currentLevel": 5,/' |
    "$launcher" save write "$work/other/gamesave.save"
  status=0
  "$launcher" --headless --input "$rec" --data-dir "$work/other" > "$work/other.out" \
    2> "$work/other.err" || status=$?
  grep -q "^marrowfen: the data folder is not as the recording found it (gamesave.save was not there" \
    "$work/other.err" || { echo "no word of the changed folder: $(cat "$work/other.err")"; exit 1; }
  grep -q "^marrowfen: the replay ended on scene Level5 after $frames frames; the recording ended on scene $scene after $frames frames$" \
    "$work/other.err" || { echo "no word of the other end: $(cat "$work/other.err")"; exit 1; }
  grep -q "^marrowfen: the replay left the data folder unlike the recorded run (gamesave.save differs)$" \
    "$work/other.err" || { echo "no word of the other save: $(cat "$work/other.err")"; exit 1; }
  [ "$status" = 1 ] || { echo "exit status $status, not 1"; exit 1; }
fi
