#!/usr/bin/env bash
# Compares what two builds of the companion print for html and dump: the
# seed templates, with and without the logo and with a style, the JSON each
# dump gives read back by html --json, and generated large pages
# (scripts/make-large-page.py). Prints each case that differs; exits 1 if any.
# Usage: scripts/compare-cli.sh OLD_CLI NEW_CLI [BLOCKS]
set -euo pipefail
cd "$(dirname "$0")/.."
old=$1
new=$2
blocks=${3:-100000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
styles=resources/seed/Styles.data
differ=0
cases=0

# Runs one case with both programs; the outputs and the exit codes must match.
same() {
  local name=$1
  shift
  local rc_old=0 rc_new=0
  "$old" "$@" >"$work/old.out" 2>"$work/old.err" || rc_old=$?
  "$new" "$@" >"$work/new.out" 2>"$work/new.err" || rc_new=$?
  cases=$((cases + 1))
  if [[ $rc_old != "$rc_new" ]] || ! cmp -s "$work/old.out" "$work/new.out" \
    || ! cmp -s "$work/old.err" "$work/new.err"; then
    echo "differs: $name"
    differ=1
  fi
}

python3 scripts/make-large-page.py "$blocks" >"$work/large.json"
"$new" make "$work/large.qmp" <"$work/large.json"
documents=("$work/large.qmp")
for template in resources/seed/template/*.qmt; do
  documents+=("$template")
done
for document in "${documents[@]}"; do
  label=$(basename "$document")
  same "dump $label" dump "$document"
  same "html $label" html "$document" --home "$work/home"
  same "html --no-logo $label" html "$document" --no-logo --home "$work/home"
  same "html --style $label" html "$document" --styles "$styles" --style "Blue Sky"
  "$new" dump "$document" >"$work/page.json"
  same "html --json $label" html --json "$work/page.json" --styles "$styles"
done
same "html --json large.json" html --json "$work/large.json" --styles "$styles"
# A fault is reported alike.
printf '{"Blocks": [{"Kind": "Paragraph", "Text": 3}], "Extra": 1}' >"$work/bad.json"
same "html --json bad.json" html --json "$work/bad.json"
head -c 5000 "$work/large.qmp" >"$work/cut.qmp"
same "dump cut.qmp" dump "$work/cut.qmp"
same "html cut.qmp" html "$work/cut.qmp"
echo "$cases cases compared, $([[ $differ == 0 ]] && echo "all the same" || echo "some differ")"
exit $differ
