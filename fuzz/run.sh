#!/usr/bin/env bash
# A fuzzing campaign: fuzz/run.sh TARGET SECONDS [JOBS]
# Runs one libFuzzer target of the fuzz build for SECONDS in JOBS processes
# (default 1) that share a persistent corpus, build/fuzz/corpus/TARGET: it
# starts from the committed one (fuzz/corpus/TARGET) and grows run after run,
# each process taking up what the others found. An input that faults is kept
# in build/fuzz/findings/TARGET and its process starts again for the time
# left. Each process logs to build/fuzz/logs/; the last line gives the
# executions of all of them together. Each process looks for the others' finds
# every 10 s: checking the whole corpus folder every second, libFuzzer's
# default, costs a tenth of the time once it holds some 40,000 files.
#   MINIVIEW_FUZZ_BIN   folder holding the targets (default build/fuzz/fuzz;
#                       build/fuzz-fast/fuzz for the preset without
#                       AddressSanitizer, five to six times as fast)
# Two campaigns may share the corpus at once, e.g. a few processes of each
# build; each names its logs by its start and its process id.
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
logs=build/fuzz/logs
mkdir -p "$corpus" "$findings" "$logs"
seeds=()
[[ -d fuzz/corpus/$target ]] && seeds=("fuzz/corpus/$target")
stamp=$(date +%Y%m%d-%H%M%S)-$$
# The start-up target writes each input's files into a folder of its process
# under TMPDIR. A process that is interrupted cannot remove its own, so the
# campaign gives them one folder, in memory where it can, and removes it.
memory=/dev/shm
[[ -d $memory && -w $memory ]] || memory=${TMPDIR:-/tmp}
work=$(mktemp -d "$memory/miniview-fuzz-campaign.XXXXXX")
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work
started=$SECONDS

# One process's share: runs until the campaign's time is up, again after a fault.
worker() {
  local k=$1 end=$((SECONDS + seconds)) run=0
  while ((SECONDS < end)); do
    run=$((run + 1))
    "$bin" -max_total_time=$((end - SECONDS)) -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -reload=10 \
      -artifact_prefix="$findings/" "$corpus" "${seeds[@]}" >"$logs/$target-$stamp-$k-$run.log" 2>&1 || true
  done
}
pids=()
for k in $(seq "$jobs"); do
  worker "$k" &
  pids+=($!)
done
# Told to stop: no process is started again, and each running one is
# interrupted so that it writes its final count.
stop() {
  local p children
  for p in "${pids[@]}"; do
    children=$(pgrep -P "$p" || true)
    kill "$p" 2>/dev/null || true
    [[ -n "$children" ]] && kill -INT $children 2>/dev/null || true
  done
}
trap stop INT TERM
wait "${pids[@]}" || true

# Executions: the final count of each run, or the last progress line of a run
# that ended on a fault.
total=0
for log in "$logs/$target-$stamp"-*.log; do
  n=$(awk '/^stat::number_of_executed_units:/{n=$2} END{print n+0}' "$log")
  if ((n == 0)); then
    n=$(grep -oE '^#[0-9]+' "$log" | tail -n1 | tr -d '#' || true)
  fi
  total=$((total + ${n:-0}))
done
echo "$target: $total executions in $((SECONDS - started)) s on $jobs processes; corpus $(find "$corpus" -type f | wc -l) files; findings $(find "$findings" -type f | wc -l)"
