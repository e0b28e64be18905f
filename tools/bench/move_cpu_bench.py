#!/usr/bin/env python3
"""The window thread's CPU for one move cycle: the player's move and the
engine's answer, clicked in a real window under a private Xvfb.

For each host, renderer, window size and game length: the game resumes a
kept game of that many half-moves (knights going out and back and pawns
stepping on, see kept_games.py: a game in play), the player is White, engine 1 at level 5
(depth 2) answers. Each cycle clicks a move (a legal one, from brelo_uci at
depth 1 on the game's moves so far), waits for the answer and for the
window to settle, and reads the CPU time of the thread that owns the window
from /proc/<pid>/task/<tid>/stat (whole clock ticks) and schedstat
(nanoseconds). Prints the median over the cycles, and the mean of the tick
counts (their total over the cycles), as the ticks are coarse.

  move_cpu_bench.py [--linux build/bin] [--windows build-windows/bin]
                    [--sizes 1280x720,2560x1440] [--renderers software,opengl]
                    [--plies 40,400] [--cycles 10] [--no-linux] [--no-windows]

2560 x 1440 is the 1280 x 720 layout at twice the pixels: GDK_SCALE=2 for the
Linux host, 192 DPI for the Windows one. The renderer is chosen through
SDL_RENDER_DRIVER (Linux host only); software with
SDL_FRAMEBUFFER_ACCELERATION=0, the host's own choice where the X server has
no direct rendering. The Windows program runs under wine64 in a private prefix.
"""

import argparse
import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import kept_games

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
SQ = 87  # the square of the 1280 x 720 layout, in logical pixels
TITLE = "^Brelo Chess$"


def kept_game(moves):
    return ("brelo-chess-game 1\nhuman white\nengine zaz\nlevel 5\nmoves " + " ".join(moves) + "\n")


def read_moves(path):
    try:
        with open(path) as f:
            for line in f:
                if line.startswith("moves"):
                    return line.split()[1:]
    except FileNotFoundError:
        pass
    return None


def square_centre(name, scale):
    file, rank = ord(name[0]) - ord("a"), int(name[1]) - 1
    return int((10 + file * SQ + SQ / 2) * scale), int((10 + (7 - rank) * SQ + SQ / 2) * scale)


def thread_cpu(pid, tid):
    """(clock ticks of user and system time, nanoseconds on a processor)."""
    with open(f"/proc/{pid}/task/{tid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])
    with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
        nanoseconds = int(f.read().split()[0])
    return ticks, nanoseconds


def wait_until(what, check, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = check()
        if value:
            return value
        time.sleep(0.02)
    raise RuntimeError("timed out waiting for " + what)


class Mover:
    """A legal move for the side to move, from engine 1 at depth 1."""

    def __init__(self, uci):
        self.process = subprocess.Popen([uci, "--engine", "zaz"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True)
        self.send("uci")
        self.expect("uciok")

    def send(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def expect(self, start):
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("brelo_uci ended")
            if line.startswith(start):
                return line

    def move(self, moves):
        self.send("position startpos moves " + " ".join(moves))
        self.send("go depth 1")
        return self.expect("bestmove").split()[1]

    def close(self):
        self.send("quit")
        self.process.wait(timeout=10)


class Xvfb:
    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "2600x1600x24",
                                         "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            self.display = ":" + pipe.readline().strip()
        os.environ["DISPLAY"] = self.display

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


class LinuxHost:
    def __init__(self, bin_dir, work):
        self.program = os.path.join(os.path.abspath(bin_dir), "brelo_chess")
        self.work = work

    def prepare(self, moves):
        self.state = os.path.join(self.work, "state")
        shutil.rmtree(self.state, ignore_errors=True)
        os.makedirs(os.path.join(self.state, "brelo-chess"))
        self.kept = os.path.join(self.state, "brelo-chess", "game.txt")
        with open(self.kept, "w") as f:
            f.write(kept_game(moves))

    def start(self, renderer, scale):
        env = dict(os.environ, XDG_STATE_HOME=self.state, XDG_CACHE_HOME=os.path.join(self.work, "cache"),
                   SDL_RENDER_DRIVER=renderer, GDK_SCALE=str(scale))
        if renderer == "software":
            # Drawn on the window's own surface, as the host draws where it
            # picks this renderer itself, not uploaded into a GL texture.
            env["SDL_FRAMEBUFFER_ACCELERATION"] = "0"
        self.process = subprocess.Popen([self.program], cwd=self.work, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        # The window is SDL's, on the program's first thread.
        return self.process.pid, self.process.pid

    def stop(self):
        self.process.kill()
        self.process.wait()


class WindowsHost:
    def __init__(self, bin_dir, work):
        self.program = os.path.join(os.path.abspath(bin_dir), "brelo_chess.exe")
        self.wine = shutil.which("wine64") or "/usr/lib/wine/wine64"
        self.server = shutil.which("wineserver") or "/usr/lib/wine/wineserver"
        self.env = dict(os.environ, WINEDEBUG="-all", WINEARCH="win64", WINEDLLOVERRIDES="mscoree,mshtml=",
                        WINEPREFIX=os.path.join(work, "wine-prefix"))
        self.work = work
        subprocess.run([self.wine, "cmd", "/c", "exit"], env=self.env, capture_output=True, timeout=300)

    def reg(self, dpi):
        subprocess.run([self.wine, "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                        "/d", str(dpi), "/f"], env=self.env, capture_output=True, check=True)
        subprocess.run([self.server, "-w"], env=self.env, capture_output=True, timeout=60)

    def prepare(self, moves):
        users = glob.glob(os.path.join(self.env["WINEPREFIX"], "drive_c", "users", "*", "AppData", "Local"))
        local = [u for u in users if not u.split(os.sep)[-3] == "Public"][0]
        folder = os.path.join(local, "Brelo Chess")
        os.makedirs(folder, exist_ok=True)
        self.kept = os.path.join(folder, "game.txt")
        with open(self.kept, "w") as f:
            f.write(kept_game(moves))

    def start(self, renderer, scale):
        self.reg(96 * scale)
        self.process = subprocess.Popen([self.wine, self.program], cwd=self.work, env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Wine runs the program's main thread, which owns the window, on the
        # process's first thread.
        return self.process.pid, self.process.pid

    def stop(self):
        self.process.kill()
        self.process.wait()
        subprocess.run([self.server, "-k"], env=self.env, capture_output=True)
        subprocess.run([self.server, "-w"], env=self.env, capture_output=True, timeout=60)


def find_window(process):
    def find():
        if process.poll() is not None:
            raise RuntimeError("the game ended early")
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE], capture_output=True,
                             text=True).stdout.split()
        return out[0] if out else None
    return wait_until("the window", find, 60)


def click(window, point):
    subprocess.run(["xdotool", "mousemove", "--window", window, str(point[0]), str(point[1]), "click", "1"],
                   check=True)


def settle(pid, tid, quiet=0.5, seconds=30):
    """Waits until the thread has run for no more than a millisecond over
    `quiet` seconds."""
    deadline = time.monotonic() + seconds
    last = thread_cpu(pid, tid)[1]
    while time.monotonic() < deadline:
        time.sleep(quiet)
        now = thread_cpu(pid, tid)[1]
        if now - last < 1_000_000:
            return
        last = now
    raise RuntimeError("the window thread never settled")


def measure(host, mover, renderer, scale, plies, cycles):
    moves = kept_games.moves(plies)
    host.prepare(moves)
    pid, tid = host.start(renderer, scale)
    try:
        window = find_window(host.process)
        wait_until("the kept game", lambda: read_moves(host.kept) is not None, 10)
        settle(pid, tid, quiet=1.0)
        ticks, nanos = [], []
        for _ in range(cycles):
            played = read_moves(host.kept)
            move = mover.move(played)
            before = thread_cpu(pid, tid)
            click(window, square_centre(move[0:2], scale))
            time.sleep(0.1)
            click(window, square_centre(move[2:4], scale))
            if len(move) == 5:
                time.sleep(0.1)
                click(window, square_centre(move[2:4], scale))  # the queen, over its square
            wait_until("the engine's answer", lambda: len(read_moves(host.kept) or []) >= len(played) + 2, 60)
            settle(pid, tid)
            after = thread_cpu(pid, tid)
            ticks.append((after[0] - before[0]) / CLOCK_TICKS)
            nanos.append((after[1] - before[1]) / 1e9)
        return ticks, nanos
    finally:
        host.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--linux", default=os.path.join(ROOT, "build", "bin"))
    parser.add_argument("--windows", default=os.path.join(ROOT, "build-windows", "bin"))
    parser.add_argument("--no-linux", action="store_true")
    parser.add_argument("--no-windows", action="store_true")
    parser.add_argument("--sizes", default="1280x720,2560x1440")
    parser.add_argument("--renderers", default="software,opengl")
    parser.add_argument("--plies", default="40,400")
    parser.add_argument("--cycles", type=int, default=10)
    args = parser.parse_args()

    sizes = []
    for size in args.sizes.split(","):
        width, height = map(int, size.split("x"))
        if (width, height) not in ((1280, 720), (2560, 1440)):
            parser.error("sizes are 1280x720 and 2560x1440")
        sizes.append((size, width // 1280))
    plies = [int(p) for p in args.plies.split(",")]
    if any(p % 2 for p in plies):
        parser.error("--plies: even numbers, so that White is to move")

    work = tempfile.mkdtemp(prefix="brelo-move-bench-")
    xvfb = Xvfb()
    uci = os.path.join(os.path.abspath(args.linux), "brelo_uci")
    mover = Mover(uci)
    runs = []
    if not args.no_linux and os.path.exists(os.path.join(args.linux, "brelo_chess")):
        host = LinuxHost(args.linux, work)
        runs += [("linux " + r, host, r) for r in args.renderers.split(",")]
    if not args.no_windows and os.path.exists(os.path.join(args.windows, "brelo_chess.exe")):
        runs.append(("windows (Wine)", WindowsHost(args.windows, work), None))
    print(f"window thread CPU per move cycle, {args.cycles} cycles (median, range; ticks of "
          f"{1000 // CLOCK_TICKS} ms: median, mean)", flush=True)
    try:
        for label, host, renderer in runs:
            for size, scale in sizes:
                for count in plies:
                    try:
                        ticks, nanos = measure(host, mover, renderer, scale, count, args.cycles)
                    except RuntimeError as error:
                        print(f"  {label:16} {size:9} {count:3} half-moves: {error}", flush=True)
                        continue
                    print(f"  {label:16} {size:9} {count:3} half-moves: {statistics.median(nanos) * 1000:6.1f} ms "
                          f"({min(nanos) * 1000:.1f}-{max(nanos) * 1000:.1f})   stat {statistics.median(ticks) * 1000:4.0f}"
                          f" ms, mean {statistics.mean(ticks) * 1000:5.1f} ms", flush=True)
    finally:
        mover.close()
        xvfb.stop()
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
