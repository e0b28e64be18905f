#!/usr/bin/env python3
"""Text in brelo_chess.exe's window under Wine, at 96 and at 144 DPI: the
program runs the stand-in application that draws three lines of text (see
tests/host/sdl/text_window_test.py), and the screenshot holds each line in
its box, where its alignment and measure put it, in its colour, at the
monitor's scale.

Arguments: the build's bin folder, window_probe.exe, the stand-in
application library.
"""

import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "sdl"))
from game_window_test import Screen, all_images, wait_until, WIDTH  # noqa: E402
from text_window_test import LINES, check_lines, measured_lines, painted  # noqa: E402
from wine_window_test import DESKTOP, Game, Wine, wine_program  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from wine_test_main import run_wine_test  # noqa: E402


def check(game, scale):
    window = game.window()
    # The client area, inside the frame Wine draws.
    width = int(subprocess.run(["xdotool", "getwindowgeometry", window], capture_output=True, text=True)
                .stdout.split("Geometry: ")[1].split("x")[0])
    assert width > 0.9 * WIDTH * scale, f"a window {width} pixels wide at {scale}x"

    shot = lambda: Screen(window, width=width)
    screen = wait_until("the lines of text", all_images(shot, lambda: (lambda s: s if painted(s, scale) else None)(shot())),
                        30)
    wait_until("the measured lines on the console", lambda: len(measured_lines(game.output())) == len(LINES), 10)
    check_lines(screen, measured_lines(game.output()), scale)
    code = game.close()
    assert code == 0, f"exit code {code} after closing the window"


def main():
    bin_dir, probe, app = sys.argv[1:4]

    def checks(wine, games):
        folder = os.path.join(wine.work, "bin")
        shutil.copytree(bin_dir, folder)
        shutil.copy(app, os.path.join(folder, "data", "app.so"))
        wine.start_x()
        for dpi in (None, 144):
            wine.set_dword(DESKTOP, "LogPixels", dpi)
            game = Game(wine, folder, probe, f"text-{dpi or 96}")
            games.append(game)
            check(game, (dpi or 96) / 96)

    return run_wine_test("brelo-wine-text-", Wine, wine_program(), checks,
                         cleanup=lambda wine: wine.set_dword(DESKTOP, "LogPixels", None))


if __name__ == "__main__":
    sys.exit(main())
