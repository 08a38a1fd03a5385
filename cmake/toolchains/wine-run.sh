#!/bin/sh
# Runs a Windows program under Wine, quietly, in the given prefix: the first
# run creates the prefix (some seconds), one process at a time while the
# others wait for it. Debian's wine64 package keeps its wine64 off the PATH.
# Usage: wine-run.sh <prefix> <program.exe> [arguments...]
set -eu
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
if [ ! -e "$prefix.ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  # wineboot makes the prefix; the server, once it has ended, has written
  # the registry out. Its messages go to a log beside the prefix.
  flock "$prefix.lock" sh -c '
    [ -e "$WINEPREFIX.ready" ] && exit 0
    "$1" wineboot --init >"$WINEPREFIX.log" 2>&1
    "$(dirname "$1")/wineserver" --wait
    touch "$WINEPREFIX.ready"' sh "$wine"
fi
exec "$wine" "$@"
