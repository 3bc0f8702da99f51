"""Templates that exist once for each size of a rectangle of cells, written once.

A file in assets/sized/ is copied to the same path below the assets' root for every size that fits the board. In its
name and its text, each {expression} of w and h, the width and the height in cells, is replaced by its value.
"""
import itertools
import pathlib
import re

CLAIMS = ["sized"]

BOARD_SIDE = 9


def fill(text, w, h):
    names = {"__builtins__": {}, "min": min, "max": max, "w": w, "h": h}
    return re.sub(r"\{([^{}]+)\}", lambda match: f"{eval(match[1], names):g}", text)


def build(source: pathlib.Path, output: pathlib.Path):
    folder = source / "sized"
    for file in sorted(folder.rglob("*.xml")):
        text = file.read_text()
        for w, h in itertools.product(range(1, BOARD_SIDE + 1), repeat=2):
            target = output / fill(file.relative_to(folder).as_posix(), w, h)
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_text(fill(text, w, h))
