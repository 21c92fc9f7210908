#!/usr/bin/python3
"""Synthesises the game's sound effects and its looping music and encodes
them as OGG Vorbis under assets/audio/.

Effects are mono and peak at -14 dBFS, so that four players' effects at
once stay under full scale; the music is stereo and peaks 6 dB lower, below
the effects. The mixer's limiter catches what still adds up beyond that. The
music loop starts and ends at silence on a zero crossing, so it joins without
a click. Needs python3-numpy and vorbis-tools (oggenc):

    /usr/bin/python3 tools/make_audio.py
"""
import os
import subprocess
import tempfile
import wave

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "audio")
RATE = 44100
EFFECT_PEAK_DB = -14.0
MUSIC_PEAK_DB = -20.0

rng = np.random.default_rng(12)


def t_of(seconds):
    return np.arange(int(round(seconds * RATE))) / RATE


def envelope(n, attack, release):
    env = np.ones(n)
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    env[:a] = np.linspace(0, 1, a)
    env[-r:] *= np.linspace(1, 0, r) ** 2
    return env


def lowpass(x, cutoff):
    """One-pole low-pass; cutoff may be an array (a sweep)."""
    cutoff = np.broadcast_to(cutoff, x.shape)
    a = np.exp(-2 * np.pi * cutoff / RATE)
    y = np.zeros_like(x)
    acc = 0.0
    for i in range(len(x)):
        acc = (1 - a[i]) * x[i] + a[i] * acc
        y[i] = acc
    return y


def tone(freq, seconds, shape="square", duty=0.5):
    t = t_of(seconds)
    phase = np.cumsum(np.broadcast_to(freq, t.shape) / RATE) % 1.0
    if shape == "square":
        return np.where(phase < duty, 1.0, -1.0)
    if shape == "triangle":
        return 4 * np.abs(phase - 0.5) - 1
    return np.sin(2 * np.pi * phase)


def normalise(x, peak_db):
    peak = np.max(np.abs(x))
    return x * (10 ** (peak_db / 20) / peak) if peak > 0 else x


def decoded_peak(path):
    """The peak of the encoded file as a player decodes it."""
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = os.path.join(tmp, "decoded.wav")
        subprocess.run(["oggdec", "-Q", "-o", wav_path, path], check=True)
        with wave.open(wav_path, "rb") as w:
            pcm = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
    return np.max(np.abs(pcm.astype(np.float64))) / 32768.0


def write(name, samples, peak_db, channels=1):
    """Encodes the samples; lossy coding makes sharp waves overshoot, so the
    level is measured on the decoded file and corrected until it holds."""
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, name + ".ogg")
    target = 10 ** (peak_db / 20)
    for _ in range(4):
        pcm = (np.clip(samples, -1, 1) * 32767).astype("<i2")
        with tempfile.TemporaryDirectory() as tmp:
            wav_path = os.path.join(tmp, name + ".wav")
            with wave.open(wav_path, "wb") as w:
                w.setnchannels(channels)
                w.setsampwidth(2)
                w.setframerate(RATE)
                w.writeframes(pcm.tobytes())
            subprocess.run(["oggenc", "-Q", "-q", "4", "--serial", "1", "-o", path, wav_path], check=True)
        peak = decoded_peak(path)
        if peak <= target * 1.02:
            return
        samples = samples * (target / peak)
    raise SystemExit("%s: cannot bring the peak under %.1f dBFS" % (name, peak_db))


# ---------------------------------------------------------------- effects

def fire():
    # A burst of noise whose pitch falls, over a short falling square.
    n = int(0.25 * RATE)
    noise = rng.uniform(-1, 1, n)
    sweep = np.linspace(5000, 400, n)
    hiss = lowpass(noise, sweep)
    body = 0.4 * tone(np.linspace(520, 90, n), 0.25, "square", 0.3)
    return normalise((hiss * 1.6 + body) * envelope(n, 0.003, 0.18), EFFECT_PEAK_DB)


def hitwall():
    # A dull thump: a sine dropping fast in pitch and a little low noise.
    n = int(0.22 * RATE)
    freq = 40 + 110 * np.exp(-np.arange(n) / (0.04 * RATE))
    thump = tone(freq, 0.22, "sine")
    grit = lowpass(rng.uniform(-1, 1, n), 700) * 2.0
    return normalise((thump + 0.5 * grit) * envelope(n, 0.002, 0.15), EFFECT_PEAK_DB)


def push():
    # A soft blip that bends up.
    n = int(0.09 * RATE)
    blip = tone(np.linspace(330, 520, n), 0.09, "triangle")
    return normalise(blip * envelope(n, 0.004, 0.05), EFFECT_PEAK_DB)


def splash():
    # Filtered noise that swells and settles.
    n = int(0.45 * RATE)
    noise = rng.uniform(-1, 1, n)
    cutoff = 600 + 2600 * np.sin(np.linspace(0, np.pi, n))
    swell = np.sin(np.linspace(0, np.pi, n)) ** 1.5
    wet = lowpass(noise, cutoff) * swell
    bubbles = 0.25 * tone(np.linspace(900, 1500, n), 0.45, "sine") * (np.sin(np.arange(n) / RATE * 2 * np.pi * 18) > 0.6)
    return normalise((wet + bubbles * swell) * envelope(n, 0.01, 0.2), EFFECT_PEAK_DB)


def score():
    # A rising three-note arpeggio (C E G, then the octave ringing).
    parts = []
    for f, d in ((523.25, 0.08), (659.25, 0.08), (783.99, 0.08), (1046.5, 0.22)):
        n = int(d * RATE)
        parts.append(tone(f, d, "square", 0.25) * envelope(n, 0.003, d * 0.6))
    return normalise(np.concatenate(parts) * 0.8, EFFECT_PEAK_DB)


def select():
    # A bright two-step blip.
    a = tone(880, 0.05, "square", 0.125) * envelope(int(0.05 * RATE), 0.002, 0.02)
    b = tone(1318.5, 0.09, "square", 0.125) * envelope(int(0.09 * RATE), 0.002, 0.06)
    return normalise(np.concatenate([a, b]), EFFECT_PEAK_DB)


# ------------------------------------------------------------------ music
# "amok": 16 bars at 128 beats a minute in A minor: a square lead, a
# triangle bass, a pulse pad for the chords, and noise and sine drums.

BPM = 128
BEAT = 60.0 / BPM
STEP = BEAT / 4  # sixteenth notes
BARS = 16


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)


CHORDS = [  # root notes (MIDI) per bar: Am F C G, twice; then Dm Am E Am, twice
    57, 53, 48, 55, 57, 53, 48, 55,
    50, 57, 52, 57, 50, 57, 52, 45 + 12,
]
CHORD_TONES = {57: (57, 60, 64), 53: (53, 57, 60), 48: (48, 52, 55), 55: (55, 59, 62), 50: (50, 53, 57),
               52: (52, 56, 59)}

LEAD = [  # per bar, eight eighth notes (MIDI or None)
    [69, None, 72, 69, 76, None, 74, 72],
    [72, None, 69, 65, 69, None, None, None],
    [67, None, 72, 76, 79, 76, 72, None],
    [74, None, 71, 67, 74, 76, 74, None],
    [69, None, 72, 69, 76, None, 74, 72],
    [72, 74, 72, 69, 65, None, 69, None],
    [67, 72, 76, 72, 79, None, 77, 76],
    [74, None, None, 71, 74, None, None, None],
    [74, None, 77, 74, 81, None, 77, 74],
    [76, None, 72, 69, 72, 76, 81, None],
    [80, None, 76, 71, 76, None, 80, 83],
    [81, None, None, 76, 72, None, 69, None],
    [74, 77, 81, 77, 74, None, 72, 74],
    [76, None, 72, None, 69, 72, 76, None],
    [80, 83, 80, 76, 71, None, 68, None],
    [69, None, None, None, 69, None, None, None],
]


def note_wave(freq, seconds, shape, duty=0.5, attack=0.004, release=0.05):
    n = int(round(seconds * RATE))
    return tone(freq, n / RATE, shape, duty) * envelope(n, attack, min(release, seconds * 0.8))


def add(track, start, samples):
    i = int(round(start * RATE))
    end = min(len(track), i + len(samples))
    track[i:end] += samples[: end - i]


def music():
    total = int(round(BARS * 4 * BEAT * RATE))
    left = np.zeros(total)
    right = np.zeros(total)
    kick_n = int(0.16 * RATE)
    kick = tone(45 + 120 * np.exp(-np.arange(kick_n) / (0.03 * RATE)), kick_n / RATE, "sine") * envelope(
        kick_n, 0.001, 0.12)
    snare_n = int(0.14 * RATE)
    snare = lowpass(rng.uniform(-1, 1, snare_n), 5000) * envelope(snare_n, 0.001, 0.12)
    hat_n = int(0.04 * RATE)
    hat = (rng.uniform(-1, 1, hat_n) - lowpass(rng.uniform(-1, 1, hat_n), 3000)) * envelope(hat_n, 0.001, 0.03)

    for bar in range(BARS):
        t0 = bar * 4 * BEAT
        root = CHORDS[bar]
        tones = CHORD_TONES.get(root, CHORD_TONES.get(root - 12, (root, root + 3, root + 7)))
        # Bass: eighth notes on the root, an octave jump on the off-beats of beats 2 and 4.
        for k in range(8):
            n = root - 24 + (12 if k in (3, 7) else 0)
            add(left, t0 + k * BEAT / 2, 0.55 * note_wave(midi(n), BEAT / 2 * 0.9, "triangle"))
            add(right, t0 + k * BEAT / 2, 0.55 * note_wave(midi(n), BEAT / 2 * 0.9, "triangle"))
        # Chords: short pulse stabs on the off-beats, a little to the left.
        for beat in range(4):
            for tn in tones:
                stab = 0.09 * note_wave(midi(tn), BEAT * 0.35, "square", 0.125, release=0.08)
                add(left, t0 + beat * BEAT + BEAT / 2, stab * 1.2)
                add(right, t0 + beat * BEAT + BEAT / 2, stab * 0.8)
        # Lead: a little to the right.
        for k, n in enumerate(LEAD[bar]):
            if n is None:
                continue
            length = BEAT / 2
            j = k + 1
            while j < 8 and LEAD[bar][j] is None:
                length += BEAT / 2
                j += 1
            voice = 0.2 * note_wave(midi(n), length * 0.92, "square", 0.25, release=0.06)
            add(left, t0 + k * BEAT / 2, voice * 0.8)
            add(right, t0 + k * BEAT / 2, voice * 1.2)
        # Drums.
        for beat in range(4):
            tb = t0 + beat * BEAT
            add(left, tb, 0.7 * kick if beat in (0, 2) else 0.5 * snare)
            add(right, tb, 0.7 * kick if beat in (0, 2) else 0.5 * snare)
            for h in range(4):
                if h % 2 == 1 or bar % 4 == 3:
                    add(left, tb + h * STEP, 0.12 * hat)
                    add(right, tb + h * STEP, 0.1 * hat)
    # The loop's ends: notes that ring past the end are cut, so fade the last
    # few milliseconds to silence and start from silence; both ends then sit
    # on zero and the loop joins without a click.
    fade = int(0.004 * RATE)
    for ch in (left, right):
        ch[:fade] *= np.linspace(0, 1, fade)
        ch[-fade:] *= np.linspace(1, 0, fade)
        ch[0] = ch[-1] = 0.0
    stereo = np.empty(total * 2)
    peak = max(np.max(np.abs(left)), np.max(np.abs(right)))
    gain = 10 ** (MUSIC_PEAK_DB / 20) / peak
    stereo[0::2] = left * gain
    stereo[1::2] = right * gain
    return stereo


def main():
    for name, make in (("fire", fire), ("hitwall", hitwall), ("push", push), ("splash", splash),
                       ("score", score), ("select", select)):
        write(name, make(), EFFECT_PEAK_DB)
    write("amok", music(), MUSIC_PEAK_DB, channels=2)


if __name__ == "__main__":
    main()
