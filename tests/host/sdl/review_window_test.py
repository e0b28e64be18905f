#!/usr/bin/env python3
"""The game review in a real window under a private X server, with the
console, the kept game's file and a saved PGN:

  brelo_chess --review FILE.pgn opens a game where Black leaves his queen to
  a knight, reviews it (the window drawn meanwhile) and tells the summary,
  Black's blunder counted; the panel shows the graph and the blunder marked
  in the list; clicking the mark shows the position before it with the
  better move and the move played as arrows; the kept game holds the
  review, a saved PGN its evaluations, the NAG and the better move; the
  next start with --review alone reviews the kept game again without a
  search.

  A longer game reviewed with Ctrl+E shows the progress bar; Ctrl+E stops
  it, what it found kept; the panel's control starts it again; a new game
  stops it and the window goes on.

  Ctrl+H on the player's move names Tarvo's move and draws it as an arrow.

Arguments: the build's bin folder and the window-closing helper; --shots DIR
keeps the screenshots the checks looked at.
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_window_test as gw  # noqa: E402
import keyboard_window_test as kw  # noqa: E402

WAIT = gw.WAIT
GAME = "1. e4 e5 2. Nf3 Qh4 3. Nxh4 Nc6 4. Nc3 Nf6 5. d4 exd4 *\n"
POSITIONS = 11
# 20 moves of a quiet opening: long enough a review to be seen running.
LONG_GAME = ("1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 8. c3 O-O 9. h3 Nb8\n"
             "10. d4 Nbd7 11. c4 c6 12. cxb5 axb5 13. Nc3 Bb7 14. Bg5 b4 15. Nb1 h6 16. Bh4 c5 17. dxe5 Nxe4\n"
             "18. Bxe7 Qxe7 19. exd6 Qf6 20. Nbd2 Nxd6 *\n")
PANEL_LEFT = 860
# The panel's review colours: the graph's light share, a blunder's mark,
# the progress bar's done part and the arrows of a judged move.
GRAPH_WHITE = (0xCF, 0xD8, 0xDC)
BLUNDER = (0xEF, 0x53, 0x50)
PROGRESS = (0x4F, 0x7F, 0x95)
BETTER_ARROW = (0x2E, 0x9E, 0x48)
PLAYED_ARROW = (0xD8, 0x34, 0x2C)
HINT_ARROW = (0x1E, 0x7F, 0xD8)
BOARD = (10, 10, 10 + 8 * gw.SQ, 10 + 8 * gw.SQ)


def where(screen, colour, rect):
    """The points of `rect` drawn in `colour`."""
    left, top, right, bottom = (int(v) for v in rect)
    return [(x, y) for y in range(top, min(bottom, screen.height)) for x in range(left, right)
            if screen.pixel(x, y) == colour]


def panel_points(screen, colour):
    return where(screen, colour, (PANEL_LEFT, 0, gw.WIDTH, gw.HEIGHT))


def kept_review(session):
    with open(session.kept) as f:
        for line in f.read().splitlines():
            if line.startswith("review "):
                return line.split()[1:]
    return None


def review(session, shots):
    path = os.path.join(session.work, "blunder.pgn")
    with open(path, "w") as f:
        f.write(GAME)
    session.args = ["--review", path]
    session.launch()
    # White to move after ten half-moves: the player has White.
    window, shot = session.settled_window(squares=["e4", "h4", "c6", "f6", "c3", "d4", "e1", "e8"])
    if shots:
        gw.Screen(window, path=os.path.join(shots, "review-board.png"))
    started = session.wait_line("the review's start", r"^Reviewing ")
    assert started == f"Reviewing {POSITIONS} of {POSITIONS} positions with Tarvo at depth 8", started
    white = session.wait_line("White's summary", r"^Review: White: ")
    black = session.wait_line("Black's summary", r"^Review: Black: ")
    assert re.match(r"^Review: White: \d+ inaccurac(y|ies), \d+ mistakes?, 0 blunders; accuracy \d+ %$", white), white
    assert re.match(r"^Review: Black: \d+ inaccurac(y|ies), \d+ mistakes?, [1-9]\d* blunders?; accuracy \d+ %$",
                    black), black
    # The graph and the blunder's mark in the list (the lowest red points:
    # the graph's dot is above the list).
    marked = gw.wait_until("the graph and the marked list", lambda: (lambda sc: sc if panel_points(
        sc, GRAPH_WHITE) and len(panel_points(sc, BLUNDER)) > 20 else None)(gw.Screen(window)), WAIT)
    if shots:
        gw.Screen(window, path=os.path.join(shots, "review-marked.png"))
    glyph = max(panel_points(marked, BLUNDER), key=lambda p: p[1])
    session.click(window, glyph)
    # Before 2... Qh4: White's knight still on f3 and h4 empty (the arrows
    # cross d8 and h4), both arrows on the board.
    def judged():
        sc = gw.Screen(window)
        return sc if (gw.has_piece(sc, "f3") and where(sc, BETTER_ARROW, BOARD)
                      and where(sc, PLAYED_ARROW, BOARD)) else None
    gw.wait_until("the judged move's arrows", judged, WAIT)
    if shots:
        gw.Screen(window, path=os.path.join(shots, "review-judged.png"))
    session.keys(window, "End")

    kept = gw.wait_until("the kept review", lambda: (lambda r: r if r and len(r) == POSITIONS else None)(
        kept_review(session)), WAIT)
    assert all(token != "-/-" for token in kept), kept

    mark = session.mark()
    session.keys(window, "ctrl+s")
    line = session.wait_line("the saved file", r"^Notice: Saved to ", after=mark)
    text = open(line[len("Notice: Saved to "):]).read()
    assert re.search(r"Qh4\s+\$4\s+\{\[%eval \d+\.\d\d\]\}\s+\{Better: \w+\}", text), text
    assert text.count("[%eval ") == POSITIONS, text
    session.close(window)

    # Reviewed already: the kept game's review is told without a search.
    mark = session.mark()
    session.args = ["--review"]
    session.launch()
    window, _ = session.settled_window(squares=["e4", "h4", "c6", "f6"])
    again = session.wait_line("Black's summary again", r"^Review: Black: ", after=mark)
    assert again == black, again
    assert not any(l.startswith("Reviewing ") for l in session.log_lines()[mark:]), session.log_lines()[mark:]
    session.close(window)


def stopped(session, shots):
    path = os.path.join(session.work, "long.pgn")
    with open(path, "w") as f:
        f.write(LONG_GAME)
    session.args = ["--new", path]
    session.launch()
    window, _ = session.settled_window(squares=["d6", "f6", "d2", "g1"])
    shot = lambda: gw.Screen(window)
    bar = lambda: (lambda sc: sc if panel_points(sc, PROGRESS) else None)(shot())
    no_bar = lambda: (lambda sc: sc if not panel_points(sc, PROGRESS) else None)(shot())
    mark = session.mark()
    session.keys(window, "ctrl+e")
    session.wait_line("the review's start", r"^Reviewing \d+ of 41 positions", after=mark)
    gw.wait_until("the progress bar", bar, WAIT)
    if shots:
        gw.Screen(window, path=os.path.join(shots, "review-progress.png"))
    mark = session.mark()
    session.keys(window, "ctrl+e")
    line = session.wait_line("the review stopped", r"^Review stopped: \d+ of 41 positions", after=mark)
    gw.wait_until("the bar gone", no_bar, WAIT)
    done = int(line.split()[2])
    # What it found stays with the game: the kept game holds it.
    kept = gw.wait_until("the kept findings", lambda: (lambda r: r if r and sum(
        t != "-/-" for t in r) >= done - 1 else None)(kept_review(session)), WAIT)
    assert len(kept) == 41, kept

    # Started again, then a new game stops it.
    mark = session.mark()
    session.keys(window, "ctrl+e")
    session.wait_line("the review again", r"^Reviewing \d+ of 41 positions", after=mark)
    gw.wait_until("the progress bar again", bar, WAIT)
    session.keys(window, "ctrl+n")
    gw.wait_until("the new game, the bar gone", lambda: (lambda sc: sc if not panel_points(sc, PROGRESS) and all(
        gw.has_piece(sc, sq, False) or gw.has_piece(sc, sq, True) for sq in ["e2", "e7"]) else None)(shot()), WAIT)
    session.close(window)


def hinted(session):
    session.args = ["--new"]
    session.launch()
    window, shot = session.settled_window()
    mark = session.mark()
    session.keys(window, "ctrl+h")
    line = session.wait_line("the hint", r"^Notice: Hint: \S+ \(hints this game: 1\)$", after=mark)
    gw.wait_until("the hint's arrow", lambda: where(shot(), HINT_ARROW, BOARD) or None, WAIT)
    assert line, line
    session.close(window)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin_dir")
    parser.add_argument("close_window")
    parser.add_argument("--shots")
    args = parser.parse_args()
    if gw.missing_tools():
        return gw.SKIP
    session = kw.KeySession(args.bin_dir, args.close_window)
    session.hold_first = True
    def both():
        review(session, args.shots)
        stopped(session, args.shots)
        hinted(session)
    return gw.run(session, both)


if __name__ == "__main__":
    sys.exit(main())
