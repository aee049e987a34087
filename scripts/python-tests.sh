#!/usr/bin/env bash
# Installs the Python module into build/python-venv the way a user would
# (Debian's Python, its packages visible, nothing downloaded) and runs its
# tests, which compare it with the native build's CLI.
set -euo pipefail
cd "$(dirname "$0")/.."
venv=build/python-venv
[ -x "$venv/bin/python" ] || /usr/bin/python3 -m venv --system-site-packages "$venv"
"$venv/bin/pip" install --quiet --no-index --no-build-isolation .
"$venv/bin/python" -m pytest -q -p no:cacheprovider python/tests
