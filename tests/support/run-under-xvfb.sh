#!/usr/bin/env bash
# Runs one test program under an X server of its own (Xvfb), for the tests
# that need real X11 windows:  run-under-xvfb.sh PROGRAM [ARGS...]
# The server picks a free display itself, so several runs can go at once.
# Exits 77 (a skipped test for CTest) when no X server can be started.
set -u

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIP: Xvfb is not installed (package xvfb); the X11 tests cannot run."
    exit 77
fi

work=$(mktemp -d)
xvfb_pid=
test_pid=
cleanup() {
    for pid in $test_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# The server writes its display number to descriptor 3 once it accepts
# clients; give it ten seconds.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
display=$(tr -dc '0-9' <"$work/display")
if [ -z "$display" ]; then
    echo "SKIP: no X server could be started (Xvfb said: $(tail -n 3 "$work/xvfb.log" | tr '\n' ' '))"
    exit 77
fi

export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
# The test gets 280 seconds, less than CTest allows it, so that the server
# is always stopped here. It runs in the background so that a TERM from
# outside is acted on at once.
timeout --kill-after=10 280 "$@" &
test_pid=$!
wait "$test_pid"
status=$?
test_pid=
exit "$status"
