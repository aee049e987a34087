#!/usr/bin/env bash
# Builds the page (installing what is missing) and serves it on 127.0.0.1.
#   ./web.sh [PORT]     (default 8080)
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build-web.sh
exec node web/serve.mjs build/web/site "${1:-8080}"
