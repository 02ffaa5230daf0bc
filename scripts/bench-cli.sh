#!/usr/bin/env bash
# The companion's start next to a Qt-Core-only program reading the same JSON
# (the anchor, bench/anchor_corejson.cpp): for each of the commands html,
# make, dump, styles and resources, nine runs of the command and of the
# anchor taken in turn, their median wall times, the ratio, and the number
# of shared libraries each loads (LD_DEBUG=libs).
#
# Then large pages (scripts/make-large-page.py, BLOCKS blocks, 100,000
# unless given): html of the document, html --json and dump, each as a
# whole process next to a plain copy (cat) of the bytes it writes, in turn,
# five runs each, medians of wall and of CPU time (user + system); and each
# one's peak memory (/usr/bin/time) against three times its input's size
# plus the program's base, its peak for the three-block page.
# Usage: scripts/bench-cli.sh [CLI [ANCHOR [BLOCKS]]]
#        (default build/bin/velmora-cli and build/bench/anchor_corejson)
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-build/bin/velmora-cli}
anchor=${2:-build/bench/anchor_corejson}
blocks=${3:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

cat >"$work/page.json" <<'JSON'
{"PageTitle": "Bench", "Style": "Ocean", "Blocks": [
 {"Kind": "Heading", "Size": "1 (Largest)", "Text": "Hello", "Align": 2},
 {"Kind": "Paragraph", "Text": "A line.\r\nAnother.", "Align": 0, "NewLine": 1},
 {"Kind": "Line", "Width": "80", "Thickness": "6 (Thickest)"}]}
JSON
"$cli" make "$work/page.qmp" <"$work/page.json"
"$cli" html --json "$work/page.json" --home "$work/home" >"$work/page.html"
"$cli" styles "$work/styles.data" >/dev/null 2>&1 || true

# Milliseconds of one run of "$@" (standard input from $input).
timed() {
  local start end
  start=$(date +%s%N)
  "$@" <"$input" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
libraries() { LD_DEBUG=libs "$@" <"$input" 2>&1 >/dev/null | grep -c 'calling init:' || true; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-10s %10s %10s %8s %10s %10s\n' command "cli ms" "anchor ms" ratio "cli libs" "anchor libs"
for command in html make dump styles resources; do
  input=/dev/null
  case $command in
    html) args=(html --json "$work/page.json" --home "$work/home") ;;
    make) args=(make "$work/made.qmp"); input=$work/page.json ;;
    dump) args=(dump "$work/page.qmp") ;;
    styles) args=(styles "$work/styles.data") ;;
    resources) args=(resources "$work/page.html") ;;
  esac
  : >"$work/cli" >"$work/anchor"
  for run in 1 2 3 4 5 6 7 8 9; do
    timed "$cli" "${args[@]}" >>"$work/cli"
    timed "$anchor" "$work/page.json" >>"$work/anchor"
  done
  ours=$(median <"$work/cli")
  theirs=$(median <"$work/anchor")
  printf '%-10s %10s %10s %7sx %10s %10s\n' "$command" "$ours" "$theirs" \
    "$(awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')" \
    "$(libraries "$cli" "${args[@]}")" "$(libraries "$anchor" "$work/page.json")"
done

# ---- large pages -------------------------------------------------------------
python3 scripts/make-large-page.py "$blocks" >"$work/large.json"
"$cli" make "$work/large.qmp" <"$work/large.json"

# "wall-ms cpu-ms peak-kB" of one run of "$@", its output into $work/out.
# The wall time is read to the microsecond (/usr/bin/time counts only whole
# hundredths, which a plain copy of a few megabytes does not reach).
measured() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f '%U %S %M' -o "$work/time" "$@" >"$work/out" 2>/dev/null || true
  end=$(date +%s%N)
  awk -v wall=$(((end - start) / 1000)) '{ printf "%.3f %d %d\n", wall / 1000, ($1 + $2) * 1000, $3 }' "$work/time"
}
column() { awk -v c="$1" '{ print $c }' | median; }

echo
echo "large pages of $blocks blocks (medians of 5 runs; peak memory in MB)"
printf '%-12s %8s %9s %9s %8s %8s %7s %7s %6s %6s %6s %6s\n' command "in MB" "wall ms" "cat ms" "wall x" \
  "cpu ms" "cat cpu" "cpu x" peak base limit ok
for command in html html-json dump; do
  case $command in
    html) args=(html "$work/large.qmp") small=(html "$work/page.qmp") input=$work/large.qmp ;;
    html-json) args=(html --json "$work/large.json") small=(html --json "$work/page.json") input=$work/large.json ;;
    dump) args=(dump "$work/large.qmp") small=(dump "$work/page.qmp") input=$work/large.qmp ;;
  esac
  : >"$work/ours" >"$work/copy"
  for run in 1 2 3 4 5; do
    measured "$cli" "${args[@]}" >>"$work/ours"
    cp "$work/out" "$work/written"
    measured cat "$work/written" >>"$work/copy"
  done
  base=$(measured "$cli" "${small[@]}" | awk '{ print $3 }')
  size=$(stat -c %s "$input")
  wall=$(column 1 <"$work/ours") catwall=$(column 1 <"$work/copy")
  cpu=$(column 2 <"$work/ours") catcpu=$(column 2 <"$work/copy")
  peak=$(awk '{ print $3 }' "$work/ours" | sort -n | tail -1)
  awk -v n="$command" -v size="$size" -v w="$wall" -v cw="$catwall" -v c="$cpu" -v cc="$catcpu" \
    -v peak="$peak" -v base="$base" 'BEGIN {
      limit = 3 * size / 1024 + base
      printf "%-12s %8.1f %9.1f %9.1f %7.2fx %8d %7d %6.2fx %6.1f %6.1f %6.1f %6s\n", n, size / 1048576, w, cw,
        (cw > 0 ? w / cw : 0), c, cc, (cc > 0 ? c / cc : 0), peak / 1024, base / 1024, limit / 1024,
        (peak <= limit ? "yes" : "no") }'
done
