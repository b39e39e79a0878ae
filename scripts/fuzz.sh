#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang under the address and undefined-behaviour
# sanitizers into build-fuzz/, then runs each from its seed corpus for the given number
# of seconds (default 60). A crash, a leak, a hang or an allocation beyond the limit
# fails the run; the input that caused it is left in build-fuzz/artefacts/.
#   scripts/fuzz.sh [seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${FUZZ_BUILD_DIR:-$root/build-fuzz}"
secondes="${1:-60}"
"$root/scripts/install-deps.sh"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
BUILD_DIR="$build" "$root/scripts/configure.sh" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DORV_FUZZ=ON -DORV_BENCHMARKS=OFF -DORV_SANITIZE=address,undefined,fuzzer-no-link

cibles=(decodeur_trames lecteur_ordres lecteur_objets_ordres)
cmake --build "$build" --target "${cibles[@]/#/fuzz_}"

mkdir -p "$build/artefacts"
echec=0
for cible in "${cibles[@]}"; do
  # The corpus grows in the build folder; the seeds in the tree stay as they are.
  travail="$build/corpus/$cible"
  mkdir -p "$travail"
  echo "Fuzzing $cible for $secondes s"
  if ! "$build/fuzz/fuzz_$cible" -max_total_time="$secondes" -timeout=10 -rss_limit_mb=2560 \
      -print_final_stats=1 -artifact_prefix="$build/artefacts/$cible-" \
      "$travail" "$root/fuzz/corpus/$cible"; then
    echo "FAILED: fuzz_$cible (inputs in $build/artefacts/)" >&2
    echec=1
  fi
done
exit "$echec"
