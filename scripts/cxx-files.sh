#!/bin/sh
# Lists the tracked C/C++ files, or with a git revision only those changed
# since it (committed or not; deleted files left out).
# Usage: scripts/cxx-files.sh [REV]
set -e
cd "$(dirname "$0")/.."
if [ $# -gt 0 ]; then
  git diff --name-only --diff-filter=d "$1" -- '*.cpp' '*.h'
else
  git ls-files -- '*.cpp' '*.h'
fi
