#!/usr/bin/env bash
# Sets up, builds and starts the player (./build.sh run) or runs every test (./build.sh test).
# On a fresh Debian 12 machine this is all that is needed: missing packages are installed
# with apt-get (through sudo when not root).
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-image-formats-plugins
  libmpg123-dev libsdl2-dev libgl-dev fonts-liberation libgtest-dev libgmock-dev
  libbenchmark-dev libtag1-dev lame python3-pyftpdlib xvfb xdotool x11-apps imagemagick
  clang-14 libfuzzer-14-dev libclang-rt-14-dev)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {  # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}

case "${1:-run}" in
  run)
    install_packages
    build build
    exec build/program/cantovia
    ;;
  test)
    install_packages
    build build
    (cd build && ctest --output-on-failure -j"$(nproc)")
    ;;
  *)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac
