#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks for building, running and
# testing Vellumox. As root it uses apt; otherwise it prints the apt line.
set -euo pipefail
# Build and unit tests; the Windows cross build; Wine on a virtual display
# (xdpyinfo from x11-utils); the benchmark's peers and plot; the page:
# emscripten, node and npm for its tests, chromium to run them; clang with
# libFuzzer and the sanitizer run-times for the fuzz targets.
packages=(
  cmake g++ make libgtest-dev libstb-dev
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine64 xvfb x11-utils
  liblapacke-dev libopenblas-dev libsuitesparse-dev libhypre-dev libopenmpi-dev gnuplot-nox pkg-config
  emscripten chromium
  clang-14 libclang-rt-14-dev
)
# node and npm: whichever the machine has, else Debian's.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
# The Python module: its build, a venv for it, its tests, the example's
# plot and the benchmark's SciPy peer (all Debian's, nothing from PyPI).
packages+=(
  python3-dev python3-venv python3-pip python3-setuptools pybind11-dev python3-pybind11
  python3-numpy python3-pytest python3-matplotlib python3-scipy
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
