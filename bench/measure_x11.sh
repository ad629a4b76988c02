#!/usr/bin/env bash
# Measures the program on a private Xvfb: start to the mapped, shaped window,
# processor use over 30 s at 30 frames a second, and the frame intervals seen
# from outside through the X DAMAGE extension.
#   bench/measure_x11.sh [--seconds N] [--helper PATH] [--wm openbox] [--screen WxH] [--class NAME] [--minimise] [--sweep]
#                        [--wineserver-pid PID] [COMMAND...]
# COMMAND defaults to the default sample set's program of build/native
# (build/native/samples/hloop/miniview); for the Windows build give e.g.
#   bench/measure_x11.sh wine build/mingw/samples/hloop/miniview.exe
# and for the floor below which no program at 30 frames a second goes here,
#   bench/measure_x11.sh --class x11_tick_floor build/native/bench/x11_tick_floor 160 120
# --class names the window to watch by the program part of its WM_CLASS.
# --sweep holds Right and Left by turns in the window (the sprite moves to and fro).
# --minimise measures the window minimised (under openbox, unless --wm says
# another window manager): what a program nobody can see costs.
# --wineserver-pid gives the wineserver's processor use over the same time too.
# The helper (frame_intervals) is built with the native build's benchmarks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=30
helper=$root/build/native/bench/frame_intervals
wm=none
# Large enough for the wide set's window whole on screen.
screen=1920x1200
class=miniview
minimise=()
sweep=()
wineserver=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --helper) helper=$2; shift 2 ;;
    --wm) wm=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    --class) class=$2; shift 2 ;;
    --minimise) minimise=(--minimise); shift ;;
    --sweep) sweep=(--sweep); shift ;;
    --wineserver-pid) wineserver=(--wineserver-pid "$2"); shift 2 ;;
    *) break ;;
  esac
done
# Minimising takes a window manager.
[[ ${#minimise[@]} -gt 0 && "$wm" == none ]] && wm=openbox
[[ $# -gt 0 ]] || set -- "$root/build/native/samples/hloop/miniview"
[[ -x "$helper" ]] || { echo "no $helper: build the native preset first" >&2; exit 2; }

work=$(mktemp -d /tmp/miniview-bench.XXXXXX)
xvfb_pid="" wm_pid=""
cleanup() {
  [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 ${screen}x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 600); do grep -q '[0-9]' "$work/display" && break; sleep 0.05; done
grep -q '[0-9]' "$work/display" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -d '\n' <"$work/display")"

if [[ "$wm" == openbox ]]; then
  XDG_CONFIG_HOME=$work/config HOME=$work openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 600); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done
  # Freshly started it is busy for a moment; wait until it idles, as a
  # desktop's window manager does when a program starts.
  last="" quiet=0
  for _ in $(seq 200); do
    now=$(awk '{print $14 + $15}' "/proc/$wm_pid/stat")
    if [[ "$now" == "$last" ]]; then quiet=$((quiet + 1)); else quiet=0; fi
    last=$now
    ((quiet >= 6)) && break
    sleep 0.05
  done
fi

echo "program: $*"
echo "window manager: $wm"
echo "cores: $(nproc)"
"$helper" --seconds "$seconds" --class "$class" --server-pid "$xvfb_pid" "${wineserver[@]}" "${minimise[@]}" "${sweep[@]}" -- "$@"
