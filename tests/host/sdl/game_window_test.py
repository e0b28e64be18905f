#!/usr/bin/env python3
"""The game played in a real window under a private X server.

Clicks e2 then e4 where the layout puts them, and reads the result from
screenshots: the pawn left e2 and stands on e4, the status image changed,
engine 1 answered with a move. Then presses New game and checks that the
board turned. Every input waits until the game takes it: the console's
"Your move" after the last pause (a tap during a pause is dropped). With
--screenshot PATH it also saves the starting screen. With --engine3 it
selects engine 3 instead, which answers 1.e4 from its book with c7c5 and
2.a3 by its search. With --engine2 it selects engine 2, which answers 1.e4
from its list and 2.d4 by a search of about 4 s, its lamp lit meanwhile,
and engine 1 never answers in its place; with --ping the window also
answers a ping and an expose during that search.

Arguments: the build's bin folder, the window-closing helper.
"""

import argparse
import ctypes
import ctypes.util
import html
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
# Generous: a loaded 2-core machine runs several engines' searches at once.
WAIT = 60
WIDTH, HEIGHT = 1280, 720
# The layout of a 1280 x 720 window: squares of 87 pixels (the board keeps
# 10 px to the bottom edge as to the top), buttons in a column right of it.
SQ = 87
R = 1 - (7 - SQ / 10) / 18
LIGHT = (0xF0, 0xEF, 0xCA)
DARK = (0x64, 0x3D, 0x2B)
BACKGROUND = (0x2F, 0x3B, 0x40)
# The last move's squares.
TINT_LIGHT = (0xF3, 0xE1, 0x7A)
TINT_DARK = (0xAD, 0x86, 0x30)


def square_rect(name, human_white=True, sq=SQ):
    file, rank = ord(name[0]) - ord("a"), int(name[1]) - 1
    if not human_white:
        file, rank = 7 - file, 7 - rank
    left, top = 10 + file * sq, 10 + (7 - rank) * sq
    return left, top, left + sq, top + sq


def button_rect(slot):
    left, top = 8 * SQ + 4 * R, slot * SQ + 4 * R
    return left, top, left + 1.2 * SQ, top + 1.2 * SQ


def status_rect():
    left, top = 8 * SQ - 2 * R, 7 * SQ - 20 * R
    return left, top, min(left + 1.8 * SQ, WIDTH), min(top + 1.8 * SQ, HEIGHT)


def centre(rect):
    return int((rect[0] + rect[2]) / 2), int((rect[1] + rect[3]) / 2)


class Screen:
    """One screenshot of the window as RGB rows (or those rows, `raw`, read
    otherwise)."""

    def __init__(self, window, path=None, width=WIDTH, raw=None):
        if raw is None:
            png = subprocess.run(["import", "-window", window, "png:-"], check=True, capture_output=True).stdout
            if path:
                with open(path, "wb") as f:
                    f.write(png)
            raw = subprocess.run(["convert", "png:-", "-depth", "8", "rgb:-"], input=png, check=True,
                                 capture_output=True).stdout
        self.width = width
        self.height = len(raw) // (3 * width)
        self.raw = raw

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.raw[i:i + 3])

    def region(self, rect, inset=0):
        left, top, right, bottom = (int(v) for v in rect)
        return [self.pixel(x, y) for y in range(top + inset, min(bottom - inset, self.height))
                for x in range(left + inset, right - inset)]


# Straight from the X server, for what lasts a few frames.
Z_PIXMAP = 2


class XImage(ctypes.Structure):
    _fields_ = [(name, ctypes.c_int) for name in ("width", "height", "xoffset", "format")] + [
        ("data", ctypes.c_void_p)] + [(name, ctypes.c_int) for name in (
            "byte_order", "bitmap_unit", "bitmap_bit_order", "bitmap_pad", "depth", "bytes_per_line",
            "bits_per_pixel")]


class Pixels:
    """Reads a few pixels of a window straight from the X server, fast enough
    to catch a lamp that is lit for a few frames, and taps at once."""

    def __init__(self):
        lib = ctypes.CDLL(ctypes.util.find_library("X11"))
        lib.XOpenDisplay.restype = ctypes.c_void_p
        lib.XGetImage.restype = ctypes.c_void_p
        lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        lib.XGetPixel.restype = ctypes.c_ulong
        lib.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        lib.XDestroyImage.argtypes = [ctypes.c_void_p]
        lib.XDefaultRootWindow.restype = ctypes.c_ulong
        lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        lib.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                              ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                              ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]
        lib.XFlush.argtypes = [ctypes.c_void_p]
        xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
        xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                              ctypes.c_ulong]
        xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.lib, self.xtst = lib, xtst
        self.display = lib.XOpenDisplay(None)

    def tap(self, window, point):
        """Clicks at `point` of the window, as xdotool does, but without a
        helper to start: during a search that ends in seconds on a loaded
        machine, the tap must come at once."""
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        self.lib.XTranslateCoordinates(self.display, int(window), self.lib.XDefaultRootWindow(self.display),
                                       int(point[0]), int(point[1]), ctypes.byref(x), ctypes.byref(y),
                                       ctypes.byref(child))
        self.xtst.XTestFakeMotionEvent(self.display, -1, x.value, y.value, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.lib.XFlush(self.display)

    def screen(self, window, width=WIDTH, height=HEIGHT):
        """The whole window at once, for a state that lasts a few frames."""
        image = self.lib.XGetImage(self.display, int(window), 0, 0, width, height, 0xFFFFFFFF, Z_PIXMAP)
        if not image:
            raise AssertionError("cannot read the window")
        x = ctypes.cast(image, ctypes.POINTER(XImage)).contents
        line, depth = x.bytes_per_line, x.bits_per_pixel
        data = ctypes.string_at(x.data, line * height)
        self.lib.XDestroyImage(image)
        assert depth == 32 and x.byte_order == 0, f"pixels of {depth} bits, byte order {x.byte_order}"
        rows = b"".join(data[y * line:y * line + 4 * width] for y in range(height))
        raw = bytearray(3 * width * height)
        # Blue, green, red and a spare byte to red, green, blue.
        raw[0::3], raw[1::3], raw[2::3] = rows[2::4], rows[1::4], rows[0::4]
        return Screen(window, width=width, raw=bytes(raw))

    def brightness(self, window, rect):
        left, top, right, bottom = (int(v) for v in rect)
        image = self.lib.XGetImage(self.display, int(window), left, top, right - left, bottom - top, 0xFFFFFFFF,
                                   Z_PIXMAP)
        if not image:
            return 0
        total = 0
        for y in range(bottom - top):
            for x in range(right - left):
                p = self.lib.XGetPixel(image, x, y)
                total += ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)
        self.lib.XDestroyImage(image)
        return total / (3 * max(1, (right - left) * (bottom - top)))


def far(a, b, limit=40):
    return sum(abs(p - q) for p, q in zip(a, b)) > limit


def piece_pixels(screen, name, human_white=True, sq=SQ):
    """Pixels of the square that are not the square's own colour."""
    file, rank = ord(name[0]) - ord("a"), int(name[1]) - 1
    own, tint = (LIGHT, TINT_LIGHT) if (file + rank) % 2 else (DARK, TINT_DARK)
    return [p for p in screen.region(square_rect(name, human_white, sq), inset=6) if far(p, own) and far(p, tint)]


def has_piece(screen, name, human_white=True, sq=SQ):
    return len(piece_pixels(screen, name, human_white, sq)) > 200 * (sq / SQ) ** 2


def board_drawn_at(screen, sq, human_white):
    """Every square's top-right corner (clear of the coordinates) shows that
    square's colour, or its last-move tint, at this square size."""
    for file in "abcdefgh":
        for rank in "12345678":
            _, top, right, _ = square_rect(file + rank, human_white, sq)
            light = (ord(file) - ord("a") + int(rank) - 1) % 2
            own, tint = (LIGHT, TINT_LIGHT) if light else (DARK, TINT_DARK)
            at = screen.pixel(int(right) - 4, int(top) + 3)
            if far(at, own, 12) and far(at, tint, 12):
                return False
    return True


def button_row_below(screen, sq):
    """The New button's tile under the board, where the background was."""
    r = 1 - (7 - sq / 10) / 18
    tile = screen.region((4 * r, 8 * sq + 4 * r, 4 * r + 1.2 * sq, 8 * sq + 4 * r + 1.2 * sq), inset=10)
    return sum(1 for p in tile if far(p, BACKGROUND)) > len(tile) // 2


def brightness(pixels):
    return sum(sum(p) for p in pixels) / (3 * max(1, len(pixels)))


def all_images(shot, ready):
    """A check that passes once `ready` passes and the screen has stopped
    changing: the images arrive in any order, the status and lamps may come
    after the pieces."""
    last = [None]

    def check():
        s = ready()
        if s is None:
            return None
        same = last[0] is not None and s.raw == last[0].raw
        last[0] = s
        return s if same else None
    return check


def wait_until(what, check, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        result = check()
        if result:
            return result
        time.sleep(0.2)
    raise AssertionError("timed out waiting for " + what)


def wait_line(lines, what, pattern, after=0, seconds=WAIT):
    """The last of the console's lines past the first `after` that matches
    `pattern`; `lines` reads them."""
    def found():
        matching = [l for l in (l.rstrip("\r") for l in lines()[after:]) if re.search(pattern, l)]
        return matching[-1] if matching else None
    return wait_until(what, found, seconds)


def wait_your_move(lines, after, what, seconds=WAIT):
    """Waits until the game says, past line `after`, that the board takes a
    move again: the move, pause, lamp or think before it is over."""
    return wait_line(lines, what, r"^Your move$", after, seconds)


def kept_fields(text):
    """The kept game's fields, the moves as a list."""
    fields = dict(line.split(" ", 1) for line in text.splitlines() if " " in line)
    return {"human": fields.get("human"), "engine": fields.get("engine"), "level": fields.get("level"),
            "moves": fields.get("moves", "").split()}


def legal_moves(uci, moves):
    """The legal moves after `moves` from the start, as the UCI front end
    counts them (`uci` runs it with its input)."""
    out = uci("position startpos" + (" moves " + " ".join(moves) if moves else "") + "\ngo perft 1\n")
    return {m for m in re.findall(r"^([a-h][1-8][a-h][1-8][qrbn]?): 1\s*$", out, re.M)}


def pawn_step(legal, human_white):
    """A pawn's one-square step among `legal`, trying the files in a fixed
    order; the human moves no other piece, so the squares hold his pawns."""
    step = 1 if human_white else -1
    for pawn in [f + r for r in ("23" if human_white else "76") for f in "hgbcaf"]:
        move = pawn + pawn[0] + str(int(pawn[1]) + step)
        if move in legal:
            return pawn, move[2:]
    raise AssertionError(f"no pawn can step: {sorted(legal)}")


class Session:
    """A private X server, optionally with X resources merged, and the game on it."""

    def __init__(self, bin_dir, close_window, screen="1600x1000x24", resources=None):
        self.bin_dir, self.close_window = os.path.abspath(bin_dir), os.path.abspath(close_window)
        self.screen, self.resources = screen, resources
        self.work = tempfile.mkdtemp()
        self.xvfb = self.game = None
        # The kept game lives here, so that every run starts from the test's own.
        self.state = os.path.join(self.work, "state")
        self.kept = os.path.join(self.state, "brelo-chess", "game.txt")
        self.args, self.extra_env = [], {}

    def start(self):
        # The server picks a free display itself and tells its number; it must
        # not reset when the readiness probe below disconnects (see xvfb.sh).
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
                                      "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise AssertionError("cannot start Xvfb")
        os.environ["DISPLAY"] = ":" + number
        wait_until("the X server", lambda: subprocess.run(["xdotool", "getdisplaygeometry"],
                                                          capture_output=True).returncode == 0, 10)
        if self.resources:
            # They stay with the server because it never resets.
            subprocess.run(["xrdb", "-merge"], input=self.resources, text=True, check=True)
        self.log = open(os.path.join(self.work, "game.log"), "w")
        # The desktop's opener, replaced by one that notes the address it gets.
        self.opened = os.path.join(self.work, "opened.txt")
        opener_dir = os.path.join(self.work, "opener")
        os.mkdir(opener_dir)
        with open(os.path.join(opener_dir, "xdg-open"), "w") as f:
            f.write('#!/bin/sh\nprintf "%s\\n" "$1" >> "$BRELO_TEST_OPENED"\n')
        os.chmod(os.path.join(opener_dir, "xdg-open"), 0o755)
        self.cache = os.path.join(self.work, "cache")
        self.env = dict(os.environ, PATH=opener_dir + os.pathsep + os.environ.get("PATH", ""),
                        BRELO_TEST_OPENED=self.opened, XDG_CACHE_HOME=self.cache, XDG_STATE_HOME=self.state)
        self.env.update(self.extra_env)
        self.launch()

    def launch(self):
        """Starts the game (again) on the running server, its output added to the log."""
        self.game = subprocess.Popen([os.path.join(self.bin_dir, "brelo_chess"), *self.args], cwd=self.work,
                                     stdout=self.log, stderr=subprocess.STDOUT, env=self.env)

    def window(self):
        def find():
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Brelo Chess$"],
                                 capture_output=True, text=True).stdout.split()
            if self.game.poll() is not None:
                raise AssertionError("the game ended early")
            return out[0] if out else None
        return wait_until("the window", find, 30)

    def click(self, window, point):
        subprocess.run(["xdotool", "mousemove", "--window", window, str(point[0]), str(point[1]), "click", "1"],
                       check=True)

    def log_lines(self):
        self.log.flush()
        with open(os.path.join(self.work, "game.log")) as f:
            return f.read().splitlines()

    def mark(self):
        """The console's length now: what an input brings comes after it."""
        return len(self.log_lines())

    def wait_line(self, what, pattern, seconds=WAIT, after=0):
        return wait_line(self.log_lines, what, pattern, after, seconds)

    def wait_your_move(self, after, what, seconds=WAIT):
        return wait_your_move(self.log_lines, after, what, seconds)

    def kept_game(self):
        """The kept file's fields, or None while there is none."""
        try:
            with open(self.kept) as f:
                return kept_fields(f.read())
        except FileNotFoundError:
            return None

    def wait_kept(self, what, check, seconds=WAIT):
        return wait_until(what, lambda: (lambda k: k if k and check(k) else None)(self.kept_game()), seconds)

    def legal_moves(self, moves):
        uci = lambda text: subprocess.run([os.path.join(self.bin_dir, "brelo_uci"), "--engine", "zaz"], input=text,
                                          capture_output=True, text=True, check=True, timeout=WAIT).stdout
        return legal_moves(uci, moves)

    def stop(self):
        if self.game and self.game.poll() is None:
            self.game.kill()
        if self.xvfb:
            # Terminated, not killed, so that it removes its socket and lock file.
            self.xvfb.terminate()
            try:
                self.xvfb.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
        shutil.rmtree(self.work, ignore_errors=True)


def play(session, screenshot):
    window = session.window()
    shot = lambda: Screen(window)
    # Wait for the images and for the window to settle at its size: the
    # starting position where the layout puts it.
    def settled():
        s = shot()
        occupied = [has_piece(s, f + r) for f in "abcdefgh" for r in "1278"]
        empty = [not has_piece(s, f + r) for f in "abcdefgh" for r in "3456"]
        return s if all(occupied) and all(empty) else None
    session.wait_your_move(0, "the game to take the first move")
    start = wait_until("the starting position", all_images(shot, settled), 30)
    if screenshot:
        Screen(window, screenshot)
    status_before = start.region(status_rect())
    black_side_before = start.region((10, 10, 10 + 8 * SQ, 10 + 2 * SQ))

    mark = session.mark()
    session.click(window, centre(square_rect("e2")))
    session.click(window, centre(square_rect("e4")))

    def human_move_played():
        s = shot()
        return s if not has_piece(s, "e2") and has_piece(s, "e4") else None
    wait_until("the pawn on e4", human_move_played, WAIT)

    # Engine 1 answers 1.e4 from its library, so the thinking image may stand
    # for less time than one screenshot takes: seeing it is not required, but
    # the status must be back at "your move" once the answer is on the board.
    session.wait_your_move(mark, "engine 1's answer")
    def engine_answered():
        s = shot()
        moved = s.region((10, 10, 10 + 8 * SQ, 10 + 2 * SQ)) != black_side_before
        your_move_again = s.region(status_rect()) == status_before
        return s if moved and your_move_again and has_piece(s, "e4") else None
    wait_until("engine 1's answer on the board", engine_answered, WAIT)

    # View game, then About: the bundled pages, the first with the game so far.
    session.click(window, centre(button_rect(5)))
    session.click(window, centre(button_rect(6)))

    def opened():
        if not os.path.exists(session.opened):
            return None
        lines = open(session.opened).read().split()
        return lines if len(lines) == 2 else None
    view, about = wait_until("the two pages to open", opened, WAIT)
    # The record travels in a page of the cache folder that forwards to the
    # bundled page, since openers drop the query of a file address.
    data = "file://" + os.path.realpath(os.path.join(session.bin_dir, "data"))
    forwarding = os.path.join(session.cache, "brelo-chess", "view-game.html")
    assert view == "file://" + forwarding, view
    target = re.search(r"url='([^']*)'", open(forwarding).read()).group(1)
    assert target.startswith(data + "/assets/web/view.html?m=e2e4_"), target
    target = html.unescape(target)
    record, _, rest = target.split("?m=")[1].partition("&")
    assert len(record) == 10, "two half-moves: " + target
    assert rest == "you=w&engine=zaz", "your side and the engine: " + target
    assert os.path.exists(target[len("file://"):].split("?")[0]), target
    assert about == data + "/assets/web/about.html", about

    # New game: the human now plays Black at the bottom, and engine 1 opens.
    bottom_left_before = brightness(piece_pixels(shot(), "a1"))
    mark = session.mark()
    session.click(window, centre(button_rect(0)))

    def board_turned():
        s = shot()
        if not has_piece(s, "h8", human_white=False):
            return None
        return s if brightness(piece_pixels(s, "h8", human_white=False)) < bottom_left_before - 60 else None
    wait_until("the turned board with Black at the bottom", board_turned, WAIT)

    def white_opened():
        s = shot()
        top_two = [has_piece(s, f + r, human_white=False) for f in "abcdefgh" for r in "12"]
        return s if not all(top_two) else None
    session.wait_your_move(mark, "engine 1 to open the new game")
    wait_until("engine 1's first move on the board", white_opened, WAIT)

    # An upright window: the board shrinks to squares of 68, so that the
    # status image beside the button row fits the width, and the buttons
    # move below it.
    subprocess.run(["xdotool", "windowsize", window, "600", "800"], check=True)
    small = 68

    def relaid():
        s = Screen(window, width=600)
        if s.height != 800:
            return None
        return s if board_drawn_at(s, small, human_white=False) and button_row_below(s, small) else None
    wait_until("the board and buttons to follow the new size", relaid, WAIT)

    # The window asks the window manager for the smallest size at which the
    # board, the buttons, the status picture and the panel all fit.
    def minimum_hint():
        hints = subprocess.run(["xprop", "-id", window, "WM_NORMAL_HINTS"], capture_output=True, text=True).stdout
        return hints if "program specified minimum size: 451 by 260" in hints else None
    wait_until("the window's minimum size", minimum_hint, 10)

    subprocess.run([session.close_window, window], check=True)
    code = session.game.wait(timeout=20)
    assert code == 0, f"exit code {code}"


def lamp_rect(slot):
    f = 1.2
    left, top = 8 * SQ + 0.55 * SQ * f, slot * SQ + 0.6 * SQ * f
    return left, top, left + 12 * f, top + 12 * f


SELECTION_FRAME = (0x00, 0x56, 0xEB)


def tap_move(session, window, human_from, human_to):
    """Taps a move, once: the caller has waited until the board takes it."""
    session.click(window, centre(square_rect(human_from)))
    session.click(window, centre(square_rect(human_to)))


ENGINE_KEYS = {1: "zaz", 2: "tarvo", 3: "gorvel"}


def select_engine(session, engine):
    """Waits for the starting position, taps the engine's button once and
    waits until the game keeps that engine and its lamp and pause are over.
    Returns the window, a screenshot taker and the test whether the engine's
    lamp is lit on a screenshot."""
    window = session.window()
    shot = lambda: Screen(window)
    def settled():
        s = shot()
        occupied = [has_piece(s, f + r) for f in "abcdefgh" for r in "1278"]
        return s if all(occupied) else None
    session.wait_your_move(0, "the game to take the first move")
    wait_until("the starting position", all_images(shot, settled), 30)
    slot = engine + 1
    lamp_off = wait_until("the lamps", lambda: brightness(shot().region(lamp_rect(slot))), 10)
    lit = lambda s: brightness(s.region(lamp_rect(slot))) > lamp_off + 20
    mark = session.mark()
    session.click(window, centre(button_rect(slot)))
    session.wait_kept(f"engine {engine} kept", lambda k: k["engine"] == ENGINE_KEYS[engine])
    session.wait_your_move(mark, f"the end of engine {engine}'s lamp and pause")
    return window, shot, lit


def play_engine3(session):
    window, shot, lit = select_engine(session, 3)

    def reply(human_from, human_to, engine_from, engine_to, what):
        mark = session.mark()
        tap_move(session, window, human_from, human_to)
        session.wait_your_move(mark, what)
        def answered():
            s = shot()
            done = has_piece(s, human_to) and not has_piece(s, human_from)
            if engine_from:
                done = done and not has_piece(s, engine_from) and has_piece(s, engine_to)
            else:
                done = done and s.region((10, 10, 10 + 8 * SQ, 10 + 2 * SQ)) != before
            return s if done and not lit(s) else None
        return wait_until(what + " on the board", answered, WAIT)

    before = None
    after_book = reply("e2", "e4", "c7", "c5", "engine 3's book reply c7c5")
    before = after_book.region((10, 10, 10 + 8 * SQ, 10 + 2 * SQ))
    reply("a2", "a3", None, None, "engine 3's searched reply to 2.a3")
    # The search prints its line; the book does not.
    session.wait_line("the searched line on the console", r"^([a-h][1-8][a-h][1-8] )+$")

    subprocess.run([session.close_window, window], check=True)
    code = session.game.wait(timeout=20)
    assert code == 0, f"exit code {code}"


def answers_desktop(session, window):
    """During a search: the window answers a ping, and shows the board again
    at once when it is unmapped and mapped."""
    answer = subprocess.run([session.ping, window, "1000"], capture_output=True, text=True)
    assert answer.returncode == 0, "no answer to a ping during the search: " + answer.stderr
    subprocess.run(["xdotool", "windowunmap", "--sync", window], check=True)
    subprocess.run(["xdotool", "windowmap", "--sync", window], check=True)
    pixels = Pixels()
    wait_until("the board again after the window was mapped during the search",
               lambda: board_drawn_at(pixels.screen(window), SQ, True), 1.5)


def play_engine2(session):
    window, shot, lit = select_engine(session, 2)
    black_half = (10, 10, 10 + 8 * SQ, 10 + 4 * SQ)

    def reply(human_from, human_to, what, watch_lamp=False):
        before = shot().region(black_half)
        mark = session.mark()
        tap_move(session, window, human_from, human_to)
        if watch_lamp:
            wait_until("engine 2's lamp while it thinks", lambda: lit(shot()), WAIT)
            if session.ping:
                answers_desktop(session, window)
        session.wait_your_move(mark, what)
        def answered():
            s = shot()
            done = has_piece(s, human_to) and not has_piece(s, human_from)
            return s if done and s.region(black_half) != before and not lit(s) else None
        return wait_until(what + " on the board", answered, WAIT)

    reply("e2", "e4", "engine 2's list reply to 1.e4")
    reply("d2", "d4", "engine 2's searched reply to 2.d4", watch_lamp=True)
    session.wait_line("engine 2's search on the console", r"^Thinking \(ShowInfo=false\)\.\.\.$")
    assert not [l for l in session.log_lines() if l.startswith("ev:")], "engine 1 searched in engine 2's place"

    subprocess.run([session.close_window, window], check=True)
    code = session.game.wait(timeout=20)
    assert code == 0, f"exit code {code}"


def run(session, play_it):
    """Starts the session, plays, reports a failure with the game's output."""
    try:
        session.start()
        play_it()
    except AssertionError as failure:
        print("FAIL:", failure, file=sys.stderr)
        session.log.flush()
        with open(os.path.join(session.work, "game.log")) as log:
            print("--- game output:\n" + "".join(log.readlines()[-20:]), file=sys.stderr)
        return 1
    finally:
        session.stop()
    print("ok")
    return 0


def missing_tools(*extra):
    for tool in ("Xvfb", "xdotool", "import", "convert") + extra:
        if shutil.which(tool) is None:
            print(f"skipped: {tool} is not installed")
            return True
    return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin_dir")
    parser.add_argument("close_window")
    parser.add_argument("--screenshot", help="save the starting screen here")
    parser.add_argument("--engine2", action="store_true", help="play against engine 2")
    parser.add_argument("--engine3", action="store_true", help="play against engine 3")
    parser.add_argument("--ping", help="the window-pinging helper: check the window during engine 2's search")
    args = parser.parse_args()
    if missing_tools():
        return SKIP
    session = Session(args.bin_dir, args.close_window)
    session.ping = args.ping
    # The engines' searches are read off their diagnostics on the console.
    if args.engine2 or args.engine3:
        session.args.append("--verbose")
    if args.engine2:
        return run(session, lambda: play_engine2(session))
    if args.engine3:
        return run(session, lambda: play_engine3(session))
    return run(session, lambda: play(session, args.screenshot))


if __name__ == "__main__":
    sys.exit(main())
