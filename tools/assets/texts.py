"""Joins assets/texts/<language>/<topic>.txt into locales.json.

A source line is `key = value`; blank lines and lines that start with # are skipped, and \\n in a value is a line
break. The shipped file has one member for each language: all of its entries in one string, each ending in CR LF.
"""
import json
import sys

import story

CLAIMS = ["texts", "story"]


def read_language(folder):
    texts = story.english_texts(folder.parent.parent) if folder.name == "en" else {}
    origins = dict.fromkeys(texts, "the screenplay")
    for file in sorted(folder.glob("*.txt")):
        for number, line in enumerate(file.read_text(encoding="utf-8-sig").split("\n"), 1):
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            key, separator, value = (part.strip() for part in line.partition("="))
            if not key or not separator:
                sys.exit(f"{file}:{number}: error: expected `key = value`")
            if texts.get(key, value) != value:
                print(f"{file}:{number}: warning: {key} replaces the text of {origins[key]}", file=sys.stderr)
            texts[key], origins[key] = value, f"{file.name}:{number}"
    return "".join(f"{key}={value}\r\n" for key, value in texts.items())


def build(source, output):
    locales = {folder.name: read_language(folder) for folder in sorted((source / "texts").glob("*/"))}
    (output / "locales.json").write_text(json.dumps(locales, ensure_ascii=False), encoding="utf-8")
