"""The help book's previews, as tools/assets/previews.py builds them: help_previews_test.py"""
import importlib.util
import pathlib
import re
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
spec = importlib.util.spec_from_file_location("previews", ROOT / "tools/assets/previews.py")
previews = importlib.util.module_from_spec(spec)
spec.loader.exec_module(previews)


# The four colours of the first levels: hearts, leaves, drops and stars.
FIRST_BOARDS = {"red", "green", "blue", "yellow"}


class HelpPreviews(unittest.TestCase):
    def test_the_pieces_around_a_mechanic_are_those_of_the_first_boards(self):
        """A player meets the book before any board with more than four colours: the pieces that stand by are in
        those four, unless the script itself names another."""
        script = (ROOT / "assets/help/previews.txt").read_text()
        named = set(re.findall(r"chip_(\w+)", script))
        with tempfile.TemporaryDirectory() as folder:
            previews.build(ROOT / "assets", pathlib.Path(folder))
            built = sorted(pathlib.Path(folder).glob("Prefabs/UI/BookInfo/Mechanics/*.xml"))
            self.assertGreater(len(built), 10)
            for preview in built:
                colours = set(re.findall(r"chips/chip_(\w+)", preview.read_text())) - named
                self.assertLessEqual(colours, FIRST_BOARDS, preview.name)


if __name__ == "__main__":
    unittest.main()
