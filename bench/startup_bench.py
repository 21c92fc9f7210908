#!/usr/bin/python3
"""Start-up benchmark: the game executable run to its first frame against a
bare SDL program that opens a window and an audio device and presents one
frame (bench/startup/sdl_reference.cpp), both as whole processes, taken in
turn (game, reference, game, reference, ...) so that a change in the
machine's speed meets both alike. Then the game's peak resident memory over
600 frames. Both run headless on SDL's dummy video and audio drivers.

    cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build build-rel --target zelvane startup_reference
    /usr/bin/python3 bench/startup_bench.py build-rel

Prints medians: wall time (from the start of the process to its exit, so
the audio device's closing is in both), processor time (user + system) and
peak resident memory, and the wall time's lower quartile; a ratio is the
game's figure over the reference's.
"""
import os
import statistics
import subprocess
import sys
import time

HEADLESS = {"SDL_VIDEODRIVER": "dummy", "SDL_AUDIODRIVER": "dummy"}


def run(command, env, cwd):
    """Wall seconds, processor seconds and peak resident MiB of one run."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit("%s ended with status %d" % (command[0], process.returncode))
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-rel")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 41
    game = [os.path.join(build, "zelvane")]
    reference = [os.path.join(build, "startup_reference")]
    env = dict(os.environ, **HEADLESS)
    first_frame = dict(env, VORNIK_EXIT_AFTER_FRAMES="1")

    for _ in range(3):  # warm the file cache
        run(game, first_frame, build)
        run(reference, env, build)
    ours, theirs = [], []
    for _ in range(runs):
        ours.append(run(game, first_frame, build))
        theirs.append(run(reference, env, build))

    def median(rows, i):
        return statistics.median(r[i] for r in rows)

    print("start-up to the first frame, %d runs each in turn, SDL video and audio drivers: dummy" % runs)
    print("%-22s %10s %10s %8s" % ("", "game", "reference", "ratio"))
    for name, i, scale, unit in (("wall", 0, 1000, "ms"), ("processor", 1, 1000, "ms"), ("peak resident", 2, 1, "MiB")):
        a, b = median(ours, i), median(theirs, i)
        print("%-22s %7.1f %-2s %7.1f %-2s %7.2fx" % (name, a * scale, unit, b * scale, unit, a / b))
    pairwise = statistics.median(a[0] / b[0] for a, b in zip(ours, theirs))
    print("%-22s %29.2fx" % ("wall, pair by pair", pairwise))
    # On a busy machine the runs spread widely; the fastest quarter shows the
    # cost without most of the waiting for a processor.
    a = statistics.quantiles([r[0] for r in ours], n=4)[0]
    b = statistics.quantiles([r[0] for r in theirs], n=4)[0]
    print("%-22s %7.1f ms %7.1f ms %7.2fx" % ("wall, fastest quarter", a * 1000, b * 1000, a / b))

    frames = dict(env, VORNIK_EXIT_AFTER_FRAMES="600")
    peaks = [run(game, frames, build)[2] for _ in range(3)]
    print("peak resident memory over 600 frames (title screen): %.1f MiB (median of 3)" % statistics.median(peaks))


if __name__ == "__main__":
    main()
