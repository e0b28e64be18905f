#!/usr/bin/env python3
"""The committed Windows icon: it holds the sizes Windows asks for as PNG
images, and a fresh build of tools/images/build_icon.py makes the same file.
Exit code 77 means skipped (the renderer is not installed).
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
ICON = os.path.join(ROOT, "host", "win32", "resources", "brelo_chess.ico")
BUILDER = os.path.join(ROOT, "tools", "images", "build_icon.py")
SKIP = 77


def entries(data):
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    assert (reserved, kind) == (0, 1), "not an icon file"
    out = []
    for i in range(count):
        w, h, _, _, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        png = data[offset:offset + size]
        assert png[:8] == b"\x89PNG\r\n\x1a\n", f"entry {i} is not a PNG image"
        pw, ph = struct.unpack_from(">II", png, 16)
        side = w or 256
        assert (pw, ph) == (side, h or 256), f"entry {i} says {side} but holds {pw} x {ph}"
        assert bits == 32 and planes == 1, f"entry {i}: {bits} bits"
        out.append(side)
    return out


def main():
    with open(ICON, "rb") as f:
        committed = f.read()
    sizes = entries(committed)
    for needed in (16, 24, 32, 48, 256):
        assert needed in sizes, f"no {needed} px image in {sizes}"
    if shutil.which("rsvg-convert") is None:
        print("skipped the rebuild: rsvg-convert is not installed")
        return SKIP
    with tempfile.TemporaryDirectory() as work:
        fresh = os.path.join(work, "icon.ico")
        subprocess.run([sys.executable, BUILDER, fresh], check=True, stdout=subprocess.DEVNULL)
        with open(fresh, "rb") as f:
            if f.read() != committed:
                print("the committed icon differs from a fresh build: run tools/images/build_icon.py", file=sys.stderr)
                return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
