"""The shipped levels keep what docs/levels.md says of them: shipped_levels_test.py"""
import json
import pathlib
import re
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
TUNING = (ROOT / "tools/tune-levels").read_text()
FEWEST_MOVES, MOST_MOVES = map(int, re.search(r"^FEWEST_MOVES, MOST_MOVES = (\d+), (\d+)", TUNING, re.M).groups())
# Where each town's levels begin: the first ten levels of each later town welcome the player, and none of them is
# hard; the last level of each town but the last is hard.
FIRST_LEVELS = json.loads((ROOT / "assets/levels/towns.json").read_text())["FirstLevels"]
ARRIVALS = {n for first in FIRST_LEVELS[1:] for n in range(first, first + 10)}
TOWN_ENDS = {first - 1 for first in FIRST_LEVELS[1:]}


def main_levels():
    """Each level of the main set by its id: whether it is hard, and its moves."""
    levels, level = {}, None
    for path in sorted((ROOT / "assets/levels/main").glob("*.levels")):
        for line in path.read_text().splitlines():
            line = line.split("//")[0].strip()
            if found := re.fullmatch(r"level (\d+)", line):
                level = levels.setdefault(int(found[1]), {"hard": False, "moves": 25, "file": path.name})
            elif level is not None and line == "hard":
                level["hard"] = True
            elif level is not None and (found := re.fullmatch(r"moves (\d+)", line)):
                level["moves"] = int(found[1])
    return levels


class ShippedLevels(unittest.TestCase):
    def setUp(self):
        self.levels = main_levels()

    def test_ids_follow_on_and_each_file_holds_its_tens(self):
        self.assertEqual(sorted(self.levels), list(range(len(self.levels))))
        for level_id, level in self.levels.items():
            self.assertEqual(level["file"], f"{level_id // 10 * 10:03}.levels", level_id)

    def test_the_hard_levels_are_the_fourth_of_each_ten_the_last_of_each_town_and_the_last(self):
        last = max(self.levels)
        expected = {n for n in self.levels if n >= 14 and n % 10 == 4 and n not in ARRIVALS} | TOWN_ENDS | {last}
        self.assertEqual(sorted(n for n, level in self.levels.items() if level["hard"]), sorted(expected))

    def test_moves_stay_within_what_tuning_allows(self):
        for level_id, level in self.levels.items():
            self.assertTrue(FEWEST_MOVES <= level["moves"] <= MOST_MOVES, f"level {level_id}: {level['moves']} moves")


if __name__ == "__main__":
    unittest.main()
