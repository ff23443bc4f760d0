#!/bin/sh
# sim.sh LAUNCHER DIR CASE: the bot of `marrowfen sim` playing by touches, one case a run.
#   win LEVEL   from an empty data folder the best bot wins the level: exit 0 and a last line
#               that is one JSON object with every field, winner "player", a race, the level
#               saved as done; a second run on the same folder plays on from the save.
#   stuck       a game-time limit too short for the level: exit 1, where it was stuck on
#               stderr and in the JSON line.
#   offers LEVEL  with --offers yes (and ads that always come) the bot takes the base's offers
#               and lays more bricks than with --offers no, and still wins.
#   levels      --levels 3 from an empty folder: three lines, numbered, each level the one after
#               the last won, each with the memory figures and a save that holds the game's
#               progress, kept as asked; --levels 0 and a kill spec the sim cannot take are refused.
#   table       levels 1 to 30, seeds 1 to 3, the best and the weak bot: the best bot wins
#               every race, the weak one loses at least two thirds from level 5, and races
#               last the design table's seconds within a quarter.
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
levels)
  rm -rf "$data"
  "$launcher" sim --levels 3 --seed 5 --offers random --data-dir "$data" --keep-saves "$data/kept" >"$data.out"
  python3 - "$data.out" <<'PY' || exit 1
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1])]
assert [r["index"] for r in rows] == [1, 2, 3], rows
for before, after in zip(rows, rows[1:]):
    assert after["level"] == before["level"] + (before["winner"] == "player"), (before, after)
for r in rows:
    assert r["save_readable"] and r["save_matches"], r
    assert r["state"]["currentLevel"] == r["level"] + (r["winner"] == "player"), r
    assert r["rss_kb"] > 0 and r["heap_bytes"] > 0 and isinstance(r["offers"], bool), r
PY
  for i in 1 2 3; do
    "$launcher" save dump "$data/kept/level-000$i.save" >/dev/null || { echo "no kept save $i"; exit 1; }
  done
  if "$launcher" sim --levels 0 --data-dir "$data" 2>/dev/null; then echo "--levels 0 taken"; exit 1; fi
  if MARROWFEN_SIM_KILL_IN_SAVE=3:nowhere "$launcher" sim --data-dir "$data" 2>"$data.err"; then
    echo "a bad kill spec taken"; exit 1
  fi
  grep -q "MARROWFEN_SIM_KILL_IN_SAVE needs WRITE:STEP" "$data.err" || { cat "$data.err"; exit 1; }
  ;;
table)
  # Every level for seeds 1 to 3 with both bots; the rows go to a file and are judged at once.
  rows="$data.rows"
  : >"$rows"
  for seed in 1 2 3; do
    for level in $(seq 1 30); do
      for bot in best weak; do
        rm -rf "$data"
        line=$("$launcher" sim --level "$level" --seed "$seed" --bot "$bot" --data-dir "$data" 2>/dev/null | tail -n 1) || true
        echo "$bot $line" >>"$rows"
      done
    done
  done
  PYTHONPATH="$(dirname "$0")/../../tools" python3 - "$rows" <<'PY'
import json, sys
from levels.design import LEVELS
rows = [(l.split(" ", 1)[0], json.loads(l.split(" ", 1)[1])) for l in open(sys.argv[1])]
print("level seed bot winner race-s intended")
faults, best_losses, weak_wins_from5, weak_from5 = [], [], 0, 0
for bot, d in rows:
    level, winner, seconds = d["level"], d["winner"] or "stuck", d["race_seconds"]
    intended = LEVELS[level][2]
    print(level, d["seed"], bot, winner, seconds, intended)
    if bot == "best" and winner != "player":
        best_losses.append((level, d["seed"], winner))
    if bot == "weak" and level >= 5:
        weak_from5 += 1
        weak_wins_from5 += winner == "player"
    # The design's seconds are the reference racer's, halfway between no parts and the best.
    if winner != "stuck" and abs(seconds - intended) > 0.25 * intended:
        faults.append(f"level {level} seed {d['seed']} {bot}: {seconds} s, intended {intended}")
print("best losses:", best_losses)
print(f"weak wins from level 5: {weak_wins_from5} of {weak_from5}")
if best_losses: faults.append(f"the best bot lost {len(best_losses)} races")
if weak_wins_from5 * 3 > weak_from5: faults.append("the weak bot won more than a third from level 5")
for f in faults: print(f)
sys.exit(1 if faults else 0)
PY
  ;;
*) echo "unknown case $3"; exit 2 ;;
esac
