#!/bin/sh
# Installs the Debian packages needed to build, run and test the program.
# Only missing packages are installed; runs apt-get as root or through sudo.
# Extra package names given as arguments are installed too.
set -eu

PACKAGES="
  g++ cmake make pkg-config clang-format
  tcl8.6-dev tk8.6-dev
  libcurl4-openssl-dev libxml2-dev libicu-dev libhunspell-dev hunspell-cs
  libespeak-ng-dev espeak-ng-data libpulse-dev
  dict-freedict-eng-ces dict-freedict-eng-jpn
  libgtest-dev libgmock-dev libbenchmark-dev libssl-dev openssl zlib1g-dev curl
  nlohmann-json3-dev
  ca-certificates
  xvfb xauth xdotool xclip tk8.6
  pulseaudio pulseaudio-utils
  nginx-light libnginx-mod-http-echo
  fonts-liberation fonts-ipafont-gothic
  $*
"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "install-deps: need root or sudo to install:$missing" >&2
  exit 1
fi

echo "install-deps: installing:$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
