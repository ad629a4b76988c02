#!/usr/bin/env bash
# Checks that the C++ sources are laid out as .clang-format says; with --fix,
# lays them out so. The files are those git tracks (test inputs and fuzz corpora
# are not C++). Skipped with a message when clang-format is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."

format=""
for candidate in clang-format clang-format-14; do
  if command -v "$candidate" >/dev/null 2>&1; then
    format=$candidate
    break
  fi
done
if [[ -z "$format" ]]; then
  echo "check_format: clang-format is not installed; the layout of the sources is not checked"
  exit 0
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h' ':!:tests/data/**' ':!:fuzz/corpus/**')
else
  # An unpacked copy of the tree, without its history.
  mapfile -t files < <(find . \( -path ./build -o -path ./tests/data -o -path ./fuzz/corpus -o -path ./.git \) -prune \
    -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | LC_ALL=C sort)
fi
if [[ "${1:-}" == "--fix" ]]; then
  "$format" -i --style=file -- "${files[@]}"
  exit 0
fi
if ! report=$("$format" --dry-run --Werror --style=file -- "${files[@]}" 2>&1); then
  printf '%s\n' "$report" | head -n 40 >&2
  echo "check_format: these files are not laid out as .clang-format says; scripts/check_format.sh --fix lays them out" >&2
  exit 1
fi
echo "check_format: ${#files[@]} files laid out as .clang-format says"
