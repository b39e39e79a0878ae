#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) in the sanitizer build folder (build-sanitizers/, clang with
# the address and undefined-behaviour sanitizers: scripts/configure-sanitizers.sh; after
# scripts/test-sanitizers.sh there is nothing left to compile), then runs each from its seed
# corpus for the given number of seconds (default 60). A crash, a leak, a hang or an
# allocation beyond the limit fails the run; the input that caused it is left in
# build-sanitizers/artefacts/.
#   scripts/fuzz.sh [seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${SANITIZERS_BUILD_DIR:-$root/build-sanitizers}"
secondes="${1:-60}"
"$root/scripts/install-deps.sh"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
SANITIZERS_BUILD_DIR="$build" "$root/scripts/configure-sanitizers.sh"

cibles=(decodeur_trames lecteur_ordres lecteur_objets_ordres lecteur_base)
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
