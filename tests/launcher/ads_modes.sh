#!/bin/sh
# ads_modes.sh LAUNCHER DIR: --ads takes the three modes of the ad network and refuses others;
# a data folder's ads.json that cannot be used is named on stderr and the game plays on.
set -eu
data="$2/ads-data"
rm -rf "$data"
mkdir -p "$data"
for mode in always never realistic; do
  "$1" --headless --frames 30 --ads "$mode" --data-dir "$data" > /dev/null ||
    { echo "--ads $mode failed"; exit 1; }
done
if err=$("$1" --headless --frames 30 --ads sometimes --data-dir "$data" 2>&1); then
  echo "--ads sometimes was taken"; exit 1
fi
echo "$err" | grep -q -- '--ads needs always, never or realistic, not "sometimes"' ||
  { echo "unexpected refusal: $err"; exit 1; }
printf '{"mode": "never"' > "$data/ads.json"
err=$("$1" --headless --frames 30 --data-dir "$data" 2>&1 >/dev/null) ||
  { echo "a broken ads.json ended the run: $err"; exit 1; }
echo "$err" | grep -q "marrowfen: ad settings: $data/ads.json: not a JSON object" ||
  { echo "the broken ads.json was not named: $err"; exit 1; }
