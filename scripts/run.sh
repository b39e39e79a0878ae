#!/usr/bin/env bash
# Builds the four programs and runs the demo planning: the controller's stand-in on
# 127.0.0.1:49300, then the server (desktop mode, offscreen) putting the planning Demo in
# service on 127.0.0.1:49500. The run's data folder is build/run/ (Demo.orv, Demo.profils
# and the supervisor's credentials file), written when missing; --reset writes it anew.
# Ctrl-C stops the server, which saves a changed base (keeping Demo_ancien.orv), then the
# stand-in; the exit status is the server's. With --bureau the server shows its
# administration window: on this desktop (DISPLAY), else on an X server of its own
# (xvfb-run, with openbox to manage the window).
# The programs come from the test command's build/, built under the address and
# undefined-behaviour sanitizers where clang is installed (scripts/configure.sh): after
# scripts/test.sh nothing is left to compile, and a folder of plain programs for the demo
# alone would cost a new machine a second compile of the server and its libraries.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
run="$build/run"
port_controleur=49300
port_donnees=49500

reset=0
bureau=0
for a in "$@"; do
  case "$a" in
    --reset) reset=1 ;;
    --bureau) bureau=1 ;;
    *) echo "usage: scripts/run.sh [--reset] [--bureau]" >&2; exit 2 ;;
  esac
done

"$root/scripts/install-deps.sh"
# A clone in another folder still hits the compiler cache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
"$root/scripts/configure.sh"
cmake --build "$build" --target orvelane-serveur orv-controller-standin orv-client orv-demo

serveur="$build/app/orvelane-serveur"
standin="$build/tests/peers/orv-controller-standin"
client="$build/tests/peers/orv-client"
demo="$build/tests/peers/orv-demo"

# The demo's files: written when missing, or all anew with --reset.
mkdir -p "$run"
if [ "$reset" = 1 ]; then
  rm -f "$run"/Demo.orv "$run"/Demo.profils "$run"/Demo_ancien.* "$run"/credentials
fi
if [ ! -f "$run/Demo.orv" ] || [ ! -f "$run/Demo.profils" ]; then
  "$demo" --port "$port_donnees" "$run" >/dev/null
fi
# The supervisor's login for the server, readable by this user only (demo values, see
# data/demo/README.md).
motdepasse="$(sed -n 's/.*"MotDePasseSuperviseur": *"\([^"]*\)".*/\1/p' "$root/data/demo/demo.json")"
if [ ! -f "$run/credentials" ]; then
  (umask 077 && printf '3 SPR%s\n' "$motdepasse" > "$run/credentials")
fi
chmod 600 "$run/credentials"
echo "Demo planning: $run/Demo.orv"

# Both ports must be free: a program already there would take the demo's place.
for port in "$port_controleur" "$port_donnees"; do
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    echo "run.sh: port $port on 127.0.0.1 is busy; stop what listens there first" >&2
    exit 1
  fi
done

# The stand-in in its own process group: Ctrl-C reaches the server only.
setsid "$standin" --users "$run/Demo.profils" --port "$port_controleur" &
standin_pid=$!
arreter_standin() {
  kill -TERM -- "-$standin_pid" 2>/dev/null || true
  wait "$standin_pid" 2>/dev/null || true
}
trap arreter_standin EXIT
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port_controleur") 2>/dev/null && break
  sleep 0.1
done

lanceur=()
if [ "$bureau" = 1 ]; then
  export QT_QPA_PLATFORM=xcb
  # What the display's system libraries keep until the process ends is none of ours.
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/lsan-qt.supp}"
  if [ -z "${DISPLAY:-}" ]; then
    # No desktop: an X server of the run's own, with a window manager for the window.
    lanceur=(xvfb-run -a -s "-screen 0 1280x1024x24" sh -c 'openbox --sm-disable & exec "$0" "$@"')
    echo "No DISPLAY: the window runs under xvfb-run (set DISPLAY to see it on a desktop)" >&2
  fi
else
  export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
fi
export CREDENTIALS_DIRECTORY="$run"
# The server's journal and state changes come on stderr; once in service, one line says
# how to reach it.
(
  cd "$run"
  exec "${lanceur[@]}" "$serveur" -P Demo -CT "$port_controleur" -CA 127.0.0.1 -autosavebase
) 2> >(trap '' INT TERM  # it reads until the server has written its last line
while IFS= read -r ligne; do
  printf '%s\n' "$ligne" >&2
  case "$ligne" in
    *"-> ServeurActif")
      printf '\nPlanning Demo in service on 127.0.0.1:%s. Log in as DEMO (password "demo"), e.g.:\n  %s --port %s placement-demo\nCtrl-C stops the server.\n\n' \
        "$port_donnees" "$client" "$port_donnees" >&2 ;;
  esac
done) &
serveur_pid=$!

# Ctrl-C or TERM: the server saves and stops; this script waits for it.
statut=0
trap 'kill -TERM "$serveur_pid" 2>/dev/null || true' INT TERM
while :; do
  if wait "$serveur_pid"; then statut=0; else statut=$?; fi
  # A signal interrupted the wait: wait again until the server has ended.
  kill -0 "$serveur_pid" 2>/dev/null || break
done
exit "$statut"
