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
408 pad axis 0 lefty 0
420 pad axis 0 leftx -1
421 pad axis 0 leftx 0
423 pad down 0 a
424 pad up 0 a
330 key down I
415 key up I
440 key down J
520 key up J
330 pad axis 1 leftx -1
415 pad axis 1 leftx 0
416 pad axis 1 lefty 1
470 pad axis 1 lefty 0
480 pad axis 1 lefty -1
481 pad axis 1 lefty 0
485 pad down 1 a
486 pad up 1 a
516 pad down 1 a
517 pad up 1 a
330 key down H
395 key up H
400 key down T
401 key up T
403 key down Y
404 key up Y
430 key down H
452 key up H
460 key down T
485 key up T
490 key down F
491 key up F
493 key down Y
494 key up Y
522 shot $DIR/arena.png
SCRIPT
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VORNIK_FIXED_CLOCK=1 VORNIK_INPUT_SCRIPT="$DIR/script" \
  VORNIK_EXIT_AFTER_FRAMES=522 "$EXE" >/dev/null
mkdir -p docs
cp "$DIR/arena.png" docs/arena.png
