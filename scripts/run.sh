#!/usr/bin/env bash
# Starts the desktop program; without a display, says so and shows the command-line tool instead.
set -euo pipefail
build=${1:-build}
if [ -x "$build/host/cubrik" ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
    exec "$build/host/cubrik"
  fi
  echo "No display to open the window on (try: xvfb-run -a $build/host/cubrik)." >&2
fi
exec "$build/cli/cubrik-cli" segments examples/hall.cubrik
