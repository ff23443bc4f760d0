#!/bin/sh
# save_bad_files.sh LAUNCHER DIR SAVE CASE: a save file the launcher must not read as a save (a
# FIFO, a file it may not open) gives its line and exit status at once, and every file of the
# folder is left as it was. A game run plays on and ends with status 1, its progress not kept.
# Exit 77 (skipped) where the case cannot be made.
set -u
launcher=$1
data="$2/bad-files-$4"
good=$3
rm -rf "$data"
mkdir -p "$data"

# Root opens any file whatever its mode.
need_permissions() {
  if [ "$(id -u)" -eq 0 ]; then
    echo "skipped: root reads files of any mode"
    exit 77
  fi
}

kept_line='marrowfen: progress is not kept this time: a save file could not be read, and nothing is written over it'
case $4 in
  dump_fifo)
    mkfifo "$data/pipe"
    set -- save dump "$data/pipe"
    status=1
    lines="marrowfen save: $data/pipe: not a regular file"
    ;;
  dump_unreadable)
    need_permissions
    cp "$good" "$data/locked.save"
    chmod 000 "$data/locked.save"
    set -- save dump "$data/locked.save"
    status=1
    lines="marrowfen save: $data/locked.save: cannot open: Permission denied"
    ;;
  game_fifo_save)
    mkfifo "$data/gamesave.save"
    set -- --headless --frames 30 --data-dir "$data"
    status=1
    lines="marrowfen: gamesave.save: not a regular file; left as it is
$kept_line"
    ;;
  game_fifo_backup)
    cp "$good" "$data/gamesave.save"
    mkfifo "$data/gamesave.save.bak"
    set -- --headless --frames 30 --data-dir "$data"
    status=1
    lines="marrowfen: gamesave.save.bak: not a regular file; left as it is
$kept_line"
    ;;
  game_unreadable_save)
    need_permissions
    cp "$good" "$data/gamesave.save"
    cp "$good" "$data/gamesave.save.bak"
    chmod 000 "$data/gamesave.save"
    set -- --headless --frames 30 --data-dir "$data"
    status=1
    lines="marrowfen: gamesave.save: cannot open: Permission denied; left as it is
$kept_line"
    ;;
  game_unreadable_backup)
    need_permissions
    cp "$good" "$data/gamesave.save.bak"
    chmod 000 "$data/gamesave.save.bak"
    set -- --headless --frames 30 --data-dir "$data"
    status=1
    lines="marrowfen: gamesave.save is missing; reading its backup
marrowfen: gamesave.save.bak: cannot open: Permission denied; left as it is
$kept_line"
    ;;
  *)
    echo "unknown case $4"
    exit 2
    ;;
esac

# Name, kind, mode, size, inode and content of each file but the event database: a file
# replaced, moved or rewritten shows.
listing() {
  for f in "$data"/* "$data"/.[!.]*; do
    [ -e "$f" ] || [ -L "$f" ] || continue
    # The game's event database is its own, not the save's.
    case "$f" in */events.db*) continue ;; esac
    sum=-
    [ -f "$f" ] && [ -r "$f" ] && sum=$(cksum < "$f")
    echo "$(stat -c '%n %F %a %s %i' "$f") $sum"
  done
}

before=$(listing)
err=$(timeout 10 "$launcher" "$@" 2>&1 >/dev/null)
got=$?
after=$(listing)
failed=0
[ "$got" -eq "$status" ] || { echo "exit status $got, expected $status"; failed=1; }
[ "$err" = "$lines" ] || { printf 'printed:\n%s\nexpected:\n%s\n' "$err" "$lines"; failed=1; }
[ "$after" = "$before" ] || { printf 'files before:\n%s\nafter:\n%s\n' "$before" "$after"; failed=1; }
chmod -R u+rw "$data"
exit $failed
