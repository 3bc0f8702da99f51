"""The sound effects by clip name: (peak level from 0 to 1, recipe). Tuned ones are in G major, as the music is.

A dull thud needs a higher peak than a bell to sound as loud, so the peaks are set by ear-weighted loudness: at its
loudest tenth of a second every effect lies within about 6 dB of the middle of the pack, the button's click and the
fuse's hiss at the soft end."""
from synth import bell, glide, harp, hertz, marimba, metal, mix, noise, run, scatter, times, uniform, whoosh, wood

import numpy as np


def pop(note):
    return mix(marimba(note), (0, 0.7, glide(hertz(note) / 2, hertz(note) * 1.3, 0.06)), (0, 0.12, noise(3500, 0.04)))


def cascade(notes):
    return mix(pop(notes.split()[0]), (0.02, 0.55, run(bell, notes, 0.045, seconds=0.55)))


def sparkle(seconds, count=9):
    return scatter(count, seconds, lambda: bell([91, 93, 95, 98, 100, 103][int(uniform(0, 6))], 0.3))


def boom(depth, seconds):
    return mix(glide(depth * 2.4, depth, seconds * 0.7), (0, 0.9, noise(depth * 4, seconds, 1.6)),
               (0, 0.35, noise(2200, seconds / 3, 1.4)))


def shatter(pitch, pieces):
    shards = scatter(pieces, pieces * 0.03, lambda: metal(pitch * uniform(0.8, 1.7), 0.16))
    return mix(noise(pitch * 1.6, 0.12, 1.1), (0, 0.45, shards))


def splinter(pitch, pieces):
    return mix(wood(pitch, 0.2), (0, 0.6, noise(1300, 0.12, 1.3)),
               (0.03, 0.5, scatter(pieces, pieces * 0.04, lambda: wood(pitch * uniform(1.5, 3.2), 0.07))))


def rubble(pitch):
    return mix(glide(pitch, pitch / 2, 0.16), (0, 0.8, scatter(7, 0.22, lambda: noise(uniform(500, 1700), 0.07, 0.7))))


def ratchet(clicks, step, pitch, rise=1.04):
    return mix(*((i * step, 1 - 0.3 * (i % 2), metal(pitch * rise**i, 0.06)) for i in range(clicks)))


def croak(start, end, seconds=0.18):
    throat = 0.5 + 0.5 * np.sin(2 * np.pi * 42 * times(seconds))
    return (glide(start, end, seconds, decay=1.5) + 0.5 * glide(start * 3, end * 3, seconds, decay=2)) * throat**2


def fanfare(notes, chord, step=0.11):
    end = step * len(notes.split())
    return mix(run(bell, notes, step), (end, 0.7, run(bell, chord, 0.012, seconds=1.6)),
               (end, 0.5, run(harp, "G3 D4 G4", 0.02)), (end, 0.25, sparkle(0.7)))


EFFECTS = {
    "click": (0.5, lambda: mix(wood(hertz("D5"), 0.07), (0, 0.5, glide(500, 900, 0.04)))),
    "popup_open": (0.3, lambda: mix(whoosh(400, 2200, 0.2), (0.1, 0.5, run(marimba, "G4 D5", 0.06, seconds=0.25)))),
    "disenchant_completed": (0.8, lambda: mix(run(harp, "G3 B3 D4 G4 A4 B4 D5 G5", 0.05), (0.4, 1, fanfare("D5 G5 B5", "G5 B5 D6 G6")))),
    "collection_assembled": (0.65, lambda: fanfare("G4 B4 D5 E5", "G5 B5 D6")),
    "daily_bonus1": (0.5, lambda: mix(whoosh(300, 1800, 0.35), (0.2, 0.6, run(bell, "D5 G5", 0.09)))),
    "daily_bonus2": (0.45, lambda: mix(*((2.6 * (i / 26) ** 1.7, 1, wood(1150, 0.05)) for i in range(27)))),
    "daily_bonus3": (0.55, lambda: mix(wood(320, 0.18), (0.03, 0.8, run(bell, "B5 D6", 0.08)))),
    "daily_bonus4": (0.55, lambda: mix(run(harp, "G4 A4 B4 D5 E5 G5", 0.045, seconds=0.9), (0.2, 0.3, sparkle(0.4)))),
    "daily_bonus5": (0.7, lambda: fanfare("B4 D5", "G5 B5 D6")),
    "arma": (0.85, lambda: mix(boom(55, 1.0), (0.08, 0.4, whoosh(3000, 500, 0.6)), (0.1, 0.2, sparkle(0.6)))),
    "block": (0.7, lambda: mix(wood(190, 0.15), (0, 0.5, noise(700, 0.08)))),
    "chainlighting": (0.48, lambda: mix(scatter(9, 0.5, lambda: glide(uniform(1500, 2600), 450, 0.1, 0.25, 95)), (0, 0.5, noise(4200, 0.6)), (0.05, 0.4, run(bell, "D6 G6 B6", 0.1)))),
    "chest1": (0.63, lambda: mix(splinter(230, 2), (0.02, 0.4, metal(900, 0.15)))),
    "chest2": (0.55, lambda: mix(splinter(270, 4), (0.02, 0.5, ratchet(3, 0.05, 1200)))),
    "chest3": (0.45, lambda: mix(splinter(200, 5), (0.1, 0.7, run(bell, "G5 B5 D6", 0.06)))),
    "cogwheel1": (0.35, lambda: mix(ratchet(6, 0.045, 850), (0, 0.5, whoosh(600, 1800, 0.3)))),
    "cogwheel2": (0.45, lambda: mix(metal(520, 0.35), (0, 0.7, wood(200)))),
    "cover_collect": (0.45, lambda: run(bell, "E5 A5", 0.06, seconds=0.45)),
    "cover_destroy": (0.65, lambda: mix(whoosh(2600, 500, 0.4), (0.12, 0.6, run(harp, "D5 G5 B5 D6", 0.05, seconds=0.9)))),
    "explosion": (0.75, lambda: boom(70, 0.6)),
    "freeze": (0.4, lambda: mix(whoosh(6000, 2500, 0.4), (0.05, 0.5, run(bell, "B6 F#6 D6", 0.07, seconds=0.4)))),
    "glass1_owl": (0.5, lambda: mix(shatter(2300, 6), (0.15, 0.8, glide(440, 400, 0.14, decay=1)), (0.34, 0.8, glide(450, 370, 0.26, decay=2)))),
    "glass1": (0.5, lambda: shatter(2400, 8)),
    "glass2": (0.45, lambda: shatter(1900, 3)),
    "line": (0.6, lambda: mix(whoosh(700, 5000, 0.38), (0, 0.5, glide(300, 1700, 0.3)), (0, 0.6, boom(110, 0.18)))),
    "m3_prize_piece_collect": (0.42, lambda: mix(run(bell, "G5 D6 G6", 0.07), (0.1, 0.25, sparkle(0.3, 5)))),
    "m3_prize_piece_reward": (0.7, lambda: fanfare("D5 E5 F#5", "G5 B5 D6", 0.09)),
    "m3_prize_piece_show": (0.55, lambda: mix(run(harp, "D4 A4 D5 E5 F#5 A5 D6", 0.06), (0.25, 0.3, sparkle(0.6)))),
    **{f"match{i}": (0.5, lambda note=note: pop(note)) for i, note in enumerate("G4 A4 B4 D5".split(), 1)},
    **{f"match_more{i}": (0.55, lambda notes=notes: cascade(notes)) for i, notes in enumerate(
        ["B4 D5", "D5 G5", "E5 G5 B5", "G5 B5 D6", "A5 D6 E6", "B5 D6 G6 B6"], 1)},
    "petard_explosion": (0.6, lambda: mix(boom(130, 0.3), (0.06, 0.35, scatter(9, 0.3, lambda: noise(4000, 0.02))))),
    "petard_fuse": (0.25, lambda: mix(noise(5500, 0.45, 0.7, 1.5), scatter(12, 0.4, lambda: noise(3000, 0.015)))),
    "petard_trace": (0.3, lambda: mix(whoosh(1200, 4500, 0.5), (0, 0.35, glide(900, 2100, 0.5, 0.01, 14, 2)))),
    "toad_collect": (0.55, lambda: mix(croak(220, 330), (0.12, 0.4, run(bell, "D5 G5 B5", 0.06)))),
    "toad_explode": (0.6, lambda: mix(boom(100, 0.3), (0.02, 0.6, ratchet(5, 0.05, 1300, 0.9)))),
    "toad_last_move": (0.5, lambda: mix(croak(200, 260), (0.16, 0.7, glide(260, 1100, 0.35, 0.05, 22)))),
    "toad_move": (0.57, lambda: mix(croak(170, 220, 0.14), (0.06, 0.5, glide(240, 520, 0.16, 0.06, 28)))),
    "unblock": (0.7, lambda: rubble(190)),
    "unbreakable_stone": (0.6, lambda: mix(metal(310, 0.3), rubble(120))),
    "undertile_release1": (0.45, lambda: mix(glide(260, 780, 0.14), (0.08, 0.6, bell("B5", 0.5)))),
    "undertile_release2": (0.55, lambda: mix(glide(180, 620, 0.2), (0.1, 0.6, run(bell, "G5 B5 E6", 0.06)))),
    "undertile_task": (0.45, lambda: run(bell, "D6 G6", 0.07, seconds=0.5)),
    "unfreeze": (0.5, lambda: mix(shatter(3100, 6), (0, 0.6, noise(900, 0.09)))),
    "violet_remove1": (0.55, lambda: mix(whoosh(300, 3500, 0.6), (0, 0.6, run(harp, "E4 G4 B4 D5 F#5 A5", 0.07)))),
    "violet_remove2": (0.6, lambda: mix(boom(65, 0.7), (0, 0.5, run(bell, "E5 B5 D6 F#6", 0.02, seconds=1.2)), (0.1, 0.3, sparkle(0.6)))),
    "bookshelf": (0.8, lambda: mix(wood(170, 0.16), (0.03, 0.6, scatter(6, 0.28, lambda: noise(2600, 0.06))))),
    "m3_bomb_explosion": (0.85, lambda: boom(48, 1.2)),
    "m3_bomb_recover": (0.45, lambda: mix(ratchet(7, 0.05, 700, 1.09), (0.36, 0.8, bell("G5", 0.6)))),
    "m3_clockarrow_activate": (0.45, lambda: mix(ratchet(4, 0.08, 950, 1), (0.3, 1, metal(hertz("D5"), 0.9)))),
    "m3_clockarrow_arrow_fly": (0.3, lambda: whoosh(3200, 1100, 0.35)),
    "m3_clockarrow_arrow_land": (0.55, lambda: mix(wood(300), (0.01, 0.6, glide(330, 300, 0.3, 0.08, 34)))),
    "road_collect": (0.4, lambda: pop("E5")),
    "road_finish": (0.65, lambda: fanfare("G5 A5", "B5 D6 G6", 0.08)),
    "road_move": (0.42, lambda: mix(*((i * 0.07, 1, wood(620 + 130 * (i % 2), 0.05)) for i in range(4)))),
}
