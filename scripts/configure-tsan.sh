#!/usr/bin/env bash
# Configures the ThreadSanitizer build folder (build-tsan/, or $TSAN_BUILD_DIR): clang, the
# thread sanitizer in every object, without the benchmarks or the fuzz targets. Unoptimised,
# as the test command's build is: the load tests run there in a minute or two anyway.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
BUILD_DIR="${TSAN_BUILD_DIR:-$root/build-tsan}" "$root/scripts/configure.sh" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DORV_SANITIZE=thread -DORV_FUZZ=OFF -DORV_BENCHMARKS=OFF
