#!/bin/sh
# events_list.sh LAUNCHER DIR: `events` on a folder without a database prints nothing; after two
# headless runs it prints what they stored, oldest first, one JSON object a line, delivered by
# the end of the longer run; a database of garbage bytes is refused with one line, status 1,
# and left as it was.
set -eu
data="$2/events-data"
rm -rf "$data"
mkdir -p "$data"
out=$("$1" events --data-dir "$data")
[ -z "$out" ] || { echo "events printed something for an empty folder: $out"; exit 1; }
"$1" --headless --frames 600 --seed 1 --data-dir "$data" >/dev/null
"$1" --headless --frames 30 --seed 1 --data-dir "$data" >/dev/null
"$1" events --data-dir "$data" > "$data/events.txt"
/usr/bin/python3 - "$data/events.txt" <<'PY'
import json, re, sys
lines = open(sys.argv[1]).read().splitlines()
events = [json.loads(l) for l in lines]
def fail(msg):
    print(msg); print("\n".join(lines)); sys.exit(1)
# Each run: the HUD's first level event, then the social service's activation; in the longer
# one the banner's impression earns a revenue report too.
want = [("design", "level_start:1:0"), ("activation", None), ("ad_revenue", None),
        ("design", "level_start:1:0"), ("activation", None)]
got = [(e["kind"], e.get("id")) for e in events]
if got != want: fail("unexpected events: %r" % got)
revenue = events[2]
if (revenue["source"], revenue["currency"], revenue["ad_unit"]) != ("ironsource_sdk", "USD", "banner") \
        or not revenue["revenue"] > 0:
    fail("revenue report: %r" % revenue)
report_fields = {"source", "revenue", "currency", "ad_network", "ad_unit", "placement"}
for e in events:
    if set(e) - {"kind", "id", "game_time", "utc", "sent"} - (report_fields if e is revenue else set()):
        fail("unexpected fields in %r" % e)
    if not re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z", e["utc"]): fail("utc: %r" % e)
    if not 0 <= e["game_time"] < 10: fail("game time: %r" % e)
# The first run lasted long enough to deliver its events; the second ended before a batch.
if [e["sent"] for e in events] != [True, True, True, False, False]: fail("sent flags")
if events[0]["game_time"] >= events[1]["game_time"]: fail("order within a run")
PY
# No key or identifier of the app goes into the database with the events.
for id in 1c3e5a9bd 6476251390; do
  if grep -a -q "$id" "$data"/events.db*; then echo "the database holds $id"; exit 1; fi
done
bad="$2/events-bad"
rm -rf "$bad"
mkdir -p "$bad"
head -c 8192 /dev/urandom > "$bad/events.db"
cp "$bad/events.db" "$bad/copy"
if "$1" events --data-dir "$bad" > "$bad/out" 2> "$bad/err"; then
  echo "events took a damaged database"; exit 1
fi
[ "$(wc -l < "$bad/err")" -eq 1 ] || { echo "not one line: $(cat "$bad/err")"; exit 1; }
[ ! -s "$bad/out" ] || { echo "printed from a damaged database"; exit 1; }
cmp "$bad/events.db" "$bad/copy"
[ "$(ls "$bad")" = "$(printf 'copy\nerr\nevents.db\nout')" ] || { echo "left behind: $(ls "$bad")"; exit 1; }
