#!/bin/sh
# save_write_race.sh LAUNCHER DIR A.json B.json [ROUNDS]: two `save write`s of two different
# records run at the same time on one file, ROUNDS times (200 unless given). Every writer
# succeeds, the file always dumps as one of the two records (the one of a writer that
# succeeded), and no temporary file is left behind.
set -u
dir="$2/write-race"
rounds="${5:-200}"
rm -rf "$dir"
mkdir -p "$dir"
target="$dir/gamesave.save"
failed=0
wrong=0
i=0
while [ "$i" -lt "$rounds" ]; do
  timeout 10 "$1" save write "$target" < "$3" 2> "$dir/a.err" &
  a=$!
  timeout 10 "$1" save write "$target" < "$4" 2> "$dir/b.err" &
  b=$!
  wait "$a"; sa=$?
  wait "$b"; sb=$?
  [ "$sa" -eq 0 ] || { failed=$((failed + 1)); echo "round $i: writer A: $sa $(cat "$dir/a.err")"; }
  [ "$sb" -eq 0 ] || { failed=$((failed + 1)); echo "round $i: writer B: $sb $(cat "$dir/b.err")"; }
  if timeout 10 "$1" save dump "$target" > "$dir/out.json" 2> "$dir/dump.err"; then
    if [ "$sa" -eq 0 ] && cmp -s "$dir/out.json" "$3"; then :
    elif [ "$sb" -eq 0 ] && cmp -s "$dir/out.json" "$4"; then :
    else wrong=$((wrong + 1)); echo "round $i: the file is neither record of a writer that succeeded"
    fi
  else
    wrong=$((wrong + 1)); echo "round $i: the file does not read: $(cat "$dir/dump.err")"
  fi
  i=$((i + 1))
done
left=$(ls -A "$dir" | grep -v -x -e gamesave.save -e gamesave.save.lock -e a.err -e b.err \
  -e out.json -e dump.err)
[ -z "$left" ] || { echo "left behind: $left"; wrong=$((wrong + 1)); }
echo "$rounds rounds of two writers: $failed writers failed, $wrong rounds ended wrong"
[ "$failed" -eq 0 ] && [ "$wrong" -eq 0 ]
