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
# Wine's server and services run for the whole of the tests, started here with no output of
# theirs: started by the first test, they would hold its output open, and ctest would wait on
# it. The prefix is made the first time, before the tests start in parallel.
[ -f "$WINEPREFIX/system.reg" ] || echo "Making the Wine prefix in $WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1 || true
wineboot </dev/null >/dev/null 2>&1 || true
stop_wine() { wineserver -k >/dev/null 2>&1 || true; }
trap stop_wine EXIT

status=0
ctest --test-dir "$build" --output-on-failure -j 2 || status=1
bash "$root/scripts/compare-exports.sh" "$linux_cli" "$build/cli/cubrik-cli.exe" || status=1
exit $status
