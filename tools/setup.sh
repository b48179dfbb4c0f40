#!/usr/bin/env bash
# Shared set-up for ./play and ./test: installs the Debian packages the build needs
# (only those missing), then configures and builds into the given build folder.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libpng-dev libx11-dev
  libbox2d-dev libsqlite3-dev libvorbis-dev libogg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-bin fonts-urw-base35 fonts-league-spartan fonts-liberation2
  xvfb xdotool x11-utils imagemagick sqlite3 clang-format
)

tumbix_install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# tumbix_build BUILD_DIR [extra cmake args...]
tumbix_build() {
  local dir="$1"; shift
  cmake -S "$TUMBIX_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}
