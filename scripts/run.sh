#!/usr/bin/env bash
# Installs what is missing, builds, starts the stand-in service on loopback and opens the client
# on it. The stand-in stops when the client ends.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${QUORVANA_BUILD_DIR:-$top/build}

"$top/scripts/build.sh"

port=$(sed -n 's/^QUORVANA_STANDIN_PORT:STRING=//p' "$build_dir/CMakeCache.txt")
output=$(mktemp)
"$build_dir/bin/quorvana-standin" --port "$port" >"$output" &
standin=$!
trap 'kill "$standin" 2>/dev/null || true; rm -f "$output"' EXIT
# The stand-in says when it listens; the client must not start before that.
for _ in $(seq 100); do
  grep -q '^listening on' "$output" && break
  if ! kill -0 "$standin" 2>/dev/null; then
    echo "The stand-in service could not start on port $port (is another one running?)." >&2
    exit 1
  fi
  sleep 0.1
done

"$build_dir/bin/Quorvana" "$@"
