#!/usr/bin/env python3
"""Refuses an include that goes the wrong way between the source folders.

Every quoted include is written from the repository root
("engines/zaz/zaz_engine.h"). A file may include from its own folder's layer
and from the layers listed below it; anything else is an error. Tests and
tools may include anything.

Usage: check_layers.py ROOT [STAMP]   (writes STAMP when all is well)
"""
import pathlib
import re
import sys

# Folder prefix -> the prefixes its files may include. The first prefix that
# matches a file decides; "{self}" is the file's own engine or host folder.
LAYERS = [
    ("toolkit/", ["toolkit/"]),
    ("engines/contracts/", ["engines/contracts/"]),
    ("engines/common/", ["engines/common/"]),
    ("engines/{self}/", ["engines/{self}/", "engines/common/", "engines/contracts/"]),
    ("app/", ["app/", "toolkit/", "engines/"]),
    ("uci/", ["uci/", "engines/"]),
    ("host/common/", ["host/common/", "toolkit/"]),
    ("host/{self}/", ["host/{self}/", "host/common/", "toolkit/"]),
]
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def allowed_prefixes(relative):
    parts = relative.split("/")
    for prefix, allowed in LAYERS:
        if "{self}" in prefix:
            base = prefix.split("{self}")[0]
            if relative.startswith(base) and len(parts) > 2:
                own = parts[1]
                return [a.replace("{self}", own) for a in allowed]
        elif relative.startswith(prefix):
            return allowed
    return None  # tests, tools: free


def violations(root):
    found = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(root).as_posix()
        if relative.startswith(("build", ".git/")) or "/node_modules/" in relative:
            continue
        allowed = allowed_prefixes(relative)
        if allowed is None:
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for match in INCLUDE.finditer(text):
            target = match.group(1)
            if "/" not in target:
                continue  # a file beside it
            if not any(target.startswith(a) for a in allowed):
                line = text.count("\n", 0, match.start()) + 1
                found.append(f"{relative}:{line}: includes {target}; "
                             f"files here may include only {', '.join(allowed)}")
    return found


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1]).resolve()
    found = violations(root)
    for line in found:
        print(line, file=sys.stderr)
    if found:
        return 1
    if len(sys.argv) == 3:
        pathlib.Path(sys.argv[2]).write_text("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
