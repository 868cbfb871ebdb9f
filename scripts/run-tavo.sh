#!/usr/bin/env bash
# Starts Tavo; without a display it starts a virtual one so `make run` works anywhere.
set -euo pipefail
exe=$1; shift
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found: starting Tavo under Xvfb on :99"
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$exe" "$@"
fi
exec "$exe" "$@"
