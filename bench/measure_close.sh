#!/usr/bin/env bash
# measure_close.sh [--runs N] [--name REGEX] COMMAND...
#
# Seconds from the close request (WM_DELETE_WINDOW, as a window manager's
# close button sends it) on the program's window to the end of its process,
# N times (5 by default), on $DISPLAY. The window is the first viewable one
# whose name matches REGEX (default ^Form1$: the Windows build's main window
# under Wine, or the X11 build's before it is shaped; the shaped X11 window
# takes the program's title, so pass --name '^miniview$' for it). The program
# gets 1.5 s to settle after its window shows.
#
#   bench/measure_close.sh --name '^miniview$' build/native/samples/hloop/miniview
#   WINEPREFIX=... bench/measure_close.sh wine build/mingw/samples/hloop/miniview.exe
#   WINEPREFIX=... bench/measure_close.sh wine build/mingw/bench/win32_minimal_window.exe
#
# Under Wine give it a booted prefix of its own (WINEPREFIX) and keep that
# prefix's wineserver running across the runs (wineserver -p), so only the
# program is measured. Needs xdotool and the x_close_window helper of the
# native build (build/native/tests/e2e/x_close_window).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=5
name='^Form1$'
while [[ $# -gt 0 ]]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --name) name=$2; shift 2 ;;
    *) break ;;
  esac
done
[[ $# -ge 1 ]] || { echo "usage: measure_close.sh [--runs N] [--name REGEX] COMMAND..." >&2; exit 2; }
close_window=${MINIVIEW_X_CLOSE_WINDOW:-$root/build/native/tests/e2e/x_close_window}
[[ -x "$close_window" ]] || { echo "no $close_window: build the native preset first" >&2; exit 2; }

for _ in $(seq "$runs"); do
  "$@" >/dev/null 2>&1 &
  pid=$!
  window=""
  for _ in $(seq 400); do
    window=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n1 || true)
    [[ -n "$window" ]] && break
    sleep 0.05
  done
  if [[ -z "$window" ]]; then
    echo "no window named $name" >&2
    kill "$pid" 2>/dev/null || true
    exit 1
  fi
  sleep 1.5
  start=$(date +%s.%N)
  "$close_window" "$window"
  wait "$pid" || true
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "close_to_exit_seconds: %.3f\n", e - s }'
done
