#!/usr/bin/env bash
# Soak test: runs the program on a private Xvfb for a set time under random key
# presses and drags, and checks that its memory stays flat after a warm-up and
# that it keeps animating; at the end it is closed the window manager's way and
# must exit with status 0.
#   tests/soak/soak.sh SECONDS [BUILD_DIR]
# BUILD_DIR (default build/native) holds the staged sample sets and the
# x_close_window helper. 60 s runs in ./test.sh; 600 s on demand. A Windows
# build's folder (build/mingw) runs miniview.exe under Wine, in a prefix of the
# run's own; its x_close_window comes from build/native.
set -euo pipefail
seconds=${1:?usage: soak.sh SECONDS [BUILD_DIR]}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${2:-$root/build/native}" && pwd)
exe=$build/samples/hloop/miniview
closer=$build/tests/e2e/x_close_window
wine=""
if [[ ! -x "$exe" && -f "$exe.exe" ]]; then
  wine=yes exe=$exe.exe closer=$root/build/native/tests/e2e/x_close_window
fi
[[ -f "$exe" ]] || { echo "soak: no staged program at $exe" >&2; exit 2; }
[[ -x "$closer" ]] || { echo "soak: no $closer" >&2; exit 2; }
limit_kib=1024

work=$(mktemp -d /tmp/miniview-soak.XXXXXX)
xvfb_pid="" prog_pid=""
cleanup() {
  [[ -n "$prog_pid" ]] && kill "$prog_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 30 grep -q '[0-9]' "$work/display" || { echo "soak: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -d '\n' <"$work/display")"

if [[ -n "$wine" ]]; then
  "$root/tests/e2e/wine/boot_prefix.sh" "$work/wine-template"
  MINIVIEW_WINE_TEMPLATE=$work/wine-template "$root/tests/e2e/wine/launch_wine.sh" "$exe" >"$work/program.log" 2>&1 &
else
  "$exe" >"$work/program.log" 2>&1 &
fi
prog_pid=$!
# The process whose memory is watched: the program itself, or under Wine the
# Windows process in this run's prefix.
mem_pid=$prog_pid
find_wine_process() {
  local p
  for p in /proc/[0-9]*; do
    [[ "$(cat "$p/comm" 2>/dev/null)" == miniview.exe ]] || continue
    tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$work/wine-run.*" || continue
    mem_pid=${p#/proc/}
    return 0
  done
  return 1
}
window=""
find_window() {
  if [[ -n "$wine" ]]; then
    # Wine's window keeps its caption; the task bar's name is the
    # application window's, which Wine maps as one pixel.
    window=$(xdotool search --onlyvisible --name '^Form1$' 2>/dev/null | head -1)
  else
    # By process and class: once borderless the window bears the program's title.
    window=$(xdotool search --onlyvisible --pid "$prog_pid" --classname '^miniview$' 2>/dev/null | head -1)
  fi
  [[ -n "$window" ]]
}
wait_for $([[ -n "$wine" ]] && echo 120 || echo 30) find_window || { echo "soak: the window did not show" >&2; exit 1; }
if [[ -n "$wine" ]]; then
  wait_for 30 find_wine_process || { echo "soak: no miniview.exe process" >&2; exit 1; }
fi
read -r home_x home_y < <(xdotool getwindowgeometry --shell "$window" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}')

rss_kib() { awk '/^VmRSS:/{print $2}' "/proc/$mem_pid/status"; }
first_rss=$(rss_kib)
shot_hash() { xwd -root -silent 2>/dev/null | md5sum | cut -d' ' -f1; }

keys=(Left Right Up Down F1 F4)
warmup=$((seconds / 6 > 5 ? seconds / 6 : 5))
start=$SECONDS
baseline="" peak=0 last_hash="" stills=0 checks=0 actions=0
next_check=$((start + 2))
while ((SECONDS - start < seconds)); do
  kill -0 "$prog_pid" 2>/dev/null || { echo "soak: the program ended early" >&2; cat "$work/program.log" >&2; exit 1; }
  if ((RANDOM % 3 == 0)); then
    # A drag on the skin's lower part, then back home so the window stays on screen.
    gx=$((home_x + 60 + RANDOM % 120)); gy=$((home_y + 250 + RANDOM % 60))
    read -r wx wy < <(xdotool getwindowgeometry --shell "$window" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}')
    gx=$((gx + wx - home_x)); gy=$((gy + wy - home_y))
    dx=$((RANDOM % 41 - 20)); dy=$((RANDOM % 41 - 20))
    xdotool mousemove "$gx" "$gy" mousedown $((RANDOM % 2 ? 1 : 3)) \
      mousemove "$((gx + dx / 2))" "$((gy + dy / 2))" mousemove "$((gx + dx))" "$((gy + dy))" \
      mouseup 1 mouseup 3 2>/dev/null || true
    if ((wx < 20 || wy < 20 || wx > 700 || wy > 380)); then
      xdotool mousemove "$((gx + dx))" "$((gy + dy))" mousedown 1 \
        mousemove "$((gx + dx + home_x - wx))" "$((gy + dy + home_y - wy))" mouseup 1 2>/dev/null || true
    fi
  else
    key=${keys[RANDOM % ${#keys[@]}]}
    xdotool keydown "$key" sleep "0.0$((RANDOM % 9 + 1))" keyup "$key" 2>/dev/null || true
  fi
  actions=$((actions + 1))

  if ((SECONDS >= next_check)); then
    next_check=$((SECONDS + 2))
    rss=$(rss_kib)
    if ((SECONDS - start < warmup)); then
      baseline=$rss
    else
      [[ -n "$baseline" ]] || baseline=$rss
      ((rss > peak)) && peak=$rss
    fi
    h=$(shot_hash)
    checks=$((checks + 1))
    [[ "$h" == "$last_hash" ]] && stills=$((stills + 1))
    last_hash=$h
  fi
done

last_rss=$(rss_kib)
# Still answering: the animation runs and the window closes on request.
h1=$(shot_hash)
wait_for 10 bash -c '[[ "$(xwd -root -silent 2>/dev/null | md5sum | cut -d" " -f1)" != "'"$h1"'" ]]' \
  || { echo "soak: the window stopped animating" >&2; exit 1; }
"$closer" "$window"
status=0
for _ in $(seq 200); do kill -0 "$prog_pid" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$prog_pid" 2>/dev/null; then echo "soak: the program did not end on close" >&2; exit 1; fi
wait "$prog_pid" || status=$?
prog_pid=""

growth=$((peak > baseline ? peak - baseline : 0))
echo "soak: ${seconds}s, $actions actions, RSS at start ${first_rss} KiB, after warm-up ${baseline} KiB, peak ${peak} KiB, at the end ${last_rss} KiB, growth ${growth} KiB, $stills of $checks checks without change, exit status $status"
((status == 0)) || { echo "soak: exit status $status" >&2; cat "$work/program.log" >&2; exit 1; }
((growth < limit_kib)) || { echo "soak: memory grew by ${growth} KiB" >&2; exit 1; }
