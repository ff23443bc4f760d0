#!/bin/sh
# screens.sh LAUNCHER SHOTS WORK: the game's screens in a window, each at a chosen frame of a
# scripted run, written as SHOTS/NAME.png; then each must show something and no two alike.
# The runs share the display. Window 270x480 keeps the images small; the taps are
# fractions of the screen, so they land where they would on any window.
set -eu
launcher=$1 shots=$2 work=$3
[ -n "${DISPLAY:-}" ] || { echo "no display (run under xvfb-run)"; exit 77; }
rm -rf "$shots" "$work"
mkdir -p "$shots" "$work"

# A player at level N who owns no packet yet and has bought nothing.
save() {
  cat <<JSON
{
  "currentLevel": $1, "coins": 0, "diamonds": 0, "disableAds": true, "disableVib": false,
  "disableSounds": false, "asked": false, "agreed": false, "rated": false, "showPacket": false,
  "packetsUnlocked": [], "storePartsOwned": [], "baseUpgradeProgress": [], "petsOwned": null,
  "petsPoolOwned": null, "carsOwned": null, "sidewalkProgress": null, "attractionProgress": null,
  "peopleRewardDates": null, "nextUnlock": 0
}
JSON
}

# Level 2: the head under the frame, play, auto equip on the start warning; the racer runs
# the track by itself; in the base a finger on the joystick walks it left, onto the build
# place of a house, whose first parts its bricks put up; done.
cat > "$work/level.json" <<'JSON'
{"units": "fraction", "events": [
  {"time": 0.8, "tap": [0.5, 0.55], "comment": "the head under the frame"},
  {"time": 2.5, "tap": [0.5, 0.1667], "comment": "tap to play"},
  {"time": 3.0, "tap": [0.5, 0.455], "comment": "auto equip"},
  {"time": 23.5, "drag": {"from": [0.5, 0.3], "to": [0.38, 0.31], "seconds": 3.0,
   "path": [[0.38, 0.3], [0.38, 0.31], [0.38, 0.3], [0.38, 0.31], [0.38, 0.3], [0.38, 0.31], [0.38, 0.3]]},
   "comment": "the joystick, to the left"},
  {"time": 27.5, "tap": [0.5, 0.1667], "comment": "done"}
]}
JSON
# Level 10 with a single weak head: play anyway, and a rival gets there first.
cat > "$work/lose.json" <<'JSON'
{"units": "fraction", "events": [
  {"time": 0.8, "tap": [0.5, 0.55], "comment": "the head under the frame"},
  {"time": 2.0, "tap": [0.5, 0.1667], "comment": "tap to play"},
  {"time": 2.6, "tap": [0.5, 0.37], "comment": "play anyway"}
]}
JSON
# The strip twice to the right brings the gift box under the frame; its tap opens the lucky
# wheel, whose spin asks for a video.
cat > "$work/wheel.json" <<'JSON'
{"units": "fraction", "events": [
  {"time": 0.8, "drag": {"from": [0.5, 0.55], "to": [0.98, 0.55], "seconds": 0.4}},
  {"time": 1.8, "drag": {"from": [0.5, 0.55], "to": [0.98, 0.55], "seconds": 0.4}},
  {"time": 3.0, "tap": [0.5, 0.55], "comment": "the gift box"}
]}
JSON
sed 's/^]}$/,{"time": 4.0, "tap": [0.5, 0.26], "comment": "spin, for a video"}\n]}/' \
  "$work/wheel.json" > "$work/spin.json"
printf '{"events": []}\n' > "$work/none.json"

# shot NAME LEVEL SCRIPT FRAME ADS: one run from its own data folder (level 0: none, a new
# player), the window at FRAME saved as NAME.png.
shot() {
  data="$work/$1"
  mkdir -p "$data"
  [ "$2" = 0 ] || save "$2" | "$launcher" save write "$data/gamesave.save"
  "$launcher" --data-dir "$data" --window 270x480 --seed 1 --ads "$5" --input "$work/$3" \
    --frames "$4" --screenshot "$shots/$1.png" > "$data/out.txt" 2>&1 ||
    { echo "$1: the run failed: $(cat "$data/out.txt")"; return 1; }
}

# Six runs at a time, the long ones first, so the machine is shared with the other tests.
pids="" failed=0
run() { shot "$@" & pids="$pids $!"; }
settle() { for p in $pids; do wait "$p" || failed=1; done; pids=""; }
run game_over         10 lose.json   2000 never
run level_complete     2 level.json  1730 never
run base               2 level.json  1510 never
run finish             2 level.json  1350 never
run obstacle           2 level.json  840  never
run race               2 level.json  640  never
settle
run countdown          2 level.json  480  never
run ad_page            2 spin.json   300  always
run ad_loading         2 spin.json   300  never
run lucky_wheel        2 wheel.json  240  never
run assembly           2 level.json  60   never
run packet_choice      0 none.json   60   never
settle
[ "$failed" = 0 ] || exit 1
python3 "$(dirname "$0")/screens_compare.py" "$shots"/*.png
