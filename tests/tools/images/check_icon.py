#!/usr/bin/env python3
"""The committed program icons: the Windows icon holds the sizes Windows asks
for as PNG images, each desktop PNG is the size its folder names, and a fresh
build of tools/images/build_icon.py makes the same files.
Exit code 77 means skipped (the renderer is not installed).
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
sys.path.insert(0, os.path.join(ROOT, "tools", "images"))
import build_icon  # noqa: E402

BUILDER = os.path.join(ROOT, "tools", "images", "build_icon.py")
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
SKIP = 77


def png_size(png):
    assert png[:8] == PNG_SIGNATURE, "not a PNG image"
    return struct.unpack_from(">II", png, 16)


def ico_sizes(data):
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    assert (reserved, kind) == (0, 1), "not an icon file"
    out = []
    for i in range(count):
        w, h, _, _, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        side = w or 256
        assert png_size(data[offset:offset + size]) == (side, h or 256), f"entry {i} does not hold {side} px"
        assert bits == 32 and planes == 1, f"entry {i}: {bits} bits"
        out.append(side)
    return out


def read(root, relative):
    with open(os.path.join(root, relative), "rb") as f:
        return f.read()


def main():
    sizes = ico_sizes(read(ROOT, build_icon.ICO_FILE))
    for needed in (16, 24, 32, 48, 256):
        assert needed in sizes, f"no {needed} px image in the Windows icon: {sizes}"
    for size in build_icon.HICOLOR_SIZES:
        got = png_size(read(ROOT, build_icon.png_file(size)))
        assert got == (size, size), f"{build_icon.png_file(size)} holds {got}"
    assert b"<style>" in read(ROOT, build_icon.SVG_FILE), "the scalable icon lacks its colours"
    if shutil.which("rsvg-convert") is None:
        print("skipped the rebuild: rsvg-convert is not installed")
        return SKIP
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([sys.executable, BUILDER, work], check=True, stdout=subprocess.DEVNULL)
        stale = [f for f in build_icon.outputs() if read(work, f) != read(ROOT, f)]
        if stale:
            print("these icon files differ from a fresh build (run tools/images/build_icon.py): " + ", ".join(stale),
                  file=sys.stderr)
            return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
