#!/usr/bin/env bash
# Configures the sanitizer build folder (build-sanitizers/, or $SANITIZERS_BUILD_DIR): clang,
# the address and undefined-behaviour sanitizers, and libFuzzer's coverage hooks compiled into
# every object, so that the tests (scripts/test-sanitizers.sh) and the fuzz targets
# (scripts/fuzz.sh) share one compile of the tree. The benchmarks are left out.
# Unoptimised: with the instrumentation, optimising the record tables' per-key templates took
# about half of clang's time, while the tests run a minute or two either way.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${SANITIZERS_BUILD_DIR:-$root/build-sanitizers}" "$root/scripts/configure.sh" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_CI="-O0 -DNDEBUG" -DCMAKE_C_FLAGS_CI="-O0 -DNDEBUG" \
  -DORV_SANITIZE=address,undefined,fuzzer-no-link -DORV_FUZZ=ON -DORV_BENCHMARKS=OFF
