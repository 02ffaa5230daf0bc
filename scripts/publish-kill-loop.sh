#!/usr/bin/env bash
# Kills `velmora-cli publish` at random moments and checks that the server
# never holds half a page.
#
#   scripts/publish-kill-loop.sh [ROUNDS] [BUILD_DIR]   (defaults: 70, build)
#
# Two versions of one page, each with pictures of its own and pictures both
# share, the two pages of the same size, go in turn to the test FTP server
# (tests/support/ftptestserver.py on 127.0.0.1). Each publish is killed
# (SIGKILL) after a random delay between nothing and a little more than a
# whole publish takes. After every kill the server must hold one version of
# the page or the other, byte for byte, and every picture that version shows,
# byte for byte. Every fifth round, and at the end, a publish runs to its end:
# then the server holds that version and no file on its way is left anywhere.
# Prints one line per round and a summary; exits 1 at the first fault.
set -euo pipefail
cd "$(dirname "$0")/.."
kills=${1:-70}
build=${2:-build}
cli="$PWD/$build/bin/velmora-cli"
[[ -x "$cli" ]] || { echo "no $cli: build velmora-cli first" >&2; exit 2; }

work=$(mktemp -d)
server_pid=""
cleanup() {
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/server" "$work/home" "$work/A" "$work/B"
/usr/bin/python3 tests/support/ftptestserver.py --root "$work/server" --user web --password pass >"$work/server.out" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
  grep -q '^PORT ' "$work/server.out" 2>/dev/null && break
  sleep 0.1
done
port=$(sed -n 's/^PORT //p' "$work/server.out")
[[ -n "$port" ]] || { echo "the FTP server did not start" >&2; exit 2; }

home=(--home "$work/home" --settings "$work/settings.ini")
echo pass | "$cli" server add Local --address "127.0.0.1:$port" --directory www/site --user web \
  --password-stdin "${home[@]}" >/dev/null

# The pictures: six of each version's own, three shared, 150 to 400 KB.
graphics="$work/home/HTMLFiles/graphics"
mkdir -p "$graphics"
for name in a1 a2 a3 a4 a5 a6 b1 b2 b3 b4 b5 b6 s1 s2 s3; do
  head -c $(( (RANDOM % 250 + 150) * 1024 )) /dev/urandom >"$graphics/$name.jpg"
done
filler=$(head -c 200000 /dev/zero | tr '\0' 'x')
for version in A B; do
  own=$(echo "$version" | tr 'AB' 'ab')
  blocks="{\"Kind\": \"Heading\", \"Text\": \"Version $version\"}"
  blocks+=", {\"Kind\": \"Paragraph\", \"Text\": \"$filler\"}"
  for name in ${own}1 ${own}2 ${own}3 ${own}4 ${own}5 ${own}6 s1 s2 s3; do
    blocks+=", {\"Kind\": \"Image\", \"FileName\": \"graphics\\\\$name.jpg\"}"
  done
  echo "{\"PageTitle\": \"Kill loop\", \"Blocks\": [$blocks]}" | "$cli" make "$work/$version/Page.qmp"
done

site="$work/server/www/site"
publish() { "$cli" publish "$work/$1/Page.qmp" --server Local --no-logo --timeout 10 "${home[@]}" "${@:2}"; }

# The page each version sends and the pictures it shows, as the server
# keeps them (LF line ends: the page goes as text).
for version in A B; do
  publish "$version" >"$work/full-$version.out" || { cat "$work/full-$version.out"; exit 1; }
  tr -d '\r' <"$site/Page.html" >"$work/page-$version.html"
  grep -o 'graphics/[a-z0-9]*\.jpg' "$work/page-$version.html" | sort -u >"$work/pictures-$version"
done
cmp -s "$work/page-A.html" "$work/page-B.html" && { echo "the two versions are the same page" >&2; exit 2; }
echo "page sizes: A $(stat -c %s "$work/page-A.html"), B $(stat -c %s "$work/page-B.html") bytes;" \
  "pictures: $(du -sk "$graphics" | cut -f1) KB"

# A whole publish of each version, sending every file, for the random delays.
start=$(date +%s%N)
publish A --all >/dev/null
whole_ms=$(( ($(date +%s%N) - start) / 1000000 ))
echo "a whole publish with every file takes $whole_ms ms; kills come between 0 and $(( whole_ms * 6 / 5 )) ms"

# Which version the server holds, whole with its pictures; "none" otherwise.
held_version() {
  local version
  for version in A B; do
    if tr -d '\r' <"$site/Page.html" | cmp -s - "$work/page-$version.html"; then
      while read -r picture; do
        cmp -s "$site/$picture" "$work/home/HTMLFiles/$picture" || { echo "none: $picture"; return; }
      done <"$work/pictures-$version"
      echo "$version"
      return
    fi
  done
  echo "none: page"
}

leftovers() { find "$work/server" -name '*.velmora-part*' | sed "s|$work/server/||"; }

current=A
held_counts=(0 0)
killed=0
for round in $(seq "$kills"); do
  next=$([[ $current == A ]] && echo B || echo A)
  delay_ms=$(( RANDOM * 32768 + RANDOM ))
  delay_ms=$(( delay_ms % (whole_ms * 6 / 5 + 1) ))
  # An unchanged page would send nothing: every other round sends every file.
  extra=()
  (( round % 2 == 0 )) && extra=(--all)
  # Started straight from here, not through publish(): a function put in
  # the background is a subshell of its own, and killing it would leave the
  # upload running.
  "$cli" publish "$work/$next/Page.qmp" --server Local --no-logo --timeout 10 "${home[@]}" "${extra[@]}" \
    >/dev/null 2>&1 &
  pid=$!
  sleep "$(awk "BEGIN { print $delay_ms / 1000 }")"
  if kill -9 "$pid" 2>/dev/null; then
    outcome="killed"
    killed=$(( killed + 1 ))
  else
    outcome="had ended"
  fi
  wait "$pid" 2>/dev/null || true
  held=$(held_version)
  printf 'round %3d: %s -> %s after %4d ms, %s; server holds %s\n' "$round" "$current" "$next" "$delay_ms" "$outcome" "$held"
  [[ $held == A || $held == B ]] || { echo "FAULT: the server holds no whole page" >&2; exit 1; }
  [[ $held == A ]] && held_counts[0]=$(( held_counts[0] + 1 )) || held_counts[1]=$(( held_counts[1] + 1 ))
  current=$held
  if (( round % 5 == 0 )); then
    publish "$next" >/dev/null || { echo "FAULT: a whole publish failed" >&2; exit 1; }
    [[ $(held_version) == "$next" ]] || { echo "FAULT: after a whole publish the server does not hold $next" >&2; exit 1; }
    left=$(leftovers)
    [[ -z "$left" ]] || { echo "FAULT: files on their way left after a whole publish: $left" >&2; exit 1; }
    current=$next
  fi
done
publish A >/dev/null
[[ $(held_version) == A && -z $(leftovers) ]] || { echo "FAULT: the last publish did not leave A, clean" >&2; exit 1; }
echo "summary: $kills rounds, $killed publishes killed while running; after each round the server held a" \
  "whole page with its pictures (A ${held_counts[0]} times, B ${held_counts[1]} times); no file on its way" \
  "was left after a whole publish"
