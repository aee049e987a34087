#!/usr/bin/env bash
# Builds everything and runs every test: native unit tests, the same under
# AddressSanitizer + UndefinedBehaviorSanitizer and under ThreadSanitizer,
# the page in headless chromium, the Python module, a short run of each
# fuzz target (clang, libFuzzer) from its seeds and regression inputs, then
# the Windows build under Wine (unit tests and end-to-end tests).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
jobs=$(nproc)

for preset in native native-asan native-tsan; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

echo "== web (headless chromium)"
scripts/build-web.sh
node --test --test-concurrency=1 web/tests/
# The Python module, against the native build above.
echo "== python"
scripts/python-tests.sh

echo "== fuzz"
rm -rf build/fuzz/test-corpus
scripts/fuzz.sh 30 build/fuzz/test-corpus

echo "== windows (under Wine)"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
# Stops the Wine server started below, before the display goes.
trap '[ -z "${VELLUMOX_WINESERVER:-}" ] || "$VELLUMOX_WINESERVER" -k 2>/dev/null || true' EXIT
source scripts/virtual-display.sh
source scripts/wine-prefix.sh
# One Wine server for all the tests, its services started up front: else
# every program under test starts a server of its own and waits seconds for
# it, and one that starts while the last one's server shuts down can fail.
# Started here, the services hold none of a test's output pipes open.
"$VELLUMOX_WINESERVER" -p </dev/null >/dev/null 2>&1 || true
"$VELLUMOX_WINE" wineboot </dev/null >/dev/null 2>&1 || true
ctest --preset windows
