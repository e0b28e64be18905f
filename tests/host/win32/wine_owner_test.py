#!/usr/bin/env python3
"""Two brelo_chess.exe windows on one Wine prefix, and so one kept game.

The first window plays e4 and keeps its game; the second says that its game
is not kept, plays d4, and the kept file stays the first window's. Once
both programs are killed, the next start resumes the first window's game:
the lock went with its owner.

Arguments: the build's bin folder.
"""

import glob
import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "sdl"))
import game_window_test as gw  # noqa: E402
from wine_window_test import Game, Wine, board_square_size, wine_program  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from wine_test_main import run_wine_test  # noqa: E402

WAIT = 60
NOT_KEPT = re.compile(r"^Another Brelo Chess window keeps its game in .*\\game\.txt: this game is not kept\r?$",
                      re.MULTILINE)


def windows():
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Brelo Chess$"], capture_output=True,
                          text=True).stdout.split()


def settled_board(window):
    """A screenshot taker and the square size, once the starting position shows."""
    width = int(subprocess.run(["xdotool", "getwindowgeometry", window], capture_output=True, text=True)
                .stdout.split("Geometry: ")[1].split("x")[0])
    shot = lambda: gw.Screen(window, width=width)

    def settled():
        s = shot()
        sq = board_square_size(s)
        if sq is None or not all(gw.has_piece(s, f + r, True, sq) for f in "abcdefgh" for r in "1278"):
            return None
        return sq
    return shot, gw.wait_until("the starting position", settled, WAIT)


def type_move(window, move):
    # Keys go to the focused window, from the X server's own keyboard.
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
    time.sleep(0.5)
    subprocess.run(["xdotool", "type", "--delay", "120", move], check=True)
    subprocess.run(["xdotool", "key", "Return"], check=True)


def run(wine, bin_dir, games):
    prefix = os.environ.get("WINEPREFIX", os.path.expanduser("~/.wine"))
    kept_glob = os.path.join(prefix, "drive_c", "users", "*", "AppData", "Local", "Brelo Chess", "game.txt")
    # The prefix is the build's tests' own: what an earlier run kept goes.
    for path in glob.glob(kept_glob):
        os.remove(path)

    def kept_moves():
        for path in glob.glob(kept_glob):
            for line in open(path).read().splitlines():
                if line.startswith("moves"):
                    return line.split()[1:]
        return None

    first = Game(wine, bin_dir, None, "first")
    games.append(first)
    window = gw.wait_until("the first window", lambda: (windows() or [None])[0], WAIT)
    shot, sq = settled_board(window)
    type_move(window, "e4")
    moves = gw.wait_until("the first window's e4 and its answer",
                          lambda: (lambda m: m if m and len(m) == 2 else None)(kept_moves()), WAIT)
    assert moves[0] == "e2e4", moves
    kept_text = open(glob.glob(kept_glob)[0]).read()

    second = Game(wine, bin_dir, None, "second")
    games.append(second)
    gw.wait_until("the second window's notice", lambda: NOT_KEPT.search(second.output()), WAIT)
    other = gw.wait_until("the second window", lambda: next((w for w in windows() if w != window), None), WAIT)
    other_shot, other_sq = settled_board(other)
    black_side = lambda s: s.region((10, 10, 10 + 8 * other_sq, 10 + 2 * other_sq))
    before = black_side(other_shot())
    type_move(other, "d4")

    def answered():
        s = other_shot()
        played = gw.has_piece(s, "d4", True, other_sq) and not gw.has_piece(s, "d2", True, other_sq)
        return played and black_side(s) != before
    gw.wait_until("the second window's d4 and its answer", answered, WAIT)
    assert open(glob.glob(kept_glob)[0]).read() == kept_text, "the second window wrote the kept game"
    aside = glob.glob(os.path.join(os.path.dirname(glob.glob(kept_glob)[0]), "*.bad-*"))
    assert not aside, f"a kept game was moved aside: {aside}"

    # Killed, both: the next start owns the kept game and resumes it.
    for game in (first, second):
        game.kill()
        game.process.wait(timeout=30)
    third = Game(wine, bin_dir, None, "third", args=())
    games.append(third)
    resumed = gw.wait_until("the resumed game", lambda: re.search(r"^Resumed the kept game: .*", third.output(),
                                                                  re.MULTILINE), WAIT)
    assert resumed.group(0).startswith("Resumed the kept game: 2 half-moves, you play white"), resumed.group(0)
    assert not NOT_KEPT.search(third.output()), third.output()


def main():
    bin_dir = os.path.abspath(sys.argv[1])

    def checks(wine, games):
        wine.start_x()
        run(wine, bin_dir, games)
    return run_wine_test("brelo-wine-owner-", Wine, wine_program(), checks)


if __name__ == "__main__":
    sys.exit(main())
