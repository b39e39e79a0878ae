#!/usr/bin/env bash
# Configures the build tree (build/) once; later calls only rebuild what changed.
# Extra arguments go to CMake and win over the defaults below (e.g. -DORV_SANITIZE=thread
# for build-tsan/, scripts/configure-tsan.sh).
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
  # With clang, the CI build is the sanitized one: the address and undefined-behaviour
  # sanitizers in every object and libFuzzer's coverage hooks in the libraries, so that one
  # compile of the tree serves the tests, the demo (scripts/run.sh), the fuzz targets
  # (scripts/fuzz.sh) and the benchmarks' compile check. A second, plain compile cost CI as
  # much CPU again for no check the sanitized one lacks.
  # A compiler given (CXX, or as an argument) builds plain unless ORV_SANITIZE is given too:
  # GCC has no libFuzzer.
  sanitized=()
  given=""
  for a in "$@"; do
    case "$a" in -DCMAKE_CXX_COMPILER=*|-DCMAKE_CXX_COMPILER:*) given=1 ;; esac
  done
  if [ "${BUILD_TYPE:-CI}" = CI ] && [ -z "${CXX:-}" ] && [ -z "$given" ] && command -v clang++ >/dev/null 2>&1; then
    compiler=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
    sanitized=(-DORV_SANITIZE=address,undefined,fuzzer-no-link -DORV_FUZZ=ON)
  fi
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-CI}" "${launcher[@]}" "${compiler[@]}" \
    "${sanitized[@]}" "$@"
fi
