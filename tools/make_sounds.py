#!/usr/bin/env python3
"""Synthesises the four cue files in sounds/: 44100 Hz, 16-bit, mono AIFF.

drop.aiff     a short soft thud for a landing
fullrow.aiff  a quick upward sweep for cleared rows
level.aiff    a rising three-note chime for a level
woohoo.aiff   a short fanfare for a high score

Every cue is under a second, peaks well below full scale (several cues can sound at once), has no
DC offset and fades in and out so that it starts and ends without a click. The output is the same
on every run. `--check` reads the files back and prints their figures.
"""

import math
import os
import struct
import sys

RATE = 44100
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "sounds")


def db(value):
    return 20.0 * math.log10(value) if value > 0 else float("-inf")


def from_db(decibels):
    return 10.0 ** (decibels / 20.0)


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(target, source, start_seconds, gain=1.0):
    start = int(round(start_seconds * RATE))
    if len(target) < start + len(source):
        target.extend([0.0] * (start + len(source) - len(target)))
    for i, value in enumerate(source):
        target[start + i] += value * gain


def noise(count, seed):
    """A fixed pseudo-random sequence in [-1, 1] (a 32-bit LCG), so every run writes the same file."""
    state = seed
    out = []
    for _ in range(count):
        state = (state * 1664525 + 1013904223) & 0xFFFFFFFF
        out.append(state / 2147483648.0 - 1.0)
    return out


def low_pass(samples, cutoff):
    alpha = 1.0 - math.exp(-2.0 * math.pi * cutoff / RATE)
    out = []
    y = 0.0
    for x in samples:
        y += alpha * (x - y)
        out.append(y)
    return out


def remove_dc(samples):
    """A gentle high-pass (a DC blocker at about 20 Hz), then what offset is left."""
    r = 1.0 - 2.0 * math.pi * 20.0 / RATE
    out = []
    previous_x = previous_y = 0.0
    for x in samples:
        y = x - previous_x + r * previous_y
        previous_x, previous_y = x, y
        out.append(y)
    mean = sum(out) / len(out)
    return [x - mean for x in out]


def fade(samples, fade_in, fade_out):
    n = len(samples)
    a = max(1, int(fade_in * RATE))
    b = max(1, int(fade_out * RATE))
    out = list(samples)
    for i in range(min(a, n)):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(min(b, n)):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    return out


def normalise(samples, peak_db):
    peak = max(abs(x) for x in samples)
    gain = from_db(peak_db) / peak
    return [x * gain for x in samples]


def finish(samples, peak_db, fade_in=0.004, fade_out=0.012):
    samples = remove_dc(samples)
    samples = fade(samples, fade_in, fade_out)
    # The fades leave a trace of offset: take it out in the shape of the fades, so the ends stay 0.
    window = fade([1.0] * len(samples), fade_in, fade_out)
    c = sum(samples) / sum(window)
    samples = [x - c * w for x, w in zip(samples, window)]
    return normalise(samples, peak_db)


def drop():
    """A falling low sine with a muffled knock on top, over in a fifth of a second."""
    length = int(0.2 * RATE)
    out = []
    phase = 0.0
    for i in range(length):
        t = i / RATE
        frequency = 70.0 + 80.0 * math.exp(-t * 30.0)
        phase += 2.0 * math.pi * frequency / RATE
        out.append(math.sin(phase) * math.exp(-t * 22.0))
    knock = low_pass(low_pass(noise(int(0.03 * RATE), 12345), 900.0), 900.0)
    knock = [x * math.exp(-i / RATE * 120.0) * 3.0 for i, x in enumerate(knock)]
    mix_into(out, knock, 0.0, 0.6)
    return finish(out, -8.0, fade_in=0.003)


def fullrow():
    """An exponential sweep from 500 Hz to 2 kHz with a soft octave, a third of a second."""
    length = int(0.34 * RATE)
    out = []
    phase = 0.0
    for i in range(length):
        t = i / RATE
        x = t / (length / RATE)
        frequency = 500.0 * (4.0 ** x)
        phase += 2.0 * math.pi * frequency / RATE
        envelope = min(1.0, t / 0.015) * (1.0 - x) ** 1.5
        out.append(envelope * (math.sin(phase) + 0.25 * math.sin(2.0 * phase)))
    return finish(out, -9.0)


def bell(frequency, seconds, decay):
    count = int(seconds * RATE)
    out = []
    for i in range(count):
        t = i / RATE
        attack = min(1.0, t / 0.004)
        value = math.sin(2.0 * math.pi * frequency * t) * math.exp(-t * decay)
        value += 0.35 * math.sin(2.0 * math.pi * 2.0 * frequency * t) * math.exp(-t * decay * 2.0)
        value += 0.12 * math.sin(2.0 * math.pi * 3.01 * frequency * t) * math.exp(-t * decay * 3.0)
        out.append(attack * value)
    return out


def level():
    """C, E and G an octave above middle C, each struck a sixth of a second after the last."""
    out = silence(0.85)
    for index, frequency in enumerate((523.25, 659.25, 783.99)):
        mix_into(out, bell(frequency, 0.85 - 0.16 * index, 6.0), 0.16 * index, 1.0)
    return finish(out[: int(0.85 * RATE)], -9.0)


def brass(frequency, seconds):
    count = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(count):
        t = i / RATE
        vibrato = 1.0 + 0.004 * math.sin(2.0 * math.pi * 5.5 * t) * min(1.0, t / 0.15)
        phase += 2.0 * math.pi * frequency * vibrato / RATE
        value = sum(math.sin(n * phase) / n for n in range(1, 7))
        attack = min(1.0, t / 0.02)
        release = min(1.0, (seconds - t) / 0.04)
        out.append(value * attack * release * (0.8 + 0.2 * math.exp(-t * 8.0)))
    return out


def woohoo():
    """G, C, E and a held G: a small fanfare in under a second."""
    out = silence(0.95)
    notes = ((392.00, 0.00, 0.12), (523.25, 0.12, 0.12), (659.25, 0.24, 0.12), (783.99, 0.36, 0.56))
    for frequency, start, seconds in notes:
        mix_into(out, brass(frequency, seconds), start, 1.0)
    out = low_pass(out[: int(0.95 * RATE)], 5000.0)
    return finish(out, -6.0, fade_out=0.05)


def extended80(value):
    """An IEEE 754 80-bit extended float, as AIFF keeps its sample rate."""
    exponent = 16383 + int(math.floor(math.log2(value)))
    mantissa = int(value * (1 << (63 - (exponent - 16383))))
    return struct.pack(">HQ", exponent, mantissa)


def write_aiff(path, samples):
    frames = b"".join(struct.pack(">h", max(-32768, min(32767, int(round(x * 32767.0)))))
                      for x in samples)
    comm = struct.pack(">hLh", 1, len(samples), 16) + extended80(RATE)
    ssnd = struct.pack(">LL", 0, 0) + frames
    body = b"AIFF"
    body += b"COMM" + struct.pack(">L", len(comm)) + comm
    body += b"SSND" + struct.pack(">L", len(ssnd)) + ssnd
    with open(path, "wb") as file:
        file.write(b"FORM" + struct.pack(">L", len(body)) + body)


def read_aiff(path):
    with open(path, "rb") as file:
        data = file.read()
    assert data[:4] == b"FORM" and data[8:12] == b"AIFF", path
    position = 12
    channels = frames = bits = None
    rate = None
    samples = None
    while position + 8 <= len(data):
        name = data[position:position + 4]
        size = struct.unpack(">L", data[position + 4:position + 8])[0]
        chunk = data[position + 8:position + 8 + size]
        if name == b"COMM":
            channels, frames, bits = struct.unpack(">hLh", chunk[:8])
            exponent, mantissa = struct.unpack(">HQ", chunk[8:18])
            rate = mantissa * 2.0 ** (exponent - 16383 - 63)
        elif name == b"SSND":
            offset = struct.unpack(">L", chunk[:4])[0]
            raw = chunk[8 + offset:]
            samples = [v / 32768.0 for v in struct.unpack(">%dh" % (len(raw) // 2), raw)]
        position += 8 + size + (size & 1)
    return channels, frames, bits, rate, samples


CUES = (("drop.aiff", drop), ("fullrow.aiff", fullrow), ("level.aiff", level), ("woohoo.aiff", woohoo))


def check():
    ok = True
    for name, _ in CUES:
        channels, frames, bits, rate, samples = read_aiff(os.path.join(OUT, name))
        peak = max(abs(x) for x in samples)
        mean = sum(samples) / len(samples)
        rms = math.sqrt(sum(x * x for x in samples) / len(samples))
        jump = max(abs(samples[i + 1] - samples[i]) for i in range(len(samples) - 1))
        print("%-13s %d ch %d bit %5.0f Hz %6d frames %.3f s  peak %6.2f dBFS  rms %6.2f dBFS  "
              "dc %+.5f  ends %+.4f %+.4f  largest step %.3f"
              % (name, channels, bits, rate, frames, frames / rate, db(peak), db(rms), mean,
                 samples[0], samples[-1], jump))
        good = (rate == RATE and bits == 16 and frames / rate < 1.0 and db(peak) < -1.0
                and abs(mean) < 0.002 and abs(samples[0]) < 0.01 and abs(samples[-1]) < 0.01)
        if not good:
            print("  ^ out of bounds")
            ok = False
    return ok


def main():
    if "--check" in sys.argv[1:]:
        return 0 if check() else 1
    os.makedirs(OUT, exist_ok=True)
    for name, make in CUES:
        write_aiff(os.path.join(OUT, name), make())
    return 0 if check() else 1


if __name__ == "__main__":
    sys.exit(main())
