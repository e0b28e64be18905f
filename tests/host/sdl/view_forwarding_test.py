#!/usr/bin/env python3
"""The View button's address reaches the page through the desktop's real opener.

Runs Debian's xdg-open as the game does, under each desktop setting it tells
apart, with a fake browser that notes what it is given. Headless Chromium
then opens what the fake browser got and must show the game's moves.

Arguments: the build's bin folder, the open_address helper.
Exits 77 (skipped) when xdg-open or chromium is missing, unless
BRELO_REQUIRE_BROWSER is 1; then that is a failure.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

SKIP = 77
RECORD = "e2e4_c7c5_g1f3_"
SANS = ["e4", "c5", "Nf3"]

FAKE_BROWSER = """#!/bin/sh
for a in "$@"; do printf '%s\\n' "$a" >> "$BRELO_TEST_BROWSED"; done
"""
# Stand-ins for openers of desktops that are not installed here. Both hand a
# local file to the default browser as a path, as the file manager and KDE's
# opener do for local files; other addresses go as they are.
FAKE_PCMANFM = """#!/bin/sh
[ "$1" = --help ] && exit 0
exec fakebrowser "$1"
"""
FAKE_KDE_OPEN = """#!/bin/sh
case "$1" in
  file://*) path=${1#file://}; exec fakebrowser "${path%%\\?*}" ;;
  *) exec fakebrowser "$1" ;;
esac
"""
DESKTOP_ENTRY = """[Desktop Entry]
Type=Application
Name=Fake browser
Exec=fakebrowser %u
MimeType=text/html;x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/file;
"""
HANDLERS = ["text/html", "x-scheme-handler/http", "x-scheme-handler/https", "x-scheme-handler/file"]

# What xdg-open looks at to pick its branch; each branch calls a different tool.
DESKTOPS = [
    ("no desktop", {}),
    ("GNOME (gio)", {"XDG_CURRENT_DESKTOP": "GNOME"}),
    ("XFCE (gio, without exo-open)", {"XDG_CURRENT_DESKTOP": "XFCE"}),
    ("KDE (kde-open5)", {"XDG_CURRENT_DESKTOP": "KDE", "KDE_SESSION_VERSION": "5"}),
    ("LXDE (pcmanfm)", {"XDG_CURRENT_DESKTOP": "LXDE"}),
]


def write(path, text, mode=0o644):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, mode)


def moves_shown(chromium, target, work):
    """The SAN list the view page shows once Chromium has followed `target`."""
    args = [chromium, "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--user-data-dir=" + os.path.join(work, "chromium"),
            "--virtual-time-budget=5000", "--dump-dom", target]
    if os.getuid() == 0:
        args.insert(1, "--no-sandbox")
    dom = subprocess.run(args, capture_output=True, text=True, timeout=60).stdout
    return re.findall(r'<button[^>]*class="mv[^"]*"[^>]*>([^<]*)<', dom)


def main():
    bin_dir, open_address = sys.argv[1], sys.argv[2]
    required = os.environ.get("BRELO_REQUIRE_BROWSER") == "1"
    xdg_open, chromium = shutil.which("xdg-open"), shutil.which("chromium")
    if not xdg_open or not chromium:
        missing = "xdg-open (xdg-utils)" if not xdg_open else "chromium"
        print(("FAIL: " if required else "skipped: ") + missing + " is not installed")
        return 1 if required else SKIP

    work = tempfile.mkdtemp()
    try:
        tools = os.path.join(work, "bin")
        write(os.path.join(tools, "fakebrowser"), FAKE_BROWSER, 0o755)
        write(os.path.join(tools, "pcmanfm"), FAKE_PCMANFM, 0o755)
        write(os.path.join(tools, "kde-open5"), FAKE_KDE_OPEN, 0o755)
        data = os.path.join(work, "share")
        write(os.path.join(data, "applications", "fakebrowser.desktop"), DESKTOP_ENTRY)
        config = os.path.join(work, "config")
        write(os.path.join(config, "mimeapps.list"),
              "[Default Applications]\n" + "".join(h + "=fakebrowser.desktop\n" for h in HANDLERS))
        browsed = os.path.join(work, "browsed.txt")
        # A clean environment: only the private folders, no session bus, and
        # a display name that has no server, so nothing real is opened.
        base = {"PATH": tools + os.pathsep + os.path.dirname(xdg_open) + os.pathsep + "/usr/bin:/bin",
                "HOME": os.path.join(work, "home"), "DISPLAY": ":97531", "XDG_DATA_HOME": data,
                "XDG_DATA_DIRS": data, "XDG_CONFIG_HOME": config, "XDG_CACHE_HOME": os.path.join(work, "cache"),
                "DBUS_SESSION_BUS_ADDRESS": "disabled:", "BRELO_TEST_BROWSED": browsed}
        for key in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            if key in os.environ:
                base[key] = os.environ[key]

        page = os.path.realpath(os.path.join(bin_dir, "data", "assets", "web", "view.html"))
        view = "file://" + urllib.parse.quote(page) + "?m=" + RECORD
        web = "https://example.org/view?m=" + RECORD
        failures = []
        for name, settings in DESKTOPS:
            for address, follow in ((view, True), (web, False)):
                if os.path.exists(browsed):
                    os.remove(browsed)
                run = subprocess.run([open_address, address], env=dict(base, **settings), capture_output=True,
                                     text=True, timeout=60)
                got = open(browsed).read().splitlines() if os.path.exists(browsed) else []
                if run.returncode != 0 or len(got) != 1:
                    failures.append(f"{name}, {address}: exit {run.returncode}, browser got {got}\n{run.stderr}")
                    continue
                if not follow:
                    if got[0] != address:
                        failures.append(f"{name}: a web address changed on the way: {got[0]}")
                    continue
                shown = moves_shown(chromium, got[0], work)
                if shown != SANS:
                    failures.append(f"{name}: the browser got {got[0]} and shows the moves {shown}, not {SANS}")
        for failure in failures:
            print("FAIL:", failure, file=sys.stderr)
        if failures:
            return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
