#!/bin/sh
# Checks that the C/C++ files are formatted as .clang-format says
# (clang-format 14); prints the differences and fails if any file is not.
# Usage: scripts/check-format.sh [REV]: every tracked C/C++ file, or with a
# git revision only those changed since it.
set -e
cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-clang-format-14}
status=0
for f in $(scripts/cxx-files.sh "$@"); do
  if ! "$CLANG_FORMAT" --style=file "$f" | diff -u --label "$f" --label "$f (formatted)" "$f" -; then
    status=1
  fi
done
[ $status = 0 ] || echo "Unformatted files: scripts/format.sh $* formats them." >&2
exit $status
