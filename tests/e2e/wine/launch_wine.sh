#!/usr/bin/env bash
# launch_wine.sh PROGRAM.exe [ARGS...]
#
# Starts a Windows program under Wine on $DISPLAY in a Wine prefix of its own:
# a copy of the prefix booted once (wineboot -i) in $MINIVIEW_WINE_TEMPLATE.
# With MINIVIEW_E2E_WM=none (a bare X server) Wine is told to manage its
# windows itself, as there is no window manager to give them the keyboard.
# When the program ends, or this script is told to end (TERM, INT), the
# program is ended, then only this prefix's wineserver, and the copy is
# removed. The exit status is the program's.
set -u
template=${MINIVIEW_WINE_TEMPLATE:?set MINIVIEW_WINE_TEMPLATE to a booted Wine prefix}
[[ $# -ge 1 ]] || { echo "usage: launch_wine.sh PROGRAM.exe [ARGS...]" >&2; exit 2; }

# Beside the template, so the copy can share its files: hard links for the
# bulk of a prefix (its DLLs, which Wine only reads), copies of its own for the
# registry, which Wine writes back.
prefix=$(mktemp -d "$(dirname "$template")/wine-run.XXXXXX")
if cp -al "$template/." "$prefix/" 2>/dev/null; then
  for reg in "$template"/*.reg; do cp --remove-destination "$reg" "$prefix/"; done
else
  rm -rf "$prefix" && mkdir "$prefix"
  cp -a "$template/." "$prefix/"
fi
if [[ "${MINIVIEW_E2E_WM:-}" == "none" ]]; then
  # Written before Wine starts, so no wineserver holds the registry yet.
  printf '\n[Software\\\\Wine\\\\X11 Driver]\n"Managed"="N"\n' >>"$prefix/user.reg"
fi
export WINEPREFIX=$prefix WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko prompts in a test run.
export WINEDLLOVERRIDES="mscoree,mshtml="

child=""
finish() {
  WINEPREFIX=$prefix wineserver -k 2>/dev/null
  rm -rf "$prefix"
}
on_signal() {
  [[ -n "$child" ]] && kill -TERM "$child" 2>/dev/null
  [[ -n "$child" ]] && wait "$child" 2>/dev/null
  finish
  exit 143
}
trap on_signal TERM INT HUP

wine "$@" &
child=$!
wait "$child"
status=$?
child=""
finish
exit "$status"
