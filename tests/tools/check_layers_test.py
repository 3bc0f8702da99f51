"""tools/check-layers on small trees of its own, and on ours: check_layers_test.py"""
import importlib.machinery
import importlib.util
import pathlib
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
loader = importlib.machinery.SourceFileLoader("check_layers", str(ROOT / "tools/check-layers"))
check = importlib.util.module_from_spec(importlib.util.spec_from_loader(loader.name, loader))
loader.exec_module(check)

LIBRARIES = """
kavro_library(platform PACKAGES sdl2
    ogg)
kavro_library(core USES platform)
# kavro_library(ghost USES core)
kavro_library(progress USES core)
kavro_library(board FOLDERS src/match3/engine USES progress)
kavro_library(town USES board)
kavro_library(social USES core)
kavro_library(offers USES town)
kavro_library(battlepass USES offers)
kavro_library(tournaments USES offers battlepass)
kavro_library(bot FOLDERS tools/bot USES board)
"""


def problems(files, libraries=LIBRARIES):
    """What the check finds in a tree of the given files, each a list of the paths that it includes."""
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        (root / "CMakeLists.txt").write_text(libraries)
        for path, includes in files.items():
            (root / path).parent.mkdir(parents=True, exist_ok=True)
            (root / path).write_text("".join(f'#include "{include}"\n' for include in includes))
        return [problem.replace(folder + "/", "") for problem in check.problems(root)]


class LibraryGraph(unittest.TestCase):
    def test_what_the_uses_may_say(self):
        cases = [
            ("", []),
            ("kavro_library(gamedata USES town)", ["library gamedata: tier 3 uses town of tier 6"]),
            ("kavro_library(core USES nowhere)", ["library core: uses nowhere, which no kavro_library declares"]),
            ("kavro_library(social USES bot)", ["library social: tier 6 uses bot, which lies outside src/"]),
            ("kavro_library(core USES core)", ["library core: uses itself"]),
            ("kavro_library(mixed FOLDERS src/core/a src/town/b)", ["library mixed: its folders lie in different tiers"]),
            ("kavro_library(stray)", ["library stray: its folders lie in no tier"]),
        ]
        for extra, expected in cases:
            with self.subTest(extra):
                self.assertEqual(problems({}, LIBRARIES + extra), expected)

    def test_a_cycle_is_named_once_with_all_its_libraries(self):
        libraries = LIBRARIES.replace("kavro_library(town USES board)", "kavro_library(town USES board screens)")
        libraries += "kavro_library(screens FOLDERS src/match3/screens USES social)\n"
        libraries = libraries.replace("kavro_library(social USES core)", "kavro_library(social USES town)")
        self.assertEqual(problems({}, libraries), ["libraries town, social, screens use one another in a cycle"])

    def test_a_library_of_the_same_tier_is_not_a_cycle_when_only_one_uses_the_other(self):
        self.assertEqual(problems({}, LIBRARIES + "kavro_library(screens FOLDERS src/match3/screens USES town)"), [])


class Includes(unittest.TestCase):
    def test_an_include_lies_in_a_library_that_is_used(self):
        cases = [
            ("src/town/a.cpp", "platform/b.h", []),
            ("src/town/a.cpp", "match3/engine/b.h", []),
            ("src/town/a.cpp", "social/b.h", ["src/town/a.cpp:1: town includes social/b.h of social, which it does not use"]),
            ("src/core/a.cpp", "town/b.h", ["src/core/a.cpp:1: tier 2 includes town/b.h of tier 6",
                                            "src/core/a.cpp:1: core includes town/b.h of town, which it does not use"]),
            ("tools/bot/a.cpp", "match3/engine/b.h", []),
            ("tools/bot/a.cpp", "social/b.h", ["tools/bot/a.cpp:1: bot includes social/b.h of social, which it does not use"]),
            ("src/core/a.cpp", "nowhere/b.h", ["src/core/a.cpp:1: write nowhere/b.h with its path from src/"]),
            ("src/nowhere/a.cpp", "core/b.h", ["src/nowhere/a.cpp: lies in no tier's folder"]),
        ]
        for path, include, expected in cases:
            with self.subTest(f"{path} includes {include}"):
                target = {f"src/{include}": []} if check.tier_of(include) else {}
                self.assertEqual(problems({path: [include], **target}), expected)

    def test_heavy_headers_stay_in_cpp_files(self):
        self.assertEqual(problems({"src/core/a.h": [], "src/core/b.cpp": []}), [])
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "CMakeLists.txt").write_text(LIBRARIES)
            (root / "src/core").mkdir(parents=True)
            (root / "src/core/a.h").write_text("#include <SDL.h>\n")
            (root / "src/core/a.cpp").write_text("#include <SDL.h>\n")
            self.assertEqual(list(check.problems(root)), ["src/core/a.h:1: <SDL.h> belongs in a .cpp file"])


class Features(unittest.TestCase):
    def test_features_of_one_tier_never_include_each_other(self):
        cases = [
            ("src/tournaments/a.cpp", "battlepass/b.h",
             ["src/tournaments/a.cpp:1: feature tournaments includes battlepass/b.h of feature battlepass in the same tier"]),
            ("src/tournaments/a.cpp", "offers/b.h", []),
            ("src/tournaments/a.cpp", "tournaments/c/b.h", []),
            ("src/offers/sale/a.cpp", "offers/chest/b.h",
             ["src/offers/sale/a.cpp:1: offer kind sale includes offers/chest/b.h of offer kind chest"]),
            ("src/offers/sale/a.cpp", "offers/sale/windows/b.h", []),
            ("src/offers/sale/a.cpp", "offers/b.h", []),
            ("src/offers/a.cpp", "offers/sale/b.h", []),
        ]
        for path, include, expected in cases:
            with self.subTest(f"{path} includes {include}"):
                self.assertEqual(problems({path: [include], f"src/{include}": []}), expected)


class OurTree(unittest.TestCase):
    def test_keeps_its_layers(self):
        self.assertEqual(list(check.problems(ROOT)), [])


if __name__ == "__main__":
    unittest.main()
