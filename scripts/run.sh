#!/usr/bin/env bash
# Builds the server and starts it on the demo planning in data/. Ctrl-C stops it cleanly.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
# A clone in another folder still hits the compiler cache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
"$root/scripts/configure.sh"
cmake --build "$build" --target orvelane-serveur
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
exec "$build/app/orvelane-serveur" -datadir "$root/data" "$@"
