#!/usr/bin/env python3
"""Writes the eight short jingles played when a weighing ends (standard library only).

Each clip is a few notes of soft bell-like tones, 16-bit mono PCM at 22050 Hz, saved as
resources/sounds/weightingVoice_<n>.wav. The moods follow the names the voice page shows
(mixed feelings, touching, rousing, gloomy, beaming, relaxed, cheerful, smug). The output is
the same on every run. Run it again after changing a tune:
    python3 scripts/make_voice_clips.py
"""
import math
import os
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "sounds")

# Semitones from A4 (440 Hz); None is a rest. Each note: (pitch, beats).
TUNES = [
    # 0 百感交集: up, then falling back
    ([(3, 1), (7, 1), (10, 1), (8, 1), (3, 2)], 0.16),
    # 1 动人心弦: a slow rising sixth
    ([(0, 1), (4, 1), (9, 2), (7, 2)], 0.18),
    # 2 激昂滂湃: quick fanfare
    ([(-2, 0.5), (-2, 0.5), (3, 0.5), (7, 0.5), (10, 1), (15, 2)], 0.12),
    # 3 闷闷不乐: low, falling minor
    ([(-5, 1), (-7, 1), (-9, 1), (-12, 3)], 0.2),
    # 4 喜笑颜开: bouncing major arpeggio
    ([(4, 0.5), (8, 0.5), (11, 0.5), (16, 0.5), (11, 0.5), (16, 2)], 0.12),
    # 5 心旷神怡: calm open fifths
    ([(0, 2), (7, 2), (12, 3)], 0.16),
    # 6 兴高采烈: skipping upward run
    ([(7, 0.5), (9, 0.5), (11, 0.5), (12, 0.5), (14, 0.5), (16, 0.5), (19, 2)], 0.1),
    # 7 自鸣得意: a cheeky turn with a rest
    ([(12, 0.5), (None, 0.5), (12, 0.5), (14, 0.5), (11, 1), (12, 2)], 0.13),
]


def tone(semitones, seconds):
    """A bell-like note: a fundamental and two overtones under a quick attack and decay."""
    count = int(RATE * seconds)
    if semitones is None:
        return [0.0] * count
    freq = 440.0 * 2 ** (semitones / 12.0)
    samples = []
    for i in range(count):
        t = i / RATE
        envelope = min(1.0, t / 0.01) * math.exp(-4.0 * t / seconds)
        value = (math.sin(2 * math.pi * freq * t)
                 + 0.35 * math.sin(2 * math.pi * 2 * freq * t)
                 + 0.12 * math.sin(2 * math.pi * 3 * freq * t))
        samples.append(envelope * value / 1.47)
    return samples


def write_clip(index, notes, beat):
    samples = []
    for pitch, beats in notes:
        samples.extend(tone(pitch, beats * beat))
    samples.extend([0.0] * int(RATE * 0.05))  # a short tail of silence
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 0.6 * 32767)) for s in samples)
    path = os.path.join(OUT, "weightingVoice_%d.wav" % index)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)
    return path


def main():
    os.makedirs(OUT, exist_ok=True)
    for index, (notes, beat) in enumerate(TUNES):
        print(write_clip(index, notes, beat))


if __name__ == "__main__":
    main()
