#!/bin/sh
# bad_numbers.sh LAUNCHER DIR NEW_GAME_JSON: numbers a save JSON or an input script cannot hold
# and a record too large for a save file are refused with one line and exit status 1, and the
# files they were meant for are left as they were (or not created).
set -u
launcher="$1"
dir="$2/bad-numbers"
rm -rf "$dir"
mkdir -p "$dir"
failed=0

# expect NAME STATUS PATTERN COMMAND...: runs COMMAND, checks its exit status and that stderr
# is one line matching PATTERN.
expect() {
  name="$1" status="$2" pattern="$3"
  shift 3
  err=$("$@" 2>&1 >/dev/null)
  got=$?
  if [ "$got" -ne "$status" ]; then
    echo "$name: exit status $got, expected $status: $err"; failed=1; return
  fi
  if [ "$(printf '%s\n' "$err" | wc -l)" -ne 1 ]; then
    echo "$name: expected one line: $err"; failed=1; return
  fi
  printf '%s\n' "$err" | grep -q -- "$pattern" || { echo "$name: no '$pattern' in: $err"; failed=1; }
}

# save write NAME FROM TO PATTERN: new_game.json with FROM replaced by TO, written over a copy
# of a good save that must come out unchanged.
save_write() {
  name="$1" from="$2" to="$3" pattern="$4"
  sed "s/$from/$to/" "$json" > "$dir/$name.json"
  target="$dir/$name.save"
  printf 'the save before' > "$target"
  expect "$name" 1 "$pattern" sh -c '"$1" save write "$2" < "$3"' - "$launcher" "$target" "$dir/$name.json"
  [ "$(cat "$target")" = "the save before" ] || { echo "$name: the target file changed"; failed=1; }
  [ "$(ls "$dir" | grep -c "^$name.save")" -eq 1 ] || { echo "$name: files left beside the target"; failed=1; }
}

json="$3"
save_write coins_beyond_a_double '"coins": 0' '"coins": 1e400' "standard input: bad JSON: number out of range at line 3, column 12: '1e400'"
save_write diamonds_beyond_a_double '"diamonds": 0' '"diamonds": -1e999' "number out of range at line 4, column 15: '-1e999'"
save_write coins_beyond_int32 '"coins": 0' '"coins": 3000000000' 'coins must be a whole number from -2147483648 to 2147483647, not 3000000000'
save_write coins_as_exponent '"coins": 0' '"coins": 3e9' 'coins must be a whole number'

# 2^23 + 1 entries: the int list's capacity doubles to 2^24, 64 MiB of entries alone, more than
# the reader takes. Nothing is created.
big="$dir/long_list.json"
awk -v n=8388609 '
  { if ($0 ~ /"baseUpgradeProgress": \[\]/) {
      printf "  \"baseUpgradeProgress\": [0"; for (i = 1; i < n; i++) printf ",0"; print "],"
    } else print }' "$json" > "$big"
expect long_list 1 'more than the 67108864 a save file may have; nothing written' \
  sh -c '"$1" save write "$2" < "$3"' - "$launcher" "$dir/long_list.save" "$big"
[ ! -e "$dir/long_list.save" ] || { echo "long_list: a file was written"; failed=1; }
[ -z "$(ls "$dir" | grep '^long_list.save')" ] || { echo "long_list: files left"; failed=1; }

# Input scripts: refused before the game starts, so the data folder gets no save.
input() {
  name="$1" script="$2" pattern="$3"
  data="$dir/$name-data"
  mkdir -p "$data"
  printf '%s' "$script" > "$dir/$name.json"
  expect "$name" 1 "$pattern" "$launcher" --headless --frames 5 --input "$dir/$name.json" --data-dir "$data"
  [ -z "$(ls "$data")" ] || { echo "$name: the data folder was written"; failed=1; }
}
input tap_beyond_a_double '{"events": [{"frame": 1, "tap": [1e999, 2]}]}' \
  "tap_beyond_a_double.json: not valid JSON: number out of range at line 1, column 34: '1e999'"
input tap_beyond_a_float '{"events": [{"frame": 1, "tap": [1e300, 2]}]}' \
  'tap_beyond_a_float.json: events\[0\].tap: number out of range for a point'
input hold_beyond_a_float '{"events": [{"frame": 1, "key": "A", "hold": 1e39}]}' \
  'hold_beyond_a_float.json: events\[0\].hold: number out of range for seconds'

exit $failed
