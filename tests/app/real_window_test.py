"""Plays the real program in its window with the X server's own mouse events:

    real_window_test.py HARROWMIRE SERVICES PLAYTEST PLAYER

The local services run beside it, as ./play runs them, on ports that were free, which the game is told of in its data
folder. PLAYER is one of three, each a run of its own so that they can play side by side: `new-player` wins the first
level; `welcome-pack`, far enough on for the welcome pack, buys it in the bank; `help-card` closes the strongbox's help
card, which says "Tap to go on", by tapping the card itself.

It starts an X server of its own, on a display number that the server picks, so that several runs (and another copy
of the game) can share the machine. It reads the board's chips off the window's pixels, and repeats its input until the
data folder shows the result. Where the buttons are, the headless game on a copy of the same folder tells.
"""
import datetime
import itertools
import json
import math
import re
import shutil
import os
import pathlib
import socket
import struct
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 640, 960
ACCEPT_BUTTON = (320, 527)
CELL = 67.4
TAUGHT_SWAP = ((4, 4), (4, 5))
SHIPPED_PORTS = (8471, 8481)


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


# A chip's colour in the middle of its cell, as the window shows it.
CHIPS = {"red": (245, 68, 69), "yellow": (252, 215, 60), "green": (112, 199, 52), "blue": (70, 162, 248)}
BOARD = [(x, y) for y in range(1, 8) for x in range(1, 8)]


def window_pixels(window):
    """The window's pixels, as the X server's own dump gives them: a function from a point to its colour."""
    dump = subprocess.run(["xwd", "-silent", "-id", str(window)], capture_output=True, timeout=30).stdout
    if len(dump) < 100:
        return None
    fields = struct.unpack(">25I", dump[:100])
    header, pixmap_format, width, height = fields[0], fields[2], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line, colours = fields[7], fields[11], fields[12], fields[19]
    start = header + colours * 12
    if pixmap_format != 2 or bits_per_pixel != 32 or len(dump) < start + bytes_per_line * height:
        return None
    pixel = struct.Struct("<I" if byte_order == 0 else ">I")

    def colour_at(x, y):
        value = pixel.unpack_from(dump, start + y * bytes_per_line + x * 4)[0]
        return (value >> 16) & 255, (value >> 8) & 255, value & 255

    return colour_at if width >= WIDTH and height >= HEIGHT else None


def read_board(window):
    """Each cell's chip by the colour in the middle of the cell, or None where it is none of the four: a special chip,
    a chip on its way, or a dialogue over the board."""
    colour_at = window_pixels(window)
    if not colour_at:
        return None
    board = {}
    for cell in BOARD:
        x, y = on_screen(cell)
        samples = [colour_at(round(x + dx), round(y + dy)) for dx in range(-12, 13, 4) for dy in range(-12, 13, 4)]
        mean = [sum(channel) / len(samples) for channel in zip(*samples)]
        name, chip = min(CHIPS.items(), key=lambda item: math.dist(item[1], mean))
        board[cell] = name if math.dist(chip, mean) < 40 else None
    return board


def lined_up(board, cell):
    """The chips that a chip at the cell lines up with, itself among them."""
    colour, lined = board.get(cell), set()
    for step in ((1, 0), (0, 1)):
        run = [cell]
        for sign in (1, -1):
            other = (cell[0] + sign * step[0], cell[1] + sign * step[1])
            while colour and board.get(other) == colour:
                run.append(other)
                other = (other[0] + sign * step[0], other[1] + sign * step[1])
        if len(run) >= 3:
            lined.update(run)
    return lined


def cascade(board, cleared):
    """The chips that a swap clears, and those that the chips falling into their places clear in turn, as far as the
    chips already on the board tell: those that fall in from above are unknown."""
    board, total = dict(board), set()
    while cleared:
        total |= {(cell, board[cell]) for cell in cleared}
        for column in range(1, 8):
            kept = [board[(column, row)] for row in range(7, 0, -1) if (column, row) not in cleared]
            kept += [None] * (7 - len(kept))
            for row, chip in zip(range(7, 0, -1), kept):
                board[(column, row)] = chip
        cleared = set().union(*(lined_up(board, cell) for cell in BOARD))
    return total


def best_swap(board):
    """Of the swaps that line chips up, the one that clears the most red, and then the most chips."""
    best, best_score = None, None
    for cell in BOARD:
        for other in ((cell[0] + 1, cell[1]), (cell[0], cell[1] + 1)):
            if not board.get(cell) or not board.get(other):
                continue
            swapped = {**board, cell: board[other], other: board[cell]}
            cleared = cascade(swapped, lined_up(swapped, cell) | lined_up(swapped, other))
            score = (sum(chip == "red" for _, chip in cleared), len(cleared))
            if cleared and (best_score is None or score > best_score):
                best, best_score = (cell, other), score
    return best


class BoardPlayer:
    """Reads the board off the window once it has come to rest and swaps the chips that clear the most red. Where it
    cannot read the board, or the swap it chose left the board as it was (a dialogue or the tutorial's hand takes a drag
    as a tap, or asks for its own swap), it drags the next pair of neighbours round."""

    def __init__(self, game):
        self.game, self.blind, self.tried, self.unsettled = game, swaps(), None, 0

    def __call__(self):
        board = read_board(self.game.window)
        unknown = sum(chip is None for chip in board.values()) if board else len(BOARD)
        # The corners lie outside the board, and a few special chips may lie on it. With many more cells unknown the
        # chips are on their way, unless most are: then something lies over the board, which a drag taps.
        time.sleep(0.1 if unknown < len(BOARD) // 2 else 0)
        settled = unknown <= 8 and board == read_board(self.game.window)
        if not settled and unknown < len(BOARD) // 2 and self.unsettled < 12:
            self.unsettled += 1
            return
        swap = best_swap(board) if settled else None
        if swap is None or (board, swap) == self.tried:
            swap, self.tried = next(self.blind), None
        else:
            self.tried = (board, swap)
        self.unsettled = 0
        self.game.drag(*map(on_screen, swap))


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

    game.until("the first level to be won", game.has_won_first_level, BoardPlayer(game), seconds=420)

    quit_in_order(game)
    assert game.has_won_first_level()


def quit_in_order(game):
    """As a desktop's log-out ends it: the game saves and ends at once, in well under the 3 s a desktop may allow."""
    game.process.terminate()
    try:
        assert game.process.wait(3) == 0, "The game did not quit in order"
    except subprocess.TimeoutExpired:
        game.process.kill()
        raise AssertionError("The game did not end within 3 s of SIGTERM")


def far_on_player(playtest, folder, calendar):
    """A player in the town past the tutorials, with the levels that the welcome pack asks for."""
    subprocess.run([playtest, "script", "--calendar", calendar, "--town", "--data-dir", folder, "-"],
                   input="wait 2\n", text=True, capture_output=True, timeout=120, check=True)
    save_file = pathlib.Path(folder, "PlayerProgress")
    save = json.loads(save_file.read_text("utf-8-sig"))
    save["Buildings"]["States"][0]["LevelNumber"] = 16
    save_file.write_text(json.dumps(save, indent=2), "utf-8-sig")
    visited_a_moment_ago(folder)


def visited_a_moment_ago(folder):
    """The script's clock starts on a day long past; a player whose last visit was then is welcomed back with a window
    over the town. This one was here a moment ago."""
    save_file = pathlib.Path(folder, "PlayerProgress")
    save = json.loads(save_file.read_text("utf-8-sig"))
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
    quit_in_order(game)


def strongbox_calendar(shipped):
    """The shipped strongbox, live whatever the day: its welcome opens by itself over the town, with a help button."""
    calendar = json.loads(pathlib.Path(shipped, "strongbox_offer.json").read_text("utf-8"))
    for entry in calendar["entries"]:
        entry["id"] = "sbo_strongbox_1"
        entry["schedule"] = {"first_start": "2020-01-01T00:00:00Z", "duration": "7300d"}
    return calendar


def own_display():
    """Starts Xvfb on a free display, which it names on the pipe it is given, and points this process at it."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as pipe:
        number = pipe.readline().strip()
    assert number.isdigit(), "Xvfb named no display"
    os.environ["DISPLAY"] = f":{number}"
    return server


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def start_services(program, folder, content):
    """The services with the shipped calendar, an empty one or the strongbox's, on free ports. Returns them and the
    server configuration that points the game at them."""
    calendar = pathlib.Path(folder, "calendar")
    shipped = pathlib.Path(program).parent.parent / "services" / "calendar"
    if content == "live":
        shutil.copytree(shipped, calendar)
    else:
        calendar.mkdir()
        if content == "strongbox":
            pathlib.Path(calendar, "strongbox.json").write_text(json.dumps(strongbox_calendar(shipped)), "utf-8")
    ports = free_port(), free_port()
    services = subprocess.Popen([program, "--data-dir", os.path.join(folder, "services"), "--calendar", calendar,
                                 "--port", str(ports[0]), "--push-port", str(ports[1])])
    config = pathlib.Path(program).parent.parent / "assets" / "Data" / "servers-config_harrowmire.json"
    text = config.read_text("utf-8")
    for shipped, free in zip(SHIPPED_PORTS, ports):
        text = text.replace(f"127.0.0.1:{shipped}", f"127.0.0.1:{free}")
    deadline = time.monotonic() + 30
    while True:
        assert services.poll() is None, "The services ended at their start"
        try:
            socket.create_connection(("127.0.0.1", ports[0]), timeout=1).close()
            return services, text
        except OSError:
            assert time.monotonic() < deadline, "The services did not answer"
            time.sleep(0.1)


def point_at_services(folder, config_text):
    pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
    pathlib.Path(folder, "servers-config.json").write_text(config_text, "utf-8")


def headless(playtest, folder, calendar, script):
    """What the headless game prints for the script, on a copy of the folder."""
    with tempfile.TemporaryDirectory() as scratch:
        copy = os.path.join(scratch, "copy")
        shutil.copytree(folder, copy)
        # The headless game hosts services of its own.
        pathlib.Path(copy, "servers-config.json").unlink(missing_ok=True)
        return subprocess.run([playtest, "script", "--calendar", calendar, "--data-dir", copy, "-"], input=script,
                              text=True, capture_output=True, timeout=180).stdout


def help_card_points(playtest, folder, calendar):
    """Where the strongbox's welcome has its help and "OK" buttons, the side column its daily gift, and the gift its
    spin, as the headless game on a copy of the folder finds them, before the game itself changes the folder."""
    # A bundle that comes after the town's entry makes its offer at the next entry: one sitting fetches it.
    subprocess.run([playtest, "script", "--calendar", calendar, "--data-dir", folder, "-"], input="wait 5\n",
                   text=True, capture_output=True, timeout=120, check=True)
    visited_a_moment_ago(folder)
    wait = 5
    points = {}
    for _ in range(3):
        script = (f"wait {wait}\nwhere SBOWelcomeUI/infoButton\nwhere SBOWelcomeUI/okButton\n"
                  f"tap SBOWelcomeUI/infoButton\nwait {wait}\ntap SBOInfoUI/closeButton\n"
                  f"wait {wait}\ntap SBOWelcomeUI/okButton\nwait {wait}\nwindows\n")
        output = headless(playtest, folder, calendar, script)
        points = dict(re.findall(r"^(\S+) at (\d+ \d+)$", output, re.M))
        side = [tuple(map(int, point.split())) for point in re.findall(r"^tap TownMainUI/button at (\d+ \d+)$", output, re.M)]
        if {"SBOWelcomeUI/infoButton", "SBOWelcomeUI/okButton"} <= points.keys() and side:
            break
        wait *= 2
    else:
        raise AssertionError(f"The strongbox's welcome and help were not found:\n{output}")
    info, ok = (tuple(map(int, points[name].split())) for name in ("SBOWelcomeUI/infoButton", "SBOWelcomeUI/okButton"))

    # The daily gift's icon is the one of the side column that opens its window.
    gift = spin = None
    for icon in side:
        output = headless(playtest, folder, calendar, script + f"tap {icon[0]} {icon[1]}\nwait {wait}\n"
                          "where DailyBonusUI/spinButton\n")
        if found := re.search(r"^DailyBonusUI/spinButton at (\d+) (\d+)$", output, re.M):
            gift, spin = icon, tuple(map(int, found.groups()))
            break
    assert gift, "No icon of the side column opened the daily gift"

    return info, ok, gift, spin


def close_help_card_by_tapping_it(game, points):
    """The strongbox's welcome opens by itself; its help button brings the help card over it, which lies over the
    welcome's buttons. Every tap but the spin lands on the card: a card that takes no tap on itself stays open for
    good, and the welcome's "OK", the daily gift and its spin, which change the save, are never reached."""
    info, ok, gift, spin = points
    game.window = game.until("the window", lambda: xdotool("search", "--onlyvisible", "--name", "Harrowmire"))[0]
    # Taps before the welcome is up would reach the town, and the daily gift without the card.
    def welcome_opened(node=None):
        if node is None:
            node = json.loads(game.text_of("PlayerProgress") or "{}")
        if isinstance(node, dict):
            if node.get("Id") == "sbo_strongbox_1" and node.get("WindowWasOpened"):
                return True
            node = list(node.values())
        return isinstance(node, list) and any(welcome_opened(child) for child in node if isinstance(child, (dict, list)))

    game.until("the strongbox's welcome", welcome_opened, seconds=180)
    time.sleep(2)

    def gift_taken():
        save = json.loads(game.text_of("PlayerProgress") or "{}")
        return save.get("DailyBonusState", {}).get("Day", 0) >= 1

    def click(point, seconds=2):
        xdotool("mousemove", "--window", game.window, point[0], point[1], "click", 1, "sleep", seconds)

    def round_of_taps():
        # The help button, the card where the welcome's "OK" lies under it twice, then the daily gift and its spin,
        # and once the wheel has stopped, a tap that takes what it gave.
        for point in (info, ok, ok, gift):
            click(point)
        click(spin, 5)
        click(spin)

    game.until("the help card to be closed by a tap on it", gift_taken, round_of_taps, seconds=240)
    quit_in_order(game)


def errors_of(game):
    game.log.seek(0)
    return [line for line in game.log if line.startswith("error: ")]


# Each player's calendar: the pack is the bank's own. The live features would open their windows over the town (a
# season of the pass, an offer) at moments that the headless run, which finds where to click, cannot foresee; the help
# card's player has only the strongbox.
PLAYERS = {"new-player": "live", "welcome-pack": "none", "help-card": "strongbox"}

if __name__ == "__main__":
    os.environ["SDL_AUDIODRIVER"] = "dummy"
    if len(sys.argv) != 5 or sys.argv[4] not in PLAYERS:
        sys.exit(f"usage: real_window_test.py HARROWMIRE SERVICES PLAYTEST {'|'.join(PLAYERS)}")
    harrowmire, services_program, playtest, phase = sys.argv[1:5]
    content = PLAYERS[phase]
    errors = []
    display = own_display()
    with tempfile.TemporaryDirectory() as folder:
        services, config = start_services(services_program, folder, content)
        game = None
        try:
            calendar = os.path.join(folder, "calendar")
            player = folder if phase == "new-player" else os.path.join(folder, "player")
            if phase != "new-player":
                far_on_player(playtest, player, calendar)
            if phase == "help-card":
                points = help_card_points(playtest, player, calendar)
            point_at_services(player, config)
            game = Game(harrowmire, player)
            if phase == "new-player":
                play(game)
            elif phase == "welcome-pack":
                buy_welcome_pack(game, playtest, calendar)
            else:
                close_help_card_by_tapping_it(game, points)
        finally:
            if game:
                game.process.kill()
                game.process.wait()
                errors += errors_of(game)
            services.terminate()
            services.wait(30)
            display.terminate()
            display.wait(30)
    print(*errors, sep="")
    sys.exit(1 if errors else 0)
