#!/usr/bin/env python3
"""Build the Windows program icon from the game's white knight.

Usage: build_icon.py [OUTPUT_FILE]   (default: host/win32/resources/brelo_chess.ico)

The knight is rendered from assets/images/src/pieces with the white pieces'
stylesheet, as on the board, at every size Windows asks an icon for; the
sizes are stored as PNG images in one .ico file. Needs rsvg-convert
(Debian package librsvg2-bin).
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import build_images  # noqa: E402

ROOT = build_images.ROOT
SIZES = [16, 20, 24, 32, 40, 48, 64, 256]
PIECE = os.path.join(build_images.SRC, "pieces", "knight.svg")
STYLE = os.path.join(build_images.SRC, "pieces", "white.css")
DEFAULT_OUTPUT = os.path.join(ROOT, "host", "win32", "resources", "brelo_chess.ico")


def ico(images):
    """An .ico file holding (size, png bytes) pairs, smallest first."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for size, png in images:
        side = 0 if size >= 256 else size  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(png), offset + len(data))
        data += png
    return header + entries + data


def main(argv):
    output = os.path.abspath(argv[1]) if len(argv) > 1 else DEFAULT_OUTPUT
    rsvg = shutil.which("rsvg-convert")
    if rsvg is None:
        print("rsvg-convert not found (install librsvg2-bin)", file=sys.stderr)
        return 2
    images = []
    with tempfile.TemporaryDirectory(prefix="brelo-icon-") as work:
        env = build_images.font_env(work)
        for size in SIZES:
            png = os.path.join(work, f"{size}.png")
            subprocess.run([rsvg, "--width", str(size), "--height", str(size), "--format", "png",
                            "--stylesheet", STYLE, "--output", png, PIECE], check=True, env=env)
            with open(png, "rb") as f:
                images.append((size, f.read()))
    os.makedirs(os.path.dirname(output), exist_ok=True)
    with open(output, "wb") as f:
        f.write(ico(images))
    print(f"wrote {output} ({', '.join(map(str, SIZES))} px)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
