#!/usr/bin/env python3
"""Input between frames: brelo_chess.exe under Wine in a private X server.

While a pawn slides and in the pause after it, the window's thread answers
pings at once, and an arrow key shows the cursor before the slide, the pause
and the engine's turn are over; the slide is drawn at the display's rate.
During a level's step from the keyboard pings are answered at once, and the
key steps once. The window closes at once right after a move. The figures
are printed: the slide's pictures a second, the slowest ping, the key's
time to the cursor, the time to close.

Arguments: the build's bin folder, window_probe.exe.
"""

import glob
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "sdl"))
from game_window_test import Screen, far, has_piece, square_rect, centre, wait_until, LIGHT, DARK  # noqa: E402
import game_window_test as gw  # noqa: E402
from wine_window_test import Game, Wine, board_square_size, wine_program  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from wine_test_main import run_wine_test  # noqa: E402

# Pings the window's thread may keep waiting while frames run: a frame's
# length, with room for a loaded machine.
PING_BOUND_MS = 250
CURSOR = (0x00, 0xC8, 0x53)


class Pinger:
    """window_probe pinging the game's window again and again for `ms` ms;
    the times its thread took to answer, from the probe itself."""

    def __init__(self, wine, probe, ms):
        self.path = os.path.join(wine.work, f"pings-{time.time():.3f}.txt")
        with open(self.path, "w") as out:
            self.process = subprocess.Popen([wine.wine, probe, "pings", str(ms)], env=wine.env, cwd=wine.work,
                                            stdout=out, stderr=subprocess.DEVNULL)
        wait_until("the first ping", self.times, 30)

    def times(self):
        return [float(line.split()[1]) for line in open(self.path) if line.startswith("ping ")]

    def finish(self, what):
        code = self.process.wait(timeout=60)
        times = self.times()
        assert code == 0, f"a ping {what} was not answered within 10 s"
        print(f"pings {what}: {len(times)}, the slowest answered in {max(times):.1f} ms,"
              f" half within {sorted(times)[len(times) // 2]:.1f} ms")
        assert max(times) < PING_BOUND_MS, f"a ping {what} waited {max(times):.0f} ms"
        return times


def grab(pixels, window, rect, step=1):
    """The pixels of `rect` straight from the X server, fast enough to see
    every frame."""
    left, top, right, bottom = (int(v) for v in rect)
    lib = pixels.lib
    image = lib.XGetImage(pixels.display, int(window), left, top, right - left, bottom - top, 0xFFFFFFFF, gw.Z_PIXMAP)
    if not image:
        return ()
    out = tuple(lib.XGetPixel(image, x, y) for y in range(0, bottom - top, step) for x in range(0, right - left, step))
    lib.XDestroyImage(image)
    return out


def rgb(value):
    return (value >> 16) & 255, (value >> 8) & 255, value & 255


def pieces(pixels, window, skip):
    """Whether a piece stands in the middle of each square but those in
    `skip`, read from one picture of the board: the engine's reply shows
    here, where the tints and frames of the squares do not."""
    SQ = gw.SQ
    lib = pixels.lib
    image = lib.XGetImage(pixels.display, int(window), 10, 10, 8 * SQ, 8 * SQ, 0xFFFFFFFF, gw.Z_PIXMAP)
    squares = (LIGHT, DARK, gw.TINT_LIGHT, gw.TINT_DARK)
    out = {}
    for file in "abcdefgh":
        for rank in "12345678":
            if file + rank in skip:
                continue
            left, top, right, bottom = square_rect(file + rank)
            x = (left + right) // 2 - 10
            out[file + rank] = any(all(far(rgb(lib.XGetPixel(image, x, y - 10)), c) for c in squares)
                                   for y in range(top + SQ // 5, bottom - SQ // 5, 4))
    lib.XDestroyImage(image)
    return out


def kept_level():
    """The kept game's level, once it is written."""
    prefix = os.environ.get("WINEPREFIX", os.path.expanduser("~/.wine"))
    for path in glob.glob(os.path.join(prefix, "drive_c", "users", "*", "AppData", "Local", "Brelo Chess",
                                       "game.txt")):
        try:
            fields = dict(line.split(" ", 1) for line in open(path).read().splitlines() if " " in line)
        except FileNotFoundError:
            return None
        return fields.get("level")
    return None


def play_frames(game, idle_closing):
    window = game.window()
    game.wine.run(game.probe, "size", "1280", "720")
    geometry = lambda: tuple(int(v) for v in subprocess.run(
        ["xdotool", "getwindowgeometry", window], capture_output=True, text=True).stdout.split("Geometry: ")[1].split()[0]
        .split("x"))
    wait_until("the client area of 1280 x 720", lambda: geometry() == (1280, 720), 10)
    shot = lambda: Screen(window, width=1280)

    def settled():
        s = shot()
        return s if board_square_size(s) == gw.SQ and all(has_piece(s, f + r) for f in "abcdefgh" for r in "1278") \
            else None
    wait_until("the starting position", gw.all_images(shot, settled), 30)
    # The window keeps the smallest client area at which the board, the
    # buttons, the status picture and the panel all fit.
    minimum = game.wine.run(game.probe, "minimum").stdout.split()
    assert minimum == ["451", "260"], f"the window's minimum client area: {minimum}"

    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
    pixels = gw.Pixels()
    click = lambda square: subprocess.Popen(["xdotool", "mousemove", "--window", window,
                                             *map(str, centre(square_rect(square))), "click", "1"])
    still = gw.all_images(shot, shot)

    pinger = Pinger(game.wine, game.probe, 6000)

    # The e-pawn's slide, along the e-file from e2 to e4: one picture a frame.
    click("e2").wait()
    time.sleep(0.2)
    left, top, right, _ = square_rect("e4")
    file_column = ((left + right) // 2, top, (left + right) // 2 + 1, square_rect("e2")[3])
    before = pieces(pixels, window, ("e2", "e3", "e4"))
    last = grab(pixels, window, file_column)
    tapped = click("e4")
    changes = []
    started = time.time()
    # Until the pause after the slide, when the file stands still.
    while time.time() - started < 10 and not (changes and time.time() - changes[-1] > 0.2):
        now = grab(pixels, window, file_column)
        if now != last:
            changes.append(time.time())
            last = now
    tapped.wait()
    assert len(changes) >= 5, f"the slide showed {len(changes)} pictures"
    span = changes[-1] - changes[0]
    print(f"the slide: {len(changes)} pictures in {span * 1000:.0f} ms, {(len(changes) - 1) / span:.0f} a second")
    wait_until("the engine's reply to 1.e4", lambda: pieces(pixels, window, ("e2", "e3", "e4")) != before, 30)
    wait_until("the reply's end", still, 30)

    # An arrow key during the d-pawn's slide puts the cursor on e2 (empty
    # now) before the slide, the pause and the engine's turn are over.
    click("d2").wait()
    time.sleep(0.2)
    e2 = square_rect("e2")
    cursor_row = (e2[0] + 12, e2[1] + 4, e2[2] - 12, e2[1] + 5)
    before = pieces(pixels, window, ("d2", "d3", "d4"))
    click("d4")
    pressed = time.time()
    subprocess.run(["xdotool", "key", "Left"], check=True)
    # Read as fast as it can, to time it.
    while sum(1 for p in grab(pixels, window, cursor_row) if not far(rgb(p), CURSOR, 60)) <= (e2[2] - e2[0] - 24) // 2:
        assert time.time() - pressed < 10, "the cursor never showed on e2"
    shown = time.time()
    replied = pieces(pixels, window, ("d2", "d3", "d4")) != before
    print(f"the cursor shown {(shown - pressed) * 1000:.0f} ms after the key, during the move's slide and pause")
    assert not replied, "the key waited until the engine's reply had come"
    wait_until("the engine's reply to 2.d4", lambda: pieces(pixels, window, ("d2", "d3", "d4")) != before, 30)
    wait_until("the reply's end", still, 30)
    pinger.finish("during the slides and pauses")

    # A level's step from the keyboard, with its lamp and pause; the reply's
    # own pause shows nothing, so it is given its time first.
    time.sleep(2)
    level = kept_level()
    assert level, "no level kept"
    pinger = Pinger(game.wine, game.probe, 2500)
    subprocess.run(["xdotool", "key", "ctrl+plus"], check=True)
    stepped = wait_until("the level's step", lambda: (lambda k: k if k and k != level else None)(kept_level()), 15)
    pinger.finish("during a level's step")
    assert int(stepped) == int(level) + 1, f"ctrl+plus stepped from level {level} to {stepped}"
    wait_until("the lamp and the pause", still, 30)
    time.sleep(2)

    # Closing right after a move, during its slide.
    click("g1").wait()
    time.sleep(0.2)
    click("f3").wait()
    code = game.close()
    print(f"the program ended {game.closing * 1000:.0f} ms after its window was closed during a slide,"
          f" {idle_closing * 1000:.0f} ms when idle")
    assert code == 0, f"exit code {code} after closing the window during a slide"
    assert game.closing < idle_closing + 1.0, "the program went on for the slide"


def main():
    bin_dir, probe = sys.argv[1:3]

    def checks(wine, games):
        wine.start_x()
        # Closing an idle window: under Xvfb it holds Wine's wait for a window
        # manager that never answers.
        game = Game(wine, bin_dir, probe, "idle")
        games.append(game)
        game.window()
        code = game.close()
        assert code == 0, f"exit code {code} after closing the idle window"
        game = Game(wine, bin_dir, probe, "frames")
        games.append(game)
        play_frames(game, games[0].closing)

    return run_wine_test("brelo-wine-frames-", Wine, wine_program(), checks)


if __name__ == "__main__":
    sys.exit(main())
