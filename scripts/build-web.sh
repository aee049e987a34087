#!/usr/bin/env bash
# Builds the page into build/web/site with Debian's emscripten, and the
# browser tests' npm packages. Sourced by web.sh and test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emcc runs its JavaScript tools with the machine's node, which
# must find Debian's node modules (acorn) when it is not Debian's own node.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake --preset web >/dev/null
cmake --build --preset web -j 2
(cd web/tests && npm ci --no-audit --no-fund --silent)
