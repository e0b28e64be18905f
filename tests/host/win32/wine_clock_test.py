#!/usr/bin/env python3
"""A game on a clock and a resignation in brelo_chess.exe's window under
Wine, read from screenshots and the kept game:

1. --new --clock 1+0: the panel shows two clocks, White's running and
   Black's waiting; under ten seconds White's is marked low, Black's not;
   then White's flag falls, the result is shown and the kept game ends
   0-1 by time forfeit, without a move.
2. --new: Ctrl+R asks in the warning colour, Ctrl+R again resigns; the
   result is shown, the question gone, and the kept game ends 0-1.

Arguments: the build's bin folder, window_probe.exe.
"""

import glob
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "sdl"))
import game_window_test as gw  # noqa: E402
from game_window_test import Screen, has_piece, wait_until  # noqa: E402
from notice_window_test import (DIM, RESULT, TEXT, WARNING, WIDE, lower_half, panel_box, panel_rows,  # noqa: E402
                                pixels, text_rows)
from wine_window_test import Game, Wine, board_square_size, wine_program  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from wine_test_main import run_wine_test  # noqa: E402

BOX = panel_box(WIDE)
PIECES = [f + r for f in "abcdefgh" for r in "1278"]


def kept_path():
    prefix = os.environ.get("WINEPREFIX", os.path.expanduser("~/.wine"))
    return glob.glob(os.path.join(prefix, "drive_c", "users", "*", "AppData", "Local", "Brelo Chess", "game.txt"))


def kept_end():
    """The kept game's end line ("RESULT TERMINATION WORDS") and moves, or None."""
    for path in kept_path():
        try:
            with open(path) as f:
                fields = dict(line.split(" ", 1) for line in f.read().splitlines() if " " in line)
        except FileNotFoundError:
            return None
        return fields.get("ended"), fields.get("moves", "").split()
    return None


def wait_kept_end(what, starts):
    return wait_until(what, lambda: (lambda k: k if k and k[0] and k[0].startswith(starts) else None)(kept_end()),
                      gw.WAIT)


def open_window(game):
    """The window at the Linux window test's 1280 x 720, its board drawn."""
    window = game.window()
    game.wine.run(game.probe, "size", "1280", "720")
    shot = lambda: Screen(window, width=1280)
    geometry = lambda: subprocess.run(["xdotool", "getwindowgeometry", window], capture_output=True,
                                      text=True).stdout.split("Geometry: ")[1].split()[0]
    wait_until("the client area of 1280 x 720", lambda: geometry() == "1280x720", gw.WAIT)
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
    return window, shot


def screen_where(shot, what, check, seconds=gw.WAIT):
    return wait_until(what, lambda: (lambda s: s if check(s) else None)(shot()), seconds)


def flag(game):
    window, shot = open_window(game)

    def clocks_shown(s):
        rows = panel_rows(s, BOX)
        if rows is None or board_square_size(s) != gw.SQ or not all(has_piece(s, p) for p in PIECES):
            return False
        running = pixels(s, rows.white_clock, TEXT, 30) > 20
        waiting = pixels(s, rows.black_clock, DIM, 30) > 20 and pixels(s, rows.black_clock, TEXT, 30) == 0
        return running and waiting

    def white_low(s):
        rows = panel_rows(s, BOX)
        return rows is not None and pixels(s, rows.white_clock, WARNING, 60) > 20

    screen_where(shot, "both clocks, White's running", clocks_shown)
    screen_where(shot, "White's clock low", white_low, seconds=90)
    s = screen_where(shot, "White's flag", lambda s: text_rows(s, lower_half(BOX), RESULT), seconds=40)
    assert pixels(s, panel_rows(s, BOX).black_clock, WARNING, 60) == 0, "Black's clock is not low"
    end, moves = wait_kept_end("the flag kept", "0-1")
    assert end.startswith("0-1 time-forfeit ") and moves == [], f"kept: {end} {moves}"
    if os.environ.get("BRELO_WINE_CLOCK_SCREENSHOT"):
        Screen(window, os.environ["BRELO_WINE_CLOCK_SCREENSHOT"], width=1280)
    code = game.close()
    assert code == 0, f"exit code {code} after closing the window"


def resign(game):
    window, shot = open_window(game)
    game.wait_your_move(0, "the game to take the first move")
    screen_where(shot, "the starting position", lambda s: board_square_size(s) == gw.SQ and all(
        has_piece(s, p) for p in PIECES))
    warned = lambda s: text_rows(s, lower_half(BOX), WARNING)
    subprocess.run(["xdotool", "key", "ctrl+r"], check=True)
    screen_where(shot, "the question", warned)
    subprocess.run(["xdotool", "key", "ctrl+r"], check=True)
    s = screen_where(shot, "the result", lambda s: text_rows(s, lower_half(BOX), RESULT))
    assert not warned(s), "the question stays after the answer"
    end, _ = wait_kept_end("the resignation kept", "0-1")
    assert end.startswith("0-1 normal You resigned"), f"kept: {end}"
    code = game.close()
    assert code == 0, f"exit code {code} after closing the window"


def main():
    bin_dir, probe = sys.argv[1:3]

    def checks(wine, games):
        folder = os.path.join(wine.work, "bin")
        shutil.copytree(bin_dir, folder)
        wine.start_x()
        for name, args, part in (("clock", ("--new", "--clock", "1+0"), flag), ("resign", ("--new",), resign)):
            for path in kept_path():
                os.remove(path)
            game = Game(wine, folder, probe, name, args=args)
            games.append(game)
            part(game)

    return run_wine_test("brelo-wine-clock-", Wine, wine_program(), checks)


if __name__ == "__main__":
    sys.exit(main())
