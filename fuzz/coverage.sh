#!/usr/bin/env bash
# Line coverage of what the fuzz corpora reach: fuzz/coverage.sh [CORPUS_ROOT]
# Builds the fuzz targets with clang's source coverage (preset fuzz-coverage),
# runs each once over every input of its corpus (CORPUS_ROOT/TARGET; default
# the campaigns' build/fuzz/corpus, else the committed fuzz/corpus) and prints
# the line coverage of src/gfx and src/layout, then of everything the start-up
# target reaches. The merged profile is build/fuzz-coverage/all.profdata.
set -euo pipefail
cd "$(dirname "$0")/.."
root=${1:-}
cmake --preset fuzz-coverage >/dev/null
cmake --build --preset fuzz-coverage -j "$(nproc 2>/dev/null || echo 2)" \
  --target bmp_reader_fuzz layout_fuzz startup_fuzz >/dev/null
out=build/fuzz-coverage
rm -f "$out"/*.profraw
bins=()
for target in bmp_reader_fuzz layout_fuzz startup_fuzz; do
  corpus=${root:+$root/$target}
  [[ -n "$corpus" && -d "$corpus" ]] || corpus=build/fuzz/corpus/$target
  [[ -d "$corpus" ]] || corpus=fuzz/corpus/$target
  LLVM_PROFILE_FILE="$out/$target-%p.profraw" "$out/fuzz/$target" -runs=0 "$corpus" >/dev/null 2>&1
  echo "$target: $(find "$corpus" -type f | wc -l) inputs from $corpus"
  bins+=(-object "$out/fuzz/$target")
done
llvm-profdata merge -sparse "$out"/*.profraw -o "$out/all.profdata"
echo
echo "src/gfx and src/layout, all three targets:"
llvm-cov report "${bins[@]:1}" -instr-profile="$out/all.profdata" src/gfx src/layout | tail -n +1
echo
echo "Everything the start-up target reaches:"
llvm-cov report "$out/fuzz/startup_fuzz" -instr-profile="$out/all.profdata" src | tail -n 1
