#!/usr/bin/env bash
# Builds the server, the tests and the fuzz targets with clang under the address and
# undefined-behaviour sanitizers into build-sanitizers/ (scripts/configure-sanitizers.sh) and
# runs every test there through CTest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${SANITIZERS_BUILD_DIR:-$root/build-sanitizers}"
"$root/scripts/install-deps.sh"
# A clone in another folder still hits the compiler cache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
SANITIZERS_BUILD_DIR="$build" "$root/scripts/configure-sanitizers.sh"
# Any report fails the test that caused it (the build also runs each binary to list its tests).
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
