#!/usr/bin/env bash
# Builds and runs the pixel-model study: writes docs/pixel-model.md (the
# tables) and plots docs/pixel-model.png (relative error against width).
# About a minute; the w = 512 step peaks at 2.1 GB.
#   scripts/pixel-model.sh [WIDTH...]    (default 4 8 ... 512)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset native >/dev/null
cmake --build build/native --target vellumox_pixel_model -j 2

data=$(mktemp)
trap 'rm -f "$data"' EXIT
{
  echo "# How accurate the pixel model is"
  echo
  echo "Written by \`scripts/pixel-model.sh\` ($(git rev-parse --short HEAD))."
  echo
  nice build/native/bench/vellumox_pixel_model --data "$data" "$@"
} >docs/pixel-model.md.new
mv docs/pixel-model.md.new docs/pixel-model.md

gnuplot <<GP
set terminal pngcairo size 800,560 font ',11'
set output 'docs/pixel-model.png'
set title "Pixel model against the continuous sheet"
set logscale xy 2
set logscale y 10
set xlabel 'strip width w (pixels across)'
set ylabel '|relative error|'
set format y '10^{%L}'
set grid xtics ytics mytics lc rgb '#dddddd'
set key top right
set arrow from graph 0, first 0.01 to graph 1, first 0.01 nohead dt 2 lc rgb '#888888'
set arrow from graph 0, first 0.001 to graph 1, first 0.001 nohead dt 2 lc rgb '#888888'
set label '1 %' at graph 0.02, first 0.012 tc rgb '#666666'
set label '0.1 %' at graph 0.02, first 0.0012 tc rgb '#666666'
plot '$data' using 1:2 with linespoints lw 2 pt 7 lc rgb '#d62728' title 'bend: corner square (1 - 2 ln2 / pi)', \
     '$data' using 1:3 with linespoints lw 2 pt 9 lc rgb '#1f77b4' title 'step w to 2w, one side', \
     '$data' using 1:4 with linespoints lw 2 pt 5 lc rgb '#2ca02c' title 'square, corner contacts (ln 2 / pi)'
GP
echo "wrote docs/pixel-model.md and docs/pixel-model.png"
