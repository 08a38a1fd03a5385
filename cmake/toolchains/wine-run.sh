#!/bin/sh
# Runs a Windows program under Wine, quietly, in the given prefix: the first
# run creates the prefix (some seconds), one process at a time while the
# others wait for it. Debian's wine64 package keeps its wine64 off the PATH.
# Usage: wine-run.sh <prefix> [--dlls <folder>]... <program.exe> [arguments...]
# Each --dlls folder (a Linux path) is searched for the DLLs the program
# needs, after its own folder. Wine hands the program no QT_* variable of its
# environment, only WINEQT_* ones, renamed to QT_*: each QT_* variable is
# passed on that way, and Qt's messages go to standard error, where they go
# on Linux, rather than to the Windows debugger.
set -eu
prefix=$1
shift
dll_path=
while [ "${1:-}" = --dlls ]; do
  dll_path="$dll_path;Z:$(printf '%s' "$2" | tr / '\\')"
  shift 2
done
if [ -n "$dll_path" ]; then
  WINEPATH="${dll_path#;}${WINEPATH:+;$WINEPATH}"
  export WINEPATH
fi
# X11, the platform a test asks for on an X display, is under Wine the
# Windows one, which Wine shows there: the program chooses as on Windows.
[ "${QT_QPA_PLATFORM:-}" != xcb ] || unset QT_QPA_PLATFORM
for name in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
  eval "export WINE$name=\"\$$name\""
done
export WINEQT_FORCE_STDERR_LOGGING=1
# Wine's menu builder would copy every Start-menu entry a program makes into
# the user's own desktop menus: it is off.
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d"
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
