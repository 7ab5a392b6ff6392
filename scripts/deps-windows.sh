#!/usr/bin/env bash
# Installs what the Windows cross-build and its tests under Wine need, when some is missing:
# the MinGW-w64 compiler (posix threads, for std::thread and std::mutex), zlib built for it,
# GoogleTest's sources (built for the target by the build itself) and Wine; for comparing
# exports, a Linux cubrik-cli (zlib) and the random levels' maker (Python).
# As root it runs apt-get; otherwise it names what to install and fails.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
  nlohmann-json3-dev zlib1g-dev googletest python3
  wine wine64
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
