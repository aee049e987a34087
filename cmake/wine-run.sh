#!/usr/bin/env bash
# Runs a Windows program under Wine with the build's own prefix.
# The caller (test.sh) provides DISPLAY and the prefix (scripts/wine-prefix.sh);
# VELLUMOX_WINEPREFIX overrides it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${VELLUMOX_WINEPREFIX:-${WINEPREFIX:-$here/build/windows/wineprefix}}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
exec "$wine" "$@"
