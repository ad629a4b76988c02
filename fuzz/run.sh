#!/usr/bin/env bash
# A fuzzing campaign: fuzz/run.sh TARGET SECONDS [JOBS]
# Runs one libFuzzer target of the fuzz build for SECONDS across JOBS processes
# (default 1) with a persistent corpus, build/fuzz/corpus/TARGET, that starts
# from the committed one (fuzz/corpus/TARGET) and grows run after run. Inputs
# that fault land in build/fuzz/findings/TARGET; the campaign goes on past them.
# The last line gives the executions of this run and the corpus size.
#   MINIVIEW_FUZZ_BIN   folder holding the targets (default build/fuzz/fuzz)
# After a campaign, fold what it found back into the committed corpus with
#   build/fuzz/fuzz/TARGET -merge=1 fuzz/corpus/TARGET build/fuzz/corpus/TARGET
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ $# -lt 2 || $# -gt 3 ]]; then
  echo "usage: $0 TARGET SECONDS [JOBS]" >&2
  exit 2
fi
target=$1 seconds=$2 jobs=${3:-1}
bin="${MINIVIEW_FUZZ_BIN:-build/fuzz/fuzz}/$target"
if [[ ! -x "$bin" ]]; then
  echo "$bin is not built: cmake --preset fuzz && cmake --build --preset fuzz" >&2
  exit 2
fi
corpus=build/fuzz/corpus/$target
findings=build/fuzz/findings/$target
mkdir -p "$corpus" "$findings"
seeds=()
[[ -d fuzz/corpus/$target ]] && seeds=("fuzz/corpus/$target")

# Fork mode: a parent hands short jobs to JOBS children and merges what they
# find into the corpus; its lines "#N: cov: ... exec/s ..." count executions
# over all of them.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$bin" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$findings/" "$corpus" "${seeds[@]}" 2>&1 | tee "$log" | grep --line-buffered -E '^#|ERROR|crash' || true
last=$(grep -E '^#[0-9]+: ' "$log" | tail -n1 || true)
executions=${last%%:*}
echo "$target: ${executions#\#} executions in ${seconds} s on $jobs jobs; corpus $(find "$corpus" -type f | wc -l) files; findings $(find "$findings" -type f | wc -l)"
