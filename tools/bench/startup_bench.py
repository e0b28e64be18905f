#!/usr/bin/env python3
"""Start-up, memory and idle benchmark of the desktop hosts, beside GNOME Chess.

For each program, in the same run and on the same X server:
- window mapped: the time from start until its window is mapped, median of
  the runs (both hosts map the window once their first frame, the squares,
  is drawn); for the Linux host also until the board is on the screen with
  its pieces, for a new game and for a kept game of 0 and of 300
  half-moves, each with a state folder of its own;
- resident memory two seconds after the window shows (VmRSS; VmHWM is the
  peak);
- idle, for both hosts: once the game has settled, over --idle-seconds
  (60 by default) of a game that nobody touches, the process's wake-ups a
  second (voluntary and involuntary context switches of all its threads)
  and its CPU time in % of one core.

GNOME Chess (the Debian package gnome-chess) is measured the same way when
it is installed, as a peer to compare with, cold (a cache folder of its own
for each run, so its shader cache starts empty) and warm (one cache folder,
after a start that filled it); --no-peer leaves it out. Its board is on the
screen once the pixels inside its board's frame are those of its settled
picture (taken three seconds after the start that warms its cache).

Every program runs pinned to the cores this script may run on (taskset
-c 12,13 python3 startup_bench.py pins them all).

Usage: startup_bench.py [DISPLAY] [--linux build/bin] [--windows build-windows/bin]
                        [--runs N] [--idle-seconds S] [--no-peer]
DISPLAY (for example :99) is the X server to use; without it a private
Xvfb is started. The Windows program runs under wine64 in the prefix
build-windows/wine-prefix.
"""

import argparse
import ctypes
import ctypes.util
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import kept_games

# Each program on the cores this script runs on, not the machine's.
PIN = ["taskset", "-c", ",".join(str(core) for core in sorted(os.sched_getaffinity(0)))]
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
Z_PIXMAP = 2
# Colours of the board's squares: a piece on e7 hides the dark square's.
DARK = 0x643D2B


def start_x():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "2560x1600x24", "-nolisten",
                             "tcp", "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        os.environ["DISPLAY"] = ":" + pipe.readline().strip()
    return xvfb


class Xlib:
    """The few Xlib calls the benchmark needs, through ctypes: it hears each
    top-level window as it is mapped and reads pixels of it."""

    def __init__(self):
        lib = ctypes.CDLL(ctypes.util.find_library("X11"))
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        lib.XFlush.argtypes = [ctypes.c_void_p]
        lib.XPending.argtypes = [ctypes.c_void_p]
        lib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        lib.XConnectionNumber.argtypes = [ctypes.c_void_p]
        lib.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
        lib.XGetImage.restype = ctypes.c_void_p
        lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        lib.XGetPixel.restype = ctypes.c_ulong
        lib.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        lib.XDestroyImage.argtypes = [ctypes.c_void_p]
        lib.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + \
            [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
        lib.XSetErrorHandler.argtypes = [ctypes.c_void_p]
        self.lib = lib
        # A window that goes away while it is read is no reason to stop.
        self._ignore = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        lib.XSetErrorHandler(ctypes.cast(self._ignore, ctypes.c_void_p))
        self.display = lib.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("cannot open the display " + os.environ.get("DISPLAY", ""))
        lib.XSelectInput(self.display, lib.XDefaultRootWindow(self.display), SUBSTRUCTURE_NOTIFY_MASK)
        lib.XFlush(self.display)
        self.event = ctypes.create_string_buffer(192)

    def name(self, window):
        text = ctypes.c_char_p()
        if not self.lib.XFetchName(self.display, window, ctypes.byref(text)) or not text.value:
            return None
        return text.value.decode("utf-8", "replace")

    def drain(self):
        while self.lib.XPending(self.display):
            self.lib.XNextEvent(self.display, self.event)

    def wait_map(self, names, process, seconds=60):
        """The first window named one of `names` (None: any) mapped from now on,
        and when."""
        deadline = time.perf_counter() + seconds
        fd = self.lib.XConnectionNumber(self.display)
        while time.perf_counter() < deadline:
            while self.lib.XPending(self.display):
                self.lib.XNextEvent(self.display, self.event)
                if int.from_bytes(self.event.raw[0:4], "little") != MAP_NOTIFY:
                    continue
                at = time.perf_counter()
                window = int.from_bytes(self.event.raw[40:48], "little")
                if names is None or self.name(window) in names:
                    return window, at
            if process.poll() is not None:
                raise RuntimeError(f"{process.args[-1]} ended with {process.returncode}")
            select.select([fd], [], [], 0.005)
        raise RuntimeError(f"no window {names} after {seconds} s")

    def size(self, window):
        root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        width, height, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        if not self.lib.XGetGeometry(self.display, window, ctypes.byref(root), ctypes.byref(x), ctypes.byref(y),
                                     ctypes.byref(width), ctypes.byref(height), ctypes.byref(border),
                                     ctypes.byref(depth)):
            return None
        return width.value, height.value

    def picture(self, window, box):
        """The pixels of `box` (x, y, width, height) of the window, 32 bits
        each, row by row; None while it cannot be read."""
        x, y, width, height = box
        image = self.lib.XGetImage(self.display, window, x, y, width, height, 0xFFFFFFFF, Z_PIXMAP)
        if not image:
            return None
        # XImage: data at 16, bytes_per_line at 44, bits_per_pixel at 48.
        data = ctypes.c_void_p.from_address(image + 16).value
        per_line = ctypes.c_int.from_address(image + 44).value
        bits = ctypes.c_int.from_address(image + 48).value
        raw = ctypes.string_at(data, per_line * height) if bits == 32 else None
        self.lib.XDestroyImage(image)
        if raw is None:
            return None
        return b"".join(raw[row * per_line:row * per_line + width * 4] for row in range(height))

    def piece_on_e7(self, window, square_sizes=range(80, 91)):
        """A piece hides the middle of the dark square e7 at some square size
        of the 1280 x 720 layout."""
        for sq in square_sizes:
            x, y = int(10 + 4.5 * sq), int(10 + 1.5 * sq)
            image = self.lib.XGetImage(self.display, window, x, y, 1, 1, 0xFFFFFFFF, Z_PIXMAP)
            if not image:
                return False
            pixel = self.lib.XGetPixel(image, 0, 0) & 0xFFFFFF
            self.lib.XDestroyImage(image)
            if pixel != DARK:
                # The square is there: its corner has the square's colour.
                corner = self.lib.XGetImage(self.display, window, int(10 + 4 * sq + 2), int(10 + sq + 2), 1, 1,
                                            0xFFFFFFFF, Z_PIXMAP)
                if corner:
                    square = self.lib.XGetPixel(corner, 0, 0) & 0xFFFFFF
                    self.lib.XDestroyImage(corner)
                    if square == DARK:
                        return True
        return False


class PeerBoard:
    """GNOME Chess's board as it settles: the box inside the frame around its
    squares (the frame's colour on long rows and columns) and its pixels."""

    FRAME = 0x2E3436

    def __init__(self, x, window):
        width, height = x.size(window)
        whole = x.picture(window, (0, 0, width, height))
        if whole is None:
            raise RuntimeError("GNOME Chess's window cannot be read")
        frame = self.FRAME.to_bytes(3, "little")
        rows, columns = [0] * height, [0] * width
        for row in range(height):
            line = whole[row * width * 4:(row + 1) * width * 4]
            for column in range(width):
                if line[column * 4:column * 4 + 3] == frame:
                    rows[row] += 1
                    columns[column] += 1
        long_rows = [r for r in range(height) if rows[r] > width // 4]
        long_columns = [c for c in range(width) if columns[c] > height // 4]
        if not long_rows or not long_columns:
            raise RuntimeError("no board frame in GNOME Chess's window")
        self.box = (long_columns[0], long_rows[0], long_columns[-1] + 1 - long_columns[0],
                    long_rows[-1] + 1 - long_rows[0])
        self.pixels = x.picture(window, self.box)

    def shown(self, x, window):
        return x.picture(window, self.box) == self.pixels


def memory(pid):
    values = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                values[key] = int(rest.split()[0]) / 1024
    return values


def activity(pid):
    """(context switches of all threads, CPU seconds) of a process so far."""
    switches = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return switches, (int(fields[11]) + int(fields[12])) / CLOCK_TICKS


class Program:
    def __init__(self, label, command, names, env, board=None, prepare=None):
        # board(x, window): whether the board is on the screen with its pieces
        self.label, self.command, self.names, self.env, self.board = label, command, names, env, board
        self.prepare = prepare  # run before each start, out of its time

    def start(self, work):
        if self.prepare:
            self.prepare()
        started = time.perf_counter()
        process = subprocess.Popen(PIN + self.command, env=self.env, cwd=work, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        return process, started


def kept_game(state, plies):
    """A state folder whose kept game has `plies` half-moves (a game in
    play, see kept_games.py), written anew before each start."""
    def write():
        folder = os.path.join(state, "brelo-chess")
        shutil.rmtree(state, ignore_errors=True)
        os.makedirs(folder)
        moves = " ".join(kept_games.moves(plies))
        with open(os.path.join(folder, "game.txt"), "w") as f:
            f.write(f"brelo-chess-game 1\nhuman white\nengine zaz\nmoves {moves}\n")
    return write


def stop(process):
    process.kill()
    process.wait()


def measure_start(x, program, runs, work):
    frames, pieces, rss, hwm = [], [], [], []
    for _ in range(runs):
        x.drain()
        process, started = program.start(work)
        try:
            window, mapped = x.wait_map(program.names, process)
            frames.append(mapped - started)
            if program.board:
                deadline = time.perf_counter() + 10
                while not program.board(x, window) and time.perf_counter() < deadline:
                    time.sleep(0.001)
                pieces.append(time.perf_counter() - started)
            time.sleep(2)
            mem = memory(process.pid)
            rss.append(mem["VmRSS"])
            hwm.append(mem["VmHWM"])
        finally:
            stop(process)
    return frames, pieces, rss, hwm


def peer_reference(x, program, work, settle=3):
    """Starts the peer once (which warms its cache) and reads its board."""
    x.drain()
    process, _ = program.start(work)
    try:
        window, _ = x.wait_map(program.names, process)
        time.sleep(settle)
        return PeerBoard(x, window)
    finally:
        stop(process)


def measure_idle(x, program, seconds, work, settle=3):
    x.drain()
    process, _ = program.start(work)
    try:
        x.wait_map(program.names, process)
        time.sleep(settle)
        switches, cpu = activity(process.pid)
        time.sleep(seconds)
        switches_after, cpu_after = activity(process.pid)
    finally:
        stop(process)
    return (switches_after - switches) / seconds, 100 * (cpu_after - cpu) / seconds


def ms(values):
    return f"{statistics.median(values) * 1000:5.0f} ms ({min(values) * 1000:.0f}-{max(values) * 1000:.0f})"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("display", nargs="?", help="X server to use, e.g. :99 (default: a private Xvfb)")
    parser.add_argument("--linux", default=os.path.join(ROOT, "build", "bin"))
    parser.add_argument("--windows", default=os.path.join(ROOT, "build-windows", "bin"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--idle-seconds", type=float, default=60)
    parser.add_argument("--no-peer", action="store_true", help="leave GNOME Chess out")
    args = parser.parse_args()

    xvfb = None
    if args.display:
        os.environ["DISPLAY"] = args.display
    else:
        xvfb = start_x()
    work = tempfile.mkdtemp(prefix="brelo-bench-")
    programs, idle = [], []
    on_e7 = lambda x, window: x.piece_on_e7(window)  # noqa: E731
    peer_board = []  # the peer's settled board, read before its runs
    peer_shown = lambda x, window: peer_board[0].shown(x, window)  # noqa: E731
    linux = os.path.join(os.path.abspath(args.linux), "brelo_chess")
    if os.path.exists(linux):
        for label, plies in (("linux new", None), ("linux kept 0", 0), ("linux kept 300", 300)):
            state = os.path.join(work, label.replace(" ", "-"))
            env = dict(os.environ, XDG_STATE_HOME=state, XDG_CACHE_HOME=os.path.join(work, "cache"))
            if plies is None:
                programs.append(Program(label, [linux, "--new"], {"Brelo Chess"}, env, board=on_e7))
            else:
                programs.append(Program(label, [linux], {"Brelo Chess"}, env, board=on_e7,
                                        prepare=kept_game(state, plies)))
        idle.append(programs[0])
    exe = os.path.join(os.path.abspath(args.windows), "brelo_chess.exe")
    wine = shutil.which("wine64") or "/usr/lib/wine/wine64"
    wine_env = None
    if os.path.exists(exe):
        wine_env = dict(os.environ, WINEDEBUG="-all", WINEARCH="win64", WINEDLLOVERRIDES="mscoree,mshtml=",
                        WINEPREFIX=os.environ.get("WINEPREFIX",
                                                  os.path.join(os.path.abspath(args.windows), "..", "wine-prefix")))
        programs.append(Program("windows", [wine, exe, "--new"], {"Brelo Chess"}, wine_env))
        idle.append(programs[-1])
    peer = shutil.which("gnome-chess") or shutil.which("gnome-chess", path="/usr/games")
    if peer and not args.no_peer:
        # GTK on the same X server, without a session bus or a desktop; its
        # title names the side to move, so any window it maps counts. Cold:
        # a new cache folder for each start; warm: one that a start filled.
        cold_cache = os.path.join(work, "peer-cold")
        cold_env = dict(os.environ, GDK_BACKEND="x11", XDG_CACHE_HOME=cold_cache)
        programs.append(Program("gnome-chess cold", [peer], None, cold_env, board=peer_shown,
                                prepare=lambda: shutil.rmtree(cold_cache, ignore_errors=True)))
        warm_env = dict(os.environ, GDK_BACKEND="x11", XDG_CACHE_HOME=os.path.join(work, "peer-warm"))
        programs.append(Program("gnome-chess warm", [peer], None, warm_env, board=peer_shown))
        warm_peer = programs[-1]
    else:
        warm_peer = None

    try:
        x = Xlib()
        if wine_env:
            # A warm Wine server, as for a user who has run a Windows program
            # before; the first start of a prefix is not the program's cost.
            subprocess.run([wine, "cmd", "/c", "exit"], env=wine_env, capture_output=True)
        if warm_peer:
            peer_board.append(peer_reference(x, warm_peer, work))
        results = {}
        for program in programs:
            results[program.label] = measure_start(x, program, args.runs, work)
        peers = {kind: statistics.median(results[f"gnome-chess {kind}"][1]) for kind in ("warm", "cold")
                 if results.get(f"gnome-chess {kind}")}
        print(f"start and memory, {args.runs} runs each (median, range), on cores {sorted(os.sched_getaffinity(0))}:")
        for program in programs:
            frames, pieces, rss, hwm = results[program.label]
            line = f"  {program.label:16} window mapped {ms(frames)}"
            if pieces:
                line += f", board on the screen {ms(pieces)}"
                if peers and not program.label.startswith("gnome-chess"):
                    line += " = " + ", ".join(f"{statistics.median(pieces) / value:.2f} x {kind}"
                                              for kind, value in peers.items()) + " GNOME Chess's"
            line += f"   resident {statistics.median(rss):6.1f} MiB (peak {max(hwm):.1f} MiB)"
            print(line, flush=True)
        print(f"idle over {args.idle_seconds:.0f} s:")
        for program in idle:
            wakeups, cpu = measure_idle(x, program, args.idle_seconds, work)
            print(f"  {program.label:16} {wakeups:6.2f} wake-ups/s   CPU {cpu:.3f} % of a core", flush=True)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
