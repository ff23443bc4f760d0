#!/bin/sh
# record_damaged.sh LAUNCHER DIR CASE: a recording damaged in one way (CASE) is refused before
# the game starts, with one line naming the file and the line, exit status 1, and nothing lost:
# the data folder, the recording and the file --record names stay as they were. A recording
# that only lacks its end line (the run crashed, or was killed) is no damage: it replays the
# frames it holds.
set -eu
launcher=$1 work=$2/record-damaged-$3 case=$3
rm -rf "$work"
mkdir -p "$work/data"

# A short recorded run: the middle packet tapped, a drag, a key.
cat > "$work/taps.json" <<'JSON'
{"events": [
  {"frame": 30, "tap": [270, 384]},
  {"frame": 200, "drag": {"from": [80, 500], "to": [460, 500], "seconds": 0.5}},
  {"frame": 260, "key": "RightArrow"}
]}
JSON
"$launcher" --headless --frames 300 --input "$work/taps.json" --record "$work/good.rec" \
  --data-dir "$work/data" > /dev/null
[ "$(wc -l < "$work/good.rec")" -gt 300 ] || { echo "the recording is too short"; exit 1; }
# The line of frame 120, of the first input, and the last.
frame_line=$(grep -n '^{"frame":120,"dt"' "$work/good.rec" | cut -d: -f1)
input_line=$(grep -n '"input":' "$work/good.rec" | head -n 1 | cut -d: -f1)
last_line=$(wc -l < "$work/good.rec" | tr -d ' ')

rec=$work/damaged.rec
expect_line="" expect_text=""
case $case in
  cut)  # the file ends in the middle of frame 120's line
    head -n $((frame_line - 1)) "$work/good.rec" > "$rec"
    sed -n "${frame_line}p" "$work/good.rec" | head -c 12 >> "$rec"
    expect_line=$frame_line expect_text="the line is cut off" ;;
  garbage)  # frame 120's line overwritten with bytes that are no JSON
    awk -v n="$frame_line" 'NR == n { print "{\"frame\":120,\"dt\":0.01\001\002"; next } { print }' \
      "$work/good.rec" > "$rec"
    expect_line=$frame_line expect_text="not valid JSON" ;;
  lost_frame)  # frame 120's line missing: frame 121 comes where 120 was due
    awk -v n="$frame_line" 'NR != n' "$work/good.rec" > "$rec"
    expect_line=$frame_line expect_text="frame 121 where frame 120 was due" ;;
  bad_point)  # the first input's point is no point
    awk -v n="$input_line" 'NR == n { sub(/"at":\[[^]]*\]/, "\"at\":[1e999999,2]") } { print }' \
      "$work/good.rec" > "$rec"
    expect_line=$input_line expect_text="not valid JSON: number out of range" ;;
  end_count)  # the end line counts other frames than the recording holds
    sed "\$s/\"frames\":300/\"frames\":301/" "$work/good.rec" > "$rec"
    expect_line=$last_line expect_text="the end line counts 301 frames; the recording holds 300" ;;
  after_end)  # a frame after the end line
    { cat "$work/good.rec"; echo '{"frame":301,"dt":0.0166666675,"clock_us":9}'; } > "$rec"
    expect_line=$((last_line + 1)) expect_text="a line after the end line" ;;
  no_end)  # the run stopped after frame 120's line: a crash
    head -n $((frame_line - 1)) "$work/good.rec" > "$rec"
    n=$(grep -c '"dt"' "$rec") ;;
  same_file)  # --record would write over the recording it replays
    cp "$work/good.rec" "$rec" ;;
  killed)  # a recording run killed as it plays, as a crash would end it
    mkdir -p "$work/killed-data"
    "$launcher" --headless --frames 100000000 --record "$rec" --data-dir "$work/killed-data" \
      > /dev/null 2>&1 &
    game=$!
    # grep -c prints 0 for a file with no frame yet, nothing while there is no file.
    while n=$(grep -c '"dt"' "$rec" 2>/dev/null); [ "${n:-0}" -lt 2000 ]; do sleep 0.1; done
    kill -9 "$game"
    wait "$game" 2>/dev/null || true
    tail -n 1 "$rec" | grep -q '^{"frame":[0-9]*,' || { echo "the last line is not a whole line"; exit 1; }
    n=$(grep -c '"dt"' "$rec") ;;
  *) echo "unknown case $case"; exit 2 ;;
esac

# The folder and files as they are before the replay is tried.
cp -R "$work/data" "$work/data-before"
cp "$rec" "$work/rec-before"
target=$work/again.rec
[ "$case" = same_file ] && target=$rec
status=0
# The killed run's recording replays on a folder like the one it started from: an empty one.
replay_data=$work/data
[ "$case" = killed ] && replay_data=$work/killed-replay
"$launcher" --headless --input "$rec" --record "$target" --data-dir "$replay_data" \
  > "$work/out" 2> "$work/err" || status=$?

if [ "$case" = no_end ] || [ "$case" = killed ]; then
  [ "$status" = 0 ] || { echo "the crashed run's recording did not replay: $(cat "$work/err")"; exit 1; }
  grep -q "has no end line .*replaying the $n frames it holds" "$work/err" ||
    { echo "no word of the missing end line: $(cat "$work/err")"; exit 1; }
  tail -n 1 "$work/out" | grep -q "^scene Level1, $n frames" ||
    { echo "the replay ran other frames: $(cat "$work/out")"; exit 1; }
  if [ "$case" = killed ]; then
    ! grep -q "data folder" "$work/err" || { echo "the folders differ: $(cat "$work/err")"; exit 1; }
    # Recorded again as it replays: the same lines, and the end line.
    [ "$(head -n "$(wc -l < "$rec")" "$target" | cmp - "$rec" && echo same)" = same ] ||
      { echo "the replay recorded other lines"; exit 1; }
  fi
  exit 0
fi

[ "$status" = 1 ] || { echo "exit status $status, not 1"; exit 1; }
[ "$(wc -l < "$work/err")" = 1 ] || { echo "not one line: $(cat "$work/err")"; exit 1; }
if [ "$case" = same_file ]; then
  grep -q "^marrowfen: --record $rec would overwrite the --input file$" "$work/err" ||
    { echo "unexpected message: $(cat "$work/err")"; exit 1; }
else
  grep -qF "marrowfen: $rec: line $expect_line: $expect_text" "$work/err" ||
    { echo "expected line $expect_line: $expect_text; got: $(cat "$work/err")"; exit 1; }
  [ ! -e "$target" ] || { echo "the --record file was made"; exit 1; }
fi
[ -z "$(cat "$work/out")" ] || { echo "the game ran: $(cat "$work/out")"; exit 1; }
cmp "$rec" "$work/rec-before" || { echo "the recording was changed"; exit 1; }
diff -r "$work/data" "$work/data-before" || { echo "the data folder was changed"; exit 1; }
