#!/usr/bin/env python3
"""The window keeps answering the desktop while a frame takes seconds, as
during an engine's search. The real host runs a stand-in application whose
tick, after a tap, takes five seconds. During that tick the window answers
a ping, shows its picture again when it is unmapped and mapped, and the
next picture comes once the tick is over. A second slow tick is cut short by
closing the window: the program ends at once, with exit code 0.

Arguments: the build's bin folder, the window-closing helper, the ping
helper, the stand-in application library.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_window_test as gw  # noqa: E402

BEFORE, AFTER = (0x00, 0xC0, 0x00), (0x00, 0x00, 0xC0)


def colour(pixels, window):
    # Straight from the X server: the picture must be back within moments.
    return pixels.screen(window).pixel(gw.WIDTH // 2, gw.HEIGHT // 2)


def play(session, ping):
    window = session.window()
    pixels = gw.Pixels()
    gw.wait_until("the first picture", lambda: colour(pixels, window) == BEFORE, 10)

    session.click(window, (100, 100))
    gw.wait_until("the slow tick", lambda: "slow tick" in session.log_lines(), 10)

    answer = subprocess.run([ping, window, "1000"], capture_output=True, text=True)
    assert answer.returncode == 0, "no answer to a ping during the slow tick: " + answer.stderr
    subprocess.run(["xdotool", "windowunmap", "--sync", window], check=True)
    subprocess.run(["xdotool", "windowmap", "--sync", window], check=True)
    gw.wait_until("the picture again after the window was mapped", lambda: colour(pixels, window) == BEFORE, 1.5)
    gw.wait_until("the picture after the slow tick", lambda: colour(pixels, window) == AFTER, 10)

    session.click(window, (100, 100))
    gw.wait_until("the second slow tick", lambda: session.log_lines().count("slow tick") == 2, 10)
    subprocess.run([session.close_window, window], check=True)
    started = time.time()
    code = session.game.wait(timeout=20)
    assert time.time() - started < 2, f"the program ended {time.time() - started:.1f} s after its window was closed"
    assert code == 0, f"exit code {code}"


def main():
    bin_dir, close_window, ping, app = sys.argv[1:5]
    if gw.missing_tools():
        return gw.SKIP
    work = tempfile.mkdtemp()
    try:
        copy = os.path.join(work, "bin")
        shutil.copytree(bin_dir, copy, symlinks=True)
        shutil.copy(app, os.path.join(copy, "data", "app.so"))
        session = gw.Session(copy, close_window)
        return gw.run(session, lambda: play(session, ping))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
