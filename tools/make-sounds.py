#!/usr/bin/env python3
# Synthesises every sound the game loads from "Sounds/<name>" into Resources/Sounds/<name>.wav:
# interface effects, coin and win jingles, hits, gunfire, gates and the looping music.
# 16-bit mono 22050 Hz; standard library only; the same bytes on every run.

import math
import os
import struct
import sys
import wave

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
OUT_DIR = os.path.join(ROOT, "Resources", "Sounds")
RATE = 22050
TAU = 2 * math.pi


class Noise:
    """Own generator so the bytes never depend on the library's random module."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def note(n):
    """Frequency of a note counted in semitones from A4."""
    return 440.0 * 2 ** (n / 12)


# Semitones from A4 for the notes used below.
C4, D4, E4, F4, G4, A4, B4 = -9, -7, -5, -4, -2, 0, 2
C5, D5, E5, F5, G5, A5, B5 = 3, 5, 7, 8, 10, 12, 14
C6, E6, G6 = 15, 19, 22


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def mix(dst, src, at=0.0, gain=1.0, wrap=False):
    """Adds src into dst from time `at`; with wrap the tail comes round to the start (loops)."""
    o = int(at * RATE)
    n = len(dst)
    for i, v in enumerate(src):
        j = o + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += v * gain


def tone(freq, seconds, shape="sine", attack=0.005, decay=None, sweep_to=None, vibrato=0.0):
    """One voice: a waveform with a short attack and an exponential (or linear) fade."""
    n = int(seconds * RATE)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq if sweep_to is None else freq * (sweep_to / freq) ** (i / n)
        if vibrato:
            f *= 1 + 0.006 * math.sin(TAU * vibrato * t)
        phase += f / RATE
        p = phase % 1.0
        if shape == "sine":
            v = math.sin(TAU * p)
        elif shape == "triangle":
            v = 4 * abs(p - 0.5) - 1
        elif shape == "square":
            v = 1.0 if p < 0.5 else -1.0
        elif shape == "soft_square":  # odd harmonics only up to the fifth: round, not harsh
            v = math.sin(TAU * p) + math.sin(3 * TAU * p) / 3 + math.sin(5 * TAU * p) / 5
        elif shape == "bell":
            v = math.sin(TAU * p) + 0.35 * math.sin(2 * TAU * p) + 0.15 * math.sin(4.2 * TAU * p)
        else:
            raise ValueError(shape)
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay is None:
            env *= 1 - i / n
        else:
            env *= math.exp(-t / decay)
        out[i] = v * env
    return out


def noise_burst(seconds, seed, decay, cutoff=1.0, attack=0.001):
    """Noise with an exponential fade, smoothed by a one-pole low-pass (cutoff 0..1)."""
    rng = Noise(seed)
    n = int(seconds * RATE)
    out = [0.0] * n
    y = 0.0
    for i in range(n):
        t = i / RATE
        y += cutoff * (rng.next() - y)
        out[i] = y * min(1.0, t / attack) * math.exp(-t / decay)
    return out


def highpass(samples, k=0.9):
    out = []
    prev_x = prev_y = 0.0
    for x in samples:
        prev_y = k * (prev_y + x - prev_x)
        prev_x = x
        out.append(prev_y)
    return out


def normalised(samples, peak):
    top = max((abs(v) for v in samples), default=0.0)
    if top == 0:
        return samples
    k = peak / top
    return [v * k for v in samples]


def faded(samples, seconds=0.01):
    """A short fade at the end so a cut-off tail never clicks."""
    n = min(len(samples), int(seconds * RATE))
    out = list(samples)
    for i in range(n):
        out[len(out) - n + i] *= 1 - (i + 1) / n
    return out


def write(name, samples, peak=0.85):
    samples = normalised(samples, peak)
    frames = bytearray()
    for v in samples:
        frames += struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767)))
    path = os.path.join(OUT_DIR, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
    print("Sounds/%s (%.2f s, %d bytes)" % (name, len(samples) / RATE, os.path.getsize(path)))


# ---------------------------------------------------------------- effects


def button_sound():
    out = silence(0.08)
    mix(out, tone(1400, 0.06, "sine", attack=0.001, decay=0.012, sweep_to=900))
    mix(out, noise_burst(0.01, 7, 0.002, 0.6), gain=0.3)
    return out


def coin_claim():
    out = silence(0.55)
    mix(out, tone(note(B5), 0.1, "bell", attack=0.002, decay=0.05))
    mix(out, tone(note(E6), 0.45, "bell", attack=0.002, decay=0.14), at=0.08)
    mix(out, tone(note(E6) * 2, 0.3, "sine", attack=0.002, decay=0.06), at=0.08, gain=0.15)
    return out


def game_win():
    out = silence(1.5)
    for k, n in enumerate((C5, E5, G5, C6)):
        mix(out, tone(note(n), 0.3, "triangle", attack=0.004, decay=0.12), at=k * 0.11)
    for n in (C5, E5, G5, C6):
        mix(out, tone(note(n), 1.0, "triangle", attack=0.01, decay=0.35, vibrato=5), at=0.46, gain=0.45)
    mix(out, tone(note(C4), 1.0, "soft_square", attack=0.01, decay=0.3), at=0.46, gain=0.35)
    return out


def game_fail():
    # A falling minor line, slower than the win: the run is lost.
    out = silence(1.4)
    for k, n in enumerate((G4, E4 - 1, C4, G4 - 12)):
        mix(out, tone(note(n), 0.45, "soft_square", attack=0.01, decay=0.2, vibrato=3), at=k * 0.2, gain=0.6)
    mix(out, tone(note(C4 - 12), 0.9, "triangle", attack=0.01, decay=0.4), at=0.6, gain=0.4)
    return out


def shine_collect():
    out = silence(0.6)
    rng = Noise(11)
    mix(out, tone(note(C6), 0.25, "sine", attack=0.003, decay=0.08, sweep_to=note(G6) * 2), gain=0.5)
    for k in range(7):
        f = 2200 + 1600 * (rng.next() + 1) / 2
        mix(out, tone(f, 0.18, "bell", attack=0.001, decay=0.04), at=0.04 + k * 0.055, gain=0.5 - k * 0.04)
    return out


def hit():
    out = silence(0.2)
    mix(out, tone(140, 0.18, "sine", attack=0.001, decay=0.05, sweep_to=45))
    mix(out, noise_burst(0.1, 23, 0.02, 0.25), gain=0.6)
    return out


def gun():
    out = silence(0.16)
    mix(out, noise_burst(0.16, 31, 0.025, 0.5))
    mix(out, tone(180, 0.08, "sine", attack=0.001, decay=0.02, sweep_to=60), gain=0.8)
    return highpass(out, 0.97)


def gun_heavy():
    out = silence(0.32)
    mix(out, noise_burst(0.32, 37, 0.06, 0.22))
    mix(out, tone(110, 0.25, "sine", attack=0.001, decay=0.06, sweep_to=38), gain=1.0)
    mix(out, noise_burst(0.03, 41, 0.006, 0.9), gain=0.5)
    return out


def gun_laser():
    out = silence(0.22)
    mix(out, tone(1900, 0.2, "soft_square", attack=0.001, decay=0.07, sweep_to=280))
    mix(out, tone(950, 0.2, "sine", attack=0.001, decay=0.05, sweep_to=140), gain=0.4)
    return out


def gate_good():
    out = silence(0.5)
    mix(out, tone(note(C6), 0.2, "bell", attack=0.002, decay=0.06, sweep_to=note(E6)))
    mix(out, tone(note(G6), 0.4, "bell", attack=0.002, decay=0.12), at=0.09)
    return out


def gate_bad():
    out = silence(0.45)
    mix(out, tone(420, 0.2, "soft_square", attack=0.002, decay=0.1, sweep_to=330))
    mix(out, tone(300, 0.3, "soft_square", attack=0.002, decay=0.12, sweep_to=180), at=0.15)
    return out


# ---------------------------------------------------------------- music

BPM = 120
BEAT = 60.0 / BPM
BARS = 12  # 24 s: long enough not to nag, short enough to stay around 1 MB
# I V vi IV in C, chord tones from the root up.
PROGRESSION = [(C4, (0, 4, 7)), (G4 - 12, (0, 4, 7)), (A4 - 12, (0, 3, 7)), (F4, (0, 4, 9))]
MELODY = [  # one phrase per chord, eighth notes; None rests
    [E5, None, G5, E5, D5, None, C5, None],
    [D5, None, B4, D5, G5, None, None, D5],
    [C5, None, E5, A5, G5, None, E5, None],
    [F5, E5, D5, None, C5, None, None, None],
]


def bgm():
    total = BARS * 4 * BEAT
    out = silence(total)
    kick = tone(90, 0.25, "sine", attack=0.001, decay=0.07, sweep_to=40)
    snare = [a + b for a, b in zip(noise_burst(0.18, 51, 0.045, 0.7), tone(190, 0.18, "sine", 0.001, 0.03))]
    hat = highpass(noise_burst(0.05, 53, 0.01, 1.0), 0.6)
    for bar in range(BARS):
        root, chord = PROGRESSION[bar % 4]
        t0 = bar * 4 * BEAT
        # Pad: chord pulses on every beat, soft triangle.
        for beat in range(4):
            for iv in chord:
                mix(out, tone(note(root + iv), BEAT * 0.95, "triangle", attack=0.02, decay=0.35),
                    t0 + beat * BEAT, 0.09, wrap=True)
        # Bass: root on the beat, octave on the off-beat.
        for eighth in range(8):
            n = root - 12 + (12 if eighth % 2 else 0)
            mix(out, tone(note(n), BEAT * 0.45, "soft_square", attack=0.005, decay=0.12),
                t0 + eighth * BEAT / 2, 0.16, wrap=True)
        # Lead from the fifth bar on, so the loop opens gently.
        if bar >= 4:
            for k, n in enumerate(MELODY[bar % 4]):
                if n is not None:
                    mix(out, tone(note(n), BEAT * 0.7, "bell", attack=0.004, decay=0.16, vibrato=5),
                        t0 + k * BEAT / 2, 0.16, wrap=True)
        # Drums: kick on 1 and 3, snare on 2 and 4, hats on the eighths.
        for beat in range(4):
            mix(out, kick if beat % 2 == 0 else snare, t0 + beat * BEAT, 0.5 if beat % 2 == 0 else 0.25,
                wrap=True)
        for eighth in range(8):
            mix(out, hat, t0 + eighth * BEAT / 2, 0.12 if eighth % 2 else 0.07, wrap=True)
    return out


SOUNDS = {
    "ButtonSound": button_sound,
    "CoinClaim": coin_claim,
    "GameWin": game_win,
    "GameFail": game_fail,
    "Shine Collect": shine_collect,
    "hit": hit,
    "gun": gun,
    "gun_heavy": gun_heavy,
    "gun_laser": gun_laser,
    "gate_good": gate_good,
    "gate_bad": gate_bad,
    "bgm": bgm,
}


def main(argv):
    os.makedirs(OUT_DIR, exist_ok=True)
    unknown = set(argv) - set(SOUNDS)
    if unknown:
        print("unknown sound(s): " + ", ".join(sorted(unknown)), file=sys.stderr)
        return 1
    for name, make in SOUNDS.items():
        if argv and name not in argv:
            continue
        if name == "bgm":
            write(name, make(), 0.7)  # rendered as a seamless loop: no fade
        else:
            write(name, faded(make()), 0.85)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
