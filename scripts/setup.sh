#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, then configures and builds Quenvar in build/.
# Sourced by app.sh and test.sh; the only place that installs packages.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# QUENVAR_SANITIZE=1 builds with the address and undefined-behaviour sanitizers, in a folder of
# its own so the plain build stays as it is.
SANITIZE="${QUENVAR_SANITIZE:-0}"
if [ "$SANITIZE" = 1 ]; then
  BUILD_DIR="${QUENVAR_BUILD_DIR:-$ROOT/build-sanitize}"
  SANITIZE_FLAG=ON
else
  BUILD_DIR="${QUENVAR_BUILD_DIR:-$ROOT/build}"
  SANITIZE_FLAG=OFF
fi

PACKAGES=(
  build-essential clang libclang-rt-dev cmake ninja-build pkg-config ccache curl lld lld-15 python3
  qt6-base-dev qt6-base-dev-tools qt6-connectivity-dev qt6-positioning-dev qt6-multimedia-dev
  qt6-svg-dev qt6-httpserver-dev qt6-websockets-dev qt6-l10n-tools qt6-translations-l10n qt6-qpa-plugins
  libsqlite3-dev libmicrohttpd-dev libplist-dev libfontconfig-dev libdbus-1-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-wqy-microhei fonts-noto-color-emoji ffmpeg
  xvfb xauth qt6-translations-l10n
  dbus-daemon
)

# The package check is skipped when the list and the system's package database are as they were
# at the last check that found everything installed.
mkdir -p "$BUILD_DIR"
PACKAGES_STAMP="$BUILD_DIR/.quenvar-packages"
packages_state="${PACKAGES[*]} $(stat -c %Y /var/lib/dpkg/status 2>/dev/null || echo none)"
if [ "$(cat "$PACKAGES_STAMP" 2>/dev/null)" != "$packages_state" ]; then
  missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  echo "${PACKAGES[*]} $(stat -c %Y /var/lib/dpkg/status 2>/dev/null || echo none)" > "$PACKAGES_STAMP"
fi

JOBS="${QUENVAR_JOBS:-$(nproc)}"
# A new build folder compiles with Clang, which builds this project in about half of GCC's time;
# an existing one keeps the compiler it was made with. GCC builds it too (CC=gcc CXX=g++).
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ] && [ -z "${CXX:-}" ] && command -v clang++ >/dev/null; then
  export CC=clang CXX=clang++
fi
# Configuring again is needed only for new options: Ninja re-runs CMake by itself when a CMake
# file or a globbed folder changes.
CONFIGURE=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DQUENVAR_SANITIZE="$SANITIZE_FLAG")
CONFIGURE_STAMP="$BUILD_DIR/.quenvar-configure"
if [ ! -f "$BUILD_DIR/build.ninja" ] || [ "$(cat "$CONFIGURE_STAMP" 2>/dev/null)" != "${CONFIGURE[*]}" ]; then
  rm -f "$CONFIGURE_STAMP"
  cmake -S "$ROOT" -B "$BUILD_DIR" "${CONFIGURE[@]}" >/dev/null
  echo "${CONFIGURE[*]}" > "$CONFIGURE_STAMP"
fi
# QUENVAR_BUILD_TARGETS names the targets to build (app.sh: the app and the dev server); all
# when unset.
read -r -a TARGETS <<< "${QUENVAR_BUILD_TARGETS:-}"
cmake --build "$BUILD_DIR" --parallel "$JOBS" ${TARGETS[@]+--target "${TARGETS[@]}"}
