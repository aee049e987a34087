#!/usr/bin/env bash
# Builds and runs the solver benchmark, writes docs/solver-times.md (the
# tables) and docs/solver-times.csv, and plots docs/solver-times.png.
# It takes well over ten minutes (the 4M-node pictures run once each for
# the slow solvers, the 16M ones once on two threads alone) and several GB
# of memory at a time; run it on an otherwise quiet machine, or the
# figures measure the neighbours.
#   scripts/bench.sh [BUILD_DIR]    (default: build/native, the native preset)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${1:-build/native}
if [ "$build" = build/native ]; then
  cmake --preset native >/dev/null
else
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELLUMOX_BENCH=ON >/dev/null
fi
cmake --build "$build" --target vellumox_bench -j "$(nproc)"
"$build/bench/vellumox_bench" --csv docs/solver-times.csv | tee docs/solver-times.md
scripts/bench-plot.sh
