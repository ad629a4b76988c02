#!/usr/bin/env bash
# Times miniview-skin import of one large RGBA PNG from outside, beside
# ImageMagick doing the same conversion (the picture flattened over magenta
# and written as a 24-bit BMP), all on one core, back to back, several rounds
# of one run each: seconds and peak resident memory, and each median's ratio
# to ImageMagick's.
#   bench/measure_import.sh [--runs N] [--core N] [--build DIR] [--before DIR] [--png FILE]
#                           [--cases "scene skin sprite"]
# --before names an older build whose import is measured in the same rounds
# (its cases named before-scene, ...).
# The PNG is drawn anew when it is not there (4096 x 4096: shaded noise of a
# fixed seed under a skin's outline, a rounded body with a square screen area
# cut out, its edges soft): the same bytes on every run of the same
# ImageMagick. Each import goes into a fresh copy of the hloop sample set.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=5
core=$(( $(nproc) - 1 ))
build=$root/build/native
png=/tmp/miniview-import-4096.png
cases="scene skin sprite"
before=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --core) core=$2; shift 2 ;;
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --before) before=$(cd "$2" && pwd); shift 2 ;;
    --png) png=$2; shift 2 ;;
    --cases) cases=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
tool=$build/src/skin_tool/miniview-skin
[[ -x "$tool" && -d "$build/samples/hloop" ]] || { echo "build the native preset first" >&2; exit 2; }
command -v convert >/dev/null || { echo "needs ImageMagick (apt-get install imagemagick)" >&2; exit 2; }

if [[ ! -f "$png" ]]; then
  convert -seed 29 -size 4096x4096 plasma:fractal \
    \( -size 4096x4096 xc:black -fill white -draw "roundrectangle 64,64 4031,4031 300,300" \
       -fill black -draw "rectangle 1024,1024 3071,3071" -blur 0x2 \) \
    -alpha off -compose CopyOpacity -composite -define png:exclude-chunks=date,time "PNG32:$png"
fi
echo "picture: $png ($(md5sum <"$png" | cut -c1-32)); core $core; load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

work=$(mktemp -d /tmp/miniview-import.XXXXXX)
trap 'rm -rf "$work"' EXIT

# One run: "seconds kilobytes" of the command, on the one core.
run_once() {
  /usr/bin/time -f "%e %M" -o "$work/time" taskset -c "$core" "$@" >/dev/null 2>&1 || true
  tail -n1 "$work/time"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Round by round, each command once a round, so that a change in the
# machine's load falls on all of them alike.
names=(imagemagick $cases)
if [[ -n "$before" ]]; then
  for c in $cases; do names+=("before-$c"); done
fi
declare -A times sizes seconds kilobytes
command_of() {  # name: the command line, in words
  case "$1" in
    imagemagick) echo convert "$png" -background '#FF00FF' -flatten "BMP3:$work/out.bmp" ;;
    before-*) echo "$before/src/skin_tool/miniview-skin" import "$work/set" "--${1#before-}" "$png" ;;
    *) echo "$tool" import "$work/set" "--$1" "$png" ;;
  esac
}
for _ in $(seq "$runs"); do
  for name in "${names[@]}"; do
    rm -rf "$work/set" "$work/out.bmp"
    cp -r "$build/samples/hloop" "$work/set"
    # shellcheck disable=SC2046  # the words of the command, none with spaces
    figures=$(run_once $(command_of "$name"))
    times[$name]="${times[$name]:-} ${figures% *}"
    sizes[$name]="${sizes[$name]:-} ${figures#* }"
  done
done
for name in "${names[@]}"; do
  seconds[$name]=$(tr ' ' '\n' <<<"${times[$name]}" | sed '/^$/d' | median)
  kilobytes[$name]=$(tr ' ' '\n' <<<"${sizes[$name]}" | sed '/^$/d' | median)
  printf '%-12s s:%s  KB:%s  (median %s s, %s KB)\n' "$name" "${times[$name]}" "${sizes[$name]}" \
    "${seconds[$name]}" "${kilobytes[$name]}"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "ratios to ImageMagick (median time, median peak memory):"
for c in "${names[@]:1}"; do
  awk -v name="$c" -v a="${seconds[$c]}" -v b="${seconds[imagemagick]}" -v m="${kilobytes[$c]}" \
    -v n="${kilobytes[imagemagick]}" 'BEGIN { printf "%-12s time %5.2fx  memory %5.2fx\n", name, a / b, m / n }'
done
