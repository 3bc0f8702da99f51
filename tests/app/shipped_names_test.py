"""Every text key, sprite and template that the code or a template spells out is shipped: shipped_names_test.py ASSETS

Names that are put together at run time are left to the tests that play the game and the one on the design data.
"""
import json
import pathlib
import re
import sys

SOURCE = pathlib.Path(__file__).resolve().parents[2] / "src"
assets = pathlib.Path(sys.argv[1])

english = json.loads((assets / "locales.json").read_text("utf-8-sig"))["en"]
keys = {line.partition("=")[0].strip() for line in english.split("\r\n")}
# The texts of live content come with its bundle.
for bundle in (SOURCE.parent / "assets/bundles").glob("*/locales.json"):
    keys |= {line.partition("=")[0].strip() for line in json.loads(bundle.read_text("utf-8-sig"))["en"].split("\r\n")}
sprites = {line.split()[0].lower() for line in (assets / "art/sprites.txt").read_text().splitlines()}
# A picture that the art build cut into tiles goes by the name of the whole.
sprites |= {line.split()[0].lower() for line in (assets / "art/tiles.txt").read_text().splitlines() if line.strip()}
atlases = {sprite.partition("/")[0] for sprite in sprites}
templates = {file.relative_to(assets).with_suffix("").as_posix().lower(): file for file in assets.rglob("*.xml")}

code = {file: re.sub(r"(?m)^\s*(//|#include).*", "", file.read_text()) for file in SOURCE.rglob("*") if file.is_file()}
# A key with a place for an offer's or a bundle's id, "{0}" or "(?P<offer_id>)", is put together at run time.
catalogue = dict(re.findall(r'(\w+)(?:\[\])? =\s*"([^"{(]+)";', "".join(t for f, t in code.items() if f.match("ui/texts/*"))))


def is_start_of_any(name, names):
    return any(other.startswith(name.lower()) for other in names)


def faults():
    for file, text in code.items():
        for name in re.findall(r"TextId::(\w+)", text):
            # A notification's id is the start of its texts' keys.
            if name in catalogue and catalogue[name] not in keys and not is_start_of_any(catalogue[name] + ".", keys):
                yield file, f"text {catalogue[name]}"
        for literal in re.findall(r'"([\w/]+/\w+)"', text):
            if literal.partition("/")[0] in atlases and not is_start_of_any(literal, sprites):
                yield file, f"sprite {literal}"
            if literal.startswith("Prefabs/") and not is_start_of_any(literal, templates):
                yield file, f"template {literal}"

    for file in templates.values():
        for attribute, value in re.findall(r'(\w+)(?:\.landscape)?="([^"$]+)"', file.read_text()):
            for word in re.findall(r"[\w/]+/\w+", value):
                if word.partition("/")[0] in atlases and word.lower() not in sprites:
                    yield file, f"sprite {word}"
            if re.fullmatch(r"[a-z_]+(\.\w+)+", value) and value not in keys:
                yield file, f"text {value}"


found = sorted({f"{file.name} names the missing {what}" for file, what in faults()})
assert len(catalogue) > 100 and len(sprites) > 100, "The catalogues were not read"
sys.exit("\n".join(found) if found else 0)
