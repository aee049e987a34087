#!/usr/bin/env bash
# Runs one of the benchmark's pictures (default block-16M, 4000 x 4000
# squares) through the command-line program, natively and as the Windows
# build under Wine, with the sparse engine on two threads, and prints each
# one's wall time (the whole process, and the analysis as the CLI reports
# it), peak resident memory and resistance. The two resistances must be the
# same digits: the engine's bits are the same on both. Like scripts/bench.sh
# it measures the machine: run it on a quiet one.
#   scripts/bench-wine.sh [PICTURE]
set -euo pipefail
cd "$(dirname "$0")/.."
picture=${1:-block-16M}
scripts/install-deps.sh
cmake --preset native >/dev/null
cmake --build build/native --target vellumox_bench vellumox-cli -j "$(nproc)" >/dev/null
[ -f build/windows/CMakeCache.txt ] || cmake --preset windows >/dev/null
cmake --build --preset windows --target vellumox-cli -j "$(nproc)" >/dev/null

# A relative path: the same file for both programs, no drive letter needed.
work=$(mktemp -d build/windows/bench-wine.XXXXXX)
trap 'rm -rf "$work"' EXIT
bmp="$work/$picture.bmp"
build/native/bench/vellumox_bench --write-bmp "$picture" "$bmp"

source scripts/wine-prefix.sh
# Wine's server starts with the first program; not part of the figures.
"$VELLUMOX_WINE" build/windows/cli/vellumox-cli.exe --json >/dev/null

field() {  # name json
  sed -n "s/.*\"$1\":\([^,}]*\).*/\1/p" <<<"$2" | tr -d '"'
}

# run LABEL COMMAND...: prints the figures, echoes the resistance to fd 3.
run() {
  local label=$1
  shift
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" "$bmp" --json --solver sparse --threads 2 >"$work/json"
  local wall kib json
  read -r wall kib <"$work/time"
  json=$(cat "$work/json")
  printf '%-14s %s: %s nodes, process %s s, analysis %s s, peak RSS %s MiB, resistance %s\n' "$label" \
    "$picture" "$(field nodes "$json")" "$wall" "$(field seconds "$json")" "$((kib / 1024))" \
    "$(field resistance "$json")"
  field resistance "$json" >&3
}

exec 3>"$work/native"
run native build/native/cli/vellumox-cli
exec 3>"$work/wine"
run "Windows, Wine" "$VELLUMOX_WINE" build/windows/cli/vellumox-cli.exe
exec 3>&-
"$VELLUMOX_WINESERVER" -w || true
if ! cmp -s "$work/native" "$work/wine"; then
  echo "RESISTANCES DIFFER" >&2
  exit 1
fi
