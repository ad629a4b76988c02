#!/usr/bin/env bash
# Builds miniview and runs it on a bundled sample asset set.
#   ./run.sh          the default set (horizontal loop)
#   ./run.sh NAME     another set: see build/native/samples/
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh build
cmake --preset native >/dev/null
cmake --build --preset native -j "$(nproc 2>/dev/null || echo 2)"

set_name=${1:-hloop}
exe="build/native/samples/$set_name/miniview"
if [[ ! -x "$exe" ]]; then
  echo "Built. There is nothing to run yet: $exe does not exist."
  exit 0
fi
exec "$exe"
