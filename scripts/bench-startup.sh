#!/usr/bin/env bash
# The program's start-up time: five starts with a fresh home folder, each
# to the main window shown (the splash wait included), and their median.
# Usage: scripts/bench-startup.sh [PROGRAM]   (default build/bin/velmora)
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/bin/velmora}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
times=()
for run in 1 2 3 4 5; do
  rm -rf "$work/home"
  line=$("$program" --home "$work/home" --settings "$work/settings.ini" --measure-startup 2>/dev/null)
  times+=("$(echo "$line" | grep -oE '[0-9]+ ms' | grep -oE '[0-9]+')")
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' ')
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)
echo "start-up to main window shown: median ${median} ms (runs: ${sorted% })"
