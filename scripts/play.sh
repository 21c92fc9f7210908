#!/bin/sh
# Installs what is missing, builds and starts the game.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target zelvane
exec build/zelvane "$@"
