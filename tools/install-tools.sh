#!/bin/sh
# Installs the Debian packages that the asset generators in tools/ need.
# Building and testing the program needs none of them (their outputs are committed).
set -e
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y python3-pil python3-numpy vorbis-tools python3-fonttools fonts-misaki
