#!/usr/bin/env bash
# Installs what the Windows cross-build and its tests under Wine need, when some is missing:
# the MinGW-w64 compiler (posix threads, for std::thread and std::mutex), zlib built for it,
# GoogleTest's sources (built for the target by the build itself) and Wine; for comparing
# exports, a Linux cubrik-cli (zlib) and the random levels' maker (Python).
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
  nlohmann-json3-dev zlib1g-dev googletest python3
  wine wine64
)
exec bash "$(dirname "$0")/install-missing.sh" "${PACKAGES[@]}"
