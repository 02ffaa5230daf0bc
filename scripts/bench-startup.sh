#!/usr/bin/env bash
# The program's start-up next to a bare Qt Widgets window (the anchor,
# bench/anchor_barewindow.cpp): seven rounds, each a first start (a new home
# folder, which is filled with the seed files), a later start (the same
# home again) and the anchor, taken in turn. For each the time from main()
# to the window shown and the peak memory. The program's time includes the
# splash's one-second wait; "beyond the wait" takes it out. Medians are
# printed.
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

# One start of the program, appended to $1 as "total wait peak-KiB".
start_program() {
  # "main window shown after T ms (splash wait W ms)", then the peak in KiB.
  local line total wait
  line=$(/usr/bin/time -f '%M' -o "$work/peak" \
    "$program" --home "$work/home" --settings "$work/settings.ini" --measure-startup 2>/dev/null)
  total=$(echo "$line" | sed -nE 's/.*after ([0-9]+) ms.*/\1/p')
  wait=$(echo "$line" | sed -nE 's/.*splash wait (-?[0-9]+) ms.*/\1/p')
  echo "$total ${wait:-0} $(tail -1 "$work/peak")" >>"$1"
}

: >"$work/first" >"$work/later" >"$work/anchor"
for run in 1 2 3 4 5 6 7; do
  rm -rf "$work/home" "$work/settings.ini"
  start_program "$work/first"
  start_program "$work/later"
  line=$(/usr/bin/time -f '%M' -o "$work/peak" "$anchor" 2>/dev/null)
  echo "$(echo "$line" | grep -oE '[0-9]+ ms' | grep -oE '[0-9]+') $(tail -1 "$work/peak")" >>"$work/anchor"
done

bare=$(awk '{ print $1 }' "$work/anchor" | median)
barePeak=$(awk '{ printf "%.1f\n", $2 / 1024 }' "$work/anchor" | median)
echo "bare window (anchor): median ${bare} ms, peak memory ${barePeak} MiB"
for kind in first later; do
  file="$work/$kind"
  wait=$(awk '{ print $2 }' "$file" | median)
  beyond=$(awk '{ print $1 - $2 }' "$file" | median)
  peak=$(awk '{ printf "%.1f\n", $3 / 1024 }' "$file" | median)
  echo "$kind start: beyond the wait median ${beyond} ms (runs: $(awk '{ print $1 - $2 }' "$file" | sort -n | tr '\n' ' '))," \
    "ratio $(awk -v a="$beyond" -v b="$bare" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')x;" \
    "splash wait median ${wait} ms; peak memory ${peak} MiB"
done
