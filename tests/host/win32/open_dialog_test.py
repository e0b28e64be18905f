#!/usr/bin/env python3
"""The common Open dialog under Wine in a private X server, shown from a
thread that is not the caller's, as the game shows it.

1. It opens in the given folder; a file typed into it and Open answer that
   file's full path, in UTF-8.
2. Closed from the other thread while it is up (the game ending), it goes
   and answers "cancelled".

Arguments: open_dialog_probe.exe.
"""

import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def main():
    probe = sys.argv[1]
    wine = shutil.which("wine64") or "/usr/lib/wine/wine64"
    # It makes the build's prefix first when there is none yet.
    wine_run = os.path.join(os.path.dirname(os.path.abspath(__file__)), "wine_run.sh")
    server = shutil.which("wineserver") or "/usr/lib/wine/wineserver"
    if not shutil.which("Xvfb") or not os.path.exists(wine):
        print("skipped: Xvfb or wine64 is not installed")
        return SKIP
    env = dict(os.environ, WINEDEBUG="-all", WINEARCH="win64", WINEDLLOVERRIDES="mscoree,mshtml=")
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                             "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        env["DISPLAY"] = ":" + pipe.readline().strip()
    work = tempfile.mkdtemp(prefix="brelo-dialog-")
    try:
        # A Wine server of an earlier test would keep its display.
        subprocess.run([server, "-k"], env=env, capture_output=True)
        games = os.path.join(work, "games")
        os.makedirs(games)
        name = "Partie gegen Gr\u00fcnfeld.pgn"
        with open(os.path.join(games, name), "w") as f:
            f.write("1. e4 e5 *\n")

        def probe_run(*args):
            result = subprocess.run([wine_run, probe, *args], env=env, capture_output=True, timeout=120)
            lines = [line for line in result.stdout.decode("utf-8", "replace").splitlines() if line]
            return lines

        lines = probe_run("open", windows_path(games), name)
        expected = "chosen " + windows_path(os.path.join(games, name))
        if lines != ["shown", expected]:
            raise AssertionError(f"open: expected {['shown', expected]}, got {lines}")

        lines = probe_run("close", windows_path(games))
        if lines != ["shown", "cancelled"]:
            raise AssertionError(f"close: expected ['shown', 'cancelled'], got {lines}")
        print("the dialog answered the chosen file and closed when asked")
        return 0
    finally:
        subprocess.run([server, "-k"], env=env, capture_output=True)
        xvfb.kill()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
