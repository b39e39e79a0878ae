#!/usr/bin/env bash
# Builds the record tables' benchmarks (bench_xi) optimised, in build-release/ (BUILD_DIR
# to change it), runs each beside its baseline and prints, per pair, the medians of CPU
# time and how many times its baseline's speed the benchmark runs: the figure a change's
# note quotes, so that a slowing shows where it was made.
#   scripts/bench-check.sh [regex of benchmarks]      (default: every one of bench_xi)
# BENCH_CPU=n pins the runs on core n (taskset); REPETITIONS (default 5) are interleaved in
# a random order, so that a machine's bursts of load fall on both sides of a pair. Compare
# figures only within one run, and with the load printed beside them. A benchmark that
# takes fresh memory at each iteration (BM_Insertion) runs several times slower while the
# process's heap has not yet grown past it: glibc gives the freed pages back at each
# iteration and every one faults again. The medians of interleaved repetitions mostly
# leave those runs out; a run of that benchmark alone has only them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-release}"
filtre="${1:-.}"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
BUILD_TYPE=Release BUILD_DIR="$build" "$root/scripts/configure.sh"
type_construit="$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")"
if [ "$type_construit" != Release ]; then
  echo "$build is configured as '$type_construit', not Release: give another BUILD_DIR" >&2
  exit 1
fi
cmake --build "$build" --target bench_xi
epingle=()
if [ -n "${BENCH_CPU:-}" ]; then epingle=(taskset -c "$BENCH_CPU"); fi
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
"${epingle[@]}" "$build/bench/bench_xi" --benchmark_filter="$filtre" \
  --benchmark_repetitions="${REPETITIONS:-5}" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null |
  python3 -c '
import json, sys
ns = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
# Medians of the repetitions; a run without repetitions has its one figure each.
rangs = json.load(sys.stdin)["benchmarks"]
agreges = any(r.get("aggregate_name") == "median" for r in rangs)
medianes = {}
for r in rangs:
    if agreges and r.get("aggregate_name") != "median":
        continue
    medianes[r["run_name"]] = (float(r["cpu_time"]), r["time_unit"])
def baseline(nom):
    # Its baseline: the same name with _Baseline, on the same arguments or the first ones.
    base, _, args = nom.partition("/")
    parties = args.split("/") if args else []
    for k in range(len(parties), -1, -1):
        b = "/".join([base + "_Baseline"] + parties[:k])
        if b in medianes:
            return medianes[b]
    return None
print("%-58s %14s %14s %8s" % ("benchmark", "cpu", "baseline cpu", "speed"))
for nom in sorted(medianes):
    if "_Baseline" in nom:
        continue
    cpu, unite = medianes[nom]
    base = baseline(nom)
    if base is None:
        print("%-58s %11.4g %s" % (nom, cpu, unite))
        continue
    print("%-58s %11.4g %s %11.4g %s %7.2fx" % (nom, cpu, unite, base[0], base[1],
                                                  base[0] * ns[base[1]] / (cpu * ns[unite])))
'
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
