#!/bin/sh
# One step of the save-file interop check with the reference runtime (Mono). Exits 77, which
# ctest reports as skipped, when Mono is not installed.
#   interop.sh compile OUT.exe SOURCE.cs     compile the C# side (assembly name from OUT)
#   interop.sh mono EXE ARGS...              run it
set -eu
need() {
    if ! command -v "$1" >/dev/null 2>&1; then
        echo "$1 is not installed; skipping the interop check"
        exit 77
    fi
}
step="$1"
shift
case "$step" in
compile)
    need mcs
    need mono
    mkdir -p "$(dirname "$1")"
    exec mcs -warnaserror+ -out:"$1" "$2"
    ;;
mono)
    need mono
    exe="$1"
    shift
    exec mono "$exe" "$@"
    ;;
*)
    echo "unknown step $step" >&2
    exit 2
    ;;
esac
