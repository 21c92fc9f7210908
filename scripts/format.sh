#!/bin/sh
# Formats the C/C++ files in place as .clang-format says (clang-format 14).
# Usage: scripts/format.sh [REV]: every tracked C/C++ file, or with a git
# revision only those changed since it.
set -e
cd "$(dirname "$0")/.."
scripts/cxx-files.sh "$@" | xargs -r "${CLANG_FORMAT:-clang-format-14}" -i --style=file
