#!/usr/bin/env bash
# The program's start-up next to a bare Qt Widgets window (the anchor,
# bench/anchor_barewindow.cpp): seven starts of each, taken in turn, with a
# fresh home folder; for each the time from main() to the window shown and
# the peak memory. The program's time includes the splash's one-second wait;
# "beyond the wait" takes it out. Medians are printed.
# Usage: scripts/bench-startup.sh [PROGRAM [ANCHOR]]
#        (default build/bin/velmora and build/bench/anchor_barewindow)
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/bin/velmora}
anchor=${2:-build/bench/anchor_barewindow}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: >"$work/program" >"$work/anchor"
for run in 1 2 3 4 5 6 7; do
  rm -rf "$work/home"
  # "main window shown after T ms (splash wait W ms)", then the peak in KiB.
  line=$(/usr/bin/time -f '%M' -o "$work/peak" \
    "$program" --home "$work/home" --settings "$work/settings.ini" --measure-startup 2>/dev/null)
  total=$(echo "$line" | sed -nE 's/.*after ([0-9]+) ms.*/\1/p')
  wait=$(echo "$line" | sed -nE 's/.*splash wait (-?[0-9]+) ms.*/\1/p')
  echo "$total ${wait:-0} $(tail -1 "$work/peak")" >>"$work/program"
  line=$(/usr/bin/time -f '%M' -o "$work/peak" "$anchor" 2>/dev/null)
  echo "$(echo "$line" | grep -oE '[0-9]+ ms' | grep -oE '[0-9]+') $(tail -1 "$work/peak")" >>"$work/anchor"
done

total=$(awk '{ print $1 }' "$work/program" | median)
wait=$(awk '{ print $2 }' "$work/program" | median)
beyond=$(awk '{ print $1 - $2 }' "$work/program" | median)
peak=$(awk '{ printf "%.1f\n", $3 / 1024 }' "$work/program" | median)
bare=$(awk '{ print $1 }' "$work/anchor" | median)
barePeak=$(awk '{ printf "%.1f\n", $2 / 1024 }' "$work/anchor" | median)
echo "start-up to main window shown: median ${total} ms (runs: $(awk '{ print $1 }' "$work/program" | sort -n | tr '\n' ' '))"
echo "splash wait: median ${wait} ms (runs: $(awk '{ print $2 }' "$work/program" | sort -n | tr '\n' ' '))"
echo "beyond the wait: median ${beyond} ms; bare window (anchor): median ${bare} ms; ratio $(awk -v a="$beyond" -v b="$bare" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')x"
echo "peak memory: program ${peak} MiB; bare window ${barePeak} MiB"
