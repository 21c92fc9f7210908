#!/bin/sh
# Installs what is missing of the Debian packages that the generators in
# tools/ need (with those of the build). Building and testing the program
# needs none of them: their outputs are committed.
set -e
exec "$(dirname "$0")/../scripts/install-deps.sh" \
  python3-pil python3-numpy vorbis-tools python3-fonttools fonts-misaki "$@"
