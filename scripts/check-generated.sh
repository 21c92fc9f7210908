#!/bin/sh
# Re-runs the generators whose outputs are committed (tools/make_assets.sh:
# the default font and its C++ copy, the pictures, sounds, levels, manifest,
# the engine's embedded resource table and the contact sheet) and fails when
# the tree then differs from what is committed.
set -e
cd "$(dirname "$0")/.."
tools/install-tools.sh
tools/make_assets.sh > /dev/null
changed=$(git status --porcelain)
if [ -n "$changed" ]; then
  echo "The generators' outputs differ from the committed files:" >&2
  echo "$changed" >&2
  git --no-pager diff --stat >&2
  exit 1
fi
echo "Generated files match their generators."
