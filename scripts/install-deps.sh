#!/bin/sh
# Installs the Debian 12 packages needed to build, run and test the project,
# and any further packages named on the command line (CI adds clang).
set -e
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
PKGS="build-essential cmake ninja-build pkg-config \
  libsdl2-dev libfreetype-dev libpng-dev zlib1g-dev libvorbis-dev libogg-dev libpugixml-dev \
  libgtest-dev libgmock-dev libbenchmark-dev python3 $*"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y $missing
fi
