#!/usr/bin/env bash
# Runs a Windows program under Wine with the build's own prefix; the caller
# (test.sh) provides DISPLAY.
set -euo pipefail
source "$(dirname "$0")/../scripts/wine-prefix.sh"
exec "$VELLUMOX_WINE" "$@"
