#!/usr/bin/env python3
"""Start-up benchmark of the desktop hosts under a private X server.

For each host it starts the program several times and measures the time
from start until its window is visible (both hosts show the window only
once the first frame is drawn), and the resident memory once the board
with its images has been on the screen for two seconds (VmRSS; VmHWM is
the peak).

Usage: startup_bench.py [--linux build/bin] [--windows build-windows/bin] [--runs N]
The Windows program runs under wine64 in the prefix build-windows/wine-prefix.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def start_x():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "2560x1600x24", "-nolisten",
                             "tcp", "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        os.environ["DISPLAY"] = ":" + pipe.readline().strip()
    return xvfb


def visible():
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Brelo Chess$"], capture_output=True,
                         text=True).stdout
    return bool(out.split())


def memory(pid):
    values = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                values[key] = int(rest.split()[0]) / 1024
    return values


def one_run(command, env, work):
    started = time.perf_counter()
    process = subprocess.Popen(command, env=env, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        while not visible():
            if process.poll() is not None:
                raise RuntimeError(f"{command[-1]} ended with {process.returncode}")
            if time.perf_counter() - started > 60:
                raise RuntimeError("no window after 60 s")
            time.sleep(0.005)
        first_frame = time.perf_counter() - started
        time.sleep(2)
        return first_frame, memory(process.pid)
    finally:
        process.kill()
        process.wait()


def bench(name, command, env, runs, work, after=None):
    times, rss, hwm = [], [], []
    for _ in range(runs):
        first_frame, mem = one_run(command, env, work)
        times.append(first_frame)
        rss.append(mem["VmRSS"])
        hwm.append(mem["VmHWM"])
        if after:
            after()
    print(f"{name:8} first frame {statistics.median(times) * 1000:7.0f} ms (min {min(times) * 1000:.0f}, "
          f"max {max(times) * 1000:.0f})   resident {statistics.median(rss):6.1f} MiB (peak {max(hwm):.1f} MiB)"
          f"   {runs} runs")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--linux", default=os.path.join(ROOT, "build", "bin"))
    parser.add_argument("--windows", default=os.path.join(ROOT, "build-windows", "bin"))
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    xvfb = start_x()
    work = tempfile.mkdtemp(prefix="brelo-bench-")
    try:
        if os.path.exists(os.path.join(args.linux, "brelo_chess")):
            bench("linux", [os.path.join(args.linux, "brelo_chess")], dict(os.environ), args.runs, work)
        exe = os.path.join(args.windows, "brelo_chess.exe")
        if os.path.exists(exe):
            wine = shutil.which("wine64") or "/usr/lib/wine/wine64"
            server = shutil.which("wineserver") or "/usr/lib/wine/wineserver"
            env = dict(os.environ, WINEDEBUG="-all", WINEARCH="win64", WINEDLLOVERRIDES="mscoree,mshtml=",
                       WINEPREFIX=os.environ.get("WINEPREFIX", os.path.join(args.windows, "..", "wine-prefix")))
            # A warm Wine server, as for a user who has run a Windows program
            # before; the first start of a prefix is not the program's cost.
            subprocess.run([wine, "cmd", "/c", "exit"], env=env, capture_output=True)
            bench("windows", [wine, exe], env, args.runs, work)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
