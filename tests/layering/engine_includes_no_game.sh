#!/bin/sh
# engine_includes_no_game.sh SRC: the engine (SRC/platform) includes no header of the game's
# folders; the game folders may include each other and the engine.
set -u
found=$(grep -rnE '#include +"(game|race|assembly|screens|base|services|ads)/' "$1/platform" || true)
if [ -n "$found" ]; then
  echo "the engine includes game headers:"
  echo "$found"
  exit 1
fi
