#!/usr/bin/env bash
# Configures the build tree (build/) once; later calls only rebuild what changed.
# Extra arguments go to CMake (e.g. -DORV_SANITIZE=address,undefined for a second folder).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
if [ ! -f "$build/build.ninja" ]; then
  launcher=()
  if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache); fi
  # The CI build type (the test command's) compiles with clang where it is installed: a third
  # less CPU than GCC on the same sources and flags, with the tests as fast. The other build
  # types (Release, for benchmark figures) keep the system's compiler, GCC, so that both
  # compilers keep compiling the tree. CXX, or a compiler given as an argument, still wins.
  compiler=()
  if [ "${BUILD_TYPE:-CI}" = CI ] && [ -z "${CXX:-}" ] && command -v clang++ >/dev/null 2>&1; then
    compiler=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
  fi
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-CI}" "${launcher[@]}" "${compiler[@]}" "$@"
fi
