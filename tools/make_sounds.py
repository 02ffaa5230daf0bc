#!/usr/bin/env python3
"""Writes the program's eight sounds as WAV files into resources/sounds.

    python3 tools/make_sounds.py

Every sound is synthesised here (sine partials, shaped noise, envelopes),
16-bit PCM, 22050 Hz, mono; the files are committed with this generator.
The noise comes from a seeded generator, so the output is the same on every
run.
"""

import math
import os
import random
import struct
import wave

RATE = 22050
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "sounds")


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(*tracks):
    n = max(len(t) for t in tracks)
    out = [0.0] * n
    for t in tracks:
        for i, v in enumerate(t):
            out[i] += v
    return out


def delay(track, seconds):
    return silence(seconds) + track


def envelope(n, attack, release, curve=1.0):
    """Rise over `attack` seconds, then an exponential-like fall to silence."""
    a = max(1, int(attack * RATE))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            t = (i - a) / max(1, n - a)
            out.append((1 - t) ** (release * curve))
    return out


def tone(freq, seconds, volume=0.5, partials=((1, 1.0),), attack=0.005, release=3.0, glide_to=None, vibrato=0.0):
    """A bell-like tone: a few sine partials under one envelope; freq may glide."""
    n = int(seconds * RATE)
    env = envelope(n, attack, release)
    out = []
    phase = [0.0] * len(partials)
    for i in range(n):
        t = i / n
        f = freq if glide_to is None else freq * (glide_to / freq) ** t
        if vibrato:
            f *= 1 + vibrato * math.sin(2 * math.pi * 6 * i / RATE)
        v = 0.0
        for k, (mult, amp) in enumerate(partials):
            phase[k] += 2 * math.pi * f * mult / RATE
            v += amp * math.sin(phase[k])
        out.append(v * env[i] * volume)
    return out


def noise(seconds, volume=0.3, attack=0.002, release=3.0, smooth=0.5, seed=1):
    """Noise through a one-pole low-pass (smooth near 1 gives a darker sound)."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    env = envelope(n, attack, release)
    out, last = [], 0.0
    for i in range(n):
        last = last * smooth + rng.uniform(-1, 1) * (1 - smooth)
        out.append(last * env[i] * volume)
    return out


BELL = ((1, 1.0), (2, 0.35), (3, 0.12), (4.2, 0.05))
SOFT = ((1, 1.0), (2, 0.18))


def note(name):
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]] + (int(name[-1]) - 4) * 12
    return 440.0 * 2 ** (semis / 12)


def click1():
    # a light pick-up: a short high pluck over a tick of noise
    return mix(tone(1480, 0.07, 0.38, SOFT, 0.001, 6), noise(0.02, 0.25, 0.0005, 4, 0.2, 11))


def click2():
    # setting a block down: a rounder, lower knock
    return mix(tone(660, 0.11, 0.42, BELL, 0.001, 5), tone(196, 0.09, 0.35, SOFT, 0.001, 4),
               noise(0.03, 0.2, 0.0005, 4, 0.6, 12))


def shred():
    # a small friendly shredder: a buzzing motor under crunchy paper noise
    n = int(0.62 * RATE)
    env = envelope(n, 0.03, 1.6)
    rng = random.Random(21)
    out, last = [], 0.0
    for i in range(n):
        t = i / RATE
        motor = ((t * 95) % 1.0) * 2 - 1          # a soft saw at 95 Hz
        motor = 0.6 * motor + 0.4 * math.sin(2 * math.pi * 190 * t)
        grit = rng.uniform(-1, 1)
        last = last * 0.35 + grit * 0.65
        chop = 0.55 + 0.45 * (1 if (t * 28) % 1.0 < 0.5 else -1)
        out.append((0.16 * motor + 0.22 * last * chop) * env[i])
    return out


def glide():
    # the mascot trots off: an up-glide with a little wobble
    return mix(tone(520, 0.36, 0.32, SOFT, 0.02, 1.4, glide_to=1040, vibrato=0.012),
               delay(tone(1040, 0.12, 0.16, BELL, 0.003, 4), 0.3))


def web_turn():
    # the web turns: a soft whoosh with four ratchet ticks
    n = int(0.42 * RATE)
    rng = random.Random(31)
    out, last = [], 0.0
    for i in range(n):
        t = i / n
        swell = math.sin(math.pi * t) ** 1.5
        smooth = 0.93 - 0.25 * swell
        last = last * smooth + rng.uniform(-1, 1) * (1 - smooth)
        out.append(last * swell * 0.9)
    ticks = [delay(tone(2100, 0.03, 0.18, SOFT, 0.0005, 6), 0.05 + k * 0.09) for k in range(4)]
    return mix(out, *ticks)


def upload():
    # off it goes: a quick rising arpeggio over a whoosh
    notes = ["C5", "E5", "G5", "C6"]
    parts = [delay(tone(note(nm), 0.28, 0.26, BELL, 0.003, 3), k * 0.075) for k, nm in enumerate(notes)]
    whoosh = noise(0.5, 0.18, 0.15, 1.2, 0.85, 41)
    return mix(whoosh, *parts)


def works():
    # a rocket whistles up, bursts and crackles
    whistle = tone(900, 0.55, 0.16, SOFT, 0.05, 0.6, glide_to=1800)
    boom = delay(mix(noise(0.7, 0.5, 0.002, 2.5, 0.9, 51), tone(70, 0.5, 0.35, SOFT, 0.002, 3)), 0.55)
    rng = random.Random(52)
    crackle = []
    for k in range(14):
        at = 0.7 + rng.uniform(0, 0.6)
        crackle.append(delay(noise(0.025, 0.35, 0.0005, 5, 0.1, 60 + k), at))
    return mix(whistle, boom, *crackle)


def mate():
    # a cheerful "ta-da!"
    lead = [("G4", 0.0, 0.14), ("C5", 0.12, 0.14), ("E5", 0.24, 0.14), ("G5", 0.36, 0.7)]
    parts = [delay(tone(note(nm), d, 0.28, BELL, 0.004, 2.2), at) for nm, at, d in lead]
    chord = [delay(tone(note(nm), 0.8, 0.14, BELL, 0.01, 1.8), 0.36) for nm in ("C5", "E5", "C4")]
    return mix(*parts, *chord)


SOUNDS = {
    "wavClick1": click1,
    "wavClick2": click2,
    "wavShred": shred,
    "wavGlide": glide,
    "wavWebTurn": web_turn,
    "wavUpload": upload,
    "wavWorks": works,
    "wavMate": mate,
}


def write(name, samples):
    # every sound peaks at the same level, leaving headroom: none louder
    # than the rest, none clipped
    peak = max(1e-9, max(abs(v) for v in samples))
    scale = 0.6 / peak
    # a few milliseconds of fade at both ends keep the edges click-free
    fade = int(0.004 * RATE)
    data = bytearray()
    for i, v in enumerate(samples):
        g = min(1.0, i / fade, (len(samples) - 1 - i) / fade)
        data += struct.pack("<h", int(max(-1.0, min(1.0, v * scale * g)) * 32767))
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as fh:
        fh.setnchannels(1)
        fh.setsampwidth(2)
        fh.setframerate(RATE)
        fh.writeframes(bytes(data))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in SOUNDS.items():
        write(name, make())
    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '<qresource prefix="/sounds">']
    lines += ['  <file alias="%s.wav">sounds/%s.wav</file>' % (n, n) for n in sorted(SOUNDS, key=str.lower)]
    lines += ['</qresource>', '</RCC>', '']
    with open(os.path.join(ROOT, "resources", "sounds.qrc"), "w", encoding="utf-8") as fh:
        fh.write("\n".join(lines))
    print("%d sounds" % len(SOUNDS))


if __name__ == "__main__":
    main()
