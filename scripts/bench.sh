#!/usr/bin/env bash
# Builds the benchmarks (bench/bench_*.cpp) and runs each one, then the
# start-up measures of the program and of the companion.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -f build/build.ninja ]]; then
  scripts/setup.sh
fi
cmake -S . -B build >/dev/null
targets=()
for source in bench/bench_*.cpp; do
  [[ -e "$source" ]] || continue
  targets+=("$(basename "$source" .cpp)")
done
if ((${#targets[@]} == 0)); then
  echo "No benchmarks in bench/."
  exit 0
fi
# The anchors and the programs the start-up scripts run.
targets+=(anchor_barewindow anchor_corejson velmora velmora-cli)
cmake --build build --parallel "$(nproc)" --target "${targets[@]}"
for program in build/bench/bench_*; do
  [[ -f "$program" && -x "$program" ]] || continue
  echo "== $(basename "$program")"
  "$program"
done
echo "== bench-startup.sh"
scripts/bench-startup.sh
echo "== bench-cli.sh"
scripts/bench-cli.sh
