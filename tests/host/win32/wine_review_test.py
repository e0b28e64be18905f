#!/usr/bin/env python3
"""The game review and a hint in brelo_chess.exe's window under Wine:

`--review FILE.pgn` opens a game in which Black leaves his queen to a
knight and reviews it at once; the review ends with the console's summary
(Black's blunder counted, none of White's) and the kept game's review line,
every position evaluated. The panel then shows the evaluation graph and the
blunder's mark in the move list; clicking the mark shows the position before
it with the better move and the move played as arrows. Back at the live
game, Ctrl+H on the player's move names a move and draws it as an arrow.

Each key and click is sent once, once the game shows the state it acts on;
the test waits for the console's lines, the kept game in the prefix and the
window's pixels.

Arguments: the build's bin folder.
"""

import glob
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "sdl"))
import game_window_test as gw  # noqa: E402
from wine_two_players_test import SHOTS, WAIT, Window, kept_path, kept_text  # noqa: E402
from wine_window_test import Game, Wine, wine_program  # noqa: E402
from review_window_test import BETTER_ARROW, BLUNDER, GRAPH_WHITE, HINT_ARROW, PLAYED_ARROW  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from wine_test_main import run_wine_test  # noqa: E402

GAME = "1. e4 e5 2. Nf3 Qh4 3. Nxh4 Nc6 4. Nc3 Nf6 5. d4 exd4 *\n"
POSITIONS = 11
# The graph's ground; the review's other colours are the Linux test's.
GRAPH_BACK = (0x1B, 0x23, 0x27)


def where(screen, colour, rect):
    """The points of `rect` drawn in `colour`."""
    left, top, right, bottom = (int(v) for v in rect)
    return [(x, y) for y in range(top, min(bottom, screen.height)) for x in range(left, min(right, screen.width))
            if screen.pixel(x, y) == colour]


def kept_review():
    text = kept_text()
    for line in (text or "").splitlines():
        if line.startswith("review "):
            return line.split()[1:]
    return None


class Panel:
    """Where the board and the panel beside it lie at the window's square size."""

    def __init__(self, window):
        self.board = (10, 10, 10 + 8 * window.sq, 10 + 8 * window.sq)
        self.rect = (self.board[2] + 1, 0, window.shot().width, gw.HEIGHT)

    def graph(self, screen):
        """The graph's box (its dark ground) and its light share, or None."""
        ground = where(screen, GRAPH_BACK, self.rect)
        if len(ground) < 100:
            return None
        box = (min(x for x, _ in ground), min(y for _, y in ground),
               max(x for x, _ in ground) + 1, max(y for _, y in ground) + 1)
        return box, where(screen, GRAPH_WHITE, box)

    def list_marks(self, screen, box):
        """The blunder colour's points below the graph: the list's marks."""
        return where(screen, BLUNDER, (self.rect[0], box[3], self.rect[2], self.rect[3]))


def review(wine, bin_dir, games):
    path = os.path.join(wine.work, "blunder.pgn")
    with open(path, "w") as f:
        f.write(GAME)
    game = Game(wine, bin_dir, None, "review", args=("--review", "Z:" + path.replace("/", "\\")))
    games.append(game)
    started = gw.wait_line(game.lines, "the review's start", r"^Reviewing ")
    assert started == f"Reviewing {POSITIONS} of {POSITIONS} positions with Tarvo at depth 8", started
    white = gw.wait_line(game.lines, "White's summary", r"^Review: White: ")
    black = gw.wait_line(game.lines, "Black's summary", r"^Review: Black: ")
    assert re.match(r"^Review: White: \d+ inaccurac(y|ies), \d+ mistakes?, 0 blunders; accuracy \d+ %$", white), white
    assert re.match(r"^Review: Black: \d+ inaccurac(y|ies), \d+ mistakes?, [1-9]\d* blunders?; accuracy \d+ %$",
                    black), black
    kept = gw.wait_until("the kept review", lambda: (lambda r: r if r and len(r) == POSITIONS else None)(
        kept_review()), WAIT)
    assert all(token != "-/-" for token in kept), kept

    # White to move after ten half-moves: the player has White.
    window = Window(game, ("e4", "h4", "c6", "f6", "c3", "d4", "e1", "e8"))
    panel = Panel(window)

    def marked():
        s = window.shot()
        graph = panel.graph(s)
        return (s, graph[0]) if graph and graph[1] and len(panel.list_marks(s, graph[0])) > 10 else None
    screen, box = gw.wait_until("the graph and the marked list", marked, WAIT)
    window.keep("review-marked")

    # The lowest of the list's marks: the last blunder's, Black's 2... Qh4.
    glyph = max(panel.list_marks(screen, box), key=lambda p: p[1])
    subprocess.run(["xdotool", "mousemove", "--window", window.id, *map(str, glyph), "click", "1"], check=True)

    # Before 2... Qh4: the queen on d8 and White's knight on f3, both gone
    # in the live game (the arrows cross h4, so it is not looked at).
    def judged():
        s = window.shot()
        return s if (all(gw.has_piece(s, n, True, window.sq) for n in ("d8", "f3"))
                     and where(s, BETTER_ARROW, panel.board) and where(s, PLAYED_ARROW, panel.board)) else None
    gw.wait_until("the position before the blunder with both arrows", judged, WAIT)
    window.keep("review-judged")

    mark = game.mark()
    window.key("End")
    window.wait_shows("the live game again", ("h4", "c3", "d4"), ("f3",))
    assert not where(window.shot(), BETTER_ARROW, panel.board), "the judged move's arrow stays on the live game"

    game.wait_your_move(0, "the player's move")
    window.key("ctrl+h")
    gw.wait_line(game.lines, "the hint", r"^Notice: Hint: \S+ \(hints this game: 1\)$", after=mark)
    gw.wait_until("the hint's arrow", lambda: where(window.shot(), HINT_ARROW, panel.board) or None, WAIT)
    window.keep("review-hint")
    game.kill()
    game.process.wait(timeout=30)


def main():
    bin_dir = os.path.abspath(sys.argv[1])

    def checks(wine, games):
        wine.start_x()
        for path in glob.glob(kept_path()):
            os.remove(path)
        review(wine, bin_dir, games)
    return run_wine_test("brelo-wine-review-", Wine, wine_program(), checks)


if __name__ == "__main__":
    sys.exit(main())
