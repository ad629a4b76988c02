#!/usr/bin/env bash
# Builds miniview and runs it on one of the bundled sample asset sets.
#   ./run.sh          the default set (the first of samples/sets.txt)
#   ./run.sh NAME     another set of samples/sets.txt
set -euo pipefail
cd "$(dirname "$0")"

samples=build/native/samples
# The sample sets, the default first, and what each shows: samples/sets.txt.
known_sets=()
declare -A descriptions=()
while read -r name description; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  known_sets+=("$name")
  descriptions[$name]=$description
done < samples/sets.txt

describe() { echo "${descriptions[$1]:-}"; }

list_sets() {
  local s
  for s in "${known_sets[@]}"; do
    printf '  %-6s %s\n' "$s" "$(describe "$s")"
  done
}

if [[ $# -gt 1 || "${1:-}" == "-h" || "${1:-}" == "--help" ]]; then
  echo "usage: ./run.sh [SET]"
  echo "Sample sets:"
  list_sets
  [[ $# -gt 1 ]] && exit 2
  exit 0
fi

set_name=${1:-${known_sets[0]}}
is_known=0
for s in "${known_sets[@]}"; do [[ "$s" == "$set_name" ]] && is_known=1; done
if [[ $is_known -eq 0 ]]; then
  echo "There is no sample set called '$set_name'. The sample sets are:" >&2
  list_sets >&2
  exit 2
fi

scripts/deps.sh build
# Only the program and its sample sets: no tests or benchmarks to configure or
# build, so none of their libraries are needed. A build folder that ./test.sh
# has configured keeps its tests.
program_only=(-DMINIVIEW_TESTS=OFF -DMINIVIEW_BENCH=OFF)
if grep -qs '^MINIVIEW_TESTS:BOOL=ON$' build/native/CMakeCache.txt; then program_only=(); fi
cmake --preset native "${program_only[@]}" >/dev/null
# miniview-skin too, which the README's next steps use. Without libpng and
# libwebp it is built all the same, but reads and writes BMP only.
cmake --build --preset native -j "$(nproc 2>/dev/null || echo 2)" --target miniview samples miniview-skin
echo "miniview-skin, the skin makers' tool: build/native/src/skin_tool/miniview-skin"
if ! grep -qs '^MINIVIEW_IMAGE_LIBS_FOUND:INTERNAL=1$' build/native/CMakeCache.txt; then
  cat >&2 <<MSG
Note: libpng and libwebp are not installed, so miniview-skin imports BMP
pictures only and cannot render. To have PNG and WebP, install them and run
./run.sh again:
  sudo apt-get install libpng-dev libwebp-dev
MSG
fi

exe="$samples/$set_name/miniview"
if [[ ! -x "$exe" ]]; then
  echo "Built. There is nothing to run yet: $exe does not exist."
  exit 0
fi

# The program needs an X display (on Wayland, XWayland provides one).
no_display=""
if [[ -z "${DISPLAY:-}" ]]; then
  no_display="DISPLAY is not set"
elif command -v xdpyinfo >/dev/null 2>&1 && ! xdpyinfo >/dev/null 2>&1; then
  no_display="the X display '$DISPLAY' does not answer"
fi
if [[ -n "$no_display" ]]; then
  cat >&2 <<MSG
miniview needs an X display, and there is none here: $no_display.

To try it without a screen, start a virtual one with Xvfb (Debian package xvfb):
  Xvfb :99 -screen 0 1024x768x24 &
  DISPLAY=:99 ./run.sh${1:+ $1} &
and look at it with a screenshot (Debian packages x11-apps and imagemagick):
  xwd -root -display :99 | convert xwd:- shot.png
  # or: import -window root -display :99 shot.png
MSG
  exit 1
fi

echo "Running the '$set_name' set: $(describe "$set_name")."
echo "Drag the device to move it; close it with Alt+F4 or from the task bar."
exec "$exe"
