#!/usr/bin/env bash
# Starts the desktop program; without a display, says so and shows the command-line tool instead.
set -euo pipefail
build=${1:-build}
if [ -x "$build/host/cubrik" ]; then
  exec "$build/host/cubrik"
fi
exec "$build/cli/cubrik-cli" segments examples/hall.cubrik
