#!/bin/sh
# Runs clang-tidy (the checks of .clang-tidy) on every translation unit under
# src/, in parallel, and fails on any finding (.clang-tidy makes each an error).
# Usage: scripts/tidy.sh [build-dir]  (any configured build: it reads its
# compile_commands.json)
set -e
cd "$(dirname "$0")/.."
BUILD=${1:-build}
if [ ! -f "$BUILD/compile_commands.json" ]; then
  echo "$BUILD/compile_commands.json is missing: configure $BUILD with cmake first" >&2
  exit 2
fi
run-clang-tidy -p "$BUILD" -j "$(nproc)" -quiet "$PWD/src/" > "$BUILD/tidy.log" 2>&1 || {
  # The findings alone, without colours and the per-file progress lines.
  sed "s/$(printf '\033')\\[[0-9;]*m//g" "$BUILD/tidy.log" |
    grep -v -e '^clang-tidy-[0-9]* ' -e '^[0-9]* warnings\? generated\.$' -e '^Suppressed [0-9]* warnings' \
      -e '^Use -header-filter' >&2
  echo "clang-tidy found the problems above (the whole output is in $BUILD/tidy.log)" >&2
  exit 1
}
echo "clang-tidy: no findings in src/"
