"""Turns the level pictures of assets/levels/ into the game's two level sets. docs/levels.md describes the source form.

As a program, `levels.py [FILE...]` prints the level set made of those files, or of the standard input.
"""
import fileinput
import html
import sys

CLAIMS = ["levels"]
SETS = {"main": "levels.xml", "easy": "levels_easy.xml"}
SIDE = 9

COLORS = {name: code for code, name in enumerate(["red", "green", "blue", "yellow", "orange", "emerald", "pink"])}
COLOR_LETTERS = dict(zip("RGBYOEP", COLORS))

# Each layer's parameter, and its value where the picture says nothing.
LAYERS = {
    "field": ("fieldPattern", 0),
    "type": ("colorPattern", -1),
    "modifier": ("modifiersPattern", 0),
    "special": ("specialsPattern", 0),
    "cannon": ("cannonPattern", 0),
    "tile": ("tilesPattern", 0),
    "buried": ("undertilePattern", ""),
    "jam": ("jamPattern", 0),
    "wax": ("gumPattern", 0),
    "road": ("roadPattern", 0),
    "toads": ("toadSpawnerPattern", 0),
    "spread": ("chestPattern", 0),
    "cover": ("coverPattern", -1),
}


def levels_of(*codes):
    """The codes of an element's levels, by the argument that names each; a bare word means level 1."""
    return {"": codes[0]} | {str(level): code for level, code in enumerate(codes, 1)}


# word -> (layer, code by argument)
WORDS = {name: ("type", {"": code}) for name, code in COLORS.items()} | {
    "same": ("type", {"": 33}),
    "violet": ("type", {"": 25}),
    "black": ("type", {"": 7}),
    "stone": ("type", levels_of(9, 12, 13, 17, 18)),
    "blackstone": ("type", levels_of(35, 36)),
    "cog": ("type", levels_of(8, 46)),
    "hourglass": ("type", {"": 14}),
    "web": ("type", {"": 15}),
    "metalweb": ("type", levels_of(20, 21)),
    "spider": ("type", {"": 19}),
    "moves": ("type", levels_of(28, 29, 30, 31, 32)),
    "owl": ("type", {"": 34}),
    "lizard": ("type", {"": 47}),
    "target": ("type", {"": 48}),
    "clockwork": ("type", {"": 51}),
    "raven": ("type", {"": 52, "awake": 53}),
    "flower": ("type", {"": 54, "open": 55}),
    "lamp": ("type", {"": 63}),
    "fishbox": ("type", levels_of(64, 65, 66)),
    "shell": ("type", {"": 67, "closed": 68}),
    "blast": ("modifier", {"": 1}),
    "star": ("modifier", {"": 2}),
    "lightning": ("modifier", {"": 3}),
    "arrow": ("modifier", {"": 4}),
    "bomb": ("modifier", {"": 5}),
    "magic": ("modifier", {"": 6}),
    "tornado": ("modifier", {"": 8}),
    "petard": ("modifier", {"": 12}),
    "token": ("modifier", {"": 14}),
    "dice": ("modifier", levels_of(15, 16, 17, 18, 19, 20)),
    "fish": ("modifier", {"": 21}),
    "ice": ("special", levels_of(1, 10)),
    "chain": ("special", levels_of(2, 4)),
    "glass": ("special", levels_of(5, 6, 7, 8, 9)),
    "cover": ("cover", COLORS),
    "tile": ("tile", levels_of(*range(1, 10))),
    "jam": ("jam", {"": 1}),
    "wax": ("wax", levels_of(1, 2)),
    "road": ("road", {"up": 1, "right": 2, "down": 3, "left": 4}),
    "toads": ("toads", {"": 1}),
    "spread": ("spread", levels_of(*range(1, 10))),
}
WORDS |= {f"{name}stone": ("type", levels_of(37 + code, 56 + code)) for name, code in COLORS.items()}

SQUARES = {"clock": (26, 27), "chest": (44, 45), "shelf": (49, 50)}  # The codes of the top left cell and of the others.
BURIED = {"gold": 1, "pack": 2}
BOXES = {"blast": 9, "star": 10, "lightning": 11}
CANNON, BONUS_BOX = 23, 24
CANNON_LOADS = {"bomb": 1, "hourglass": 2, "cog": 3, "ice": 4, "chips": 5, "arrow": 6, "plain": 7, "petard": 8, "token": 9}

# By (is a cell, wall below, wall on the right).
FIELD_CODES = {
    (True, False, False): 1, (True, True, False): 2, (True, False, True): 3, (True, True, True): 5,
    (False, False, False): 0, (False, True, False): 6, (False, False, True): 7, (False, True, True): 8,
}


def numbered(word, last):
    return {str(level): f"{word}:{level}" for level in range(1, last + 1)}


# What the characters of each kind of picture stand for, unless the level has a key of its own for them.
PICTURES = {
    "board": COLOR_LETTERS | numbered("stone", 5) | {
        "#": "hole", "?": "same", "V": "violet", "K": "black", "c": "cog", "w": "web", "m": "metalweb", "S": "spider",
        "H": "hourglass"},
    "floor": numbered("tile", 9) | {
        "j": "jam", "w": "wax", "W": "wax:2", "t": "toads",
        "^": "road:up", ">": "road:right", "v": "road:down", "<": "road:left"},
    "top": {letter.lower(): f"cover:{name}" for letter, name in COLOR_LETTERS.items()} | numbered("glass", 5) | {
        "i": "ice", "I": "ice:2", "c": "chain", "C": "chain:2",
        "_": "wall:below", "|": "wall:right", "J": "wall:below wall:right"},
}

NUMBERS = {"moves": "turns", "colors": "colors", "seed": "seed", "ticks": "bombTicks", "cat": "hatMax", "toads": "toadMax",
           "black": "unbreakable", "violet": "violetProbability", "cannon": "cannonPropability"}
RANGES = {"arrows": "arrow", "ice": "ice", "chains": "block", "cogs": "cogwheel", "bombs": "bomb", "magic": "magicBalls",
          "petards": "petard", "tokens": "roadTurn", "tickets": "ticket"}
SWITCHES = {"no-diagonal": ("obliqueFalling", "false"), "blocking-holes": ("blockingHoles", "true"),
            "start-empty": ("createWithEmpty", "true"), "shuffle-specials": ("specialShuffable", "true")}
MAGIC_OUTCOMES = ["web", "stone", "stone:2", "cog", "bomb", "blast", "star", "lightning", "wax", None, "petard"]
DEFAULT_PARAMETERS = {
    "colors": 5, "turns": 25, "unbreakable": 0, "arrowMin": 0, "arrowMax": 0, "iceMin": 0, "iceMax": 0, "cogwheelMin": 0,
    "cogwheelMax": 0, "obliqueFalling": "true", "createWithEmpty": "false", "blockingHoles": "false",
    "magicBallChances": "0,1,0,1,0,1,1,1,0,0,0",
}

# word -> (type, fixed parameters, the parameters that follow the word)
AMOUNT = ["amount"]
GOALS = {
    "pieces": ("pieceRemoved", {}, AMOUNT),
    "ice": ("iceRemoved", {}, AMOUNT),
    "line": ("lineRemoved", {}, ["length", "amount"]),
    "arrows": ("arrowGathered", {}, AMOUNT),
    "hourglasses": ("ingredientRemoved", {}, AMOUNT),
    "toads": ("toadRemoved", {}, AMOUNT),
    "tiles": ("tileRemoved", {}, []),
    "webs": ("spiderwebRemoved", {}, []),
    "wax": ("gumRemoved", {}, []),
    "jam": ("spreadJam", {}, []),
    "gold": ("undertileRelease", {}, []),
    "owls": ("owlRelease", {}, []),
    "blackstones": ("unbreakableStoneRemoved", {}, []),
    "lizard": ("road", {}, []),
    "books": ("plate", {}, []),
    "dice": ("dice", {}, []),
    "flowers": ("flower", {}, []),
    "fish": ("fish", {}, []),
}
GOALS |= {name: ("colorPieceRemoved", {"color": code}, AMOUNT) for name, code in COLORS.items()}
GOALS |= {name: ("bonusRemoved", {"bonusType": name}, AMOUNT) for name in BOXES}


class SourceError(Exception):
    pass


def look_up(table, key, what):
    if key not in table:
        raise SourceError(f"unknown {what} '{key}'; expected one of: {' '.join(name for name in table if name)}")
    return table[key]


def number(text):
    float(text)
    return text


def weights_by_name(arguments, names, what):
    """'red=3 blue=1' as the comma-separated values of all the names, in their order."""
    values = dict.fromkeys(names, "0")
    for name, value in (argument.split("=") for argument in arguments):
        look_up(values, name, what)
        values[name] = number(value)
    return ",".join(values.values())


def parameters_xml(parameters, indent):
    rows = "".join(f'{indent}  <param name="{name}" value="{html.escape(str(value))}"/>\n'
                   for name, value in parameters.items())
    return f"{indent}<parameters>\n{rows}{indent}</parameters>\n"


class Level:
    def __init__(self, level_id):
        self.attributes = {"id": level_id, "version": 1}
        self.parameters = dict(DEFAULT_PARAMETERS)
        self.goals = []
        self.keys = {}
        self.layers = {layer: {} for layer in LAYERS}
        self.cells = None
        self.holes = set()
        self.walls = {"below": set(), "right": set()}
        self.squares = {}
        self.picture = None
        self.row = 0

    def read_line(self, words):
        head, arguments = words[0], words[1:]
        if head in PICTURES and not arguments:
            self.picture, self.row = head, 0
            if head == "board":
                self.cells = set()
        elif self.picture:
            self.read_row("".join(words))
        else:
            self.read_setting(head, arguments)

    def read_setting(self, head, arguments):
        match head, arguments:
            case "goal", [kind, *values]:
                goal_type, fixed, names = look_up(GOALS, kind, "goal")
                if len(values) != len(names):
                    raise SourceError(f"goal {kind} takes: {' '.join(names) or 'nothing'}")
                self.goals.append((goal_type, fixed | dict(zip(names, map(int, values)))))
            case "key", [character, "=", *words] if len(character) == 1:
                self.keys[character] = " ".join(words)
            case "at", [place, "=", *words]:
                x, y = map(int, place.split(","))
                self.put((x, y), words)
            case "hard", []:
                self.attributes["hard"] = "true"
            case "version" | "helpId" | "description", [value]:
                self.attributes[head] = value
            case "weights", [_, *_]:
                self.parameters |= {"colors": len(arguments), "colorWeights": ",".join(map(number, arguments))}
            case "covers", [_, *_]:
                self.parameters["coverCounters"] = weights_by_name(arguments, COLORS, "colour")
            case "magic-chances", [_, *_]:
                self.parameters["magicBallChances"] = weights_by_name(arguments, MAGIC_OUTCOMES, "outcome")
            case "param", [name, value]:
                self.parameters[name] = value
            case _, [value] if head in NUMBERS:
                self.parameters[NUMBERS[head]] = number(value)
            case _, [least, most] if head in RANGES:
                self.parameters |= {RANGES[head] + "Min": int(least), RANGES[head] + "Max": int(most)}
            case _, [] if head in SWITCHES:
                name, value = SWITCHES[head]
                self.parameters[name] = value
            case _:
                raise SourceError("not a setting that is known in this form")

    def read_row(self, characters):
        legend = {".": "", "#": ""} | PICTURES[self.picture] | self.keys
        for x, character in enumerate(characters):
            self.put((x, self.row), look_up(legend, character, "character").split())
            if self.picture == "board":
                self.cells.add((x, self.row))
        self.row += 1

    def put(self, place, words):
        if not all(0 <= coordinate < SIDE for coordinate in place):
            raise SourceError(f"{place} is outside the {SIDE} by {SIDE} board")

        for word, _, argument in (word.partition(":") for word in words):
            if word == "hole":
                self.holes.add(place)
            elif word == "wall":
                look_up(self.walls, argument, "side").add(place)
            elif word in SQUARES:
                self.squares[place] = word
            elif word in BURIED:
                width, height = map(int, argument.split("x"))
                self.set("buried", place, f"{BURIED[word]}|{width}|{height}")
            elif word == "box":
                self.set("type", place, BONUS_BOX)
                self.set("modifier", place, look_up(BOXES, argument, "bonus"))
            elif word == "cannon":
                self.set("type", place, CANNON)
                self.set("cannon", place, "".join(str(look_up(CANNON_LOADS, load, "load")) for load in argument.split(",")))
            elif word == "raw":
                layer, code = argument.split("=")
                look_up(LAYERS, layer, "layer")
                self.set(layer, place, code)
            else:
                layer, codes = look_up(WORDS, word, "word")
                self.set(layer, place, look_up(codes, argument, f"argument of {word}"))

    def set(self, layer, place, code):
        if self.layers[layer].setdefault(place, code) != code:
            raise SourceError(f"cell {place} is given two things of the kind '{layer}'")

    def place_squares(self):
        while self.squares:
            x, y = corner = min(self.squares)
            kind = self.squares[corner]
            root, part = SQUARES[kind]
            for place in (corner, (x + 1, y), (x, y + 1), (x + 1, y + 1)):
                if self.squares.pop(place, None) != kind:
                    raise SourceError(f"the {kind} at {corner} does not fill 2 by 2 cells")
                self.set("type", place, root if place == corner else part)

    def to_xml(self):
        places = [(x, y) for y in range(SIDE) for x in range(SIDE)]
        cells = set(places if self.cells is None else self.cells) - self.holes
        self.place_squares()
        for place in places:
            code = FIELD_CODES[place in cells, place in self.walls["below"], place in self.walls["right"]]
            self.layers["field"].setdefault(place, code)

        parameters = dict(self.parameters)
        for layer, (name, default) in LAYERS.items():
            if self.layers[layer]:
                parameters[name] = ",".join(str(self.layers[layer].get(place, default)) for place in places)

        if not self.goals:
            raise SourceError("it has no goal")
        goals = "".join(f'      <event type="{goal_type}">\n{parameters_xml(values, " " * 8)}      </event>\n'
                        for goal_type, values in self.goals)
        attributes = " ".join(f'{name}="{html.escape(str(value))}"' for name, value in self.attributes.items())
        return (f'  <task {attributes}>\n{parameters_xml(parameters, " " * 4)}'
                f'    <completeEvent type="multiTask">\n{goals}    </completeEvent>\n  </task>\n')


def read_levels(lines):
    """`lines` is a fileinput.FileInput."""
    levels = {}
    level = None
    for line in lines:
        words = line.partition("//")[0].split()
        try:
            if words[:1] == ["level"]:
                [level_id] = map(int, words[1:])
                if level_id in levels:
                    raise SourceError(f"there is a level {level_id} already")
                level = levels[level_id] = Level(level_id)
            elif words and not level:
                raise SourceError("a file starts with 'level ID'")
            elif words:
                level.read_line(words)
            elif level and not line.strip():
                level.picture = None
        except (SourceError, ValueError) as error:
            sys.exit(f"{lines.filename()}:{lines.filelineno()}: error: {error}: {line.strip()}")
    return levels


def level_set(files):
    with fileinput.FileInput(files, encoding="utf-8") as lines:
        levels = read_levels(lines)

    tasks = []
    for level_id, level in sorted(levels.items()):
        try:
            tasks.append(level.to_xml())
        except SourceError as error:
            sys.exit(f"level {level_id}: error: {error}")
    return f"<levels>\n{''.join(tasks)}</levels>\n"


def build(source, output):
    for folder, name in SETS.items():
        files = sorted((source / "levels" / folder).glob("*.levels"))
        (output / name).write_text(level_set(files) if files else "<levels/>\n")


if __name__ == "__main__":
    print(level_set(sys.argv[1:]), end="")
