#!/usr/bin/env bash
# measure_wine.sh [--seconds N] [--helper PATH] [--class NAME] [--minimise] [--sweep] [PROGRAM.exe [ARGUMENTS...]]
#
# The X11 measurements (bench/measure_x11.sh: start-up time, processor use at
# 30 frames a second, frame intervals) taken of the Windows build under Wine.
# The program runs in a Wine prefix of its own, booted once (wineboot -i)
# before the clock starts, so the start-up time is the program's, not the
# prefix's. "wine" execs the program in place, so the process measured is the
# program itself; the wineserver's processor use over the same time is given
# beside it, since every window message passes through it (and over the
# whole run, start-up included). Only this prefix's wineserver is ended.
# PROGRAM.exe defaults to build/mingw/samples/hloop/miniview.exe.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
args=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds|--helper|--wm|--class) args+=("$1" "$2"); shift 2 ;;
    --minimise|--sweep) args+=("$1"); shift ;;
    *) break ;;
  esac
done
exe=${1:-$root/build/mingw/samples/hloop/miniview.exe}
[[ $# -gt 0 ]] && shift
[[ -f "$exe" ]] || { echo "no $exe: build the mingw preset first" >&2; exit 2; }

prefix=$(mktemp -d /tmp/miniview-wine-bench.XXXXXX)
export WINEPREFIX=$prefix WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
}
trap cleanup EXIT
env -u DISPLAY wineboot -i >/dev/null 2>&1 || true
wineserver -w 2>/dev/null || true
# Started anew and kept running across the measurement, so its processor time
# can be read.
wineserver -p
# This prefix's wineserver: the one whose environment names the prefix.
server=""
for _ in $(seq 100); do
  for pid in $(pgrep -x 'wineserver(64)?' || true); do
    if tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "WINEPREFIX=$prefix"; then
      server=$pid
    fi
  done
  [[ -n "$server" ]] && break
  sleep 0.05
done

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
before=$( [[ -n "$server" ]] && ticks "$server" || echo 0 )
[[ -n "$server" ]] && args+=(--wineserver-pid "$server")
start=$(date +%s.%N)
"$root/bench/measure_x11.sh" "${args[@]}" wine "$exe" "$@"
end=$(date +%s.%N)
if [[ -n "$server" ]]; then
  after=$(ticks "$server")
  hz=$(getconf CLK_TCK)
  awk -v b="$before" -v a="$after" -v hz="$hz" -v s="$start" -v e="$end" \
    'BEGIN { printf "wineserver_cpu_percent_over_whole_run: %.1f\n", 100 * (a - b) / hz / (e - s) }'
else
  echo "wineserver_cpu_percent_over_whole_run: unknown (wineserver not found)"
fi
