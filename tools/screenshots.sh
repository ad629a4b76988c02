#!/usr/bin/env bash
# Takes a screenshot of each staged sample set for the README: docs/<set>.png.
#   tools/screenshots.sh [BUILD_DIR]     (default: build/native, as made by ./run.sh)
# Runs every set on its own virtual X display (Xvfb), waits until the window is
# shown and has drawn some frames, and keeps the part of the screen around it.
# Needs xvfb, xdotool, x11-xserver-utils and imagemagick.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/native}
samples="$build/samples"
out=docs
sets=(hloop vloop steer pages fixed wide)
margin=6
# Called by their full path: another "convert" or "import" may come first in PATH.
import=/usr/bin/import

for tool in Xvfb xdotool xsetroot "$import"; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing" >&2; exit 1; }
done
for s in "${sets[@]}"; do
  [[ -x "$samples/$s/miniview" ]] || { echo "screenshots: $samples/$s/miniview is not built" >&2; exit 1; }
done

tmp=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# A display of our own: Xvfb picks a free number and tells it through the fd.
Xvfb -displayfd 3 -screen 0 1600x1100x24 -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
wait_for 20 test -s "$tmp/display" || { echo "screenshots: Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$tmp/display")"
# -noreset keeps this desktop colour after xsetroot, the only client, leaves.
xsetroot -solid "#6f7f8f"

# Sets that look best after a key press: held long enough for several ticks.
hold() { xdotool keydown --window "$1" "$2"; sleep "$3"; xdotool keyup --window "$1" "$2"; }

mkdir -p "$out"
for s in "${sets[@]}"; do
  "$samples/$s/miniview" 2>"$tmp/$s.log" &
  app_pid=$!
  wid=""
  find_window() { wid=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | head -n1); [[ -n "$wid" ]]; }
  wait_for 20 find_window || { echo "screenshots: the $s window did not appear" >&2; cat "$tmp/$s.log" >&2; exit 1; }
  case "$s" in
    steer) xdotool windowfocus --sync "$wid"; hold "$wid" Right 1.2; hold "$wid" Down 0.8 ;;
    pages) xdotool windowfocus --sync "$wid"; hold "$wid" F4 0.15 ;;
  esac
  sleep 1  # about thirty frames
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  crop="$((WIDTH + 2 * margin))x$((HEIGHT + 2 * margin))+$((X - margin))+$((Y - margin))"
  "$import" -window root -crop "$crop" +repage "$out/$s.png"
  echo "wrote $out/$s.png ($WIDTH x $HEIGHT at $X,$Y)"
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
done
