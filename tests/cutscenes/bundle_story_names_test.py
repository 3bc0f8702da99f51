"""The offers' stories speak to the player, whose name the player chose:

    bundle_story_names_test.py BUNDLES TEXTS

A line of a bundle's story that calls someone by the name of a character of the story hands the player's part to that
character; the player is called by "/player_name".
"""
import json
import pathlib
import sys


def texts_of(locales):
    lines = json.loads(locales.read_text("utf-8"))["en"].split("\r\n")
    return dict(line.split("=", 1) for line in lines if "=" in line)


def main(bundles, shipped_texts):
    names = {}
    for file in shipped_texts.glob("*.txt"):
        for line in file.read_text("utf-8").splitlines():
            key, _, value = line.partition(" = ")
            if key.startswith("character.") and key.endswith(".name"):
                names[key] = value.strip()
    faults = []
    for bundle in sorted(bundles.iterdir()):
        if not (bundle / "locales.json").exists():
            continue
        texts = texts_of(bundle / "locales.json")
        for script_file in sorted(bundle.glob("*.json")):
            script = json.loads(script_file.read_text("utf-8"))
            if not isinstance(script, dict) or "Actions" not in script:
                continue
            cast = [names.get(character["Name"], "") for character in script.get("Characters", [])]
            for action in script["Actions"]:
                text = texts.get(action.get("TextId", ""), "")
                faults += [f"{script_file.relative_to(bundles)}: {action['TextId']} calls the player {name}: {text}"
                           for name in cast if name and name in text]
    print(*faults, sep="\n")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])))
