#!/usr/bin/env python3
"""Checks of the game's 32 images.

  check_images.py files         the committed files: names, sizes, transparency
  check_images.py reproducible  a fresh build matches the committed files

Exit code 77 means skipped (the renderer is not installed).
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
IMAGES = os.path.join(ROOT, "assets", "images")
BUILDER = os.path.join(ROOT, "tools", "images", "build_images.py")
SKIP = 77

PIECES = [c + p + ".png" for c in "wb" for p in ("king", "queen", "rook", "bishop", "knight", "pawn")]
EXPLOSIONS = ["expl1.png", "expl2.png", "expl3.png", "expl4.png"]
LAMPS = ["red-off-16.png", "red-on-16.png"]
BUTTONS = ["newgame.png", "takeback.png", "pgnview.png", "about.png", "zaz.png", "tarvo.png", "gorvel.png"]
STATUS = ["yourmove.png", "thinking.png", "stalemate.png", "check.png",
          "checkmate_10.png", "checkmate_01.png", "repeating.png"]

# Natural sizes, chosen for how the board code scales each kind of image.
EXPECTED = {}
for group, size in ((PIECES, 60), (EXPLOSIONS, 60), (LAMPS, 16), (BUTTONS, 100), (STATUS, 226)):
    for name in group:
        EXPECTED[name] = size


def read_png(path):
    """Decode an 8-bit RGB or RGBA, non-interlaced PNG into (w, h, rows of RGBA tuples)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if zlib.crc32(kind + body) != struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]:
            raise ValueError(f"{path}: bad CRC in {kind!r}")
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        raise ValueError(f"{path}: no IHDR")
    w, h, depth, ctype, _, _, interlace = header
    if depth != 8 or ctype not in (2, 6) or interlace != 0:
        raise ValueError(f"{path}: unsupported PNG layout (depth {depth}, type {ctype}, interlace {interlace})")
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(b"".join(idat))
    stride = w * bpp
    prev = bytearray(stride)
    rows = []
    for y in range(h):
        start = y * (stride + 1)
        ftype, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 255
            elif ftype == 2:
                line[i] = (line[i] + b) & 255
            elif ftype == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            elif ftype != 0:
                raise ValueError(f"{path}: bad filter {ftype} in row {y}")
        prev = line
        if bpp == 4:
            rows.append([tuple(line[x * 4:x * 4 + 4]) for x in range(w)])
        else:
            rows.append([tuple(line[x * 3:x * 3 + 3]) + (255,) for x in range(w)])
    return w, h, rows


def check_files():
    errors = []
    present = {n for n in os.listdir(IMAGES) if n.endswith(".png")}
    for name in sorted(set(EXPECTED) - present):
        errors.append(f"missing {name}")
    # The asset step copies every PNG of the folder; strays would ship too.
    for name in sorted(present - set(EXPECTED)):
        errors.append(f"unexpected image {name}")
    decoded = {}
    for name in sorted(set(EXPECTED) & present):
        try:
            w, h, rows = read_png(os.path.join(IMAGES, name))
        except ValueError as e:
            errors.append(str(e))
            continue
        if (w, h) != (EXPECTED[name],) * 2:
            errors.append(f"{name}: {w}x{h}, expected {EXPECTED[name]}x{EXPECTED[name]}")
        decoded[name] = rows

    # Pieces, bursts and lamps are drawn over the squares and tiles: the
    # border must be see-through and the picture itself must be there.
    for name in PIECES + EXPLOSIONS + LAMPS:
        rows = decoded.get(name)
        if rows is None:
            continue
        n = len(rows)
        border = rows[0] + rows[-1] + [r[0] for r in rows] + [r[-1] for r in rows]
        if any(p[3] != 0 for p in border):
            errors.append(f"{name}: border is not fully transparent")
        visible = sum(1 for r in rows for p in r if p[3] >= 32)
        if visible < n * n // 10:
            errors.append(f"{name}: almost empty ({visible} visible pixels)")

    # White pieces must read light with a dark outline; black pieces dark,
    # with light inner lines so they still read on the dark square.
    for name in PIECES:
        rows = decoded.get(name)
        if rows is None:
            continue
        lum = [0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2] for r in rows for p in r if p[3] == 255]
        total = max(1, len(lum))
        light = sum(1 for v in lum if v > 170) / total
        dark = sum(1 for v in lum if v < 70) / total
        if name[0] == "w" and (light < 0.35 or dark < 0.1):
            errors.append(f"{name}: not a light piece with a dark outline "
                          f"({light:.0%} light, {dark:.0%} dark pixels)")
        if name[0] == "b" and (dark < 0.7 or not 0.01 <= light <= 0.15):
            errors.append(f"{name}: not a dark piece with light inner lines "
                          f"({light:.0%} light, {dark:.0%} dark pixels)")

    on, off = decoded.get("red-on-16.png"), decoded.get("red-off-16.png")
    if on and off:
        def peak_red(rows):
            return max(p[0] for r in rows for p in r if p[3] == 255)
        if peak_red(on) < 230 or peak_red(off) > 160:
            errors.append("lamps: the lit lamp must be bright red and the dark one dim")
    return errors


# A different build of the rasteriser may round edge pixels a little
# differently; anything beyond that is a real change of the picture.
TOLERANCE = 2


def check_reproducible():
    if shutil.which("rsvg-convert") is None:
        print("rsvg-convert not installed: skipped")
        return None
    errors = []
    with tempfile.TemporaryDirectory(prefix="brelo-images-check-") as out:
        run = subprocess.run([sys.executable, BUILDER, out], capture_output=True, text=True)
        if run.returncode != 0:
            return [f"builder failed ({run.returncode}): {run.stderr.strip()}"]
        built = sorted(n for n in os.listdir(out) if n.endswith(".png"))
        if built != sorted(EXPECTED):
            errors.append(f"builder wrote {built}, expected {sorted(EXPECTED)}")
        for name in sorted(set(built) & set(EXPECTED)):
            committed = os.path.join(IMAGES, name)
            if not os.path.exists(committed):
                errors.append(f"{name}: not committed")
                continue
            fresh = os.path.join(out, name)
            with open(committed, "rb") as a, open(fresh, "rb") as b:
                if a.read() == b.read():
                    continue
            wa, ha, ra = read_png(committed)
            wb, hb, rb = read_png(fresh)
            if (wa, ha) != (wb, hb):
                errors.append(f"{name}: committed {wa}x{ha}, fresh build {wb}x{hb}")
                continue
            worst, count = 0, 0
            for row_a, row_b in zip(ra, rb):
                for pa, pb in zip(row_a, row_b):
                    if pa[3] == 0 and pb[3] == 0:
                        continue
                    d = max(abs(x - y) for x, y in zip(pa, pb))
                    if d:
                        count += 1
                        worst = max(worst, d)
            if worst > TOLERANCE:
                errors.append(f"{name}: {count} pixels differ from a fresh build (up to {worst}); "
                              "run tools/images/build_images.py and commit the result")
    return errors


def main(argv):
    mode = argv[1] if len(argv) > 1 else "files"
    if mode == "files":
        errors = check_files()
    elif mode == "reproducible":
        errors = check_reproducible()
        if errors is None:
            return SKIP
    else:
        print(f"unknown mode {mode}", file=sys.stderr)
        return 2
    for e in errors:
        print("FAIL:", e)
    if not errors:
        print(f"{mode}: ok")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
