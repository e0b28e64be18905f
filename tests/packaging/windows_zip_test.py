#!/usr/bin/env python3
"""The Windows zip: the build's programs and data folder, the programs
without their symbols and debugging information, and the licence as
LICENSE.txt with Windows line ends. Nothing else.

Arguments: the zip, the build's bin folder, the source's LICENSE.
"""

import os
import struct
import sys
import zipfile

PROGRAMS = ("brelo_chess.exe", "brelo_uci.exe", "data/app.so")


def files_under(folder):
    out = set()
    for dirpath, _, names in os.walk(folder):
        for name in names:
            out.add(os.path.relpath(os.path.join(dirpath, name), folder).replace(os.sep, "/"))
    return out


def pe_symbols(image):
    """The COFF symbol count and the section names of a PE image; a name
    "/n" stands for a long one, which only debugging sections have."""
    offset = struct.unpack_from("<I", image, 0x3C)[0]
    assert image[offset:offset + 4] == b"PE\0\0", "not a PE image"
    sections, _, _, symbols, optional = struct.unpack_from("<HIIIH", image, offset + 6)
    table = offset + 24 + optional
    names = [image[table + 40 * i:table + 40 * i + 8].rstrip(b"\0").decode() for i in range(sections)]
    return symbols, names


def check(zip_path, bin_dir, license_path):
    with zipfile.ZipFile(zip_path) as z:
        entries = {i.filename: z.read(i) for i in z.infolist() if not i.is_dir()}
    expected = {"brelo_chess.exe", "brelo_uci.exe", "LICENSE.txt"} | {"data/" + f for f in
                                                                       files_under(os.path.join(bin_dir, "data"))}
    assert set(entries) == expected, \
        f"missing {sorted(expected - set(entries))}, unexpected {sorted(set(entries) - expected)}"

    for name in PROGRAMS:
        symbols, sections = pe_symbols(entries[name])
        assert symbols == 0, f"{name} keeps {symbols} symbols"
        long_names = [s for s in sections if s.startswith("/")]
        assert not long_names, f"{name} keeps debugging sections {long_names}"
    for name, data in entries.items():
        if name.startswith("data/") and name not in PROGRAMS:
            with open(os.path.join(bin_dir, name), "rb") as built:
                assert data == built.read(), f"{name} differs from the build's"

    with open(license_path, "rb") as f:
        licence = f.read()
    shipped = entries["LICENSE.txt"]
    assert b"\n" not in shipped.replace(b"\r\n", b""), "LICENSE.txt has a line end without CR"
    assert shipped.replace(b"\r\n", b"\n") == licence, "LICENSE.txt is not the licence"


def main():
    zip_path, bin_dir, license_path = sys.argv[1:4]
    try:
        check(zip_path, bin_dir, license_path)
    except AssertionError as failure:
        print("FAIL:", failure, file=sys.stderr)
        return 1
    print(f"ok: {os.path.getsize(zip_path)} bytes zipped")
    return 0


if __name__ == "__main__":
    sys.exit(main())
