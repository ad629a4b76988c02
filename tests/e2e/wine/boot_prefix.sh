#!/usr/bin/env bash
# boot_prefix.sh DIR
#
# Makes DIR a booted 64-bit Wine prefix (wineboot -i, once), for
# launch_wine.sh to copy per run, and ends the prefix's wineserver again.
set -eu
[[ $# -eq 1 ]] || { echo "usage: boot_prefix.sh DIR" >&2; exit 2; }
mkdir -p "$1"
export WINEPREFIX=$(cd "$1" && pwd) WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml="
# No display is needed to boot; leaving it out keeps wineboot from opening one.
env -u DISPLAY wineboot -i >/dev/null 2>&1 || true
WINEPREFIX=$WINEPREFIX wineserver -w 2>/dev/null || true
[[ -f "$WINEPREFIX/system.reg" ]] || { echo "wineboot did not make a prefix in $1" >&2; exit 1; }
