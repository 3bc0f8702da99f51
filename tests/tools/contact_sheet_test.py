"""tools/contact-sheet, run as docs/art.md and docs/windows.md show it: contact_sheet_test.py"""
import pathlib
import struct
import subprocess
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]


def png_size(path):
    header = path.read_bytes()[:24]
    assert header[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", header[16:24])


class ContactSheet(unittest.TestCase):
    def sheet(self, *arguments):
        with tempfile.TemporaryDirectory() as folder:
            out = pathlib.Path(folder) / "sheet.png"
            subprocess.run([ROOT / "tools/contact-sheet", *arguments, "-o", out], cwd=ROOT, check=True)
            return png_size(out)

    def test_the_docs_examples_draw_a_sheet(self):
        cases = [
            ["assets/art/items/materials.svg"],
            ["assets/art/items/materials.svg", "--match", "wood|rope", "--zoom", "2", "--grey"],
            sorted(str(path.relative_to(ROOT)) for path in (ROOT / "assets/art/ui").glob("*.svg")),
            # A sheet cut into tiles for the atlas is drawn whole.
            ["assets/art/town/ground.svg", "--zoom", "0.2"],
        ]
        for arguments in cases:
            with self.subTest(arguments=arguments[:3]):
                width, height = self.sheet(*arguments)
                self.assertEqual(width, 1800)
                self.assertGreater(height, 100)

    def test_fewer_sprites_take_fewer_rows(self):
        _, all_of_them = self.sheet("assets/art/items/materials.svg")
        _, two = self.sheet("assets/art/items/materials.svg", "--match", "_wood$|_rope$")
        self.assertLess(two, all_of_them)


if __name__ == "__main__":
    unittest.main()
