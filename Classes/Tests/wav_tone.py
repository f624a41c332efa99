#!/usr/bin/env python3
"""Finds a cue's tone in a 16-bit PCM WAV mix, read with the standard wave module.

    wav_tone.py FILE CUE_HZ MUSIC_HZ

Prints, one "name value" a line: the rate, the cue's onset (seconds: where a Hann window's
amplitude at CUE_HZ first reaches half of the level it settles at), the cue's amplitude after
the onset, the loudest frequency between twice the music's and 5 kHz just after it, and the music's
amplitude just before and just after the onset. Amplitudes are of the first channel, 1.0 full
scale. Exit status 1 when the file is not 16-bit PCM or holds no cue.
"""

import math
import struct
import sys
import wave


def first_channel(path):
    with wave.open(path, "rb") as wav:
        if wav.getsampwidth() != 2:
            raise ValueError("not 16-bit PCM")
        channels = wav.getnchannels()
        rate = wav.getframerate()
        raw = wav.readframes(wav.getnframes())
    count = len(raw) // 2
    samples = struct.unpack("<%dh" % count, raw[: count * 2])
    return rate, [s / 32768.0 for s in samples[::channels]]


def amplitude(samples, start, length, frequency, rate):
    """The amplitude of `frequency` in a Hann window of `length` frames from `start`."""
    re = im = weight = 0.0
    step = 2.0 * math.pi * frequency / rate
    for i in range(length):
        w = 0.5 - 0.5 * math.cos(2.0 * math.pi * i / (length - 1))
        x = samples[start + i] * w
        re += x * math.cos(step * i)
        im -= x * math.sin(step * i)
        weight += w
    return 2.0 * math.hypot(re, im) / weight


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    path, cue, music = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
    try:
        rate, samples = first_channel(path)
    except (ValueError, wave.Error, OSError) as error:
        print("wav_tone.py: %s: %s" % (path, error), file=sys.stderr)
        return 1
    window = rate // 50  # 20 ms: the music's and the cue's bins lie far apart
    hop = 16
    levels = [(start, amplitude(samples, start, window, cue, rate))
              for start in range(0, len(samples) - window, hop)]
    peak = max((level for _, level in levels), default=0.0)
    if peak < 0.01:
        print("wav_tone.py: no tone at %g Hz" % cue, file=sys.stderr)
        return 1
    # The level the cue settles at: the median of the windows above a quarter of the peak.
    loud = sorted(level for _, level in levels if level > peak / 4.0)
    settled = loud[len(loud) // 2]
    start = next(start for start, level in levels if level >= settled / 2.0)
    onset = start + window // 2

    after = onset + window
    # Above the music up to 5 kHz: every 20 Hz over 50 ms, then every 1 Hz about the best over 0.1 s.
    coarse = [music * 2.0 + 20.0 * k for k in range(int((5000.0 - music * 2.0) / 20.0))]
    best = max(coarse, key=lambda f: amplitude(samples, after, rate // 20, f, rate))
    fine = [best - 20.0 + k for k in range(41)]
    loudest = max(fine, key=lambda f: amplitude(samples, after, rate // 10, f, rate))
    print("rate %d" % rate)
    print("onset %.6f" % (onset / rate))
    print("cue %.6f" % amplitude(samples, after, window, cue, rate))
    print("frequency %.1f" % loudest)
    print("music_before %.6f" % amplitude(samples, onset - 2 * window, window, music, rate))
    print("music_after %.6f" % amplitude(samples, after, window, music, rate))
    return 0


if __name__ == "__main__":
    sys.exit(main())
