"""Bakes the SVG sheets under assets/art into one PNG a sprite. docs/art.md describes the format.

Each sprite is first expanded into a small, self-contained, plain SVG. The hash of that text names
its PNG in a cache, so editing one symbol of a sheet redraws only the sprites that show it.
"""

import ast
import base64
import colorsys
import hashlib
import json
import operator
import os
import re
import shutil
import subprocess
import tempfile
import xml.etree.ElementTree as ET
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass, field, replace
from functools import lru_cache
from pathlib import Path

CLAIMS = ["art"]

CACHE = Path(os.environ.get("XDG_CACHE_HOME") or Path.home() / ".cache") / "harrowmire" / "art"
LARGEST_DOUBLED = 192
# A tile holds this many pixels of each neighbour beyond its own part, so that filtering at its edge reads what the
# whole has there at every detail the game halves a picture to (three times). Its edges lie on multiples of
# TILE_ALIGN, so that at the details the town is seen at (halved twice at most) it halves into the same pixels as the
# whole does.
TILE_MARGIN = 8
TILE_ALIGN = 4
DEFAULT_OUTLINE = "4"
COLOUR_ATTRIBUTES = ("fill", "stroke", "stop-color", "flood-color", "color", "paint")
PLACEMENT_ATTRIBUTES = ("href", "x", "y", "width", "height", "with", "transform")


class ArtError(Exception):
    pass


# Colours


def to_rgb(colour):
    if not re.fullmatch(r"#([0-9a-fA-F]{3}){1,2}", str(colour)):
        raise ArtError(f"'{colour}' is not a colour of the form #rgb or #rrggbb")
    digits = colour[1:] if len(colour) == 7 else "".join(digit * 2 for digit in colour[1:])
    return [int(digits[i : i + 2], 16) / 255 for i in (0, 2, 4)]


def to_hex(rgb):
    return "#" + "".join(f"{round(min(max(part, 0), 1) * 255):02x}" for part in rgb)


def mix(first, second, share):
    return to_hex(a + (b - a) * share for a, b in zip(to_rgb(first), to_rgb(second)))


def lighten(colour, share=0.3):
    return mix(colour, "#fffbe8", share)


def darken(colour, share=0.3):
    """Shadows gain saturation and lean towards violet, which keeps them from going muddy."""
    hue, saturation, value = colorsys.rgb_to_hsv(*to_rgb(colour))
    towards_violet = (0.75 - hue + 0.5) % 1 - 0.5
    hue = (hue + max(-0.06, min(0.06, towards_violet)) * share) % 1
    saturation = min(1, saturation + share * 0.5 * min(1, saturation * 4))
    return to_hex(colorsys.hsv_to_rgb(hue, saturation, value * (1 - share)))


def bewitch(colour):
    red, green, blue = to_rgb(colour)
    brightness = 0.3 * red + 0.55 * green + 0.15 * blue
    return mix(mix("#1b1238", "#aaa2d6", brightness), colour, 0.07)


# Placeholders

FUNCTIONS = {"lighten": lighten, "darken": darken, "mix": mix, "min": min, "max": max}
OPERATORS = {ast.Add: operator.add, ast.Sub: operator.sub, ast.Mult: operator.mul, ast.Div: operator.truediv}


@lru_cache(maxsize=None)
def parse_expression(text):
    try:
        return ast.parse(re.sub(r"#\w+", r"'\g<0>'", text.strip()), mode="eval").body
    except SyntaxError:
        raise ArtError(f"cannot read the placeholder {{{text}}}") from None


def evaluate(node, values):
    match node:
        case ast.Constant(value=value):
            return value
        case ast.Name(id=name):
            if name not in values:
                raise ArtError(f"no value for {{{name}}}")
            value = values[name]
            return float(value) if re.fullmatch(r"-?\d*\.?\d+", str(value)) else value
        case ast.UnaryOp(op=ast.USub(), operand=operand):
            return -evaluate(operand, values)
        case ast.BinOp(left=left, op=op, right=right) if type(op) in OPERATORS:
            return OPERATORS[type(op)](evaluate(left, values), evaluate(right, values))
        case ast.Call(func=ast.Name(id=name), args=arguments) if name in FUNCTIONS:
            return FUNCTIONS[name](*(evaluate(argument, values) for argument in arguments))
    raise ArtError(f"unsupported placeholder {{{ast.unparse(node)}}}")


def fill_in(text, values):
    def value_of(match):
        value = evaluate(parse_expression(match[1]), values)
        return f"{round(value, 3):g}" if isinstance(value, float) else str(value)

    return re.sub(r"\{([^{}]+)\}", value_of, text) if "{" in text else text


def parse_values(text):
    pairs = (pair.partition(":") for pair in text.split(";") if pair.strip())
    return {name.strip(): value.strip() for name, _, value in pairs}


# Sheets


class Sheet:
    def __init__(self, path, palettes):
        self.path = path
        self.atlas = path.parent.name
        try:
            root = ET.parse(path).getroot()
        except ET.ParseError as error:
            raise ArtError(f"{path}: {error}") from None

        for element in root.iter():
            element.tag = element.tag.rpartition("}")[2]
            element.attrib = {name.rpartition("}")[2]: value for name, value in element.attrib.items()}

        # Both map a name to (element, placeholder values, variant).
        self.parts = {element.get("id"): (element, {}, None) for element in root.iter() if element.get("id")}
        self.sprites = {}
        for symbol in root.findall("symbol"):
            for name, values, variant in self._variants(symbol, palettes):
                if name in self.sprites:
                    raise ArtError(f"{path}: symbol '{name}' is defined twice")
                self.sprites[name] = (symbol, values, variant)
                if name != symbol.get("id"):
                    self.parts[name] = self.sprites[name]

    def _variants(self, symbol, palettes):
        name, palette = symbol.get("id", ""), symbol.get("data-variants")
        if palette is None:
            return [(name, {}, "plain")]
        if palette in ("spell", "locked"):
            return [(name, {}, "plain"), (f"{name}_{palette}", {}, "spell")]
        if palette not in palettes:
            raise ArtError(f"{self.path}: symbol '{name}': no palette '{palette}'")

        pattern = name if "{" in name else name + "_{name}"
        rows = [{"index": index, **row} for index, row in enumerate(palettes[palette])]
        return [(fill_in(pattern, row), row, row["name"]) for row in rows]


class Library:
    """All sheets of an art folder, each parsed when it is first needed."""

    def __init__(self, folder):
        self.folder = folder
        self.paths = sorted(folder.glob("*/*.svg"))
        self.palettes = json.loads((folder / "palettes.json").read_text())
        self._sheets = {}

    def sheet(self, path):
        if path not in self._sheets:
            self._sheets[path] = Sheet(path, self.palettes)
        return self._sheets[path]

    def find(self, reference, home):
        atlas, _, name = reference.rpartition("/")
        nearest = [] if atlas else [home.path, self.folder / "common.svg"]
        for path in nearest + [path for path in self.paths if path.parent.name == (atlas or home.atlas)]:
            sheet = self.sheet(path)
            if name in sheet.parts:
                return sheet, *sheet.parts[name]
        raise ArtError(f"nothing has the id '{reference}'")


@dataclass(frozen=True)
class Scope:
    """What an element inherits from the elements and the <use>s around it."""

    sheet: Sheet
    values: dict
    variant: str
    keeps_colours: bool = False
    has_stroke_width: bool = False


@dataclass
class Drawing:
    """Expands one symbol into plain SVG."""

    library: Library
    sources: set = field(default_factory=set)
    definitions: dict = field(default_factory=dict)

    def document(self, symbol, scope):
        body = self._expand(symbol, self._with_defaults(symbol, scope))
        view_box = body.attrib.pop("viewBox")
        body.tag = "g"
        definitions = "".join(text.replace(" ", f' id="{name}" ', 1) for text, name in self.definitions.items())
        return (
            f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{view_box}" preserveAspectRatio="none" '
            f'stroke-linejoin="round" stroke-linecap="round"><defs>{definitions}</defs>'
            f"{ET.tostring(body, encoding='unicode')}</svg>"
        )

    def _expand(self, source, scope):
        only = source.get("data-only")
        if only and scope.variant not in only.split():
            return None

        scope = replace(
            scope,
            keeps_colours=scope.keeps_colours or only == "spell" or "data-keep" in source.attrib,
            has_stroke_width=scope.has_stroke_width or "stroke-width" in source.attrib,
        )
        element = ET.Element(source.tag)
        for name, value in source.attrib.items():
            if name != "id" and not name.startswith("data-"):
                element.set(name, self._attribute(name, fill_in(value, scope.values), scope))

        if "paint" in element.attrib:
            self._paint(element, scope)
        if source.tag == "use":
            return self._inline(element, scope)
        if element.get("href", "").startswith("#"):
            element.set("href", "#" + self._refer(element.get("href")[1:], scope))

        element.text = fill_in(source.text, scope.values) if source.text and source.text.strip() else None
        for child in source:
            expanded = self._expand(child, scope) if child.tag != "defs" else None
            if expanded is not None:
                # A clip path may not hold groups, so a used shape takes the place of its wrapper.
                while source.tag == "clipPath" and expanded.tag == "g" and len(expanded) == 1:
                    transform = f"{expanded.get('transform', '')} {expanded[0].get('transform', '')}".strip()
                    expanded = expanded[0]
                    if transform:
                        expanded.set("transform", transform)
                element.append(expanded)
        return element

    def _attribute(self, name, value, scope):
        if name in COLOUR_ATTRIBUTES and value.startswith("#"):
            return bewitch(value) if scope.variant == "spell" and not scope.keeps_colours else value
        if "url(#" in value:
            return re.sub(r"url\(#([^)]+)\)", lambda match: f"url(#{self._refer(match[1], scope)})", value)
        return value

    def _paint(self, element, scope):
        colour = element.attrib.pop("paint")
        gradient = ET.Element("linearGradient", x1="0.2", y1="0", x2="0.7", y2="1")
        for offset, stop in (("0", lighten(colour, 0.32)), ("0.45", colour), ("1", darken(colour, 0.2))):
            ET.SubElement(gradient, "stop", {"offset": offset, "stop-color": stop})

        element.attrib.setdefault("fill", f"url(#{self._define(gradient)})")
        element.attrib.setdefault("stroke", darken(colour, 0.52))
        if not scope.has_stroke_width:
            element.set("stroke-width", DEFAULT_OUTLINE)

    def _inline(self, use, scope):
        target, scope = self._look_up(use.get("href", "").lstrip("#"), scope, parse_values(use.get("with", "")))
        content = self._expand(target, scope)
        if content is None:
            return None

        transform = use.get("transform", "")
        if "x" in use.attrib or "y" in use.attrib:
            transform += f" translate({use.get('x', 0)} {use.get('y', 0)})"
        if content.tag == "symbol":
            content.tag = "g"
            if "viewBox" in content.attrib:
                left, top, width, height = map(float, content.attrib.pop("viewBox").split())
                scales = [float(use.get(side)) / size for side, size in (("width", width), ("height", height)) if use.get(side)]
                transform += f" scale({min(scales, default=1):g}) translate({-left:g} {-top:g})"

        group = ET.Element("g", {name: value for name, value in use.attrib.items() if name not in PLACEMENT_ATTRIBUTES})
        if transform:
            group.set("transform", transform.strip())
        group.append(content)
        return group

    def _look_up(self, reference, scope, given):
        sheet, target, row, variant = self.library.find(reference, scope.sheet)
        self.sources.add(sheet.path)
        values = {**scope.values, **row, **given}
        return target, self._with_defaults(target, replace(scope, sheet=sheet, values=values, variant=variant or scope.variant), given)

    @staticmethod
    def _with_defaults(target, scope, given=()):
        values = dict(scope.values)
        for name, value in parse_values(target.get("data-with", "")).items():
            if name not in given:
                values[name] = fill_in(value, values)
        return replace(scope, values=values)

    def _refer(self, reference, scope):
        target, scope = self._look_up(reference, replace(scope, has_stroke_width=False), {})
        return self._define(self._expand(target, scope))

    def _define(self, element):
        element.set("class", "shared")  # Guarantees a space after the tag, where the id goes.
        return self.definitions.setdefault(ET.tostring(element, encoding="unicode"), f"d{len(self.definitions)}")


# Baking


@dataclass
class Sprite:
    name: str
    width: float
    height: float
    borders: str
    scale: float
    svg: str
    origin: str
    # Columns and rows of the tiles that the picture is cut into, in place of one file; none for a plain sprite.
    tiles: tuple = None

    @property
    def key(self):
        return hashlib.sha1(f"{self.scale} {self.svg}".encode()).hexdigest()

    @property
    def line(self):
        return f"{self.name} {self.width:g} {self.height:g} {self.borders}"

    def tile_parts(self):
        """Each tile's name, the pixels of the whole that its file holds, and its own part of them."""
        width, height = round(self.width * self.scale), round(self.height * self.scale)

        def edges(length, count):
            inner = [round(i * length / count / TILE_ALIGN) * TILE_ALIGN for i in range(1, count)]
            return [0, *inner, length]

        columns, rows = edges(width, self.tiles[0]), edges(height, self.tiles[1])
        parts = []
        for row, (top, bottom) in enumerate(zip(rows, rows[1:])):
            for column, (left, right) in enumerate(zip(columns, columns[1:])):
                held = (max(left - TILE_MARGIN, 0), max(top - TILE_MARGIN, 0),
                        min(right + TILE_MARGIN, width), min(bottom + TILE_MARGIN, height))
                parts.append((f"{self.name}/{column}_{row}", held, (left, top, right, bottom)))
        return parts

    def tile_lines(self):
        """The catalogue's lines for the tiles, and the tile index's: the picture, the tile, its own part and the part
        that its file holds, in reference pixels from the top left of the whole."""
        sprites, index = [], []
        for name, held, own in self.tile_parts():
            size = [(held[2] - held[0]) / self.scale, (held[3] - held[1]) / self.scale]
            sprites.append((name, f"{name} {size[0]:g} {size[1]:g} 0 0 0 0"))
            numbers = " ".join(f"{value / self.scale:g}" for value in (*own, *held))
            index.append(f"{self.name} {name} {numbers}")
        return sprites, index


def expand_sheet(library, path):
    """Returns the sprites of a sheet and the paths of the sheets that they draw on."""
    sheet = library.sheet(path)
    sprites, sources = [], {path}
    for name, (symbol, values, variant) in sheet.sprites.items():
        origin = f"{path}: symbol '{name}'"
        try:
            box, borders = symbol.get("viewBox", "").split(), symbol.get("data-slice", "0 0 0 0").split()
            if not name or len(box) != 4 or len(borders) != 4:
                raise ArtError("needs an id, and four numbers in viewBox and in data-slice")

            width, height = float(box[2]), float(box[3])
            scale = float(symbol.get("data-scale", 2 if max(width, height) <= LARGEST_DOUBLED else 1))
            tiles = tuple(int(count) for count in symbol.get("data-tiles", "").split()) or None
            if tiles and (len(tiles) != 2 or min(tiles) < 1 or borders != ["0"] * 4):
                raise ArtError("data-tiles needs two counts, columns and rows, and no data-slice")
            svg = Drawing(library, sources).document(symbol, Scope(sheet, values, variant))
        except RecursionError:
            raise ArtError(f"{origin}: uses itself") from None
        except (ArtError, ValueError, TypeError) as error:
            raise ArtError(f"{origin}: {error}") from None
        sprites.append(Sprite(f"{sheet.atlas}/{name}", width, height, " ".join(borders), scale, svg, origin, tiles))
    return sprites, sources


def bake(sprite):
    """Returns the cached PNG of a sprite, drawing it first if need be."""
    cached = CACHE / f"{sprite.key}.png"
    if not cached.exists():
        size = ["-w", str(round(sprite.width * sprite.scale)), "-h", str(round(sprite.height * sprite.scale))]
        result = subprocess.run(["rsvg-convert", *size], input=sprite.svg.encode(), capture_output=True)
        if result.returncode != 0:
            raise ArtError(f"{sprite.origin}: {result.stderr.decode().strip()}")

        store(cached, result.stdout)
    return cached


def store(cached, data):
    # Several builds may share the cache, so a file appears whole or not at all.
    CACHE.mkdir(parents=True, exist_ok=True)
    with tempfile.NamedTemporaryFile(dir=CACHE, delete=False) as file:
        file.write(data)
    os.replace(file.name, cached)


def cut(sprite, whole, held):
    """Returns the cached PNG of the pixels `held` (left, top, right, bottom) of a baked picture. The picture is laid
    at whole pixels under the cut, so each is copied as it is."""
    left, top, right, bottom = held
    cached = CACHE / f"{sprite.key}-{left}-{top}-{right}-{bottom}.png"
    if not cached.exists():
        width, height = right - left, bottom - top
        data = base64.b64encode(whole.read_bytes()).decode()
        full = round(sprite.width * sprite.scale), round(sprite.height * sprite.scale)
        svg = (
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="{left} {top} {width} {height}"><image width="{full[0]}" height="{full[1]}" '
            f'preserveAspectRatio="none" image-rendering="optimizeSpeed" href="data:image/png;base64,{data}"/></svg>'
        )
        result = subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height)], input=svg.encode(),
                                capture_output=True)
        if result.returncode != 0:
            raise ArtError(f"{sprite.origin}: {result.stderr.decode().strip()}")
        store(cached, result.stdout)
    return cached


def bake_all(sprites):
    """The files of each sprite: its name and the cached PNG."""
    with ThreadPoolExecutor(os.cpu_count()) as pool:
        wholes = list(pool.map(bake, sprites))
        cuts = [(name, sprite, whole, held) for sprite, whole in zip(sprites, wholes) if sprite.tiles
                for name, held, _ in sprite.tile_parts()]
        tiles = pool.map(lambda job: (job[0], cut(*job[1:])), cuts)
        return [(sprite.name, whole) for sprite, whole in zip(sprites, wholes) if not sprite.tiles] + list(tiles)


@lru_cache(maxsize=None)
def digest(path):
    return hashlib.sha1(Path(path).read_bytes()).hexdigest() if Path(path).exists() else ""


def build(source: Path, output: Path):
    folder, target = (source / "art").resolve(), output / "art"
    record_path = target / ".baked.json"
    record = json.loads(record_path.read_text()) if record_path.exists() else {}
    old_keys = {name: key for entry in record.values() for name, key, _ in entry["sprites"]}
    library = Library(folder)

    sheets, changed = {}, []
    for path in library.paths:
        entry = record.get(str(path))
        if not entry or any(digest(name) != value for name, value in entry["sources"].items()):
            sprites, sources = expand_sheet(library, path)
            files, tiles = [], []
            for sprite in sprites:
                if sprite.tiles:
                    lines, index = sprite.tile_lines()
                    held = [f"{sprite.key}-{'-'.join(map(str, part[1]))}" for part in sprite.tile_parts()]
                    made = [[name, key, line] for (name, line), key in zip(lines, held)]
                    tiles += index
                else:
                    made = [[sprite.name, sprite.key, sprite.line]]
                if any(old_keys.get(name) != key for name, key, _ in made):
                    changed.append(sprite)
                files += made
            entry = {
                "sources": {str(name): digest(str(name)) for name in (*sources, folder / "palettes.json", __file__)},
                "sprites": files,
                "tiles": tiles,
            }
        sheets[str(path)] = entry
    if sheets == record and record_path.exists():
        return

    homes = {}
    for path, entry in sheets.items():
        for name, _, _ in entry["sprites"]:
            if homes.setdefault(name.lower(), path) != path:
                raise ArtError(f"{path}: sprite '{name}' is also in {homes[name.lower()]}")

    for name, cached in bake_all(changed):
        (target / name).parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(cached, target / f"{name}.png")

    lines = {name: line for entry in sheets.values() for name, _, line in entry["sprites"]}
    for name in old_keys.keys() - lines.keys():
        (target / f"{name}.png").unlink(missing_ok=True)

    target.mkdir(parents=True, exist_ok=True)
    (target / "sprites.txt").write_text("".join(f"{lines[name]}\n" for name in sorted(lines)))
    tiles = sorted(line for entry in sheets.values() for line in entry.get("tiles", []))
    (target / "tiles.txt").write_text("".join(f"{line}\n" for line in tiles))
    record_path.write_text(json.dumps(sheets))
