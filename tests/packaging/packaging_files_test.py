#!/usr/bin/env python3
"""The packaging files as committed, before any package is built.

  versions      every file that states the version states the build's
  validators    the desktop entry and AppStream metadata pass their
                validators and name the same application
  manual_pages  both pages render without warnings, and brelo-uci's page
                covers every command, argument and engine option the
                program itself reports

Usage: packaging_files_test.py CHECK VERSION BRELO_UCI
Exit code 77 means skipped (a validator is not installed).
"""

import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LINUX = os.path.join(ROOT, "packaging", "linux")
APP_ID = "org.brelochess.BreloChess"
DESKTOP = os.path.join(LINUX, APP_ID + ".desktop")
METAINFO = os.path.join(LINUX, APP_ID + ".metainfo.xml")
PAGES = [os.path.join(LINUX, "brelo-chess.6"), os.path.join(LINUX, "brelo-uci.6")]
SKIP = 77


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def first(pattern, path):
    found = re.search(pattern, read(path), re.MULTILINE)
    assert found, f"{os.path.relpath(path, ROOT)}: no match for {pattern}"
    return found.group(1)


def check_versions(version, _):
    dotted = version.replace(".", ",")
    rc = os.path.join(ROOT, "host", "win32", "resources", "brelo_chess.rc")
    stated = [
        ("debian/changelog", first(r"^brelo-chess \(([^)]+)\)", os.path.join(ROOT, "debian", "changelog"))),
        ("the metainfo's newest release", first(r'<release version="([^"]+)"', METAINFO)),
        ("the about page", first(r"version ([0-9][0-9.]*)", os.path.join(ROOT, "assets", "web", "about.html"))),
    ]
    stated += [(os.path.basename(p), first(r'^\.TH \S+ 6 \S+ "Brelo Chess ([^"]+)"', p)) for p in PAGES]
    stated += [("the Windows FILEVERSION", first(r"^\s*FILEVERSION (\d+,\d+,\d+)", rc).replace(",", ".")),
               ("the Windows PRODUCTVERSION", first(r"^\s*PRODUCTVERSION (\d+,\d+,\d+)", rc).replace(",", "."))]
    wrong = [f"{where} says {v}" for where, v in stated if v != version]
    assert not wrong, f"the build is {version} ({dotted}), but " + "; ".join(wrong)


def desktop_entry():
    values = {}
    for line in read(DESKTOP).splitlines():
        key, sep, value = line.partition("=")
        if sep:
            values[key] = value
    return values


def check_validators(*_):
    missing = [t for t in ("desktop-file-validate", "appstreamcli") if shutil.which(t) is None]
    entry = desktop_entry()
    component = ET.parse(METAINFO).getroot()
    assert entry["StartupWMClass"] == APP_ID, f"StartupWMClass {entry['StartupWMClass']}"
    assert entry["Icon"] == APP_ID, f"Icon {entry['Icon']}"
    assert component.findtext("id") == APP_ID, f"metainfo id {component.findtext('id')}"
    assert component.findtext("launchable") == os.path.basename(DESKTOP), component.findtext("launchable")
    assert "Game" in entry["Categories"].split(";") and "BoardGame" in entry["Categories"].split(";"), entry
    for tool, args in (("desktop-file-validate", [DESKTOP]), ("appstreamcli", ["validate", "--no-net", METAINFO])):
        if tool in missing:
            continue
        result = subprocess.run([tool, *args], capture_output=True, text=True)
        assert result.returncode == 0, f"{tool}: {result.stdout}{result.stderr}"
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        return SKIP
    return 0


def plain(roff):
    """The words of a manual page without its markup."""
    text = re.sub(r"^\.\\\".*$", "", roff, flags=re.MULTILINE)
    text = re.sub(r"^\.[A-Za-z]+ ?", "", text, flags=re.MULTILINE)
    text = re.sub(r"\\f[BIRP]", "", text).replace("\\-", "-").replace('"', "")
    return " ".join(text.split())


def uci_reports(brelo_uci):
    """What the program says it understands: its arguments, its commands and
    every engine's options."""
    usage = subprocess.run([brelo_uci, "--help"], capture_output=True, text=True, check=True).stdout
    names = set(re.findall(r"(--?[a-z]+)\b", usage))
    engines = re.findall(r"^\s+([a-z]+)\s+engine \d+", usage, re.MULTILINE)
    assert engines, "--help lists no engines: " + usage
    names |= set(engines)
    for engine in engines:
        answer = subprocess.run([brelo_uci, "--engine", engine], input="uci\nhelp\nquit\n", capture_output=True,
                                text=True, timeout=60, check=True).stdout
        names |= set(re.findall(r"^option name (.+?) type ", answer, re.MULTILINE))
        commands = re.search(r"^info string commands: (.*)$", answer, re.MULTILINE)
        assert commands, "no answer to help: " + answer
        names |= set(re.findall(r"[a-z]+", commands.group(1))) - {"also"}
    return names


def check_manual_pages(_, brelo_uci):
    if shutil.which("man") is None:
        print("skipped: man is not installed")
        return SKIP
    for page in PAGES:
        result = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", page], capture_output=True, text=True,
                                env=dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80"))
        assert result.returncode == 0 and not result.stderr, f"{os.path.basename(page)}: {result.stderr}"
    text = plain(read(PAGES[1]))
    mentioned = lambda name: re.search(r"(?<![\w-])" + re.escape(name) + r"(?![\w-])", text)
    missing = sorted(n for n in uci_reports(brelo_uci) if not mentioned(n))
    assert not missing, "brelo-uci.6 does not mention: " + ", ".join(missing)
    return 0


CHECKS = {"versions": check_versions, "validators": check_validators, "manual_pages": check_manual_pages}


def main():
    check, version, brelo_uci = sys.argv[1:4]
    try:
        code = CHECKS[check](version, brelo_uci) or 0
    except AssertionError as failure:
        print("FAIL:", failure, file=sys.stderr)
        return 1
    if code == 0:
        print("ok")
    return code


if __name__ == "__main__":
    sys.exit(main())
