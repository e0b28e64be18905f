#!/usr/bin/env python3
"""The game review in a real window under a private X server, with the
console, the kept game's file and a saved PGN:

  brelo_chess --review FILE.pgn opens a game where Black leaves his queen to
  a knight, reviews it (the window drawn meanwhile) and tells the summary,
  Black's blunder counted; the kept game holds the review, a saved PGN its
  evaluations, the NAG and the better move; the next start with --review
  alone reviews the kept game again without a search.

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
    return gw.run(session, lambda: review(session, args.shots))


if __name__ == "__main__":
    sys.exit(main())
