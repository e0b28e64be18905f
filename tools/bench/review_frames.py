#!/usr/bin/env python3
"""The window's answers while a review runs, in a real window under a
private Xvfb, the game pinned with taskset to two cores.

A game of --plies half-moves (Tarvo playing itself at depth 2 over UCI) is
kept and reviewed with `brelo_chess --review`. While the review runs:

  ping  the X ping a desktop sends to see whether a window still answers
        (_NET_WM_PING, tests' x11_ping_window), round trip in ms, the
        helper's start included: the longest the window's event loop
        leaves an event waiting;
  tap   a click on one of the player's pieces to the first frame that
        shows it selected (its targets framed), read from the X server's
        pixels, in ms; the next click unselects it, timed the same way.

Prints the median and the worst of each and the review's own time.

  review_frames.py [--bin build/bin] [--tools build/test-bin] [--cores 0,1]
                   [--plies 60]
"""

import argparse
import ctypes
import os
import re
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "host", "sdl"))
import game_window_test as gw  # noqa: E402

TAP_LIMIT_MS = 100


def self_played(uci, plies):
    """SAN-free: coordinate moves of Tarvo against itself at depth 2."""
    engine = subprocess.Popen([uci, "--engine", "tarvo"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    moves = []
    for _ in range(plies):
        engine.stdin.write("position startpos moves " + " ".join(moves) + "\ngo depth 2\n")
        engine.stdin.flush()
        while True:
            line = engine.stdout.readline()
            if not line:
                raise SystemExit("brelo_uci ended")
            if line.startswith("bestmove"):
                break
        move = line.split()[1]
        if move in ("(none)", "0000"):
            break
        moves.append(move)
    engine.stdin.write("quit\n")
    engine.stdin.flush()
    engine.wait()
    return moves


class PinnedSession(gw.Session):
    def __init__(self, bin_dir, close_window, cores):
        super().__init__(bin_dir, close_window)
        self.cores = cores

    def launch(self):
        self.game = subprocess.Popen(["taskset", "-c", self.cores, os.path.join(self.bin_dir, "brelo_chess"),
                                      *self.args], cwd=self.work, stdout=self.log, stderr=subprocess.STDOUT,
                                     env=self.env)


def region(pixels, window, rect):
    left, top, right, bottom = (int(v) for v in rect)
    image = pixels.lib.XGetImage(pixels.display, int(window), left, top, right - left, bottom - top, 0xFFFFFFFF,
                                 gw.Z_PIXMAP)
    x = ctypes.cast(image, ctypes.POINTER(gw.XImage)).contents
    data = ctypes.string_at(x.data, x.bytes_per_line * (bottom - top))
    pixels.lib.XDestroyImage(image)
    return data


def timed_tap(pixels, window, point, watch):
    before = region(pixels, window, watch)
    start = time.monotonic()
    pixels.tap(window, point)
    while region(pixels, window, watch) == before:
        if time.monotonic() - start > 5:
            raise AssertionError("the tap was not answered within 5 s")
    return (time.monotonic() - start) * 1000


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", default=os.path.join(ROOT, "build", "bin"))
    parser.add_argument("--tools", default=os.path.join(ROOT, "build", "test-bin"))
    parser.add_argument("--cores", default="0,1")
    parser.add_argument("--plies", type=int, default=60)
    args = parser.parse_args()
    if gw.missing_tools():
        raise SystemExit("needs Xvfb and xdotool")
    moves = self_played(os.path.join(args.bin, "brelo_uci"), args.plies)
    session = PinnedSession(args.bin, os.path.join(args.tools, "x11_close_window"), args.cores)
    # The kept game, reviewed by --review alone: the moves need no SAN.
    os.makedirs(os.path.dirname(session.kept))
    with open(session.kept, "w") as f:
        f.write("brelo-chess-game 1\nhuman " + ("white" if len(moves) % 2 == 0 else "black") +
                "\nengine tarvo\nmoves " + " ".join(moves) + "\n")
    session.args = ["--review"]
    session.start()
    try:
        window = session.window()
        start = time.monotonic()
        session.wait_line("the review's start", r"^Reviewing \d+ of \d+ positions")
        human_white = len(moves) % 2 == 0
        pixels = gw.Pixels()
        ping = os.path.join(args.tools, "x11_ping_window")
        pings, taps = [], []
        # A piece of the player's with a move: selected, its targets are framed.
        piece = sorted(session.legal_moves(moves))[0][:2]
        point = gw.centre(gw.square_rect(piece, human_white))
        watch = (10, 10, 10 + 8 * gw.SQ, 10 + 8 * gw.SQ)
        done = lambda: any(re.match(r"^Review: ", line) for line in session.log_lines())  # noqa: E731
        while not done():
            t = time.monotonic()
            subprocess.run([ping, window, "5000"], check=True)
            pings.append((time.monotonic() - t) * 1000)
            if done():
                break
            taps.append(timed_tap(pixels, window, point, watch))
        took = time.monotonic() - start
    finally:
        session.stop()

    def line(name, values, unit="ms"):
        if not values:
            return f"{name}: none measured"
        return (f"{name}: median {statistics.median(values):.1f} {unit}, worst {max(values):.1f} {unit} "
                f"over {len(values)}")
    print(f"{len(moves)} half-moves reviewed in {took:.1f} s on cores {args.cores}")
    print(line("X ping round trip", pings))
    print(line("tap to its frame", taps))
    worst = max(taps) if taps else 0
    print(f"tap answered within {TAP_LIMIT_MS} ms: {'yes' if worst <= TAP_LIMIT_MS else 'no'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
