"""Turns the scripts of assets/help/previews.txt into the help book's looping previews.

That file explains its own words. Each script is acted out on a small board here, at build time, and what happens
becomes the keyframes of one clip, so the game needs no second set of board rules to show it.
"""
import collections
import itertools
import re
import sys

CLAIMS = ["help"]

SIDE, CELL = 5, 128
# The colours that every board has come first: the book should show no piece that a player's first boards lack.
COLORS = ["green", "yellow", "blue", "red"]
LATER_COLORS = ["pink", "orange"]
FLOOR, PIECE, TOP, EFFECT = range(4)
SWAP, BURST, FALL, FLIGHT, PAUSE = 0.3, 0.3, 0.4, 0.6, 0.9

# Word: the layer, whether it covers all its cells as one picture, whether it stays put, whether it shields a gem.
KINDS = {
    "floor": (FLOOR, False, True, False),
    "under": (FLOOR, True, True, False),
    "gem": (PIECE, False, False, False),
    "block": (PIECE, False, True, False),
    "big": (PIECE, True, True, False),
    "top": (TOP, False, False, False),
    "wrap": (TOP, False, False, True),
    "lock": (TOP, False, True, True),
}


def parse_cells(text):
    """ "b2", the rectangle "a1-c2", or several of these with commas between."""
    cells = []
    for part in text.split(","):
        corners = [("abcde".index(corner[0]), int(corner[1]) - 1) for corner in part.split("-")]
        (left, top), (right, bottom) = corners[0], corners[-1]
        cells += itertools.product(range(left, right + 1), range(top, bottom + 1))
    return cells


def place_of(cell):
    return (cell[0] - SIDE // 2) * CELL, (SIDE // 2 - cell[1]) * CELL


class Thing:
    """One picture and its keyframes. A gem without a sprite gets its colour when the script has been acted out."""

    def __init__(self, kind, cells, sprite):
        self.kind, self.cells, self.sprite = kind, cells, sprite
        self.layer, _, self.fixed, self.shields = KINDS.get(kind, (EFFECT, False, True, False))
        self.keys = collections.defaultdict(list)
        self.now = {"x": 0, "y": 0, "scale": 1, "alpha": 1}
        self.home = self.centre()
        self.span = [len(set(axis)) for axis in zip(*cells)]

    def centre(self):
        places = [place_of(cell) for cell in self.cells]
        return tuple(sum(axis) / len(places) for axis in zip(*places))

    def tween(self, name, start, seconds, value, ease=""):
        keys = self.keys[name]
        if not keys or keys[-1][0] < start - 1e-4:
            keys.append((start, self.now[name], ""))
        keys.append((max(start, keys[-1][0]) + seconds, value, ease))
        self.now[name] = value

    def appear(self, start, seconds=BURST):
        self.now["scale"] = 0
        self.tween("scale", start, seconds, 1, "OutBack")

    def move(self, cell, start, seconds, ease=""):
        self.cells = [cell]
        for name, place, home in zip("xy", self.centre(), self.home):
            self.tween(name, start, seconds, place - home, ease)

    def node(self, node_id):
        name, _, shift = self.sprite.partition("@")
        dx, dy = map(float, shift.split("/")) if shift else (0, 0)
        common = f'id="{node_id}" pos="{self.home[0] + dx:g} {self.home[1] + dy:g}"'
        if name.isdigit():
            return f'<Label {common} style="number" fontSize="40" outline="4" shadow="0" text="{name}"/>'

        if self.span != [1, 1]:
            common += f' size="{self.span[0] * CELL} {self.span[1] * CELL}"'
        if name == "fx/glow":
            common += ' size="230" color="#ffe9a0" additive="true"'
        return f'<Image {common} sprite="{name if "/" in name else "elements/" + name}"/>'


class Preview:
    def __init__(self):
        self.all, self.live, self.events, self.lines_of_three = [], [], [], []
        self.time, self.started = 0, False

    def at(self, cell, layers=(TOP, PIECE, FLOOR)):
        """From the top down."""
        return [t for layer in layers for t in reversed(self.live) if t.layer == layer and cell in t.cells]

    def piece(self, cell):
        return next(iter(self.at(cell, [PIECE])), None)

    def add(self, kind, cells, sprite):
        thing = Thing(kind, cells, sprite)
        self.all.append(thing)
        if thing.layer != EFFECT:
            self.live.append(thing)
        return thing

    def put(self, kind, cells, sprite):
        layer, is_one, _, _ = KINDS[kind]
        for covered in [cells] if is_one else [[cell] for cell in cells]:
            for cell in covered if layer == PIECE else []:
                if self.piece(cell):
                    self.remove(self.piece(cell))
            thing = self.add(kind, covered, sprite)
            if self.started:
                thing.appear(self.time)

    def remove(self, thing):
        self.live.remove(thing)
        thing.tween("scale", self.time, BURST, 0, "InBack")

    def flash(self, cell):
        glow = self.add("effect", [cell], "fx/glow")
        glow.now["alpha"] = 0
        glow.tween("alpha", self.time, 0.12, 1)
        glow.tween("alpha", self.time + 0.12, 0.4, 0)

    def exchange(self, a, b, seconds):
        for things, target in (self.at(a, [PIECE, TOP]), b), (self.at(b, [PIECE, TOP]), a):
            for thing in things:
                thing.move(target, self.time, seconds)

    def paint(self, color, cells):
        sprite = "chips/violet_gem" if color == "violet" else f"chips/chip_{color}"
        for gem in map(self.piece, cells):
            gem.sprite = gem.sprite or sprite
            if color not in gem.sprite:
                raise ValueError(f"{gem.sprite} cannot be matched as {color}")

        for line in self.lines_of_three:
            if all(color in (gem.sprite or "") and gem.kind == "gem" for gem in line):
                raise ValueError(f"three {color} gems would have stood in a line before this")

    def match(self, color, cells, source):
        target = next(cell for cell in cells if abs(cell[0] - source[0]) + abs(cell[1] - source[1]) == 1)
        frame = self.add("effect", [source], "board/selection")
        frame.appear(self.time, 0.2)
        self.time += 0.5
        frame.move(target, self.time, SWAP)
        frame.tween("alpha", self.time, SWAP, 0)

        self.exchange(source, target, SWAP)
        self.time += SWAP + 0.15
        self.paint(color, cells)
        self.events.append((self.time, "PlaySound:Match1"))
        self.blast([cell for cell in cells if not any(top.shields for top in self.at(cell, [TOP]))])

    def blast(self, cells):
        for cell in cells:
            self.flash(cell)
            for thing in self.at(cell, [TOP, PIECE]):
                if thing.kind != "big":
                    self.remove(thing)

    def hit(self, cells, sprite=None):
        for cell in cells:
            thing = self.at(cell)[0]
            self.flash(cell)
            self.remove(thing)
            if sprite:
                self.add(thing.kind, thing.cells, sprite).appear(self.time + 0.1)

    def collect(self, cells):
        for cell in cells:
            original = self.at(cell)[0]
            self.live.remove(original)
            original.tween("alpha", self.time, 0.01, 0)

            # A copy flies, since the original may lie beneath other things.
            thing = self.add("effect", original.cells, original.sprite)
            thing.appear(self.time, 0.01)
            thing.tween("scale", self.time, BURST, 1.3)
            thing.move((0, -2), self.time + BURST, FLIGHT, "InBack")

    def hop(self, source, target):
        thing = self.at(source)[0]
        if thing.layer == PIECE:
            self.exchange(source, target, FLIGHT)
        else:
            thing.move(target, self.time, FLIGHT)

    def throw(self, source, targets, sprite):
        for target in targets:
            missile = self.add("effect", [source], sprite)
            missile.appear(self.time, 0.15)
            missile.move(target, self.time + 0.15, FLIGHT)
            missile.tween("scale", self.time + 0.15 + FLIGHT, 0.1, 0)
        self.time += 0.15 + FLIGHT

    def settle(self):
        """Gems fall past whatever stays put, and new ones come from above."""
        for x in range(SIDE):
            rows = [y for y in reversed(range(SIDE)) if not any(t.fixed for t in self.at((x, y), [PIECE, TOP]))]
            stacks = [self.at((x, y), [PIECE, TOP]) for y in rows if self.piece((x, y))]
            for above in range(len(rows) - len(stacks)):
                stacks.append([self.add("gem", [(x, -1 - above)], None)])
            for y, stack in zip(rows, stacks):
                for thing in stack:
                    if thing.cells != [(x, y)]:
                        thing.move((x, y), self.time, FALL, "InQuad")

        for a, b in itertools.product(range(SIDE), range(SIDE - 2)):
            for line in [(a, b + i) for i in range(3)], [(b + i, a) for i in range(3)]:
                self.lines_of_three.append([self.piece(cell) for cell in line])

    def act(self, verb, *words):
        if verb in KINDS:
            self.put(verb, parse_cells(words[0]), words[1])
        elif verb == "match":
            self.match(words[0], parse_cells(words[1]), parse_cells(words[2])[0])
        elif verb == "paint":
            self.paint(words[0], parse_cells(words[1]))
        elif verb == "hop":
            self.hop(parse_cells(words[0])[0], parse_cells(words[1])[0])
        elif verb == "throw":
            self.throw(parse_cells(words[0])[0], parse_cells(words[1]), words[2])
        elif verb in ("hit", "blast", "collect"):
            getattr(self, verb)(parse_cells(words[0]), *words[1:])
        else:
            raise ValueError(f"unknown word {verb}")

    def play(self, line):
        marker, _, rest = line.partition(" ")
        if marker == "set":
            for statement in rest.split(";"):
                self.act(*statement.split())
            return

        if not self.started:
            self.put("gem", [cell for cell in parse_cells("a1-e5") if not self.piece(cell)], None)
            self.settle()
            self.started, self.time = True, PAUSE
        if marker in ("1", "2"):
            self.time += 0.6 * (marker == "2")
            self.events.append((self.time if marker == "2" else 0, f"OnEnterFrame:{int(marker) - 1}"))
            self.time += 0.4
        elif marker != "+":
            raise ValueError(f"a line cannot start with {marker}")

        for statement in filter(str.strip, rest.split(";")):
            self.act(*statement.split())
        self.time += FLIGHT
        self.settle()
        self.time += FALL + 0.2

    def color_bystanders(self):
        """In colours that the script does not use, and never three in a line; a colour that only later boards have
        only where the first boards' colours would make one."""
        used = " ".join(thing.sprite or "" for thing in self.all)
        free = [color for color in COLORS if color not in used]
        # Next the first boards' colours that the script plays with, as those stand out less than a piece to come.
        later = [color for color in COLORS if color in used] + [color for color in LATER_COLORS if color not in used]
        for index, gem in enumerate(thing for thing in self.all if not thing.sprite):
            lines = [[t.sprite for t in line if t is not gem] for line in self.lines_of_three if gem in line]
            turn = (index * 7 + index // 3) % len(free)
            choices = [f"chips/chip_{color}" for color in free[turn:] + free[:turn] + later]
            gem.sprite = next((sprite for sprite in choices if [sprite, sprite] not in lines), choices[0])

    def xml(self):
        self.color_bystanders()
        end = self.time + 2 * PAUSE
        nodes = [f'<Image pos="{place_of(c)[0]} {place_of(c)[1]}" sprite="board/cell_{("light", "dark")[sum(c) % 2]}"/>'
                 for c in parse_cells("a1-e5")]
        keys = [f'<Keys node="things" alpha="0:0, 0.3:1, {end - 0.3:.2f}:1, {end:.2f}:0"/>']

        things = []
        for index, thing in enumerate(sorted(self.all, key=lambda thing: thing.layer)):
            things.append(thing.node(f"t{index}"))
            for name, frames in thing.keys.items():
                text = ", ".join(f"{time:.2f}:{value:g} {ease}".strip() for time, value, ease in frames)
                keys.append(f'<Keys node="t{index}" {name}="{text}"/>')
        keys += [f'<Event time="{time:.2f}" name="{name}"/>' for time, name in sorted(self.events)]

        return "\n".join([f'<Animator class="Match3MechanicPreviewUI Mask" size="{SIDE * CELL}" blocksInput="false">',
                          *nodes, '<Node id="things">', *things, "</Node>",
                          '<Clip name="preview" loop="true">', *keys, "</Clip>", "</Animator>\n"])


def build(source, output):
    script = source / "help/previews.txt"
    previews = {}
    for number, line in enumerate(script.read_text().split("\n"), 1):
        line = line.partition("#")[0].strip()
        try:
            if heading := re.fullmatch(r"(\w+):", line):
                preview = previews[heading[1]] = Preview()
            elif line:
                preview.play(line)
        except (ValueError, IndexError, AttributeError, StopIteration) as fault:
            sys.exit(f"{script}:{number}: error: {fault or 'the move does not fit the board'}")

    folder = output / "Prefabs/UI/BookInfo/Mechanics"
    folder.mkdir(parents=True, exist_ok=True)
    for name, preview in previews.items():
        (folder / f"PREF_Preview_{name}.xml").write_text(preview.xml())
