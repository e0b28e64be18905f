#!/usr/bin/env python3
"""Shows whether two builds draw the same window, pixel for pixel.

Runs the brelo_chess of each bin folder in the same states and window sizes
and compares the screenshots:

  start      the start position of a new game (--new)
  ten-moves  a game of ten moves opened from a PGN file, the side panel
             showing them; the human is on the side to move, so no engine
             thinks
  promotion  a game that leaves the human a pawn on the seventh rank; the
             pawn and its promotion square are clicked, and the chooser
             shows its four pieces

each at 1280 x 720 and at 600 x 800. Every run has its own X server, state,
cache and home folders, and starts in a temporary folder, so no kept game is
resumed or overwritten. A screenshot is taken once the state's content is
visible and two captures in a row are equal.

Prints one line a case, keeps the screenshots (and a diff image where they
differ) in --shots, and exits with 1 when any case differs or a state was
never reached.

  same_screens.py --before OLD/build/bin --after NEW/build/bin --shots DIR
"""

import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_window_test as gw  # noqa: E402

SIZES = [(1280, 720), (600, 800)]
# Generous: the window and its images on a loaded machine.
WAIT = 60

# 1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6
# 8. c3 O-O 9. h3 Nb8 10. d4 Nbd7: White to move.
TEN_MOVES = ("1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 d6 8. c3 O-O 9. h3 Nb8\n"
             "10. d4 Nbd7 *\n")
TEN_MOVES_SQUARES = ("a1 b1 c1 d1 e1 g1 a2 b2 f2 g2 c3 b3 f3 h3 d4 e4 "
                     "a8 c8 d8 f8 g8 c7 d7 e7 f7 g7 h7 a6 d6 f6 b5 e5").split()
# White's a-pawn takes its way to a7; the rook left a8.
PROMOTION = "1. a4 b5 2. axb5 a6 3. bxa6 Nc6 4. a7 Rb8 *\n"
PROMOTION_SQUARES = ("a1 b1 c1 d1 e1 f1 g1 h1 b2 c2 d2 e2 f2 g2 h2 a7 "
                     "b8 c8 d8 e8 f8 g8 h8 c7 d7 e7 f7 g7 h7 c6").split()
START_SQUARES = [f + r for f in "abcdefgh" for r in "1278"]


class NotReached(Exception):
    """A run never showed its state; carries the last screenshot."""

    def __init__(self, what, last):
        super().__init__(what)
        self.last = last


# The window's layout, as the game computes it: the largest square size
# from 90 down whose board, buttons and status picture fit the window.
def size_factor(a):
    return 1.0 - (7.0 - a / 10.0) / 18.0


def layout_fits(a, w, h):
    r = size_factor(a)
    board = 10 + 8 * a + 10
    across = 8 * a + 4 * r + 1.2 * a
    along = 6 * a + 4 * r + 1.2 * a
    if w <= h:
        return board <= w and across <= h and along <= w and 7 * a - 2 * r + 1.8 * a <= w
    return board <= h and across <= w and along <= h and 8 * a - 2 * r + 1.8 * a <= w


def square_size(w, h):
    a = 90
    while a > 30:
        if layout_fits(a, w, h):
            return a
        a -= 1
    return 30


class Layout:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.sq = square_size(width, height)
        self.r = size_factor(self.sq)
        self.upright = width <= height

    def square(self, name):
        return gw.square_rect(name, True, self.sq)

    def slot(self, slot):
        """The picture of button `slot` (0-6), or of the status (7)."""
        a, r = self.sq, self.r
        base_x, base_y = (slot * a, 8 * a) if self.upright else (8 * a, slot * a)
        f, off_x, off_y = (1.8, -2 * r, -20 * r) if slot == 7 else (1.2, 4 * r, 4 * r)
        left, top = base_x + off_x, base_y + off_y
        return left, top, min(left + a * f, self.width), min(top + a * f, self.height)

    def panel(self):
        a, r = self.sq, self.r
        if self.upright:
            below = max(8 * a + 4 * r + 1.2 * a, 8 * a - 20 * r + 1.8 * a)
            return 10, below + 8, self.width - 10, self.height - 10
        beside = max(8 * a + 4 * r + 1.2 * a, 8 * a - 2 * r + 1.8 * a)
        return beside + 8, 10, self.width - 10, self.height - 10


class Shot:
    """A screenshot of the window as RGB rows."""

    def __init__(self, width, height, raw):
        self.width, self.height, self.raw = width, height, raw

    @classmethod
    def of(cls, window):
        """None while the window cannot be captured (it is being resized)."""
        out = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"], capture_output=True)
        head = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", out.stdout)
        if out.returncode != 0 or not head:
            return None
        width, height = int(head.group(1)), int(head.group(2))
        raw = out.stdout[head.end():]
        return cls(width, height, raw) if len(raw) == 3 * width * height else None

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.raw[i:i + 3])

    def region(self, rect, inset=0):
        left, top, right, bottom = (int(v) for v in rect)
        return [self.pixel(x, y) for y in range(top + inset, min(bottom - inset, self.height))
                for x in range(left + inset, min(right - inset, self.width))]

    def save(self, path):
        write_png(path, self.width, self.height, self.raw)


def write_png(path, width, height, raw):
    stride = 3 * width
    rows = b"".join(b"\0" + raw[y * stride:(y + 1) * stride] for y in range(height))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))


# The checks read each picture against its own surroundings, not against
# fixed colours, so that a build that changes a colour still reaches its
# states and is reported as differing.
def corner(shot, rect):
    """The square's own colour: its top-right corner, clear of pieces and
    coordinates."""
    _, top, right, _ = (int(v) for v in rect)
    return shot.pixel(right - 4, top + 3)


def drawn_pixels(shot, rect, inset=6):
    own = corner(shot, rect)
    return sum(1 for p in shot.region(rect, inset) if gw.far(p, own))


def has_piece(shot, layout, name):
    return drawn_pixels(shot, layout.square(name)) > 200 * (layout.sq / gw.SQ) ** 2


def position_shown(shot, layout, occupied):
    squares = [f + r for f in "abcdefgh" for r in "12345678"]
    return all(has_piece(shot, layout, name) == (name in occupied) for name in squares)


def pictures_shown(shot, layout):
    """The buttons' and the status pictures are in, on the window's
    background."""
    background = shot.pixel(shot.width - 2, shot.height - 2)
    for slot in range(8):
        tile = shot.region(layout.slot(slot), inset=10)
        if sum(1 for p in tile if gw.far(p, background)) * 4 < len(tile):
            return False
    return True


def panel_text(shot, layout):
    """Pixels of the panel that are not its most common colour: some 1300
    to 1700 for the engine's and the level's lines alone, 3900 and more with
    the moves' rows and the notice."""
    pixels = shot.region(layout.panel(), inset=2)
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    back = max(counts, key=counts.get)
    return sum(1 for p in pixels if gw.far(p, back, 120))


def chooser_shown(shot, layout, squares):
    """Each of the chooser's squares holds a piece on one shared colour,
    where the board's squares alternate."""
    rects = [layout.square(name) for name in squares]
    backs = {corner(shot, rect) for rect in rects}
    return len(backs) == 1 and all(drawn_pixels(shot, rect) > 200 * (layout.sq / gw.SQ) ** 2 for rect in rects)


class Run(gw.Session):
    """One build's game on its own X server, in its own folders."""

    def __init__(self, bin_dir, args, pgn=None):
        # Never closed politely: stop() kills it, and nothing of it is kept.
        super().__init__(bin_dir, os.devnull)
        home = os.path.join(self.work, "home")
        os.makedirs(home)
        self.extra_env = {"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                          "XDG_DATA_HOME": os.path.join(home, ".local", "share")}
        self.args = list(args)
        if pgn is not None:
            path = os.path.join(self.work, pgn[0])
            with open(path, "w") as f:
                f.write('[Event "Brelo Chess game"]\n[Result "*"]\n\n' + pgn[1])
            self.args.append(path)

    def launch(self):
        # Both builds draw at the same scale on the same display.
        for name in ("GDK_SCALE", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)
        super().launch()

    def log_tail(self):
        self.log.flush()
        with open(os.path.join(self.work, "game.log")) as f:
            return "".join(f.readlines()[-10:])


def click(window, point):
    subprocess.run(["xdotool", "mousemove", "--window", window, str(point[0]), str(point[1]), "click", "1"],
                   check=True)


def steady(window, size, ready):
    """A wait check: the screenshot once it has the size, passes `ready` and
    equals the one before it."""
    shots = {"ready": None, "latest": None}

    def check():
        s = Shot.of(window)
        if s is not None:
            shots["latest"] = s
        if s is None or (s.width, s.height) != size or not ready(s):
            shots["ready"] = None
            return None
        same = shots["ready"] is not None and s.raw == shots["ready"].raw
        shots["ready"] = s
        return s if same else None
    return check, shots


def wait_for(window, size, what, ready):
    check, shots = steady(window, size, ready)
    try:
        return gw.wait_until(what, check, WAIT)
    except AssertionError:
        raise NotReached("never showed " + what, shots["latest"]) from None


def start_state(window, layout, size):
    return wait_for(window, size, "the start position with its pictures",
                    lambda s: position_shown(s, layout, START_SQUARES) and pictures_shown(s, layout))


def ten_moves_state(window, layout, size):
    return wait_for(window, size, "the ten moves' position with the panel's text",
                    lambda s: position_shown(s, layout, TEN_MOVES_SQUARES) and pictures_shown(s, layout) and
                    panel_text(s, layout) > 2500)


def promotion_state(window, layout, size):
    before = wait_for(window, size, "the pawn on a7 with the pictures",
                      lambda s: position_shown(s, layout, PROMOTION_SQUARES) and pictures_shown(s, layout))
    pawn = layout.square("a7")
    click(window, gw.centre(pawn))
    # The pawn's selection, before its move is clicked.
    wait_for(window, size, "the pawn's selection", lambda s: s.region(pawn) != before.region(pawn))
    click(window, gw.centre(layout.square("a8")))
    return wait_for(window, size, "the promotion chooser",
                    lambda s: chooser_shown(s, layout, ["a8", "a7", "a6", "a5"]))


STATES = [
    ("start", ["--new"], None, start_state),
    ("ten-moves", [], ("ten-moves.pgn", TEN_MOVES), ten_moves_state),
    ("promotion", [], ("promotion.pgn", PROMOTION), promotion_state),
]


def screenshot(bin_dir, size, state):
    _, args, pgn, reach = state
    run = Run(bin_dir, args, pgn)
    try:
        run.start()
        window = run.window()
        subprocess.run(["xdotool", "windowsize", window, str(size[0]), str(size[1])], check=True)
        return reach(window, Layout(*size), size)
    except (NotReached, AssertionError) as failure:
        last = failure.last if isinstance(failure, NotReached) else None
        raise NotReached(str(failure) + "\n--- game output:\n" + run.log_tail(), last) from None
    finally:
        run.stop()


def compare(a, b):
    """The number of differing pixels and their bounding box (inclusive)."""
    if a.raw == b.raw:
        return 0, None
    count, box = 0, None
    stride = 3 * a.width
    for y in range(a.height):
        row_a, row_b = a.raw[y * stride:(y + 1) * stride], b.raw[y * stride:(y + 1) * stride]
        if row_a == row_b:
            continue
        for x in range(a.width):
            if row_a[3 * x:3 * x + 3] != row_b[3 * x:3 * x + 3]:
                count += 1
                box = (x, y, x, y) if box is None else (min(box[0], x), min(box[1], y), max(box[2], x), y)
    return count, box


def diff_image(a, b, box):
    """The first picture faded, its differing pixels magenta, the bounding
    box framed in cyan."""
    out = bytearray(len(a.raw))
    for i in range(0, len(a.raw), 3):
        if a.raw[i:i + 3] != b.raw[i:i + 3]:
            out[i:i + 3] = b"\xff\x00\xff"
        else:
            grey = (a.raw[i] + a.raw[i + 1] + a.raw[i + 2]) // 9 + 40
            out[i:i + 3] = bytes((grey, grey, grey))
    left, top = max(0, box[0] - 3), max(0, box[1] - 3)
    right, bottom = min(a.width - 1, box[2] + 3), min(a.height - 1, box[3] + 3)
    for x in range(left, right + 1):
        for y in (top, bottom):
            i = 3 * (y * a.width + x)
            if out[i:i + 3] != b"\xff\x00\xff":
                out[i:i + 3] = b"\x00\xff\xff"
    for y in range(top, bottom + 1):
        for x in (left, right):
            i = 3 * (y * a.width + x)
            if out[i:i + 3] != b"\xff\x00\xff":
                out[i:i + 3] = b"\x00\xff\xff"
    return Shot(a.width, a.height, bytes(out))


def run_case(name, size, state, bins, shots):
    # Nothing left from an earlier run.
    for kind in ("before", "after", "diff"):
        stale = os.path.join(shots, f"{name}-{kind}.png")
        if os.path.exists(stale):
            os.remove(stale)
    pictures = {}
    for side, bin_dir in bins:
        path = os.path.join(shots, f"{name}-{side}.png")
        try:
            pictures[side] = screenshot(bin_dir, size, state)
        except NotReached as failure:
            if failure.last is not None:
                failure.last.save(path)
            reason = str(failure).splitlines()
            print(f"{name}: error: {side} {reason[0]}", flush=True)
            print("\n".join("    " + line for line in reason[1:]), file=sys.stderr)
            return "error"
        pictures[side].save(path)
    before, after = pictures["before"], pictures["after"]
    diff_path = os.path.join(shots, f"{name}-diff.png")
    count, box = compare(before, after)
    if count == 0:
        print(f"{name}: same", flush=True)
        return "same"
    diff_image(before, after, box).save(diff_path)
    print(f"{name}: differs: {count} pixels in x {box[0]}-{box[2]}, y {box[1]}-{box[3]} ({diff_path})", flush=True)
    return "differs"


def main():
    parser = argparse.ArgumentParser(description="Compares the window of two builds pixel for pixel.")
    parser.add_argument("--before", required=True, help="a build's bin folder, holding brelo_chess")
    parser.add_argument("--after", required=True, help="the other build's bin folder")
    parser.add_argument("--shots", required=True, help="where the screenshots and diff images go")
    args = parser.parse_args()
    bins = [("before", os.path.abspath(args.before)), ("after", os.path.abspath(args.after))]
    for side, bin_dir in bins:
        if not os.access(os.path.join(bin_dir, "brelo_chess"), os.X_OK):
            parser.error(f"no brelo_chess program in {bin_dir} (--{side})")
    for tool in ("Xvfb", "xdotool", "import"):
        if shutil.which(tool) is None:
            parser.error(f"{tool} is not installed (tools/install-deps.sh test)")
    os.makedirs(args.shots, exist_ok=True)
    results = []
    for size in SIZES:
        for state in STATES:
            name = f"{size[0]}x{size[1]}-{state[0]}"
            results.append(run_case(name, size, state, bins, args.shots))
    same = results.count("same")
    print(f"{same} same, {results.count('differs')} differ, {results.count('error')} not shown")
    return 0 if same == len(results) else 1


if __name__ == "__main__":
    sys.exit(main())
