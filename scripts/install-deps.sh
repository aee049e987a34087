#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for building, running and
# testing Vellumox. As root it uses apt; otherwise it prints the apt line.
set -euo pipefail
# Build and unit tests; the Windows cross build; Wine on a virtual display
# (xdpyinfo from x11-utils); the benchmark's peers and plot; clang with
# libFuzzer and the sanitizer run-times for the fuzz targets.
packages=(
  cmake g++ make libgtest-dev libstb-dev
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine64 xvfb x11-utils
  liblapacke-dev libopenblas-dev libsuitesparse-dev libhypre-dev libopenmpi-dev gnuplot-nox pkg-config
  clang-14 libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
