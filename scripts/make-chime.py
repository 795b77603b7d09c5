#!/usr/bin/env python3
"""Synthesises the new-message chime as a 16-bit mono WAV file.

Two bell-like notes falling a major third (E6 then C6: a falling pair reads as "arrived", a
rising one as a question), each a sine with a few soft harmonics and an exponential decay. The
second note starts while the first still rings, and the mix is normalised to about -3 dBFS.

Usage: make-chime.py [OUTPUT]   (default: resources/html/Messaging.wav beside this script)
"""
import math
import os
import struct
import sys
import wave

RATE = 44100
LENGTH = 0.6          # seconds in all
PEAK_DBFS = -3.0
FADE_IN = 0.005       # seconds; a sine that starts at full level clicks
FADE_OUT = 0.03       # seconds; the tail must reach exactly zero

# (start in seconds, frequency in Hz, level, decay time constant in seconds)
NOTES = [
    (0.00, 1318.51, 1.0, 0.16),  # E6
    (0.11, 1046.50, 1.0, 0.20),  # C6
]

# Harmonic number and relative level; higher partials die away faster, as on a struck bar.
PARTIALS = [(1, 1.0), (2, 0.28), (3, 0.09), (4, 0.04)]


def note_sample(t, frequency, decay):
    if t < 0:
        return 0.0
    # Raised-cosine attack: smoother than a linear ramp, so no broadband tick at the onset.
    attack = 0.5 - 0.5 * math.cos(math.pi * t / FADE_IN) if t < FADE_IN else 1.0
    value = 0.0
    for number, level in PARTIALS:
        value += level * math.exp(-t * number / decay) * math.sin(2 * math.pi * frequency * number * t)
    return attack * value


def render():
    count = int(RATE * LENGTH)
    samples = []
    for i in range(count):
        t = i / RATE
        value = sum(level * note_sample(t - start, freq, decay) for start, freq, level, decay in NOTES)
        remaining = (count - 1 - i) / RATE
        if remaining < FADE_OUT:
            value *= remaining / FADE_OUT
        samples.append(value)
    peak = max(abs(s) for s in samples)
    scale = 10 ** (PEAK_DBFS / 20) / peak
    return [round(s * scale * 32767) for s in samples]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, os.pardir, "resources", "html", "Messaging.wav")
    output = os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else default)
    os.makedirs(os.path.dirname(output), exist_ok=True)
    samples = render()
    with wave.open(output, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(struct.pack("<%dh" % len(samples), *samples))
    print("wrote %s (%d samples)" % (output, len(samples)))


if __name__ == "__main__":
    main()
