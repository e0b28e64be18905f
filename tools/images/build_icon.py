#!/usr/bin/env python3
"""Build the program icon from the game's white knight, for every place that
shows it.

Usage: build_icon.py [OUTPUT_ROOT]   (default: the repository)

The knight of assets/images/src/pieces with the white pieces' stylesheet, as
on the board, is written as one standalone SVG (the stylesheet inlined) and
rendered from it:
  assets/icons/hicolor/scalable/apps/ID.svg     the desktop's scalable icon
  assets/icons/hicolor/NxN/apps/ID.png          the desktop's icon sizes
  host/win32/resources/brelo_chess.ico          every size Windows asks for
where ID is the application id. The paths are relative to OUTPUT_ROOT.
Needs rsvg-convert (Debian package librsvg2-bin).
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
APP_ID = "org.brelochess.BreloChess"
PIECE = os.path.join(build_images.SRC, "pieces", "knight.svg")
STYLE = os.path.join(build_images.SRC, "pieces", "white.css")

ICO_SIZES = [16, 20, 24, 32, 40, 48, 64, 256]
HICOLOR_SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512]

SVG_FILE = os.path.join("assets", "icons", "hicolor", "scalable", "apps", APP_ID + ".svg")
ICO_FILE = os.path.join("host", "win32", "resources", "brelo_chess.ico")


def png_file(size):
    return os.path.join("assets", "icons", "hicolor", f"{size}x{size}", "apps", APP_ID + ".png")


def outputs():
    """Every file the builder writes, relative to the output root."""
    return [SVG_FILE] + [png_file(size) for size in HICOLOR_SIZES] + [ICO_FILE]


def standalone_svg():
    """The knight with its side's stylesheet inside, so that any viewer draws
    it as the board does."""
    with open(PIECE, encoding="utf-8") as f:
        svg = f.read()
    with open(STYLE, encoding="utf-8") as f:
        css = f.read().strip()
    head_end = svg.index(">", svg.index("<svg")) + 1
    return svg[:head_end] + "\n  <style>\n" + "\n".join("    " + line for line in css.splitlines()) + \
        "\n  </style>" + svg[head_end:]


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


def write(root, relative, data):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main(argv):
    root = os.path.abspath(argv[1]) if len(argv) > 1 else ROOT
    rsvg = shutil.which("rsvg-convert")
    if rsvg is None:
        print("rsvg-convert not found (install librsvg2-bin)", file=sys.stderr)
        return 2
    svg = standalone_svg().encode("utf-8")
    write(root, SVG_FILE, svg)
    rendered = {}
    with tempfile.TemporaryDirectory(prefix="brelo-icon-") as work:
        env = build_images.font_env(work)
        source = os.path.join(work, "icon.svg")
        with open(source, "wb") as f:
            f.write(svg)
        for size in sorted(set(ICO_SIZES + HICOLOR_SIZES)):
            png = os.path.join(work, f"{size}.png")
            subprocess.run([rsvg, "--width", str(size), "--height", str(size), "--format", "png",
                            "--output", png, source], check=True, env=env)
            with open(png, "rb") as f:
                rendered[size] = f.read()
    for size in HICOLOR_SIZES:
        write(root, png_file(size), rendered[size])
    write(root, ICO_FILE, ico([(size, rendered[size]) for size in ICO_SIZES]))
    print(f"wrote {len(outputs())} icon files under {root}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
