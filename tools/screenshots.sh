#!/usr/bin/env bash
# Draws the README's pictures of each staged sample set with miniview-skin
# render (the program run headless, cut-away parts transparent):
#   docs/<set>.png   a still frame
#   docs/<set>.webp  three seconds of animation, looping
#   tools/screenshots.sh [BUILD_DIR]     (default: build/native, as made by ./run.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/native}
samples="$build/samples"
skin_tool="$build/src/skin_tool/miniview-skin"
out=docs

[[ -x "$skin_tool" ]] || { echo "screenshots: $skin_tool is not built" >&2; exit 1; }
# Every staged set: one picture each, whatever sets there are.
sets=()
for dir in "$samples"/*/; do
  [[ -f "$dir/teste.def" ]] && sets+=("$(basename "$dir")")
done
[[ ${#sets[@]} -gt 0 ]] || { echo "screenshots: no sample sets in $samples" >&2; exit 1; }

# What each set shows best (frames count from 0, 33 ms each): the still is the
# last of its frames; the animation is 90 frames under its keys.
still_keys() {
  case "$1" in
    steer) echo "0-35:Right,36-59:Down" ;;   # the view moved over the map
    pages) echo "10:F4" ;;                     # one page turned
    *) echo "" ;;
  esac
}
still_frames() {
  case "$1" in
    steer) echo 60 ;;
    pages) echo 40 ;;
    *) echo 30 ;;
  esac
}
animation_keys() {
  case "$1" in
    steer) echo "0-29:Right,30-59:Down,60-89:Left" ;;
    pages) echo "15:F4,45:F4,75:F1" ;;
    *) echo "0-20:Right,30-50:Up,60-80:Left" ;;  # the sprite flies about
  esac
}

mkdir -p "$out"
for s in "${sets[@]}"; do
  "$skin_tool" render "$samples/$s" -o "$out/$s.png" --frames "$(still_frames "$s")" --keys "$(still_keys "$s")"
  "$skin_tool" render "$samples/$s" -o "$out/$s.webp" --frames 90 --keys "$(animation_keys "$s")"
  echo "wrote $out/$s.png and $out/$s.webp"
done
