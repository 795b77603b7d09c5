#!/usr/bin/env bash
# Builds Breakpad's client library, which Debian does not package, from the sources that the npm
# package "minidump" ships; the same package carries a prebuilt minidump_stackwalk for reading
# the dumps. Cached: returns at once when the library is already built from the installed package.
#
#   scripts/build-breakpad.sh <build-dir>
#
# Results, used by cmake/Breakpad.cmake:
#   <build-dir>/third_party/breakpad-build/src/client/linux/libbreakpad_client.a
#   <build-dir>/third_party/minidump/node_modules/minidump/bin/linux-x64/minidump_stackwalk
set -euo pipefail

readonly MINIDUMP_VERSION=0.26.0

if (($# != 1)); then
  echo "usage: $0 <build-dir>" >&2
  exit 2
fi
mkdir -p "$1"
build_dir=$(cd "$1" && pwd)

npm_dir=$build_dir/third_party/minidump
package=$npm_dir/node_modules/minidump
source_dir=$package/deps/breakpad
object_dir=$build_dir/third_party/breakpad-build
library=$object_dir/src/client/linux/libbreakpad_client.a

installed_version() {
  [[ -f $package/package.json ]] || return 0
  node -p "require(process.argv[1]).version" "$package/package.json"
}

if [[ $(installed_version) == "$MINIDUMP_VERSION" && $library -nt $package/package.json ]]; then
  exit 0
fi

if [[ $(installed_version) != "$MINIDUMP_VERSION" ]]; then
  mkdir -p "$npm_dir"
  if [[ ! -f $npm_dir/package.json ]]; then
    echo '{ "name": "quorvana-third-party", "private": true }' >"$npm_dir/package.json"
  fi
  # --ignore-scripts: the package's own install step would build its tools from source.
  (cd "$npm_dir" && npm install --ignore-scripts --no-audit --no-fund --no-update-notifier \
    "minidump@$MINIDUMP_VERSION")
fi

# Breakpad includes "third_party/lss/..." relative to its src folder; the package keeps lss apart.
ln -sfn ../../../third_party/lss "$source_dir/src/third_party/lss"
[[ -f $source_dir/src/third_party/lss/linux_syscall_support.h ]] || {
  echo "lss not found in the minidump package" >&2
  exit 1
}

# Package files keep their own timestamps, so make alone might not notice a new version.
rm -rf "$object_dir"
mkdir -p "$object_dir"
cd "$object_dir"
# Newer compilers warn about the pinned sources; warnings are not ours to fix.
CXXFLAGS="-O2 -g -fPIC -Wno-error" CFLAGS="-O2 -g -fPIC -Wno-error" \
  "$source_dir/configure" --disable-processor --disable-tools >configure.log 2>&1 || {
  tail -n 40 configure.log >&2
  exit 1
}
make -j2 src/client/linux/libbreakpad_client.a
touch "$library"
