#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite. Extra arguments go to ctest
# (for example: -L unit, -R tst_settings).
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${QUORVANA_BUILD_DIR:-$top/build}

"$top/scripts/build.sh"
cd "$build_dir"
ctest --output-on-failure --timeout 300 -j2 "$@" </dev/null
