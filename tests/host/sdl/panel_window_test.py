#!/usr/bin/env python3
"""The side panel, the last-move tint, coordinates and drag and drop in a real
window under a private X server, read from screenshots.

After 1.e4 (played by a drag from e2 to e4) and engine 1's reply the panel
holds text where it was empty; the tint lies on e2 and e4 and then moves to
the reply's squares; a drag to a square that is no target puts the piece
back; after New game the coordinates have turned with the board.

Arguments: the build's bin folder, the window-closing helper; --shots DIR
keeps the screenshots; --screenshot PATH plays against engine 2, answers its
reply with 2.d4 and saves the screen once its searched answer is in (the
README's picture).
"""

import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_window_test as gw  # noqa: E402

TINT_LIGHT, TINT_DARK = gw.TINT_LIGHT, gw.TINT_DARK
PANEL = (0x26, 0x31, 0x36)
# Right of the button column and the status picture, to the window's margin.
PANEL_RECT = (8 * gw.SQ - 2 * gw.R + 1.8 * gw.SQ + 8, 10, gw.WIDTH - 10, gw.HEIGHT - 10)


def tinted(screen, name, human_white=True):
    left, top, _, _ = gw.square_rect(name, human_white)
    file, rank = ord(name[0]) - ord("a"), int(name[1]) - 1
    want = TINT_LIGHT if (file + rank) % 2 else TINT_DARK
    return not gw.far(screen.pixel(int(left) + gw.SQ // 2, int(top) + 4), want, 12)


def text_pixels(screen):
    return sum(1 for p in screen.region(PANEL_RECT, inset=2) if gw.far(p, PANEL, 120))


def drag(window, start, end, shot, square):
    """Presses on `square` (the caller has waited until the board takes it),
    waits until the piece shows its selection frame, then drags to `end` in
    steps and releases there."""
    def selected():
        return any(not gw.far(p, gw.SELECTION_FRAME) for p in shot().region(gw.square_rect(square)))
    subprocess.run(["xdotool", "mousemove", "--window", window, str(start[0]), str(start[1]), "mousedown", "1"],
                   check=True)
    gw.wait_until("the selection frame on " + square, selected, gw.WAIT)
    for i in range(1, 9):
        x = start[0] + (end[0] - start[0]) * i // 8
        y = start[1] + (end[1] - start[1]) * i // 8
        subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y)], check=True)
    subprocess.run(["xdotool", "mouseup", "1"], check=True)


def corner_text(screen, name, human_white, corner):
    """Pixels of the opposite square's colour in one corner of a square."""
    left, top, right, bottom = gw.square_rect(name, human_white)
    file, rank = ord(name[0]) - ord("a"), int(name[1]) - 1
    other = gw.DARK if (file + rank) % 2 else gw.LIGHT
    q = gw.SQ // 4
    box = (left, top, left + q, top + q) if corner == "top-left" else (right - q, bottom - q, right, bottom)
    return sum(1 for p in screen.region(box) if not gw.far(p, other, 60))


def run(session, shots, screenshot=None):
    window = session.window()
    n = [0]

    def shot(tag):
        n[0] += 1
        path = os.path.join(shots, "%02d-%s.png" % (n[0], tag)) if shots else None
        return gw.Screen(window, path)

    session.wait_your_move(0, "the game to take the first move")
    start = gw.wait_until("the first screen", gw.all_images(lambda: shot("start"),
                                                            lambda: shot("start")), 30)
    empty_panel = text_pixels(start)
    if screenshot:
        mark = session.mark()
        session.click(window, gw.centre(gw.button_rect(3)))
        session.wait_your_move(mark, "the end of engine 2's lamp and pause")
    assert corner_text(start, "a1", True, "top-left") > 5, "rank number in a1's corner"
    assert corner_text(start, "h1", True, "bottom-right") > 5, "file letter in h1's corner"

    # A drag to a square that is no target puts the pawn back.
    plain = lambda: gw.Screen(window)
    drag(window, gw.centre(gw.square_rect("e2")), gw.centre(gw.square_rect("e5")), plain, "e2")
    gw.wait_until("the pawn back on e2", lambda: (lambda s: s if gw.has_piece(s, "e2") and not gw.has_piece(s, "e5")
                                                   and not tinted(s, "e2") else None)(shot("drag-back")), gw.WAIT)

    # Press e2, drag to e4, release: the move is played. Its tint lasts
    # until the engine's reply from its library, a fraction of a second:
    # the window is read straight from the X server.
    pixels = gw.Pixels()
    mark = session.mark()
    drag(window, gw.centre(gw.square_rect("e2")), gw.centre(gw.square_rect("e4")), plain, "e2")
    played = gw.wait_until("e4 played", lambda: (lambda s: s if gw.has_piece(s, "e4") and tinted(s, "e2")
                                                  and tinted(s, "e4") else None)(pixels.screen(window)), gw.WAIT)
    assert text_pixels(played) > empty_panel + 50, "the panel shows the move"

    def replied():
        s = shot("reply")
        return s if not tinted(s, "e4") and not tinted(s, "e2") else None
    session.wait_your_move(mark, "the engine's reply")
    reply = gw.wait_until("the engine's reply on the board", replied, gw.WAIT)
    assert sum(tinted(reply, f + r) for f in "abcdefgh" for r in "3456") >= 1, "the reply's squares are tinted"
    assert text_pixels(reply) > empty_panel + 50, "the panel keeps its text"
    assert reply.region(PANEL_RECT) != played.region(PANEL_RECT), "the reply is on the panel"

    if screenshot:
        mark = session.mark()
        for square in ("d2", "d4"):
            session.click(window, gw.centre(gw.square_rect(square)))
        session.wait_your_move(mark, "engine 2's searched answer")
        gw.wait_until("the answer on the board", lambda: not gw.has_piece(shot("d4"), "d2"), gw.WAIT)
        gw.Screen(window, screenshot)

    # New game: the human plays Black and the board turns, coordinates too.
    session.click(window, gw.centre(gw.button_rect(0)))
    turned = gw.wait_until("the board turned", lambda: (lambda s: s if gw.board_drawn_at(s, gw.SQ, False)
                                                         and corner_text(s, "h8", False, "top-left") > 5
                                                         else None)(shot("new")), gw.WAIT)
    assert corner_text(turned, "a8", False, "bottom-right") > 5, "file letter a under the turned board"
    subprocess.run([session.close_window, window], check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin_dir")
    parser.add_argument("close_window")
    parser.add_argument("--shots")
    parser.add_argument("--screenshot")
    args = parser.parse_args()
    if gw.missing_tools():
        return gw.SKIP
    session = gw.Session(os.path.abspath(args.bin_dir), os.path.abspath(args.close_window))
    try:
        session.start()
        run(session, args.shots, args.screenshot)
    finally:
        session.stop()
    print("panel window test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
