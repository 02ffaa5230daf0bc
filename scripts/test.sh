#!/usr/bin/env bash
# Installs what is missing, builds (a first build with warnings as errors),
# runs every test, then makes the Debian package and checks it
# (scripts/check-package.sh).
# The tests that need X11 windows (tests/*/x11) each start an Xvfb of their
# own (tests/support/run-under-xvfb.sh, bounded in time); without one they
# are reported skipped, with the reason below.
set -euo pipefail
cd "$(dirname "$0")/.."
VELMORA_WERROR=${VELMORA_WERROR:-ON} scripts/setup.sh
cd build
status=0
ctest --output-on-failure --timeout 600 -j "$(nproc)" || status=$?
grep -h '^SKIP: ' Testing/Temporary/LastTest.log 2>/dev/null | sort -u || true
cd ..
scripts/check-package.sh || status=1
exit "$status"
