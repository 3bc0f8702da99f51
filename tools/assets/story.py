"""Turns the screenplays assets/story/<pack>.txt into cutscene scripts. docs/story.md describes the format.

The spoken lines become English texts, which the texts step collects through `english_texts`.
"""
import json
import sys
from collections import defaultdict

CLAIMS = ["story"]

SLOTS = [f"{side}Character{number}" for side in ("Left", "Right") for number in (1, 2, 3)]


class Script:
    def __init__(self, name, stage):
        """`stage` is like "uncle pippa | witch": who stands on the left, and who on the right."""
        self.name = name
        self.texts = {}
        self.cast = []
        self.record = {"Id": name}
        left, right = stage.split("|")
        for slot, character in [*zip(SLOTS[:3], left.split()), *zip(SLOTS[3:], right.split())]:
            self.record[slot] = character
            self.cast.append(character)
        self.actions = []

    def add(self, line):
        head, _, text = (part.strip() for part in line.partition(":"))
        action = self._action(head.split(), text)
        if action:
            self.actions.append({name: value for name, value in action.items() if value is not None})

    def finish(self):
        cast = [{"Id": character, "Name": f"character.{character}.name"} for character in self.cast]
        return {**self.record, "Actions": self.actions, "Characters": cast}

    def _action(self, words, text):
        match words:
            case ["@cinema"]:
                self.record["CinemaLines"] = True
                return None
            case ["@background", *picture]:
                return {"Type": "fullscreen-background", "Uri": next(iter(picture), None)}
            case ["@blackout", "on" | "off" as state]:
                return {"Type": "blackout", "Show": state == "on"}
            case ["@caption", seconds]:
                return {"Type": "screen-text", "TextId": self._text(text), "DisplayTime": float(seconds)}
            case ["@picture", picture, *flags] if flags in ([], ["aside"]):
                return {"Type": "screen-image", "Uri": picture, "Flynote": bool(flags), "TextId": self._text(text)}
            case ["@puzzle", *puzzle]:
                return {"Type": "screen-puzzle", "PuzzleId": next(iter(puzzle), None), "Show": bool(puzzle)}
            case ["@name"]:
                return {"Type": "input-name"}
            case ["@enter", character, slot]:
                if character not in self.cast:
                    self.cast.append(character)
                return {"Type": "swap-characters", "Position": int(slot), **self._pose(character)}
            case ["@mood", character, mood]:
                return {"Type": "change-emotion", **self._pose(character, mood)}
            case [character, *manner] if text and len(manner) <= 2:
                effect = manner[1] if len(manner) == 2 else None
                return {"Type": "message", **self._pose(character, *manner[:1]), "StatusEffect": effect, "TextId": self._text(text)}
        raise ValueError("neither a spoken line nor a known direction")

    def _pose(self, character, mood="default"):
        if character not in self.cast:
            raise ValueError(f"'{character}' is not on stage")
        return {"Character": character, "Skeleton": character, "Emotion": mood}

    def _text(self, text):
        if not text:
            return None
        key = f"story.{self.name}.{len(self.texts) + 1}"
        self.texts[key] = text
        return key


def read_screenplay(path):
    """Returns the scripts of a screenplay, by subgroup."""
    subgroups, script = defaultdict(list), None
    for number, line in enumerate(path.read_text(encoding="utf-8").split("\n"), 1):
        try:
            if line.startswith("["):
                title, _, stage = line[1:].partition("]")
                subgroup, name = title.split("/")
                script = Script(name, stage)
                subgroups[subgroup].append(script)
            elif line.strip() and not line.startswith("#"):
                if not script:
                    raise ValueError("expected `[subgroup/name] left | right`")
                script.add(line)
        except ValueError as error:
            sys.exit(f"{path}:{number}: error: {error}")
    return subgroups


def screenplays(source):
    return {path.stem: read_screenplay(path) for path in sorted((source / "story").glob("*.txt"))}


def english_texts(source):
    scripts = [script for pack in screenplays(source).values() for subgroup in pack.values() for script in subgroup]
    return {key: text for script in scripts for key, text in script.texts.items()}


def build(source, output):
    for pack, subgroups in screenplays(source).items():
        folder = output / f"{pack}_cutscenes"
        folder.mkdir(exist_ok=True)
        for stale in folder.glob("*.json"):
            stale.unlink()
        for subgroup, scripts in subgroups.items():
            (folder / f"{subgroup}.json").write_text(json.dumps([script.finish() for script in scripts]))
