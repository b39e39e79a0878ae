#!/usr/bin/env bash
# Builds the tree again with GCC, optimised, its warnings errors. The test command's build is
# clang's, unoptimised and sanitized: a value read before it is set shows only in an
# optimised GCC build, and operands whose order of evaluation differs between the two
# compilers only in a GCC build.
#
#   scripts/test-release.sh        the Release build (-O3 everywhere, the benchmarks' flags),
#                                  then every test there, each GoogleTest suite a CTest entry
#   scripts/test-release.sh --ci   CI's step (.ci/run): the libraries of src/ alone, in the
#                                  CIOptimised build type, compiled and not tested: about
#                                  20 minutes on 2 cores, where the Release run takes some
#                                  45 for its build alone (README, "Build cost")
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
ci=""
if [ "${1:-}" = --ci ]; then
  ci=1
elif [ $# -gt 0 ]; then
  echo "usage: $0 [--ci]" >&2
  exit 2
fi
"$root/scripts/install-deps.sh"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
if [ -n "$ci" ]; then
  build="${RELEASE_BUILD_DIR:-$root/build-optimised}"
  BUILD_TYPE=CIOptimised BUILD_DIR="$build" "$root/scripts/configure.sh" -DORV_WERROR=ON -DORV_BENCHMARKS=OFF
  cmake -DORV_WERROR=ON -DORV_BENCHMARKS=OFF "$build" >/dev/null
  cmake --build "$build" --target orv_bibliotheques
  exit 0
fi
# A folder of its own, without the benchmarks (the test command's build compiles them, and
# build-release/ keeps them for their figures).
build="${RELEASE_BUILD_DIR:-$root/build-release-tests}"
BUILD_TYPE=Release BUILD_DIR="$build" "$root/scripts/configure.sh" -DORV_WERROR=ON -DORV_BENCHMARKS=OFF
# A folder configured before keeps its settings but these.
cmake -DORV_WERROR=ON -DORV_BENCHMARKS=OFF "$build" >/dev/null
cmake --build "$build"
python3 "$root/scripts/check-delais.py" "$build"
export QT_QPA_PLATFORM=offscreen
seed="${ORV_TEST_SEED:-$(( (RANDOM << 15 | RANDOM) % 99999 + 1 ))}"
echo "Release tests shuffled with seed $seed"
export GTEST_RANDOM_SEED="$seed"
# An entry that fails is run once more before the step fails: its first failure stays in the
# output. Under a full machine a few end-to-end entries of this build, whose suites run side
# by side, have failed once and passed again.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --repeat until-pass:2
