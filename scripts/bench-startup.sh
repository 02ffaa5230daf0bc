#!/usr/bin/env bash
# The program's start-up next to a bare Qt Widgets window that shows a menu
# bar and a label (the anchor, bench/anchor_barewindow.cpp), on the
# offscreen platform and on X11 (an Xvfb of its own; skipped when Xvfb is
# missing). Seven rounds per platform, each a first start (a new home
# folder, which is filled with the seed files), a later start (the same home
# again) and the anchor, taken in turn. For each the time from main() to the
# window shown and the peak memory there. The program's time includes the
# splash's one-second wait; "beyond the wait" takes it out. Medians are
# printed, and the program's over the anchor's as ratios.
# The program's start is measured by velmora-shots --measure-startup, which
# starts exactly as the program does (velmora hands the option over to it,
# so measuring through velmora would add a second process start).
# Usage: scripts/bench-startup.sh [PROGRAM [ANCHOR]]
#        (default build/bin/velmora-shots and build/bench/anchor_barewindow)
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/bin/velmora-shots}
anchor=${2:-build/bench/anchor_barewindow}
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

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

# Seven rounds on the platform in QT_QPA_PLATFORM, then the figures.
measure() {
  local platform=$1 kind file wait beyond peak
  : >"$work/first" >"$work/later" >"$work/anchor"
  for run in 1 2 3 4 5 6 7; do
    rm -rf "$work/home" "$work/settings.ini"
    start_program "$work/first"
    start_program "$work/later"
    line=$(/usr/bin/time -f '%M' -o "$work/peak" "$anchor" 2>/dev/null)
    echo "$(echo "$line" | grep -oE '[0-9]+ ms' | grep -oE '[0-9]+') $(tail -1 "$work/peak")" >>"$work/anchor"
  done
  local bare barePeak
  bare=$(awk '{ print $1 }' "$work/anchor" | median)
  barePeak=$(awk '{ printf "%.1f\n", $2 / 1024 }' "$work/anchor" | median)
  echo "[$platform] bare window with menu and label (anchor): median ${bare} ms, peak memory ${barePeak} MiB"
  for kind in first later; do
    file="$work/$kind"
    wait=$(awk '{ print $2 }' "$file" | median)
    beyond=$(awk '{ print $1 - $2 }' "$file" | median)
    peak=$(awk '{ printf "%.1f\n", $3 / 1024 }' "$file" | median)
    echo "[$platform] $kind start: beyond the wait median ${beyond} ms" \
      "(runs: $(awk '{ print $1 - $2 }' "$file" | sort -n | tr '\n' ' ')), time ratio $(ratio "$beyond" "$bare")x;" \
      "peak memory ${peak} MiB, memory ratio $(ratio "$peak" "$barePeak")x; splash wait median ${wait} ms"
  done
}

QT_QPA_PLATFORM=offscreen
export QT_QPA_PLATFORM
unset DISPLAY || true
measure offscreen

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "[xcb] skipped: Xvfb is not installed"
  exit 0
fi
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "[xcb] skipped: Xvfb did not start"
  exit 0
fi
DISPLAY=":$(head -1 "$work/display")"
QT_QPA_PLATFORM=xcb
export DISPLAY QT_QPA_PLATFORM
measure xcb
