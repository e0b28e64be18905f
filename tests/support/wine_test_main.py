"""The frame of each test that runs the build's programs under Wine in a
private X server: skipped (77) without the tools it needs, its checks in a
work folder of its own, a failure told with the output of each game it
started, and the games, Wine and the X server ended and the folder removed
however it goes."""

import os
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
TOOLS = ("Xvfb", "xdotool", "import", "convert")


def run_wine_test(prefix, make_wine, wine_program, checks, cleanup=None):
    """Runs `checks(wine, games)` with `make_wine(work)`; the games it
    appends to `games` are ended at the end. `cleanup(wine)` runs first,
    while Wine still does. Returns the test's exit code."""
    for tool in TOOLS:
        if shutil.which(tool) is None:
            print(f"skipped: {tool} is not installed")
            return SKIP
    if not os.path.exists(wine_program):
        print("skipped: wine64 is not installed")
        return SKIP
    work = tempfile.mkdtemp(prefix=prefix)
    wine = make_wine(work)
    games = []
    try:
        checks(wine, games)
    except (AssertionError, subprocess.SubprocessError) as failure:
        print("FAIL:", failure, file=sys.stderr)
        for game in games:
            print(f"--- {os.path.basename(game.log_path)}:\n{game.output()[-2000:]}", file=sys.stderr)
        return 1
    finally:
        try:
            if cleanup:
                cleanup(wine)
        finally:
            for game in games:
                game.kill()
            wine.stop()
            shutil.rmtree(work, ignore_errors=True)
    print("ok")
    return 0
