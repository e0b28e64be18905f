#!/usr/bin/env python3
"""Two players, browsing, the clipboard and a set-up position in brelo_chess.exe
under Wine.

1. `--two-players`: both sides typed, no engine answers; Ctrl+Z takes back
   one half-move; Alt+Home shows the start and End returns to the live
   game; Ctrl+C copies the game through the Win32 clipboard, Ctrl+N starts
   a new game and Ctrl+V gives the game back.
2. `--fen FEN`: the game starts from that position (the kept game's start,
   the pieces on the board), and the engine answers a move from it.

Each key is pressed once, on the player's move; the test waits for the kept
game's file in the prefix, the console's lines and the board's pixels.

Arguments: the build's bin folder.
"""

import glob
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "sdl"))
import game_window_test as gw  # noqa: E402
from wine_window_test import Game, Wine, board_square_size, wine_program  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from wine_test_main import run_wine_test  # noqa: E402

WAIT = 60
# A folder for screenshots of the states reached, when set.
SHOTS = os.environ.get("BRELO_WINE_SHOTS")
# Kings and pawns only: nothing of the standard start's back ranks.
FEN = "4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1"


def kept_path():
    prefix = os.environ.get("WINEPREFIX", os.path.expanduser("~/.wine"))
    return os.path.join(prefix, "drive_c", "users", "*", "AppData", "Local", "Brelo Chess", "game.txt")


def kept_text():
    for path in glob.glob(kept_path()):
        try:
            with open(path) as f:
                return f.read()
        except FileNotFoundError:
            return None
    return None


def wait_kept(what, check):
    def passed():
        text = kept_text()
        return text if text is not None and check(gw.kept_fields(text), text) else None
    return gw.wait_until(what, passed, WAIT)


class Window:
    """The game's window once the board shows `squares` occupied, with the
    keys sent to it from the X server's own keyboard."""

    def __init__(self, game, squares):
        self.game = game
        self.id = game.window()
        width = int(subprocess.run(["xdotool", "getwindowgeometry", self.id], capture_output=True, text=True)
                    .stdout.split("Geometry: ")[1].split("x")[0])
        self.shot = lambda: gw.Screen(self.id, width=width)

        def settled():
            s = self.shot()
            sq = board_square_size(s)
            return s if sq is not None and all(gw.has_piece(s, name, True, sq) for name in squares) else None
        self.sq = board_square_size(gw.wait_until("the board", gw.all_images(self.shot, settled), WAIT))
        subprocess.run(["xdotool", "windowfocus", "--sync", self.id], check=False)

    def keep(self, name):
        if SHOTS:
            gw.Screen(self.id, os.path.join(SHOTS, name + ".png"), width=self.shot().width)

    def shows(self, occupied=(), empty=()):
        s = self.shot()
        return all(gw.has_piece(s, n, True, self.sq) for n in occupied) and \
            not any(gw.has_piece(s, n, True, self.sq) for n in empty)

    def wait_shows(self, what, occupied=(), empty=()):
        gw.wait_until(what, lambda: self.shows(occupied, empty), WAIT)

    def key(self, name):
        subprocess.run(["xdotool", "key", "--delay", "120", name], check=True)

    def typed(self, text, what, check):
        """Types `text` and Enter on the player's move; waits until the kept
        game passes `check` and the game takes a move again."""
        mark = self.game.mark()
        subprocess.run(["xdotool", "type", "--delay", "120", text], check=True)
        self.key("Return")
        wait_kept(what, check)
        self.game.wait_your_move(mark, "the pause after " + what)

    def pressed(self, name, what, check):
        mark = self.game.mark()
        self.key(name)
        wait_kept(what, check)
        self.game.wait_your_move(mark, "the pause after " + what)

    def notice(self, name, what, pattern):
        mark = self.game.mark()
        self.key(name)
        return gw.wait_line(self.game.lines, what, pattern, after=mark)


def two_players(wine, bin_dir, games):
    game = Game(wine, bin_dir, None, "two", args=("--new", "--two-players"))
    games.append(game)
    window = Window(game, [f + r for f in "abcdefgh" for r in "1278"])
    game.wait_your_move(0, "the two players' first move")
    two = lambda n: (lambda k, text: len(k["moves"]) == n and "\nplayers two\n" in text)
    window.typed("e4", "White's e4", two(1))
    window.typed("e5", "Black's e5, typed too", two(2))
    window.typed("Nf3", "White's Nf3", two(3))
    window.pressed("ctrl+z", "one half-move taken back", two(2))
    assert gw.kept_fields(kept_text())["moves"] == ["e2e4", "e7e5"], kept_text()
    window.wait_shows("White at the bottom, e4, e5 and the knight back on g1", ("e4", "e5", "g1"), ("f3",))

    # Browsing changes no move: the kept game stays as it is.
    window.key("alt+Home")
    window.wait_shows("the start shown", ("e2", "e7"), ("e4", "e5"))
    window.keep("browsing")
    window.key("End")
    window.wait_shows("the live game again", ("e4", "e5"), ("e2", "e7"))
    assert gw.kept_fields(kept_text())["moves"] == ["e2e4", "e7e5"], kept_text()

    window.notice("ctrl+c", "the game copied", r"^Notice: The game is on the clipboard as PGN\r?$")
    window.pressed("ctrl+n", "a new game", two(0))
    window.wait_shows("the new game's start", ("e2", "e7"), ("e4", "e5"))
    window.notice("ctrl+v", "the game pasted",
                  r"^Notice: Opened the pasted game: 2 half-moves, two players, White to move\r?$")
    wait_kept("the pasted game kept", lambda k, text: k["moves"] == ["e2e4", "e7e5"] and "\nplayers two\n" in text)
    window.wait_shows("the pasted game on the board", ("e4", "e5"), ("e2", "e7"))
    window.keep("pasted")
    game.kill()
    game.process.wait(timeout=30)


def from_fen(wine, bin_dir, games):
    game = Game(wine, bin_dir, None, "fen", args=("--new", "--fen", FEN))
    games.append(game)
    gw.wait_line(game.lines, "the game from the position",
                 r"^Notice: A new game from the position given: you play white\r?$")
    wait_kept("the position kept as the game's start", lambda k, text: "\nstart " + FEN + "\n" in text)
    window = Window(game, ("e1", "e8", "a2", "h7"))
    assert window.shows(empty=("a1", "d1", "b8", "d8")), "the standard start's pieces on the board"
    game.wait_your_move(0, "the first move from the position")
    window.typed("e4", "e4 and the engine's answer from the position", lambda k, text: len(k["moves"]) == 2)
    window.keep("fen")
    game.kill()
    game.process.wait(timeout=30)


def main():
    bin_dir = os.path.abspath(sys.argv[1])

    def checks(wine, games):
        wine.start_x()
        for path in glob.glob(kept_path()):
            os.remove(path)
        two_players(wine, bin_dir, games)
        from_fen(wine, bin_dir, games)
    return run_wine_test("brelo-wine-two-", Wine, wine_program(), checks)


if __name__ == "__main__":
    sys.exit(main())
