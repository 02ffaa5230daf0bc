#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer in build-fuzz and runs
# each: over its seed corpus once (no argument), or fuzzing for SECONDS
# each, new findings kept in build-fuzz/corpus/<name>. Without clang it
# says so and exits 1; the normal build runs the seeds as tests either way.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-0}
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is not installed (apt-get install clang)" >&2
  exit 1
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVELMORA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache >/dev/null
targets=()
for source in fuzz/fuzz_*.cpp; do
  targets+=("$(basename "$source" .cpp)")
done
cmake --build build-fuzz --target "${targets[@]}" -j "$(nproc)"
for target in "${targets[@]}"; do
  seeds=fuzz/corpus/${target#fuzz_}
  if [[ $seconds == 0 ]]; then
    build-fuzz/fuzz/"$target" -runs=0 "$seeds"
  else
    found=build-fuzz/corpus/${target#fuzz_}
    mkdir -p "$found"
    build-fuzz/fuzz/"$target" -max_total_time="$seconds" "$found" "$seeds"
  fi
done
