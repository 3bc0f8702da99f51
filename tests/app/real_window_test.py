"""Plays the real program in its window with the X server's own mouse events:

    real_window_test.py HARROWMIRE SERVICES PLAYTEST

The local services run beside it on ports of their own, which the data folder's server configuration points the game
at: another copy of the services may already listen on their usual port. A new player wins the first level; then a
player far enough on for the welcome pack buys it in the bank.

Run it under xvfb-run. It cannot see the screen, so it repeats its input until the data folder shows the result. Where
the pack's buttons are, the headless game on a copy of the same folder tells.
"""
import datetime
import itertools
import json
import re
import shutil
import os
import pathlib
import queue
import subprocess
import sys
import tempfile
import threading
import time

WIDTH, HEIGHT = 640, 960
ACCEPT_BUTTON = (320, 527)
CELL = 67.4
TAUGHT_SWAP = ((4, 4), (4, 5))


def xdotool(*words):
    return subprocess.run(["xdotool", *map(str, words)], capture_output=True, text=True, timeout=60).stdout.split()


class Game:
    def __init__(self, program, folder):
        self.folder = folder
        self.command = [program, "--data-dir", folder, "--size", f"{WIDTH}x{HEIGHT}"]
        self.log = tempfile.TemporaryFile("w+")
        self.process = subprocess.Popen(self.command, stderr=self.log)
        self.window = None

    def until(self, what, fact, act=lambda: time.sleep(0.1), seconds=90):
        deadline = time.monotonic() + seconds
        while not (result := fact()):
            assert self.process.poll() is None, f"The game ended before {what}"
            assert time.monotonic() < deadline, f"Waited in vain for {what}"
            act()
        print(what, flush=True)
        return result

    def text_of(self, name):
        file = pathlib.Path(self.folder, name)
        return file.read_text("utf-8-sig") if file.exists() else ""

    def has_won_first_level(self):
        save = json.loads(self.text_of("PlayerProgress") or "{}")
        return save.get("TutorialsState", {}).get("IntroTutorialLevelCompleted")

    def drag(self, start, end):
        move = lambda point: ["mousemove", "--window", self.window, round(point[0]), round(point[1])]
        xdotool(*move(start), "mousedown", 1, "sleep", 0.05, *move(end), "sleep", 0.05, "mouseup", 1, "sleep", 0.1)


def swaps():
    """Neighbours on the first level's board, round and round. To a dialogue or a hint, each drag is a tap."""
    pairs = [((x, y), (x + dx, y + dy)) for y in range(6, 1, -1) for x in range(2, 7) for dx, dy in ((1, 0), (0, 1))]
    for pair in itertools.cycle(pairs):
        yield pair
        if pair[0][0] == 2:
            yield TAUGHT_SWAP


def on_screen(cell):
    return WIDTH / 2 + (cell[0] - 4) * CELL, HEIGHT / 2 + (cell[1] - 4) * CELL


def play(game):
    game.window = game.until("the window", lambda: xdotool("search", "--onlyvisible", "--name", "Harrowmire"))[0]
    game.until("the terms to be accepted", lambda: "gdpr_accepted" in game.text_of("settings.json"),
               lambda: game.drag(ACCEPT_BUTTON, ACCEPT_BUTTON))

    # Without a display it has no message box to wait in.
    second = subprocess.run(game.command, env={**os.environ, "SDL_VIDEODRIVER": "dummy"}, capture_output=True,
                            text=True, timeout=60)
    assert second.returncode == 1 and "already running" in second.stderr, "A second copy was not turned away"

    moves = swaps()
    game.until("the first level to be won", game.has_won_first_level,
               lambda: game.drag(*map(on_screen, next(moves))), seconds=420)

    game.process.terminate()
    assert game.process.wait(60) == 0, "The game did not quit in order"
    assert game.has_won_first_level()


def far_on_player(playtest, folder, calendar):
    """A player in the town past the tutorials, with the levels that the welcome pack asks for."""
    subprocess.run([playtest, "script", "--calendar", calendar, "--town", "--data-dir", folder, "-"],
                   input="wait 2\n", text=True, capture_output=True, timeout=120, check=True)
    save_file = pathlib.Path(folder, "PlayerProgress")
    save = json.loads(save_file.read_text("utf-8-sig"))
    save["Buildings"]["States"][0]["LevelNumber"] = 16
    # The script's clock starts on a day long past; a player whose last visit was then is welcomed back with a
    # window over the town. This one was here a moment ago.
    now = datetime.datetime.now(datetime.timezone.utc).strftime("%m/%d/%Y %H:%M:%S")
    save["SessionsState"]["_lastSessions"] = f"{now},"
    save_file.write_text(json.dumps(save, indent=2), "utf-8-sig")


def where_to_tap(playtest, folder, calendar, controls):
    """Taps each control in the headless game on a copy of the folder, and returns where each was. A busy machine
    can leave the town still loading after the first wait, so the game is tried again with longer waits."""
    for seconds in (2, 5, 10):
        with tempfile.TemporaryDirectory() as scratch:
            copy = os.path.join(scratch, "copy")
            shutil.copytree(folder, copy)
            # The headless game speaks to services of its own.
            pathlib.Path(copy, "servers-config.json").unlink(missing_ok=True)
            script = f"wait {seconds}\nwindows\n" + "".join(
                f"where {control}\ntap {control}\nwait {seconds}\n" for control in controls)
            output = subprocess.run([playtest, "script", "--calendar", calendar, "--data-dir", copy, "-"],
                                    input=script, text=True, capture_output=True, timeout=120).stdout
        points = dict(re.findall(r"^(\S+) at (\d+ \d+)$", output, re.M))
        if all(control in points for control in controls):
            return [tuple(map(int, points[control].split())) for control in controls]
    raise AssertionError(f"Not every control was found:\n{output}")


def buy_welcome_pack(game, playtest, calendar):
    points = where_to_tap(playtest, game.folder, calendar,
                          ["bankButton", "pack_welcome/buyButton", "StoreSheet/payButton"])
    game.window = game.until("the window", lambda: xdotool("search", "--onlyvisible", "--name", "Harrowmire"))[0]

    def paid():
        save = json.loads(game.text_of("PlayerProgress") or "{}")
        logs = save.get("PaymentsState", {}).get("PayLogs", [])
        return any(log.get("ProductId") == "pack_welcome" and log.get("LogStatus") == "Completed" for log in logs)

    clicks = itertools.cycle(points)

    def click():
        x, y = next(clicks)
        xdotool("mousemove", "--window", game.window, x, y, "click", 1, "sleep", 2)

    game.until("the welcome pack to be bought", paid, click, seconds=180)
    game.process.terminate()
    assert game.process.wait(60) == 0, "The game did not quit in order"


def start_services(program, folder, with_live_content):
    """The services with the shipped calendar, or with an empty one, on free ports. Returns them and their two
    addresses, which they tell once they listen."""
    calendar = pathlib.Path(folder, "calendar")
    if with_live_content:
        shutil.copytree(pathlib.Path(program).parent.parent / "services" / "calendar", calendar)
    else:
        calendar.mkdir()
    services = subprocess.Popen([program, "--data-dir", os.path.join(folder, "services"), "--calendar", calendar,
                                 "--port", "0", "--push-port", "0"], stdout=subprocess.PIPE, text=True)
    lines = queue.Queue()
    threading.Thread(target=lambda: [lines.put(line) for line in services.stdout], daemon=True).start()
    told = {}
    deadline = time.monotonic() + 30
    while len(told) < 2:
        assert services.poll() is None, "The services ended at their start"
        try:
            line = lines.get(timeout=max(0.0, deadline - time.monotonic()))
        except queue.Empty:
            raise AssertionError(f"The services did not tell where they listen: {told}")
        if found := re.match(r"harrowmire-services (listening|push channel) on (\S+)$", line.strip()):
            told[found[1]] = found[2]
    return services, told["listening"], told["push channel"]


def point_at_services(program, folder, origin, push):
    """The game in that data folder speaks to the services at these addresses in place of the shipped ones."""
    shipped = pathlib.Path(program).parent.parent / "assets" / "Data" / "servers-config_harrowmire.json"
    config = json.loads(shipped.read_text("utf-8-sig"))

    def moved(value):
        if not isinstance(value, str):
            return value
        if re.fullmatch(r"127\.0\.0\.1:\d+", value):
            return push
        return re.sub(r"^https?://[^/]+", origin, value)

    overlay = {part: {key: moved(value) for key, value in config[part].items()} for part in ("general", "prod")}
    os.makedirs(folder, exist_ok=True)
    pathlib.Path(folder, "servers-config.json").write_text(json.dumps(overlay, indent=2), "utf-8")


def errors_of(game):
    game.log.seek(0)
    return [line for line in game.log if line.startswith("error: ")]


if __name__ == "__main__":
    os.environ["SDL_AUDIODRIVER"] = "dummy"
    harrowmire, services_program, playtest = sys.argv[1:4]
    errors = []
    for phase in ("new player", "welcome pack"):
        with tempfile.TemporaryDirectory() as folder:
            # The pack is the bank's own. The live features would open their windows over the town (a season of the
            # pass, an offer) at moments that the headless run, which finds where to click, cannot foresee.
            services, origin, push = start_services(services_program, folder, phase == "new player")
            player = os.path.join(folder, "player") if phase == "welcome pack" else folder
            if phase == "welcome pack":
                far_on_player(playtest, player, os.path.join(folder, "calendar"))
            point_at_services(harrowmire, player, origin, push)
            game = Game(harrowmire, player)
            try:
                calendar = os.path.join(folder, "calendar")
                play(game) if phase == "new player" else buy_welcome_pack(game, playtest, calendar)
            finally:
                game.process.kill()
                game.process.wait(30)
                services.terminate()
                services.wait(30)
                errors += errors_of(game)
    print(*errors, sep="")
    sys.exit(1 if errors else 0)
