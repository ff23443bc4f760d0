#!/bin/sh
# kill_saves.sh LAUNCHER DIR [KILLS]: the real game killed while it saves, KILLS times (200).
# The bot plays level after level (`sim --levels`, random seeds and offers, realistic ads) on
# one data folder; each run is killed with SIGKILL, and the next run starts again on the same
# folder. Every 50 kills a new player starts on a new folder, so that the early levels, where
# most bricks are laid and saved, come round again. Three kills in five come after a random moment (in a level, in the base while each
# brick laid is saved, in a level's completion or a reward claimed); the others inside a save
# write, at a random step of a random write (the run kills itself there, through
# MARROWFEN_SIM_KILL_IN_SAVE): taking the lock, creating, writing or flushing the temporary
# file, keeping the backup, the rename over the save, the folder's flush. After each kill:
# - the save file reads back, and no file had to be kept aside as damaged;
# - nothing saved is lost: the level and every brick laid, packet, store part, pet and car are
#   at least what the save held just before the kill, and what the killed run had reported as
#   saved in its last complete line;
# - the event store opens (`marrowfen events`), no damaged database was put aside, and every
#   event stored before the kill is still there;
# and each restart plays on from the save (the level it reports is the saved one): never a new
# game while a readable save is there.
set -eu
launcher="$1"
work="$2/kill-saves"
rm -rf "$work"
mkdir -p "$work"
exec python3 - "$launcher" "$work" "${3:-200}" <<'PY'
import glob, json, os, random, shutil, signal, subprocess, sys, time

launcher, work, kills = sys.argv[1], sys.argv[2], int(sys.argv[3])
data = os.path.join(work, "data")
save = os.path.join(data, "gamesave.save")
PROGRESS = ("baseUpgradeProgress", "sidewalkProgress", "attractionProgress")
OWNED = ("packetsUnlocked", "storePartsOwned", "petsOwned", "petsPoolOwned", "carsOwned")
rng = random.Random(17)
STEPS = ("lock", "create-temp", "write-temp", "sync-temp", "backup", "replace", "sync-folder")
in_write = {}
faults = []


def dump():
    if not os.path.exists(save):
        return None
    r = subprocess.run([launcher, "save", "dump", save], capture_output=True, text=True)
    return json.loads(r.stdout) if r.returncode == 0 else "unreadable: " + r.stderr.strip()


def events():
    r = subprocess.run([launcher, "events", "--data-dir", data], capture_output=True, text=True)
    if r.returncode != 0:
        return None
    # Oldest first; an event is known by all it holds but whether it has been delivered yet.
    return [json.dumps({k: v for k, v in json.loads(l).items() if k != "sent"}, sort_keys=True)
            for l in r.stdout.splitlines()]


def lacks(after, before):
    """What of `before` (a save as JSON) `after` no longer holds, or an empty list."""
    lost = []
    if after["currentLevel"] < before["currentLevel"]:
        lost.append(("currentLevel", before["currentLevel"], after["currentLevel"]))
    for k in PROGRESS + OWNED:
        a, b = after[k] or [], before[k] or []
        if len(a) < len(b) or any(x < y for x, y in zip(a, b)):
            lost.append((k, b, a))
    return lost


def bricks(s):
    return sum(sum(s[k] or []) for k in PROGRESS)


levels_done = mid_write = restarts_checked = compared = events_checked = 0
previous = None
pruned = bricks_checked = 0
started = time.monotonic()
for kill in range(kills):
    if kill % 50 == 0:
        shutil.rmtree(data, ignore_errors=True)
        previous = None
    out_path = os.path.join(work, "run.out")
    env = dict(os.environ)
    step = STEPS[rng.randrange(len(STEPS))] if rng.random() < 0.4 else None
    if step:
        env["MARROWFEN_SIM_KILL_IN_SAVE"] = f"{rng.randint(1, 12)}:{step}"
    with open(out_path, "w") as out:
        proc = subprocess.Popen(
            [launcher, "sim", "--levels", "100000", "--seed", str(kill + 1), "--offers", "random",
             "--ads", "realistic", "--data-dir", data],
            stdout=out, stderr=subprocess.DEVNULL, env=env)
        if step:
            # Everything saved before this run must be there after it.
            before, stored = previous, None
            try:
                proc.wait(timeout=20)
            except subprocess.TimeoutExpired:
                os.kill(proc.pid, signal.SIGKILL)
                proc.wait()
            if proc.returncode == -signal.SIGKILL:
                in_write[step] = in_write.get(step, 0) + 1
        else:
            time.sleep(rng.uniform(0.02, 0.3))
            # What was saved just before the kill: it must all be there after it.
            before, stored = dump(), events()
            os.kill(proc.pid, signal.SIGKILL)
            proc.wait()
    lines = []
    for l in open(out_path):
        try:
            lines.append(json.loads(l))
        except ValueError:
            pass  # the line the kill cut short
    levels_done += len(lines)
    if glob.glob(save + ".tmp-*"):
        mid_write += 1  # a temporary file left by the kill; the next write clears it
    after, now = dump(), events()
    if isinstance(after, str) or (after is None and (before is not None or lines)):
        faults.append((kill, "save after the kill", after))
        break
    if glob.glob(save + ".corrupt-*") or glob.glob(os.path.join(data, "events.db.damaged-*")):
        faults.append((kill, "a file kept aside as damaged", os.listdir(data)))
        break
    if now is None:
        faults.append((kill, "the event store does not open after the kill"))
        break
    if stored is not None:
        # The store forgets the oldest delivered events beyond the newest 10000: what went
        # must be older than all that is left, and everything from there on must be there.
        events_checked += len(stored)
        kept = set(now)
        first = next((i for i, e in enumerate(stored) if e in kept), len(stored))
        lost = [e for e in stored[first:] if e not in kept]
        pruned += first
        if lost or (first and len(now) < 10000):
            faults.append((kill, "events lost", lost[:3] or stored[:first][:3]))
    for what, saved in (("the save before the kill", before),
                        ("the last level reported", lines[-1]["state"] if lines else None)):
        if isinstance(saved, dict) and after is not None:
            compared += 1
            bricks_checked += bricks(saved)
            if lacks(after, saved):
                faults.append((kill, "lost " + what, lacks(after, saved)))
    # The restart plays on from the save the kill left (checked against the next run's line).
    if lines and previous is not None:
        restarts_checked += 1
        if lines[0]["level"] != previous["currentLevel"]:
            faults.append((kill, "the restart did not play the saved level",
                           lines[0]["level"], previous["currentLevel"]))
    previous = after
    if len(faults) > 5:
        break

final = dump() if not faults else None
print(f"kills {kill + 1} ({(kill + 50) // 50} players), levels completed by killed runs {levels_done}, kills inside a write "
      f"{sum(in_write.values())} ({', '.join(f'{k} {v}' for k, v in sorted(in_write.items()))}), "
      f"temporary files left {mid_write}, saves compared {compared} (bricks in them "
      f"{bricks_checked}), restarts checked "
      f"{restarts_checked}, events checked {events_checked} (delivered and forgotten {pruned}), "
      f"{time.monotonic() - started:.0f} s")
if isinstance(final, dict):
    print(f"the last player's save at the end: level {final['currentLevel']}, bricks laid "
          f"{bricks(final)}")
for f in faults:
    print("FAULT:", f)
print(f"kill_saves: {0 if faults else 1} passed, {1 if faults else 0} failed")
sys.exit(1 if faults else 0)
PY
