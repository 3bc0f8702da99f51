"""Joins the design tables of assets/data/ into the one document that the game reads.

Each source is an object of table name -> rows. Tables of the same name in several files are
concatenated in file-name order. A cell that holds one entry a line is written as a list.
"""

import json
from pathlib import Path

CLAIMS = ["data"]


def _cell(value):
    return "\n".join(str(line) for line in value) if isinstance(value, list) else value


def build(source: Path, output: Path):
    tables = {}
    for path in sorted((source / "data").glob("*.json")):
        try:
            topic = json.loads(path.read_text(encoding="utf-8"))
        except json.JSONDecodeError as error:
            raise SystemExit(f"{path}:{error.lineno}: {error.msg}")

        for name, rows in topic.items():
            tables.setdefault(name, []).extend({key: _cell(value) for key, value in row.items()} for row in rows)

    # Compact, because the client version is looked up in the raw text with no white space allowed.
    text = json.dumps(tables, ensure_ascii=False, separators=(",", ":"))
    target = output / "EmbeddedGameData.json"
    if not target.exists() or target.read_text(encoding="utf-8") != text:
        target.write_text(text, encoding="utf-8")
