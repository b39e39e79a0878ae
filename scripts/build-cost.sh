#!/usr/bin/env bash
# What a cold build of the tree costs: builds it from scratch into a temporary folder, with
# the compiler cache off, configured as the test command configures it (scripts/configure.sh),
# and prints the CPU-seconds of every compiler and linker process, the wall time, the lines of
# C++ in src/, tests/ and bench/, and the most expensive translation units.
#
#   scripts/build-cost.sh [-j N] [--keep] [COMMIT] [-- CMAKE_ARGUMENTS...]
#
# -j N    parallelism of the build (default: the number of cores)
# --keep  leaves the build folders in place (to time their tests, say) and prints where
# COMMIT  also builds that commit the same way first, and prints both side by side
# after -- what the configure step passes on to CMake for this tree only (e.g.
#         -DCMAKE_CXX_COMPILER=g++, -DCMAKE_CXX_FLAGS_CI="-O0 -DNDEBUG"), to weigh a choice
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

jobs="$(nproc)"
other=""
keep=""
while [ $# -gt 0 ]; do
  case "$1" in
    -j) jobs="$2"; shift 2 ;;
    -j*) jobs="${1#-j}"; shift ;;
    --keep) keep=1; shift ;;
    --) shift; break ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) other="$1"; shift ;;
  esac
done

"$root/scripts/install-deps.sh"

tmp="$(mktemp -d "${TMPDIR:-/tmp}/build-cost.XXXXXX")"
if [ -n "$keep" ]; then
  trap 'echo "build folders kept in $tmp" >&2' EXIT
else
  trap 'rm -rf "$tmp"' EXIT
fi

# Every compile and link goes through a stand-in for the compiler, which logs the CPU time
# of the compiler and of everything it ran (cc1plus, as, the linker). The stand-ins take the
# compilers' names and come first on PATH, so that whichever compiler the configure step
# picks (GCC's c++, or clang++) is the one measured. mold links in a child it forks and never
# waits for, whose time would escape the count: the measured build links without that fork
# (the test command's build keeps it).
mkdir -p "$tmp/bin"
for name in c++ cc g++ gcc clang++ clang; do
  real="$(command -v "$name" || true)"
  [ -n "$real" ] || continue
  cat >"$tmp/bin/$name" <<EOF
#!/usr/bin/env python3
import os, resource, subprocess, sys
args = sys.argv[1:]
kind = "compile" if "-c" in args else "link"
extra = ["-Wl,--no-fork"] if kind == "link" and "-fuse-ld=mold" in args else []
code = subprocess.call(["$real"] + args + extra)
log = os.environ.get("ORV_COST_LOG")
if log:
    ru = resource.getrusage(resource.RUSAGE_CHILDREN)
    out = args[args.index("-o") + 1] if "-o" in args[:-1] else "?"
    with open(log, "a") as f:
        f.write(f"{ru.ru_utime + ru.ru_stime:.3f}\t{kind}\t{out}\n")
sys.exit(code)
EOF
  chmod +x "$tmp/bin/$name"
done

count_lines() {
  find "$1/src" "$1/tests" "$1/bench" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) \
    -print0 2>/dev/null | xargs -0 cat | wc -l
}

# measure NAME SOURCE_DIR [CMAKE_ARGUMENTS...]: configures and builds SOURCE_DIR into $tmp/NAME.
measure() {
  local name="$1" src="$2"
  shift 2
  local build="$tmp/$name"
  echo "== building $name ($src) with -j $jobs" >&2
  (
    unset BUILD_TYPE
    export CCACHE_DISABLE=1 PATH="$tmp/bin:$PATH"
    BUILD_DIR="$build" "$src/scripts/configure.sh" "$@" >"$tmp/$name.configure.log" 2>&1
    export ORV_COST_LOG="$tmp/$name.tu"
    : >"$ORV_COST_LOG"
    start=$(date +%s.%N)
    if ! cmake --build "$build" -j "$jobs" >"$tmp/$name.build.log" 2>&1; then
      tail -30 "$tmp/$name.build.log" >&2
      echo "build of $name failed" >&2
      exit 1
    fi
    end=$(date +%s.%N)
    echo "$start $end" >"$tmp/$name.wall"
  )
  count_lines "$src" >"$tmp/$name.lines"
  grep -m1 '^CMAKE_BUILD_TYPE:' "$build/CMakeCache.txt" | cut -d= -f2 >"$tmp/$name.type"
  sed -n 's/^set(CMAKE_CXX_COMPILER_\(ID\|VERSION\) "\(.*\)")$/\2/p' "$build"/CMakeFiles/*/CMakeCXXCompiler.cmake |
    paste -sd' ' >"$tmp/$name.compiler"
}

names=()
if [ -n "$other" ]; then
  commit="$(git -C "$root" rev-parse --short "$other")"
  mkdir -p "$tmp/src-$commit"
  git -C "$root" archive "$commit" | tar -x -C "$tmp/src-$commit"
  measure "$commit" "$tmp/src-$commit"
  names+=("$commit")
fi
here="$(git -C "$root" rev-parse --short HEAD)"
if [ -n "$(git -C "$root" status --porcelain -- src tests bench app cmake CMakeLists.txt scripts)" ]; then
  here="$here+changes"
fi
measure "$here" "$root" "$@"
names+=("$here")

python3 - "$tmp" "$jobs" "${names[@]}" <<'EOF'
import statistics, sys
tmp, jobs, names = sys.argv[1], sys.argv[2], sys.argv[3:]

def short(out):
    return out.replace("CMakeFiles/", "").replace(".dir/", ": ")

rows, tops = {}, {}
for n in names:
    tus = []
    for line in open(f"{tmp}/{n}.tu"):
        cpu, kind, out = line.rstrip("\n").split("\t")
        tus.append((float(cpu), kind, out))
    start, end = map(float, open(f"{tmp}/{n}.wall").read().split())
    lines = int(open(f"{tmp}/{n}.lines").read())
    compile_cpu = sum(c for c, k, _ in tus if k == "compile")
    link_cpu = sum(c for c, k, _ in tus if k == "link")
    cpu = compile_cpu + link_cpu
    # src/'s own units: not a precompiled header, nor the empty unit that owns one.
    src = [c for c, k, o in tus
           if k == "compile" and o.startswith("src/") and ".gch" not in o and "orv_pch_" not in o]
    median = statistics.median(src) if src else 0.0
    worst = max((c for c, k, _ in tus if k == "compile"), default=0.0)
    rows[n] = [
        ("build type", open(f"{tmp}/{n}.type").read().strip()),
        ("compiler", open(f"{tmp}/{n}.compiler").read().strip()),
        ("CPU-s, compile + link", f"{cpu:.0f}"),
        ("  of which compile", f"{compile_cpu:.0f}"),
        ("  of which link", f"{link_cpu:.0f}"),
        ("  of which src/ (and app/)", f"{sum(c for c, k, o in tus if k == 'compile' and o.startswith(('src/', 'app/'))):.0f}"),
        ("  of which tests/", f"{sum(c for c, k, o in tus if k == 'compile' and o.startswith('tests/')):.0f}"),
        ("  of which bench/", f"{sum(c for c, k, o in tus if k == 'compile' and o.startswith('bench/')):.0f}"),
        (f"wall s at -j {jobs}", f"{end - start:.0f}"),
        ("lines of C++ (src, tests, bench)", f"{lines}"),
        ("CPU-s per 1,000 lines", f"{cpu / lines * 1000:.1f}"),
        ("translation units", f"{sum(1 for _, k, _ in tus if k == 'compile')}"),
        ("median src/ TU, CPU-s", f"{median:.1f}"),
        ("costliest TU / median src/ TU", f"{worst / median:.1f}" if median else "-"),
    ]
    tops[n] = sorted(((c, o) for c, k, o in tus if k == "compile"), reverse=True)[:10]

width = max(len(label) for label, _ in rows[names[0]])
print()
print(" " * width + "".join(f"{n:>22}" for n in names))
for i, (label, _) in enumerate(rows[names[0]]):
    print(f"{label:<{width}}" + "".join(f"{rows[n][i][1]:>22}" for n in names))
if len(names) == 2:
    def value(n, label):
        return float(dict(rows[n])[label])
    a, b = (value(n, "CPU-s, compile + link") for n in names)
    la, lb = (value(n, "lines of C++ (src, tests, bench)") for n in names)
    print(f"\n{names[1]} costs {b / a:.2f} of {names[0]}'s CPU-seconds, "
          f"{b / lb / (a / la):.2f} of its CPU-seconds per line")
for n in names:
    print(f"\nTen costliest translation units of {n} (CPU-s):")
    for c, o in tops[n]:
        print(f"  {c:7.1f}  {short(o)}")
EOF
