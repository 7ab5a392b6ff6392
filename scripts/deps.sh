#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when some are missing.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libqt6openglwidgets6 libqt6test6
  qt6-httpserver-dev qt6-websockets-dev
  libgl-dev libgl1-mesa-dri mesa-utils xvfb xauth
  nlohmann-json3-dev zlib1g-dev libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  unzip python3 minisign
)
exec bash "$(dirname "$0")/install-missing.sh" "${PACKAGES[@]}"
