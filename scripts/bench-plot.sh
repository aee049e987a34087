#!/usr/bin/env bash
# Plots solve time against node count for every solver from the
# benchmark's CSV: docs/solver-times.csv -> docs/solver-times.png.
#   scripts/bench-plot.sh [CSV [PNG]]
set -euo pipefail
cd "$(dirname "$0")/.."
csv=${1:-docs/solver-times.csv}
png=${2:-docs/solver-times.png}
command -v gnuplot >/dev/null || { echo "gnuplot is missing: run scripts/install-deps.sh" >&2; exit 1; }

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# One file per solver and kind of point: measured blocks, strips, holes,
# walls and layouts, other measured pictures, estimated points (runs = 0,
# any family).
awk -F, -v dir="$data" 'NR > 1 && $7 > 0 {
  kind = ($6 == 0) ? "estimated" : ($2 ~ /^(block|strip|holes|walls|layout)$/) ? $2 : "other"
  print $3, $7 > (dir "/" $5 "-" kind ".dat")
}' "$csv"
for f in "$data"/*.dat; do sort -n -o "$f" "$f"; done

series() {  # solver colour
  local s=$1 c=$2 out=""
  [ -s "$data/$s-block.dat" ] && out+="'$data/$s-block.dat' with linespoints lw 2 pt 7 ps 1.2 lc rgb '$c' title '$s',"
  [ -s "$data/$s-strip.dat" ] && out+="'$data/$s-strip.dat' with linespoints lw 2 dt 2 pt 9 ps 1.3 lc rgb '$c' notitle,"
  [ -s "$data/$s-holes.dat" ] && out+="'$data/$s-holes.dat' with linespoints lw 2 dt 3 pt 13 ps 1.3 lc rgb '$c' notitle,"
  [ -s "$data/$s-walls.dat" ] && out+="'$data/$s-walls.dat' with linespoints lw 2 dt 4 pt 11 ps 1.3 lc rgb '$c' notitle,"
  [ -s "$data/$s-layout.dat" ] && out+="'$data/$s-layout.dat' with linespoints lw 2 dt 5 pt 3 ps 1.3 lc rgb '$c' notitle,"
  [ -s "$data/$s-other.dat" ] && out+="'$data/$s-other.dat' with points pt 5 ps 1.1 lc rgb '$c' notitle,"
  [ -s "$data/$s-estimated.dat" ] && out+="'$data/$s-estimated.dat' with points pt 6 ps 1.6 lw 2 lc rgb '$c' notitle,"
  printf '%s' "$out"
}
plots="$(series sparse-1t '#d62728')$(series sparse-2t '#ff9896')$(series exact '#9467bd')$(series literal '#444444')"
plots+="$(series lapack-dgbsv '#1f77b4')$(series cholmod '#2ca02c')$(series boomeramg '#ff7f0e')"

gnuplot <<GP
set terminal pngcairo size 960,640 font ',11'
set output '$png'
set title "Solve time, grid to hand-over (one thread but sparse-2t)\nsolid: blocks 5:4 (16M: 1:1), dashed: strips 3:1, dotted: holes, dash-dot: walls, dash-dot-dot: layout\nsquares: sample, meander, pieces; open circles: literal, estimated"
set logscale xy
set xrange [500:25000000]
set xlabel 'conducting squares (nodes)'
set ylabel 'median wall time (s)'
set format y '10^{%L}'
set format x '%.0s%c'
set grid xtics ytics mxtics mytics lc rgb '#dddddd'
set key top left
plot ${plots%,}
GP
echo "wrote $png"
