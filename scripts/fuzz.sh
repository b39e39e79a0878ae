#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) in the test command's build folder (build/, clang with the
# address and undefined-behaviour sanitizers and libFuzzer's coverage hooks:
# scripts/configure.sh; after scripts/test.sh there is nothing left to compile), then runs
# each from its seed corpus for the given number of seconds (default 60). A crash, a leak, a
# hang or an allocation beyond the limit fails the run; the input that caused it is left in
# build/artefacts/.
#   scripts/fuzz.sh [seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
secondes="${1:-60}"
"$root/scripts/install-deps.sh"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
BUILD_DIR="$build" "$root/scripts/configure.sh"
if ! grep -Eq '^ORV_FUZZ:[A-Z]+=ON$' "$build/CMakeCache.txt"; then
  echo "fuzz.sh: $build has no fuzz targets (a clang build configured by scripts/configure.sh has them)" >&2
  exit 1
fi

cibles=(decodeur_trames aiguillage_ordres lecteur_ordres lecteur_objets_ordres lecteur_base lecteur_flux_minimal)
# The frame codec and the dispatch above it were one target: they share its time, so that
# the run takes no longer than before.
declare -A parts=([decodeur_trames]=2 [aiguillage_ordres]=2)
cmake --build "$build" --target "${cibles[@]/#/fuzz_}"

mkdir -p "$build/artefacts" "$build/journaux-fuzz"
# One target per core at a time: each run is single-threaded, so on 2 cores the targets take
# half the wall time they would one after another. Each run's output is printed when it ends.
lancer() {
  local cible="$1"
  # The corpus grows in the build folder; the seeds in the tree stay as they are.
  local travail="$build/corpus/$cible"
  local duree=$(( secondes / ${parts[$cible]:-1} ))
  mkdir -p "$travail"
  "$build/fuzz/fuzz_$cible" -max_total_time="$duree" -timeout=10 -rss_limit_mb=2560 \
    -print_final_stats=1 -artifact_prefix="$build/artefacts/$cible-" \
    "$travail" "$root/fuzz/corpus/$cible" >"$build/journaux-fuzz/$cible.log" 2>&1
}
terminer() {
  local cible="$1" code="$2"
  echo "Fuzzing $cible for $(( secondes / ${parts[$cible]:-1} )) s"
  cat "$build/journaux-fuzz/$cible.log"
  if [ "$code" -ne 0 ]; then
    echo "FAILED: fuzz_$cible (inputs in $build/artefacts/)" >&2
    echec=1
  fi
}
echec=0
paralleles="$(nproc)"
declare -A cibles_par_pid=()
for cible in "${cibles[@]}"; do
  while [ "${#cibles_par_pid[@]}" -ge "$paralleles" ]; do
    code=0
    wait -n -p pid "${!cibles_par_pid[@]}" || code=$?
    terminer "${cibles_par_pid[$pid]}" "$code"
    unset "cibles_par_pid[$pid]"
  done
  lancer "$cible" &
  cibles_par_pid[$!]="$cible"
done
while [ "${#cibles_par_pid[@]}" -gt 0 ]; do
  code=0
  wait -n -p pid "${!cibles_par_pid[@]}" || code=$?
  terminer "${cibles_par_pid[$pid]}" "$code"
  unset "cibles_par_pid[$pid]"
done
exit "$echec"
