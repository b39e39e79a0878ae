#!/usr/bin/env bash
# Builds everything (server, tests, benchmarks, fuzz targets) in build/ and runs every test
# through CTest. With clang, build/ is built under the address and undefined-behaviour
# sanitizers (scripts/configure.sh): any report fails the test that caused it. The
# benchmarks are only run once each here, to show that they run; their figures come from a
# Release folder (README).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
# A clone in another folder still hits the compiler cache for GCC's builds; clang's units
# name their precompiled header after -Xclang, by an absolute path ccache does not rebase.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
"$root/scripts/configure.sh"
# The layering of src/README.md holds, for includes and for links.
cmake --graphviz="$build/deps.dot" "$build" >/dev/null
python3 "$root/scripts/check-deps.py" --graph "$build/deps.dot"
# Every catch under src/ says why, journals or rethrows, and lets std::bad_alloc go on.
python3 "$root/scripts/check-catches.py"
# Files are read, written, listed and removed only through the platform's file system, never
# with Qt's file classes.
python3 "$root/scripts/check-fichiers.py"
# The server's identity is taken only at the entry points of its own work src/README.md lists.
python3 "$root/scripts/check-appelant-serveur.py"
# A call's context is handed down: the call under way is read, and the supervisor takes a
# client's caller's place, only where scripts/appels-ambiants.txt says why.
python3 "$root/scripts/check-appel-ambiant.py"
# Every C++ file is formatted as .clang-format says.
"$root/scripts/check-format.sh"
# A leak fails the test that caused it too.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
# Ninja's jobs are bounded by the pools of cmake/BuildCost.cmake (cores and memory).
cmake --build "$build"
# Every CTest entry has a time limit, so a hang fails its entry and names it.
python3 "$root/scripts/check-delais.py" "$build"
export QT_QPA_PLATFORM=offscreen
# Every test binary runs its tests in a shuffled order; ORV_TEST_SEED repeats an order.
seed="${ORV_TEST_SEED:-$(( (RANDOM << 15 | RANDOM) % 99999 + 1 ))}"
echo "Tests shuffled with seed $seed (ORV_TEST_SEED=$seed scripts/test.sh repeats the order)"
export GTEST_RANDOM_SEED="$seed"
# The benchmark binaries' run check (label "bench") runs with the tests: each benchmark once,
# on the small sizes and planning bench/IterationsFigures.h gives it in this build, and one
# that reports an error fails.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
