#!/bin/sh
# Makes docs/arena.png, the README's picture of the arena, with the game
# itself: the built program runs headless on a fixed clock from a script of
# keys and pads that starts a game and has the four players walk and fire.
# Usage: tools/make_screenshot.sh [path of the built zelvane]
set -e
cd "$(dirname "$0")/.."
EXE=$(realpath "${1:-build/zelvane}")
DIR=$(mktemp -d)
trap 'rm -rf "$DIR"' EXIT
cat > "$DIR/script" <<SCRIPT
10 pad add 0
11 pad add 1
155 pad down 0 start
156 pad up 0 start
245 pad down 1 start
246 pad up 1 start
330 pad axis 0 lefty 1
405 pad axis 0 lefty 0
420 pad axis 0 leftx -1
421 pad axis 0 leftx 0
423 pad down 0 a
424 pad up 0 a
330 key down I
416 key up I
455 key down J
520 key up J
330 pad axis 1 lefty -1
352 pad axis 1 lefty 0
360 pad axis 1 leftx 1
382 pad axis 1 leftx 0
395 pad axis 1 leftx -1
396 pad axis 1 leftx 0
400 pad down 1 a
401 pad up 1 a
431 pad down 1 a
432 pad up 1 a
330 key down T
363 key up T
370 key down H
381 key up H
390 key down Y
391 key up Y
418 shot $DIR/arena.png
SCRIPT
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VORNIK_FIXED_CLOCK=1 VORNIK_INPUT_SCRIPT="$DIR/script" \
  VORNIK_EXIT_AFTER_FRAMES=418 "$EXE" >/dev/null
mkdir -p docs
cp "$DIR/arena.png" docs/arena.png
