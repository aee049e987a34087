#!/usr/bin/env bash
# Builds the fuzz preset and runs each libFuzzer target for SECONDS
# (default 600), one after the other at low priority, from the seeds, the
# regression inputs in fuzz/regressions and the corpus kept in CORPUS
# (default build/fuzz/corpus; new inputs are added there). Fails if a
# target crashes; the crashing input is left in build/fuzz/artifacts.
#
#   scripts/fuzz.sh [SECONDS] [CORPUS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
corpus=${2:-build/fuzz/corpus}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 2
mkdir -p build/fuzz/artifacts
for target in picture engines; do
  echo "== fuzz_$target: $seconds s"
  mkdir -p "$corpus/$target"
  inputs=("$corpus/$target")
  for dir in "fuzz/regressions/$target" "build/fuzz/fuzz/seeds/$target"; do
    [ -d "$dir" ] && inputs+=("$dir")
  done
  # The engines target reads no more than a width byte and 256 pixels.
  options=()
  [ "$target" = engines ] && options+=(-max_len=257)
  # -timeout: the largest picture the targets accept takes about a second.
  status=0
  nice -n 10 "build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
    "${options[@]}" \
    -artifact_prefix="build/fuzz/artifacts/$target-" "${inputs[@]}" 2>&1 |
    sed -u -E '/^#[0-9]+[[:space:]]+(NEW|REDUCE)/d' || status=$?
  if [ "$status" -ne 0 ]; then
    echo "fuzz_$target failed ($status); the input is in build/fuzz/artifacts" >&2
    exit 1
  fi
done
