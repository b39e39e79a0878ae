#!/usr/bin/env bash
# Configures the build tree (build/) once; later calls only rebuild what changed.
# Extra arguments go to CMake (e.g. -DORV_SANITIZE=address,undefined for a second folder).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
if [ ! -f "$build/build.ninja" ]; then
  launcher=()
  if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-CI}" "${launcher[@]}" "$@"
fi
