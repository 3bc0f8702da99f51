"""The music loops. A tune is bars parted by "|"; in a bar, "-" holds the last note and "." is a rest."""
from synth import RATE, bass, bell, flute, harp, key, marimba, mix, noise, room, strings, uniform, wood

import numpy as np

CHORDS = {"G": "G3 B3 D4", "Am": "A3 C4 E4", "Bm": "F#3 B3 D4", "C": "G3 C4 E4", "D": "F#3 A3 D4", "Em": "G3 B3 E4",
          "B": "F#3 B3 D#4", "Dm": "A3 D4 F4", "F": "A3 C4 F4"}


def root(chord):
    return 36 + key(chord[0] + "0") % 12 + (12 if chord[0] in "CD" else 0)


def tones(chord):
    return [key(note) for note in CHORDS[chord].split()]


def melody(instrument, tune, start, bar, level, ring=0.0, shift=0):
    for index, text in enumerate(tune.split("|")):
        steps = text.split()
        for at, note in enumerate(steps):
            if note in "-.":
                continue
            held = 1 + next((n for n, later in enumerate(steps[at + 1:]) if later != "-"), len(steps) - at - 1)
            sound = instrument(key(note) + shift, held * bar / len(steps) + ring)
            yield start + (index + at / len(steps)) * bar + uniform(0, 0.008), level * uniform(0.85, 1), sound


def loop(left, centre, right, seconds):
    """Stereo, with what rings on past the end laid over the beginning, so that the loop has no seam."""
    left, centre, right = (mix(*parts) for parts in (left, centre, right))
    count = int(seconds * RATE)
    channels = []
    for near, far in ((left, right), (right, left)):
        sound = room(mix(near, centre, (0, 0.45, far)), 1.8, 0.3)
        channels.append(np.pad(sound, (0, 2 * count - len(sound))).reshape(2, count).sum(axis=0))
    return np.stack(channels, axis=1)


def town_theme():
    """A slow waltz: the flute has the tune, a music box answers in the minor, and both bring it home."""
    bar = 3 * 60 / 96
    first = "B4 - D5 | G5 - F#5 | E5 - G5 | D5 - - | C5 - E5 | D5 B4 G4 | A4 - B4 | A4 - . "
    second = "B4 - D5 | G5 - A5 | B5 - G5 | E5 - - | C5 E5 G5 | D5 - B4 | C5 A4 F#4 | G4 - - "
    middle = "E5 G5 B5 | A5 - F#5 | G5 E5 C5 | D5 - B4 | C5 E5 A5 | G5 - E5 | F#5 D#5 B4 | D5 - C5 "
    chords = ("G Bm C G Am G Am D  G D Em C Am G D G  Em Bm C G Am Em B D  G D Em C Am G D G").split()

    left, centre = [], []
    for index, chord in enumerate(chords):
        low, mid, high = tones(chord)
        centre.append((index * bar, 0.5, bass(root(chord), 1.8)))
        centre += [(index * bar, 0.07, strings(note, bar)) for note in (low, mid, high)]
        left += [((index + step / 6) * bar, 0.2 * uniform(0.8, 1), harp(note))
                 for step, note in enumerate([low, mid, high, low + 12, high, mid])]
    centre += melody(flute, first + "|" + second, 0, bar, 0.36)
    centre += melody(flute, second, 24 * bar, bar, 0.33)
    right = [*melody(bell, middle, 16 * bar, bar, 0.34, 1.2), *melody(bell, second, 24 * bar, bar, 0.13, 1.0, 12)]
    return loop(left, centre, right, len(chords) * bar)


def match3_theme():
    """A light, tiptoeing marimba tune that stays out of the way of the matches."""
    bar = 4 * 60 / 108
    first = ("G4 . B4 D5 . B4 D5 . | E5 . D5 B4 . G4 . . | E4 . G4 C5 . G4 C5 . | D5 . C5 A4 . F#4 . . |"
             "G4 . B4 D5 . B4 G5 . | E5 . G5 E5 . B4 . . | C5 . E5 C5 A4 . F#4 A4 | G4 . D4 . G4 . . . ")
    middle = "E5 - G5 E5 | D5 - B4 - | C5 - E5 C5 | B4 - G4 - | E5 - G5 A5 | B5 - F#5 - | A5 G5 E5 C5 | D5 - - . "
    chords = ("G Em C D G Em D G " * 2 + "C G Am Em C Bm Am D  G Em C D G Em D G").split()

    left, centre, right = [], [], []
    for index, chord in enumerate(chords):
        start = index * bar
        centre += [(start, 0.55, bass(root(chord), 0.6)), (start + bar / 2, 0.4, bass(root(chord) + 7, 0.5))]
        left += [(start + beat * bar / 4, 0.11, harp(note, 0.4)) for beat in (1, 3) for note in tones(chord)]
        right += [(start + step * bar / 8, 0.05 if step % 2 else 0.022, noise(7000, 0.06, 0.6)) for step in range(8)]
        if index >= 8:
            left.append((start + bar * 7 / 8, 0.07, wood(880, 0.06)))
            centre += [(start, 0.045, strings(note, bar)) for note in tones(chord)]
    for section in (0, 8, 24):
        centre += melody(marimba, first, section * bar, bar, 0.42, 0.3)
    right += melody(bell, first, 8 * bar, bar, 0.1, 0.5, 12)
    centre += melody(flute, middle, 16 * bar, bar, 0.3)
    return loop(left, centre, right, len(chords) * bar)


MUSIC = {"town_theme": town_theme, "match3_theme": match3_theme}
