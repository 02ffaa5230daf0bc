#!/usr/bin/env bash
# Installs what is missing, builds, and starts Quomar Velmora.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  cat >&2 <<'MSG'
There is no display to show the program on (neither DISPLAY nor WAYLAND_DISPLAY is set).
Start it inside a virtual display instead:
    xvfb-run -a -s "-screen 0 1024x768x24" scripts/run.sh
or, to look at one stage without any display:
    build/bin/velmora --screenshot stage.png --stage 1
MSG
  exit 1
fi
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}"
[[ $(id -u) -eq 0 ]] && export QTWEBENGINE_DISABLE_SANDBOX=1
exec build/bin/velmora "$@"
