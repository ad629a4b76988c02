#!/bin/sh
# The Windows build's emulator: run_under_wine.sh DIR PROGRAM [ARGS...] runs
# PROGRAM under Wine in a prefix of the build's own, DIR/prefix, never the
# user's ~/.wine or whatever WINEPREFIX names. The prefix is made on first
# use, its output (and Wine's own messages) going to DIR/wine.log; the
# program's own output is left as it is.
set -eu
dir=$1
shift
mkdir -p "$dir"
export WINEPREFIX="$dir/prefix" WINEARCH=win64
export WINEDEBUG="${MINIVIEW_WINEDEBUG:--all}"
# Several tests may start at once: one makes the prefix, the others wait.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  flock "$dir/prefix.lock" sh -c '
    [ -f "$WINEPREFIX/system.reg" ] && exit 0
    echo "=== making $WINEPREFIX ($(date))" >>"$1/wine.log"
    wineboot -i >>"$1/wine.log" 2>&1 || true
    wineserver -w >>"$1/wine.log" 2>&1 || true' sh "$dir"
fi
exec wine "$@"
