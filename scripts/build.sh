#!/usr/bin/env bash
# Installs what is missing, then builds everything into build/ (or $QUORVANA_BUILD_DIR).
# Incremental and ccache-backed, so a second run only rebuilds what changed.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${QUORVANA_BUILD_DIR:-$top/build}

"$top/scripts/install-deps.sh"
"$top/scripts/build-breakpad.sh" "$build_dir"

cmake_args=(-S "$top" -B "$build_dir" -DCMAKE_BUILD_TYPE="${QUORVANA_BUILD_TYPE:-RelWithDebInfo}")
if [[ ${QUORVANA_SANITIZE:-0} == 1 ]]; then
  cmake_args+=(-DQUORVANA_SANITIZE=ON)
fi
cmake "${cmake_args[@]}" >/dev/null
cmake --build "$build_dir" -j2
