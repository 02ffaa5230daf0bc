#!/usr/bin/env bash
# The companion's start next to a Qt-Core-only program reading the same JSON
# (the anchor, bench/anchor_corejson.cpp): for each of the commands html,
# make, dump, styles and resources, nine runs of the command and of the
# anchor taken in turn, their median wall times, the ratio, and the number
# of shared libraries each loads (LD_DEBUG=libs).
# Usage: scripts/bench-cli.sh [CLI [ANCHOR]]
#        (default build/bin/velmora-cli and build/bench/anchor_corejson)
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-build/bin/velmora-cli}
anchor=${2:-build/bench/anchor_corejson}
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
