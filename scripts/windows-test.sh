#!/usr/bin/env bash
# Runs the Windows build's tests under Wine, then checks that the Windows cubrik-cli writes the
# same bytes as the Linux one.
#   windows-test.sh WINDOWS_BUILD LINUX_CLI
set -euo pipefail
build=$(cd "$1" && pwd)
linux_cli=$2
root=$(cd "$(dirname "$0")/.." && pwd)

# A Wine of its own, in the build folder; no window is ever needed for console programs.
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
unset DISPLAY
# Made once, before the tests start in parallel and would each try to make it.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making the Wine prefix in $WINEPREFIX"
  wineboot --init >/dev/null 2>&1 || true
fi
wineserver -p >/dev/null 2>&1 || true
stop_wine() { wineserver -k >/dev/null 2>&1 || true; }
trap stop_wine EXIT

status=0
ctest --test-dir "$build" --output-on-failure -j 2 || status=1
bash "$root/scripts/compare-exports.sh" "$linux_cli" "$build/cli/cubrik-cli.exe" || status=1
exit $status
