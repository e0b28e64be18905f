#!/usr/bin/env python3
"""Text in a real window, at 1x and on a 2x desktop (Xft.dpi 192): the host
runs a stand-in application that draws three lines (left, right and centre
aligned; regular and bold; ASCII and UTF-8) with a bar under each as wide as
the line measures. In the screenshot each line's pixels lie in its box where
its alignment puts them, as wide as it measures, in its colour; at 2x the
same lines take twice the pixels.

Arguments: the build's bin folder, the window-closing helper, the stand-in
application library.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_window_test as gw  # noqa: E402

GROUND = (0x20, 0x20, 0x20)
# name: box (logical), colour, alignment; as the stand-in draws them.
LINES = {
    "left": ((40, 40, 640, 70), (0xFF, 0x30, 0x30)),
    "right": ((40, 100, 640, 130), (0x30, 0xFF, 0x30)),
    "centre": ((40, 160, 640, 190), (0x40, 0x80, 0xFF)),
}


def ink(screen, rect):
    """Bounds (left, top, right, bottom; right and bottom exclusive) of the
    pixels in `rect` that are not the ground, and their colours."""
    left, top, right, bottom = (int(v) for v in rect)
    xs, ys, colours = [], [], []
    for y in range(top, bottom):
        for x in range(left, right):
            p = screen.pixel(x, y)
            if gw.far(p, GROUND, 30):
                xs.append(x)
                ys.append(y)
                colours.append(p)
    if not xs:
        return None, []
    return (min(xs), min(ys), max(xs) + 1, max(ys) + 1), colours


def between(p, a, b, limit=40):
    """Whether `p` is a blend of colours `a` and `b`, as an anti-aliased edge is."""
    d = [y - x for x, y in zip(a, b)]
    k = sum((q - x) * dx for q, x, dx in zip(p, a, d)) / max(1, sum(dx * dx for dx in d))
    k = min(1.0, max(0.0, k))
    return sum(abs(q - (x + k * dx)) for q, x, dx in zip(p, a, d)) <= limit


def painted(screen, scale):
    """Whether the stand-in's picture is up: its ground, and a line on it."""
    return screen.pixel(int(5 * scale), int(5 * scale)) == GROUND and ink(screen, [v * scale for v in LINES["left"][0]])[0]


def measured_lines(log):
    """The stand-in's report of each line's measured size, logical pixels."""
    measured = {}
    for line in log.splitlines():
        m = re.fullmatch(r"line (\w+) ([\d.]+) ([\d.]+)", line.strip())
        if m:
            measured[m.group(1)] = (float(m.group(2)), float(m.group(3)))
    return measured


def check_lines(screen, measured, scale):
    """Each line of the stand-in in its box, placed, measured and coloured
    as drawn at `scale` pixels a logical pixel."""
    assert set(measured) == set(LINES), f"measured lines: {measured}"
    for name, (box, colour) in LINES.items():
        w, h = measured[name]
        assert 100 < w < 600 and 20 < h < 30, f"{name}: measured {w} x {h}"
        # The whole area around the box: nothing of the line falls outside it.
        around = (box[0] - 30, box[1] - 15, box[2] + 30, box[3])
        bounds, colours = ink(screen, [v * scale for v in around])
        assert bounds, f"{name}: no text in {box}"
        inside = [v * scale for v in box]
        assert inside[0] - 1 <= bounds[0] and bounds[2] <= inside[2] + 1 and inside[1] - 1 <= bounds[1] \
            and bounds[3] <= inside[3] + 1, f"{name}: text at {bounds}, outside its box {inside}"
        start = {"left": box[0], "right": box[2] - w, "centre": (box[0] + box[2] - w) / 2}[name]
        # Glyphs start and end a pixel or two inside the measured line.
        assert abs(bounds[0] - start * scale) <= 3 * scale, f"{name}: starts at {bounds[0]}, not {start * scale}"
        assert abs(bounds[2] - (start + w) * scale) <= 3 * scale, \
            f"{name}: ends at {bounds[2]}, not {(start + w) * scale}"
        assert bounds[3] - bounds[1] > 0.5 * h * scale, f"{name}: only {bounds[3] - bounds[1]} pixels high"
        # The bar drawn under the line from its measure lines up with it.
        bar, _ = ink(screen, [v * scale for v in (box[0] - 30, box[3] + 4, box[2] + 30, box[3] + 8)])
        assert bar and abs(bar[0] - bounds[0]) <= 3 * scale and abs(bar[2] - bounds[2]) <= 3 * scale, \
            f"{name}: bar {bar} under text {bounds}"
        # Anti-aliased edges blend into the ground; the full strokes are the colour.
        solid = [p for p in colours if not gw.far(p, colour, 24)]
        assert len(solid) > 40 * scale * scale, f"{name}: {len(solid)} pixels in {colour}, of {len(colours)}"
        strays = [p for p in colours if not between(p, GROUND, colour)]
        assert len(strays) < len(colours) // 10, f"{name}: {len(strays)} pixels of other colours"


def check(session, scale):
    window = session.window()
    width, height = gw.WIDTH * scale, gw.HEIGHT * scale

    def drawn():
        s = gw.Screen(window, width=width)
        return s if s.height == height and painted(s, scale) else None
    screen = gw.wait_until("the lines of text", gw.all_images(lambda: gw.Screen(window, width=width), drawn), 20)
    session.log.flush()
    check_lines(screen, measured_lines(open(os.path.join(session.work, "game.log")).read()), scale)

    subprocess.run([session.close_window, window], check=True)
    code = session.game.wait(timeout=20)
    assert code == 0, f"exit code {code}"


def main():
    bin_dir, close_window, app = sys.argv[1:4]
    if gw.missing_tools("xrdb"):
        return gw.SKIP
    work = tempfile.mkdtemp()
    try:
        copy = os.path.join(work, "bin")
        shutil.copytree(bin_dir, copy, symlinks=True)
        shutil.copy(app, os.path.join(copy, "data", "app.so"))
        for scale, resources in ((1, None), (2, "Xft.dpi: 192\n")):
            session = gw.Session(copy, close_window, screen="3000x1800x24", resources=resources)
            code = gw.run(session, lambda: check(session, scale))
            if code != 0:
                return code
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
