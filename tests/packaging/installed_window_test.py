#!/usr/bin/env python3
"""The installed game in a real window under a private X server.

Started through its command in /usr/games (a link to the real program, which
finds its data folder through its own path), the window "Brelo Chess" shows
the starting position; a click on e2 then e4 plays the move and engine 1
answers. The window's class is the desktop entry's StartupWMClass and it
carries an icon; closing it ends the program with exit code 0.

Arguments: the installed command, the installed desktop entry, the
window-closing helper.
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "host", "sdl"))
import game_window_test as gw  # noqa: E402


def desktop_value(path, key):
    with open(path, encoding="utf-8") as f:
        for line in f:
            name, _, value = line.rstrip("\n").partition("=")
            if name == key:
                return value
    raise AssertionError(f"{path} has no {key}")


def play(session, desktop_file):
    window = session.window()
    shot = lambda: gw.Screen(window)

    def settled():
        s = shot()
        occupied = [gw.has_piece(s, f + r) for f in "abcdefgh" for r in "1278"]
        empty = [not gw.has_piece(s, f + r) for f in "abcdefgh" for r in "3456"]
        return s if all(occupied) and all(empty) else None
    start = gw.wait_until("the starting position", gw.all_images(shot, settled), 30)
    black_side = lambda s: s.region((10, 10, 10 + 8 * gw.SQ, 10 + 2 * gw.SQ))

    session.click(window, gw.centre(gw.square_rect("e2")))
    session.click(window, gw.centre(gw.square_rect("e4")))
    gw.wait_until("the pawn on e4", lambda: (lambda s: not gw.has_piece(s, "e2") and gw.has_piece(s, "e4"))(shot()),
                  10)
    gw.wait_until("engine 1's answer", lambda: black_side(shot()) != black_side(start), 20)

    wm_class = desktop_value(desktop_file, "StartupWMClass")
    got = subprocess.run(["xprop", "-id", window, "WM_CLASS"], capture_output=True, text=True, check=True).stdout
    assert got.strip() == f'WM_CLASS(STRING) = "{wm_class}", "{wm_class}"', f"{got.strip()}, not {wm_class}"
    icon = subprocess.run(["xprop", "-id", window, "_NET_WM_ICON"], capture_output=True, text=True).stdout
    assert icon.startswith("_NET_WM_ICON(CARDINAL) = \tIcon ("), "the window has no icon"

    subprocess.run([session.close_window, window], check=True)
    code = session.game.wait(timeout=20)
    assert code == 0, f"exit code {code}"


def main():
    command, desktop_file, close_window = sys.argv[1:4]
    if gw.missing_tools("xprop"):
        return gw.SKIP
    # Session starts <folder>/brelo_chess: here a link to the installed command,
    # one more link for the program to see through.
    with tempfile.TemporaryDirectory() as folder:
        os.symlink(command, os.path.join(folder, "brelo_chess"))
        session = gw.Session(folder, close_window)
        return gw.run(session, lambda: play(session, desktop_file))


if __name__ == "__main__":
    sys.exit(main())
