#!/usr/bin/env bash
# Runs vellumox.exe on its built-in sample picture under Wine. With a
# display the window simply opens. Without one, a virtual display is
# started, the driver waits for the resistance, saves a screenshot to
# build/vellumox-sample.png, prints the status line and closes the program
# through its own close message; the exit code is the program's.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh

[ -f build/windows/CMakeCache.txt ] || cmake --preset windows >/dev/null
cmake --build --preset windows --target vellumox vellumox-e2e -j "$(nproc)" >/dev/null
exe=build/windows/app/vellumox.exe
driver=build/windows/tests/e2e/vellumox-e2e.exe

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  source scripts/wine-prefix.sh
  status=0
  "$VELLUMOX_WINE" "$exe" || status=$?
  echo "vellumox.exe exited with code $status"
  exit "$status"
fi

source scripts/virtual-display.sh
source scripts/wine-prefix.sh
status=0
"$VELLUMOX_WINE" "$driver" --run-sample "$exe" build/vellumox-sample.png || status=$?
# Let Wine's own processes end before the virtual display goes away.
"$VELLUMOX_WINESERVER" -w || true
exit "$status"
