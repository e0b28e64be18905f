#!/usr/bin/env python3
"""The game on a desktop set to 2x (Xft.dpi 192, as GNOME, KDE and Xfce set
it) under a private X server: the window opens at (20, 20) with 2560 x 1440
pixels, the board is drawn at twice the size, and a tap on e2's pixels then
on e4's plays 1.e4.

Arguments: the build's bin folder, the window-closing helper.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_window_test as gw  # noqa: E402

SCALE = 2
WIDTH, HEIGHT = gw.WIDTH * SCALE, gw.HEIGHT * SCALE


def square(name):
    return tuple(v * SCALE for v in gw.square_rect(name))


def has_piece(screen, name):
    file, rank = ord(name[0]) - ord("a"), int(name[1]) - 1
    own = gw.LIGHT if (file + rank) % 2 else gw.DARK
    pixels = [p for p in screen.region(square(name), inset=12) if gw.far(p, own)]
    return len(pixels) > 200 * SCALE * SCALE


def play(session):
    window = session.window()
    geometry = subprocess.run(["xdotool", "getwindowgeometry", window], capture_output=True, text=True,
                              check=True).stdout
    assert "Position: 20,20 " in geometry and f"Geometry: {WIDTH}x{HEIGHT}" in geometry, geometry
    shot = lambda: gw.Screen(window, width=WIDTH)

    def settled():
        s = shot()
        occupied = all(has_piece(s, f + r) for f in "abcdefgh" for r in "1278")
        empty = not any(has_piece(s, f + r) for f in "abcdefgh" for r in "3456")
        return s if occupied and empty else None
    session.wait_your_move(0, "the game to take the first move")
    gw.wait_until("the starting position at twice the size", settled, 30)

    session.click(window, gw.centre(square("e2")))
    session.click(window, gw.centre(square("e4")))

    def played():
        s = shot()
        return s if not has_piece(s, "e2") and has_piece(s, "e4") else None
    gw.wait_until("the pawn on e4", played, gw.WAIT)

    subprocess.run([session.close_window, window], check=True)
    code = session.game.wait(timeout=20)
    assert code == 0, f"exit code {code}"


def main():
    if gw.missing_tools("xrdb"):
        return gw.SKIP
    session = gw.Session(sys.argv[1], sys.argv[2], screen="3000x1800x24", resources="Xft.dpi: 192\n")
    return gw.run(session, lambda: play(session))


if __name__ == "__main__":
    sys.exit(main())
