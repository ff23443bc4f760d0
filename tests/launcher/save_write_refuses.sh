#!/bin/sh
# save_write_refuses.sh LAUNCHER DIR RECORD.json: `save write` onto anything but a regular file
# (a device, a FIFO, a folder, a symbolic link) prints one line, exits with status 1 and leaves
# what is there, and the folder around it, as it was.
set -u
L="$1"
dir="$2/write-refuses"
json="$3"
log="$2/write-refuses-log"
rm -rf "$dir" "$log"
mkdir -p "$dir" "$log"
bad=0

# row TARGET KIND: the line names the target and what it is.
row() {
  before=$(stat -c '%F %s %i %Y' "$1"; ls -A "$(dirname "$1")")
  timeout 10 "$L" save write "$1" < "$json" > "$log/out" 2> "$log/err"
  status=$?
  after=$(stat -c '%F %s %i %Y' "$1"; ls -A "$(dirname "$1")")
  expected="marrowfen save: cannot replace $1: it is $2, not a regular file; left as it is"
  [ "$status" -eq 1 ] || { echo "$1: exit status $status, expected 1"; bad=1; }
  [ "$(cat "$log/err")" = "$expected" ] || { echo "$1: printed '$(cat "$log/err")'"; bad=1; }
  [ ! -s "$log/out" ] || { echo "$1: printed on standard output"; bad=1; }
  [ "$before" = "$after" ] || { echo "$1: changed: $before -> $after"; bad=1; }
}

# A device: as root a node of our own with the null device's numbers, since a writer that got
# this wrong would replace the system's own; other users cannot write in /dev at all.
if [ "$(id -u)" -eq 0 ]; then
  mknod "$dir/device" c 1 3
  row "$dir/device" "a device"
  [ -c "$dir/device" ] || { echo "the device is gone"; bad=1; }
else
  row /dev/null "a device"
fi

mkfifo "$dir/fifo"
row "$dir/fifo" "a FIFO"
[ -p "$dir/fifo" ] || { echo "the FIFO is gone"; bad=1; }

mkdir "$dir/folder"
row "$dir/folder" "a folder"

printf 'not a save' > "$dir/real"
ln -s real "$dir/link"
row "$dir/link" "a symbolic link"
[ "$(cat "$dir/real")" = "not a save" ] || { echo "the link's file was changed"; bad=1; }

# And a regular file is replaced, as before.
printf 'old' > "$dir/file.save"
timeout 10 "$L" save write "$dir/file.save" < "$json" || { echo "a regular file was refused"; bad=1; }
timeout 10 "$L" save dump "$dir/file.save" | cmp -s - "$json" || { echo "the file was not written"; bad=1; }
exit "$bad"
