#!/usr/bin/env python3
"""Refuses an include that goes the wrong way between the source folders.

Includes are written from the repository root ("engines/zaz/zaz_engine.h").
A file may include from its own folder's layer and from the layers listed
for it below; anything else is an error, however the path is spelled: "."
and ".." are resolved first, and angle-bracket includes count as much as
quoted ones. Outside host/ a file may use no headers beyond the C++ standard
library (no SDL, POSIX or Win32). Tests and tools may include anything.

Usage: check_layers.py ROOT [STAMP]   (writes STAMP when all is well)
"""
import pathlib
import posixpath
import re
import sys

# Folder prefix -> the prefixes its files may include. The first prefix that
# matches a file decides; "{self}" is the file's own engine or host folder.
# A file directly under engines/ or host/ belongs to no engine or host and
# gets what all of them share.
LAYERS = [
    ("toolkit/", ["toolkit/"]),
    ("engines/contracts/", ["engines/contracts/"]),
    ("engines/common/", ["engines/common/"]),
    ("engines/{self}/", ["engines/{self}/", "engines/common/", "engines/contracts/"]),
    ("engines/", ["engines/common/", "engines/contracts/"]),
    # The rules know no engine and no controller; squares, move text and
    # FEN come from the helpers every engine shares.
    ("app/rules/", ["app/rules/", "engines/common/"]),
    # The review works below the panel: the game, the rules and the engines,
    # never the controller, the drawing or the toolkit.
    ("app/review/", ["app/review/", "app/rules/", "app/chess_game.h", "engines/"]),
    ("app/", ["app/", "toolkit/", "engines/"]),
    ("uci/", ["uci/", "engines/"]),
    ("host/common/", ["host/common/", "toolkit/"]),
    ("host/{self}/", ["host/{self}/", "host/common/", "toolkit/"]),
    ("host/", ["host/common/", "toolkit/"]),
]
LAYERED_FOLDERS = ("toolkit", "engines", "app", "uci", "host")
# First folders of a path from the root; anything else is a system header.
PROJECT_FOLDERS = LAYERED_FOLDERS + ("tests", "tools", "assets", "packaging")
# Only these may use the platform's headers (SDL, POSIX, Win32, X11, D-Bus).
PLATFORM_FOLDERS = ("host/",)
SOURCE_SUFFIXES = {".h", ".hh", ".hpp", ".inl", ".cpp", ".cc", ".cxx"}
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*(?:"([^"\n]+)"|<([^>\n]+)>)', re.MULTILINE)

STANDARD_HEADERS = set("""
algorithm any array atomic barrier bit bitset charconv chrono codecvt compare complex concepts
condition_variable coroutine deque exception execution expected filesystem flat_map flat_set format
forward_list fstream functional future generator initializer_list iomanip ios iosfwd iostream istream
iterator latch limits list locale map mdspan memory memory_resource mutex new numbers numeric optional
ostream print queue random ranges ratio regex scoped_allocator semaphore set shared_mutex
source_location span spanstream sstream stack stacktrace stdexcept stdfloat stop_token streambuf string
string_view syncstream system_error thread tuple type_traits typeindex typeinfo unordered_map
unordered_set utility valarray variant vector version
cassert ccomplex cctype cerrno cfenv cfloat cinttypes ciso646 climits clocale cmath csetjmp csignal
cstdalign cstdarg cstdbool cstddef cstdint cstdio cstdlib cstring ctgmath ctime cuchar cwchar cwctype
assert.h complex.h ctype.h errno.h fenv.h float.h inttypes.h iso646.h limits.h locale.h math.h setjmp.h
signal.h stdalign.h stdarg.h stdbool.h stddef.h stdint.h stdio.h stdlib.h string.h tgmath.h time.h
uchar.h wchar.h wctype.h
""".split())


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


def resolve(root, relative, target, quoted):
    """What an include names: ("project", path from the root) or
    ("system", header). A quoted include is looked for beside the file
    first, as the compiler does."""
    if quoted:
        beside = posixpath.normpath(posixpath.join(posixpath.dirname(relative), target))
        if target.startswith(("./", "../")) or (root / beside).is_file():
            return "project", beside
    path = posixpath.normpath(target)
    if path.split("/")[0] in PROJECT_FOLDERS or path.startswith("../"):
        return "project", path
    return "system", target


def problem(root, relative, target, quoted, allowed):
    kind, path = resolve(root, relative, target, quoted)
    if kind == "system":
        if target in STANDARD_HEADERS or relative.startswith(PLATFORM_FOLDERS):
            return None
        return "only host/ may use headers beyond the C++ standard library (SDL, POSIX, Win32)"
    if path.startswith("../") or path == "..":
        return f"{path} lies outside the repository"
    if any(path.startswith(a) for a in allowed):
        return None
    shown = "" if path == target else f"{path}: "
    return f"{shown}files here may include only {', '.join(allowed)}"


def violations(root):
    found = []
    paths = [p for folder in LAYERED_FOLDERS if (root / folder).is_dir() for p in (root / folder).rglob("*")]
    for path in sorted(paths):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(root).as_posix()
        if "/node_modules/" in relative:
            continue
        allowed = allowed_prefixes(relative)
        if allowed is None:
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for match in INCLUDE.finditer(text):
            quoted = match.group(1) is not None
            target = match.group(1) if quoted else match.group(2)
            why = problem(root, relative, target, quoted, allowed)
            if why:
                line = text.count("\n", 0, match.start()) + 1
                written = f'"{target}"' if quoted else f"<{target}>"
                found.append(f"{relative}:{line}: includes {written}; {why}")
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
