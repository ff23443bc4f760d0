#!/bin/sh
# sim.sh LAUNCHER DIR CASE: the bot of `marrowfen sim` playing by touches, one case a run.
#   win LEVEL   from an empty data folder the best bot wins the level: exit 0 and a last line
#               that is one JSON object with every field, winner "player", a race, the level
#               saved as done; a second run on the same folder plays on from the save.
#   stuck       a game-time limit too short for the level: exit 1, where it was stuck on
#               stderr and in the JSON line.
#   offers LEVEL  with --offers yes (and ads that always come) the bot takes the base's offers
#               and lays more bricks than with --offers no, and still wins.
#   table       levels 1 to 30, the best and the weak bot, seed 1: the best bot ends every
#               level with a winner, and wins most of them and more than the weak one (which
#               may stay stuck in a race it cannot finish: a loss, "stuck" in the table).
set -eu
launcher="$1"
mkdir -p "$2"
data="$2/sim-$3${4:-}"
fields="level seed winner race_seconds bricks_picked bricks_spent buildings_completed events_sent frames wall_ms"
field() { python3 -c "import json,sys; print(json.loads(sys.argv[1])[sys.argv[2]])" "$1" "$2"; }
case "$3" in
win)
  rm -rf "$data"
  out=$("$launcher" sim --level "$4" --seed 1 --bot best --data-dir "$data")
  line=$(echo "$out" | tail -n 1)
  for f in $fields; do field "$line" "$f" >/dev/null || { echo "no $f in: $line"; exit 1; }; done
  [ "$(field "$line" level)" = "$4" ] || { echo "wrong level: $line"; exit 1; }
  [ "$(field "$line" winner)" = player ] || { echo "the best bot lost: $line"; exit 1; }
  python3 -c "import json,sys; d=json.loads(sys.argv[1]); sys.exit(not (d['race_seconds'] > 0 and d['frames'] > 0 and d['bricks_spent'] <= d['bricks_picked'] and d['events_sent'] > 0))" "$line" ||
    { echo "implausible run: $line"; exit 1; }
  "$launcher" save dump "$data/gamesave.save" | grep -q "\"currentLevel\": $(($4 + 1))," ||
    { echo "the level was not saved as done"; exit 1; }
  # The save decides, not --level: the next run plays the next level.
  line=$("$launcher" sim --level "$4" --seed 1 --data-dir "$data" | tail -n 1)
  [ "$(field "$line" winner)" != None ] || { echo "the second run did not end: $line"; exit 1; }
  ;;
stuck)
  rm -rf "$data"
  status=0
  "$launcher" sim --level 2 --seed 1 --time-limit 5 --data-dir "$data" >"$data.out" 2>"$data.err" || status=$?
  [ "$status" = 1 ] || { echo "exit status $status"; exit 1; }
  grep -q "^marrowfen: sim: level 2 not finished within 5 game seconds: stuck at " "$data.err" ||
    { echo "no message: $(cat "$data.err")"; exit 1; }
  line=$(tail -n 1 "$data.out")
  [ "$(field "$line" winner)" = None ] || { echo "a winner while stuck: $line"; exit 1; }
  field "$line" stuck >/dev/null || { echo "no stuck field: $line"; exit 1; }
  ;;
offers)
  level="$4"
  spent() {
    rm -rf "$data"
    line=$("$launcher" sim --level "$level" --seed 1 --offers "$1" --ads always --data-dir "$data" | tail -n 1)
    [ "$(field "$line" winner)" = player ] || { echo "lost with offers $1: $line" >&2; exit 1; }
    [ "$1" = no ] || [ "$(field "$line" offers_taken)" -gt 0 ] || { echo "no offer taken: $line" >&2; exit 1; }
    [ "$1" = yes ] || [ "$(field "$line" offers_taken)" = 0 ] || { echo "an offer taken: $line" >&2; exit 1; }
    field "$line" bricks_spent
  }
  without=$(spent no)
  with=$(spent yes)
  [ "$with" -gt "$without" ] || { echo "offers gave no more bricks: $with against $without"; exit 1; }
  ;;
table)
  best=0; weak=0
  echo "level best-winner best-race-s weak-winner weak-race-s"
  for level in $(seq 1 30); do
    row="$level"
    for bot in best weak; do
      rm -rf "$data"
      line=$("$launcher" sim --level "$level" --seed 1 --bot "$bot" --data-dir "$data" 2>/dev/null | tail -n 1) || true
      winner=$(field "$line" winner)
      if [ "$winner" = None ]; then
        [ "$bot" = weak ] || { echo "level $level, $bot bot: no end: $line"; exit 1; }
        winner=stuck
      fi
      if [ "$winner" = player ]; then eval "$bot=\$((\$$bot + 1))"; fi
      row="$row $winner $(field "$line" race_seconds)"
    done
    echo "$row"
  done
  echo "wins: best $best, weak $weak of 30"
  [ "$best" -gt "$weak" ] && [ "$best" -ge 25 ] || { echo "the best bot should win most levels"; exit 1; }
  ;;
*) echo "unknown case $3"; exit 2 ;;
esac
