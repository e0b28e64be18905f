#!/usr/bin/env python3
"""Render the game's 32 PNG images from the SVG sources in assets/images/src.

Usage: build_images.py [OUTPUT_DIR]   (default: assets/images)

Needs rsvg-convert (Debian package librsvg2-bin). Text is set in the one font
kept in assets/images/src/fonts; fontconfig is pointed at that folder only, so
fonts installed on the machine never change the output.
"""

import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SRC = os.path.join(ROOT, "assets", "images", "src")

PIECES = ["king", "queen", "rook", "bishop", "knight", "pawn"]
SIDES = [("w", "white.css"), ("b", "black.css")]

# (output file, source file, pixel size)
OTHERS = [
    ("expl1.png", "expl1.svg", 60),
    ("expl2.png", "expl2.svg", 60),
    ("expl3.png", "expl3.svg", 60),
    ("expl4.png", "expl4.svg", 60),
    ("red-off-16.png", "red-off-16.svg", 16),
    ("red-on-16.png", "red-on-16.svg", 16),
    ("newgame.png", "newgame.svg", 100),
    ("takeback.png", "takeback.svg", 100),
    ("pgnview.png", "pgnview.svg", 100),
    ("about.png", "about.svg", 100),
    ("zaz.png", "zaz.svg", 100),
    ("tarvo.png", "tarvo.svg", 100),
    ("gorvel.png", "gorvel.svg", 100),
    ("yourmove.png", "yourmove.svg", 226),
    ("thinking.png", "thinking.svg", 226),
    ("stalemate.png", "stalemate.svg", 226),
    ("check.png", "check.svg", 226),
    ("checkmate_10.png", "checkmate_10.svg", 226),
    ("checkmate_01.png", "checkmate_01.svg", 226),
    ("repeating.png", "repeating.svg", 226),
]


def jobs():
    """Every image as (output file, source svg, stylesheet or None, size)."""
    out = []
    for prefix, css in SIDES:
        for piece in PIECES:
            out.append((prefix + piece + ".png",
                        os.path.join(SRC, "pieces", piece + ".svg"),
                        os.path.join(SRC, "pieces", css), 60))
    for name, svg, size in OTHERS:
        out.append((name, os.path.join(SRC, svg), None, size))
    return out


def font_env(workdir):
    """Environment whose fontconfig sees only the bundled font folder."""
    conf = os.path.join(workdir, "fonts.conf")
    cache = os.path.join(workdir, "fontcache")
    with open(conf, "w", encoding="utf-8") as f:
        f.write(
            '<?xml version="1.0"?>\n'
            '<!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n'
            "<fontconfig>\n"
            f"  <dir>{os.path.join(SRC, 'fonts')}</dir>\n"
            f"  <cachedir>{cache}</cachedir>\n"
            # Unhinted outlines: the glyph shapes then do not depend on
            # the hinting defaults of the machine.
            '  <match target="font">\n'
            '    <edit name="hinting" mode="assign"><bool>false</bool></edit>\n'
            '    <edit name="antialias" mode="assign"><bool>true</bool></edit>\n'
            "  </match>\n"
            "</fontconfig>\n")
    env = dict(os.environ)
    env["FONTCONFIG_FILE"] = conf
    env.pop("FONTCONFIG_PATH", None)
    env.pop("FONTCONFIG_SYSROOT", None)
    env["LC_ALL"] = "C.UTF-8"
    return env


def main(argv):
    outdir = os.path.abspath(argv[1]) if len(argv) > 1 else os.path.join(ROOT, "assets", "images")
    rsvg = shutil.which("rsvg-convert")
    if rsvg is None:
        print("rsvg-convert not found (install librsvg2-bin)", file=sys.stderr)
        return 2
    os.makedirs(outdir, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="brelo-images-") as work:
        env = font_env(work)
        for name, svg, css, size in jobs():
            cmd = [rsvg, "--width", str(size), "--height", str(size), "--format", "png"]
            if css:
                cmd += ["--stylesheet", css]
            cmd += ["--output", os.path.join(outdir, name), svg]
            subprocess.run(cmd, check=True, env=env)
    print(f"wrote {len(jobs())} images to {outdir}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
