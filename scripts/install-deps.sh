#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the server need.
# Idempotent: when everything is already there it does nothing and asks no registry.
set -euo pipefail

PACKAGES=(
  ca-certificates git
  g++ cmake ninja-build ccache pkg-config mold
  qt6-base-dev
  libicu-dev libxml2-dev zlib1g-dev libssl-dev libsystemd-dev
  libcurl4-openssl-dev
  # Zip archives of a base and its documents.
  libzip-dev
  # Students' photos: JPEG decoding and encoding.
  libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 systemd
  netbase
  clang libclang-rt-dev
  # The format check of scripts/check-format.sh.
  clang-format-14
  # The interface kit's faces (src/ui/kit/skin/Polices.h): Arial's, Times's and Courier's widths.
  fonts-liberation
  # Spelling of the kit's editors: the library and the five languages it offers.
  libhunspell-dev hunspell-fr-classical hunspell-it hunspell-nl hunspell-de-de hunspell-en-gb
  # Qt's own dialogs in French (the kit installs Qt's translator at start).
  qt6-translations-l10n
  # The kit's tests on a real X display (tests/ui/live): a server, a window manager, the
  # pointer and keyboard driven from outside, and the screen grab.
  xvfb openbox xdotool x11-apps x11-utils
  # The administration window on a real display: Qt's xcb platform.
  qt6-qpa-plugins
  # Mail tests: a real SMTP server on loopback (Debian's python3), and the openssl command for
  # the test authority and a TLS peer.
  python3-aiosmtpd openssl
  # The directory import of users (libldap), and its tests' own directory server on loopback
  # with its tools and a test certificate authority.
  libldap-dev slapd ldap-utils
  # The iCal tests read the exported calendars with a real parser.
  python3-icalendar
  # The exchange tables for the marks product are read back with a real dBASE reader.
  python3-dbfread
  # The SQL script export's tests load the scripts into real databases: sqlite3, and a
  # MariaDB server the tests start on loopback (the core packages start no system service).
  sqlite3 mariadb-server-core mariadb-client-core
  # The print engine's PDF encryption (libqpdf), and the tests' PDF checks: qpdf's own
  # report, the text extraction and the page rendering.
  libqpdf-dev qpdf poppler-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update
# Packages that ship a daemon (a directory server, a database) must not start it on this
# machine: the tests start their own instances on loopback. A policy-rc.d that refuses every
# start is in place while apt installs, and removed afterwards (unless one was already there).
policy=/usr/sbin/policy-rc.d
own_policy=""
if [ ! -e "$policy" ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
  $SUDO chmod 755 "$policy"
  own_policy=1
fi
trap '[ -n "$own_policy" ] && $SUDO rm -f "$policy"' EXIT
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
