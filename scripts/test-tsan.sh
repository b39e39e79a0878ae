#!/usr/bin/env bash
# Builds the load's test binaries under ThreadSanitizer into build-tsan/ (scripts/configure-tsan.sh)
# and runs the load's tests there: the table loader and the index sorts, a large table's
# batches, the sections of a base read side by side, on the pool as it is and on a pool of
# one thread, the file's bytes arriving in the background, the messages its worker threads
# translate through the process's dictionary. Their own checks show that the side-by-side
# paths ran (the counters of sections and tables read on other threads). Any report fails
# the run, but for the third-party frames tests/tsan.supp names.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TSAN_BUILD_DIR:-$root/build-tsan}"
"$root/scripts/install-deps.sh"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
TSAN_BUILD_DIR="$build" "$root/scripts/configure-tsan.sh"
cmake --build "$build" --target test_load test_chargement_tsan test_foundation_types test_foundation_application
export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="${TSAN_OPTIONS:-halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tests/tsan.supp}"
# The load's tests: every one of test_load, and in the others those of the load's paths.
echec=0
# Each binary has a time limit, as every CTest entry does: a hang fails the step and names it.
run() {
  echo "--- $*"
  timeout --kill-after=30 "${ORV_DELAI_TEST:-600}" "$@" --gtest_brief=1 || { echo "--- failed ($?): $1"; echec=1; }
}
run "$build/tests/test_load"
# The base files' and the net forms' load tests, in one binary (tests/CMakeLists.txt).
run "$build/tests/test_chargement_tsan" --gtest_filter='LectureArticlesEnParallele.*:LectureSimultaneeNetBaseTest.*:NetBaseVieTest.*'
run "$build/tests/test_foundation_types" --gtest_filter='FluxArrivant.*'
run "$build/tests/test_foundation_application" --gtest_filter='DictionnaireDuProcessus.*'
exit "$echec"
