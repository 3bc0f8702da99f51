"""A small synthesiser: instruments, noises, a mixing desk and a room. Sounds are mono arrays of samples."""
import numpy as np

RATE = 44100
NOTES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

_random = np.random.default_rng(1)


def seed(name):
    """Makes a sound's noise depend on its name alone, so that changing one sound leaves the others as they are."""
    global _random
    _random = np.random.default_rng(list(name.encode()))


def uniform(low, high):
    return _random.uniform(low, high)


def key(note):
    """The key number of a note such as "F#4" or "Bb3"; numbers pass through."""
    if not isinstance(note, str):
        return note
    return 12 * (int(note[-1]) + 1) + NOTES[note[0]] + note[1:].count("#") - note[1:].count("b")


def hertz(note):
    return 440 * 2 ** ((key(note) - 69) / 12)


def times(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def shaped(samples, attack=0.002, release=0.02):
    t = np.arange(len(samples)) / RATE
    return samples * np.minimum(t / attack, 1) * np.minimum(t[::-1] / release, 1)


def struck(frequency, seconds, partials):
    """Partials are (ratio to the fundamental, level, how many times faster than it they die away)."""
    t = times(seconds)
    return shaped(sum(level * np.sin(2 * np.pi * frequency * ratio * t) * np.exp(-t * 6 * haste / seconds)
                      for ratio, level, haste in partials if frequency * ratio < 16000))


def bell(note, seconds=0.9):
    return struck(hertz(note), seconds, [(1, 1, 1), (2, 0.3, 1.6), (3.01, 0.12, 2.5), (5.4, 0.06, 5)])


def marimba(note, seconds=0.45):
    return struck(hertz(note), seconds, [(1, 1, 1), (4, 0.25, 4), (9.9, 0.05, 9)])


def harp(note, seconds=1.6):
    return struck(hertz(note), seconds, [(n, 0.9 / n**1.7, 0.6 + 0.4 * n) for n in range(1, 8)])


def bass(note, seconds=0.9):
    return struck(hertz(note), seconds, [(1, 1, 0.7), (2, 0.45, 1.2), (3, 0.18, 2), (4, 0.06, 3)])


def metal(frequency, seconds=0.4):
    return struck(frequency, seconds, [(1, 0.7, 1), (2.32, 0.45, 1.3), (3.17, 0.3, 2), (4.73, 0.2, 3)])


def wood(frequency, seconds=0.12):
    return struck(frequency, seconds, [(1, 1, 1), (1.58, 0.5, 1.6), (2.7, 0.3, 2.6)])


def flute(note, seconds=0.6):
    t = times(seconds + 0.08)
    phase = 2 * np.pi * hertz(note) * t + np.minimum(t * 1.5, 0.6) * np.sin(2 * np.pi * 5.2 * t)
    tone = np.sin(phase) + 0.22 * np.sin(2 * phase) + 0.1 * np.sin(3 * phase)
    return shaped(0.7 * tone * (1 - 0.25 * t / t[-1]), 0.045, 0.11)


def strings(note, seconds):
    t = times(seconds + 0.5)
    voices = sum(np.sin(2 * np.pi * hertz(note) * detune * n * t + uniform(0, 6)) / n**1.6
                 for detune in (0.997, 1, 1.003) for n in range(1, 6))
    return shaped(voices / 4, 0.45, 0.6)


def glide(start, end, seconds, wobble=0, rate=30, decay=4):
    t = times(seconds)
    frequency = start * (end / start) ** (t / seconds) * (1 + wobble * np.sin(2 * np.pi * rate * t))
    return shaped(np.sin(2 * np.pi * np.cumsum(frequency) / RATE) * np.exp(-t * decay / seconds))


def _band(centre, count, width):
    frequencies = np.maximum(np.fft.rfftfreq(count, 1 / RATE), 1)
    band = np.fft.irfft(np.fft.rfft(_random.normal(size=count)) * np.exp(-(np.log2(frequencies / centre) / width) ** 2), count)
    return band / np.abs(band).max()


def noise(centre, seconds, width=1.0, decay=6):
    t = times(seconds)
    return shaped(_band(centre, len(t), width) * np.exp(-t * decay / seconds))


def whoosh(start, end, seconds):
    along = times(seconds) / seconds
    bands = sum(_band(start * (end / start) ** at, len(along), 0.6) * np.exp(-((along - at) * 5) ** 2)
                for at in np.linspace(0, 1, 7))
    return bands * np.sin(np.pi * along) ** 1.2


def mix(*parts):
    """Parts are sounds, or (start in seconds, level, sound)."""
    parts = [part if isinstance(part, tuple) else (0, 1, part) for part in parts]
    total = np.zeros(max(int(start * RATE) + len(sound) for start, _, sound in parts))
    for start, level, sound in parts:
        total[int(start * RATE):][:len(sound)] += level * sound
    return total


def run(instrument, notes, step, **options):
    return mix(*((i * step, 1, instrument(note, **options)) for i, note in enumerate(notes.split())))


def scatter(count, seconds, make):
    """Small sounds at random moments, growing fainter."""
    return mix(*((seconds * (i + uniform(0, 1)) / count, 1 - 0.75 * i / count, make()) for i in range(count)))


def room(sound, seconds=0.5, amount=0.15):
    response = noise(1800, seconds, 2.2, 7)
    count = len(sound) + len(response)
    echo = np.fft.irfft(np.fft.rfft(sound, count) * np.fft.rfft(response / np.linalg.norm(response), count), count)
    return mix(sound, (0.012, amount, echo))
