#!/usr/bin/env python3
"""Synthesises the game's sounds: one WAV file for every clip the sound table names.

    python3 tools/sounds/make_sounds.py            # writes assets/Game/sound/*.wav
    python3 tools/sounds/make_sounds.py --check    # fails when a file is missing or stale

The clips are the "fileName" of every row of sound_db in assets/Game/cfg/allCfgDb.json
(the code plays sounds only through that table, by row id). Music rows (type 1) get a
short loop of their own tune; effects get a short sound by kind: a click tick, a gulp for
swallowing, a coin chime, a fanfare for a win, a low buzz for a failure, and so on. A row
whose file name has no recipe here still gets a short tone of its own (its pitch follows
the name), so a new row never plays silence. Files are 22050 Hz, mono, 16-bit PCM,
written byte for byte the same on every run (the noise is a fixed generator).
"""
import json
import math
import os
import struct
import sys
import zlib

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "Game", "sound")
CONFIG = os.path.join(ROOT, "assets", "Game", "cfg", "allCfgDb.json")
RATE = 22050


class Noise:
    """A fixed linear congruential generator: the same noise on every run."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(into, part, at=0.0, gain=1.0):
    start = int(at * RATE)
    if len(into) < start + len(part):
        into.extend([0.0] * (start + len(part) - len(into)))
    for i, v in enumerate(part):
        into[start + i] += v * gain
    return into


def envelope(n, attack=0.005, release=0.05):
    """Attack and release ramps (in seconds) over n samples."""
    a, r = max(1, int(attack * RATE)), max(1, int(release * RATE))
    return [min(1.0, i / a, (n - i) / r) for i in range(n)]


def tone(freq, seconds, shape="sine", decay=0.0, attack=0.005, release=0.05, to_freq=None):
    """A tone, optionally sweeping to `to_freq` and decaying exponentially."""
    n = int(seconds * RATE)
    env = envelope(n, attack, release)
    out, phase = [], 0.0
    for i in range(n):
        f = freq if to_freq is None else freq + (to_freq - freq) * i / n
        phase += 2 * math.pi * f / RATE
        if shape == "square":
            v = 1.0 if math.sin(phase) >= 0 else -1.0
            v *= 0.5
        elif shape == "triangle":
            v = 2 / math.pi * math.asin(math.sin(phase))
        else:
            v = math.sin(phase)
        if decay:
            v *= math.exp(-decay * i / RATE)
        out.append(v * env[i])
    return out


def noise(seconds, seed, decay=8.0, smooth=0.0):
    """Noise with an exponential decay; `smooth` (0..1) low-passes it."""
    n, gen, out, last = int(seconds * RATE), Noise(seed), [], 0.0
    env = envelope(n, 0.002, 0.03)
    for i in range(n):
        last = last * smooth + gen.next() * (1 - smooth)
        out.append(last * math.exp(-decay * i / RATE) * env[i])
    return out


def notes(seq, step, shape="triangle", gain=0.5, length=None):
    """A row of notes (Hz, 0 for a rest), one every `step` seconds."""
    out = []
    for k, f in enumerate(seq):
        if f:
            mix(out, tone(f, length or step * 0.95, shape, decay=2.5, release=0.04), k * step, gain)
    return out


def hz(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12.0)


C4, D4, E4, F4, G4, A4, B4 = (hz(s) for s in (-9, -7, -5, -4, -2, 0, 2))
C5, D5, E5, G5 = (hz(s) for s in (3, 5, 7, 10))


def music(melody, bass, step, shape):
    """A loop of melody over a bass line, exactly len(melody) steps long."""
    length = len(melody) * step
    out = silence(length)
    mix(out, notes(melody, step, shape, 0.35))
    mix(out, notes(bass, step * 2, "sine", 0.3, length=step * 1.9))
    return out[:int(length * RATE)]


# Effects by file stem.
def effect(stem):
    recipes = {
        "click": lambda: tone(1800, 0.04, "square", decay=60, release=0.01),
        "eat": lambda: tone(620, 0.22, "sine", decay=6, to_freq=140),
        "drop": lambda: mix(tone(110, 0.18, "sine", decay=18), noise(0.12, 3, decay=30, smooth=0.7), 0, 0.5),
        "get_money": lambda: mix(tone(988, 0.09, "square", decay=10), tone(1319, 0.2, "square", decay=10), 0.08),
        "shoot": lambda: mix(noise(0.15, 5, decay=25), tone(900, 0.12, "square", decay=25, to_freq=200), 0, 0.6),
        "sign": lambda: notes([C5, E5, G5], 0.1, "sine", 0.7, length=0.3),
        "throw1": lambda: noise(0.25, 11, decay=10, smooth=0.85),
        "throw2": lambda: noise(0.25, 12, decay=10, smooth=0.6),
        "throw3": lambda: noise(0.25, 13, decay=10, smooth=0.3),
        "win": lambda: notes([C4, E4, G4, C5, 0, G4, C5], 0.14, "square", 0.5, length=0.3),
        "ufo_bomb": lambda: mix(noise(0.8, 17, decay=4, smooth=0.8), tone(70, 0.6, "sine", decay=5), 0, 0.8),
        "success": lambda: notes([G4, C5, E5, G5], 0.09, "triangle", 0.7, length=0.25),
        "fail": lambda: tone(220, 0.45, "square", decay=3, to_freq=140),
        "hit": lambda: mix(tone(180, 0.1, "sine", decay=30), noise(0.05, 19, decay=60), 0, 0.5),
        "scale_up": lambda: tone(300, 0.4, "triangle", decay=2, to_freq=900),
        "type1": lambda: tone(C5, 0.15, "sine", decay=12),
        "type2": lambda: tone(E5, 0.15, "sine", decay=12),
        "type3": lambda: tone(G5, 0.15, "sine", decay=12),
        "hit_dinner": lambda: mix(tone(520, 0.08, "triangle", decay=45), tone(780, 0.06, "sine", decay=60), 0.0),
    }
    if stem in recipes:
        return recipes[stem]()
    # No recipe: a short tone of its own, pitched by the name.
    return tone(400 + zlib.crc32(stem.encode()) % 800, 0.2, "triangle", decay=8)


MUSIC = {
    "bgm_menu": lambda: music([E4, G4, A4, G4, E4, D4, C4, D4], [C4 / 2, G4 / 4, A4 / 4, G4 / 4], 0.25, "sine"),
    "bgm_main": lambda: music([C5, E5, G4, E5, D5, C5, A4, G4, C5, D5, E5, G5, E5, D5, C5, 0],
                              [C4 / 2, A4 / 4, F4 / 2, G4 / 4] * 2, 0.2, "triangle"),
    "bgm_fight": lambda: music([A4, A4, C5, A4, D5, C5, A4, G4] * 2, [A4 / 4, A4 / 4, F4 / 2, G4 / 2] * 2, 0.15,
                               "square"),
}


def wav_bytes(samples):
    # Normalised to 80 % of full scale, so every clip plays at a like loudness.
    peak = max(1e-9, max(abs(v) for v in samples))
    pcm = b"".join(struct.pack("<h", int(round(v / peak * 0.8 * 32767))) for v in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(pcm)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(pcm))
    return header + pcm


def clips():
    try:
        with open(CONFIG) as fh:
            table = json.load(fh).get("sound_db", {})
    except (OSError, ValueError) as e:
        sys.exit("%s: cannot read the configuration document: %s" % (os.path.relpath(CONFIG, ROOT), e))
    out = {}
    for key, row in sorted(table.items()):
        name = row.get("fileName", "") if isinstance(row, dict) else ""
        if not name:
            continue
        stem, ext = os.path.splitext(name)
        if ext.lower() != ".wav" or os.path.basename(name) != name:
            sys.exit("sound_db row %s: file name %r is not a plain .wav name" % (key, name))
        is_music = row.get("type") == 1
        out[name] = (MUSIC[stem] if is_music and stem in MUSIC else (lambda s=stem: effect(s)))
    return out


def main():
    check = "--check" in sys.argv
    stale = []
    for name, make in clips().items():
        data = wav_bytes(make())
        path = os.path.join(OUT, name)
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old == data:
            continue
        if check:
            stale.append(name)
            continue
        os.makedirs(OUT, exist_ok=True)
        with open(path, "wb") as fh:
            fh.write(data)
        print("wrote", os.path.relpath(path, ROOT))
    if stale:
        print("stale files (run tools/sounds/make_sounds.py):", ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
