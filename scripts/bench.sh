#!/usr/bin/env bash
# Builds the benchmarks (bench/bench_*.cpp) and runs each one.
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
cmake --build build --parallel "$(nproc)" --target "${targets[@]}"
for program in build/bench/bench_*; do
  [[ -f "$program" && -x "$program" ]] || continue
  echo "== $(basename "$program")"
  "$program"
done
