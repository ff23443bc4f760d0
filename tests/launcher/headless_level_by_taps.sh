#!/bin/sh
# headless_level_by_taps.sh LAUNCHER DIR: a level played from the launcher by scripted taps on
# the HUD's buttons, from a save file at level 2: a tap puts on the head under the preview
# frame, tap to play brings the start warning, whose auto-equip puts on the best parts and
# starts the race; the racer runs its track into the base by itself, the done button completes
# the level (the save file then holds level 3) and the play button opens Level3. The play and
# done buttons sit at the same point, the middle of the screen's bottom, 160 pixels up. The
# points are the 540x960 window's pixels, though the game draws at 0.8 of that.
set -eu
data="$2/taps-data"
rm -rf "$data"
mkdir -p "$data"
"$1" save write "$data/gamesave.save" <<'JSON'
{
  "currentLevel": 2, "coins": 0, "diamonds": 0, "disableAds": true, "disableVib": false,
  "disableSounds": false, "asked": false, "agreed": false, "rated": false, "showPacket": false,
  "packetsUnlocked": [], "storePartsOwned": [], "baseUpgradeProgress": [], "petsOwned": null,
  "petsPoolOwned": null, "carsOwned": null, "sidewalkProgress": null, "attractionProgress": null,
  "peopleRewardDates": null, "nextUnlock": 0
}
JSON
cat > "$data/taps.json" <<'JSON'
{"events": [
  {"time": 0.8, "tap": [0.5, 0.55], "units": "fraction", "comment": "the head under the frame"},
  {"time": 2.5, "tap": [270, 160], "comment": "tap to play"},
  {"time": 3.0, "tap": [270, 437], "comment": "auto equip, on the start warning"},
  {"time": 40.0, "tap": [270, 160], "comment": "done, in the base"},
  {"time": 43.0, "tap": [270, 160], "comment": "the next level"}
]}
JSON
# Before the race has ended nothing is saved as done.
out=$("$1" --headless --frames 1200 --input "$data/taps.json" --data-dir "$data")
echo "$out" | tail -n 1 | grep -q '^scene Level2, 1200 frames' || { echo "unexpected run: $out"; exit 1; }
"$1" save dump "$data/gamesave.save" | grep -q '"currentLevel": 2,' ||
  { echo "the level counted as done mid-race"; exit 1; }
out=$("$1" --headless --frames 2760 --input "$data/taps.json" --data-dir "$data")
echo "$out" | tail -n 1 | grep -q '^scene Level3, 2760 frames' ||
  { echo "the next level did not open: $out"; exit 1; }
"$1" save dump "$data/gamesave.save" | grep -q '"currentLevel": 3,' ||
  { echo "the completed level was not saved: $("$1" save dump "$data/gamesave.save")"; exit 1; }
