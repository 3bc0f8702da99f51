"""Templates that exist once for each chip colour, written once.

A file in assets/colored/ is copied to the same path below the assets' root for each row of the palette `chips`, with
{index}, {name}, {main}, {light} and {dark} filled in, in its name as in its text.
"""
import json
import pathlib

CLAIMS = ["colored", "art/palettes.json"]


def fill(text, row):
    for column, value in row.items():
        text = text.replace("{" + column + "}", str(value))
    return text


def build(source: pathlib.Path, output: pathlib.Path):
    palette = json.loads((source / "art/palettes.json").read_text())["chips"]
    folder = source / "colored"
    for file in sorted(folder.rglob("*.xml")):
        for index, colors in enumerate(palette):
            row = {"index": index, **colors}
            target = output / fill(file.relative_to(folder).as_posix(), row)
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_text(fill(file.read_text(), row))
