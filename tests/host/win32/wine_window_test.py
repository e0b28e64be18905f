#!/usr/bin/env python3
"""brelo_chess.exe under Wine in a private X server.

1. Light theme off: the window "Brelo Chess" appears at (10, 10) with
   1280 x 720 pixels and the dark-mode attribute set; the board is drawn; a
   click on e2 then e4 plays the move and the engine answers; the light
   theme turned on while it runs clears the attribute; closing the window
   ends the program with exit code 0.
2. Light theme on and the display at 144 DPI: the window is created at
   (15, 15) with 1920 x 1080 pixels, the dark-mode attribute cleared; three
   damaged images are each named on the console with the reason.
3. An engine thinking beside the window: the lit frame on the selected
   engine's button moves with the engine buttons; while Tarvo searches the
   window answers a ping, a resize repaints at the new layout, a tap on
   Gorvel stops the search and Gorvel's move comes instead, New gives the
   new game, and closing the window during a search ends the program with
   exit code 0 at once.
   Each tap waits until the game takes it (the console's "Your move" after
   the last pause; the lamp while a search runs) and is sent once.
4. The level from the keyboard: Ctrl+Plus, Ctrl+= and the keypad's + and -
   (VK_OEM_PLUS, VK_ADD, VK_OEM_MINUS, VK_SUBTRACT) step it along the ladder
   that brelo_uci.exe --levels lists; the kept game holds the level and the
   lit frame moves to its engine; none of the keys is typed, so a move typed
   afterwards plays. Each key is pressed once, on the player's move.
5. Without data\\app.so, and with one cut short, the program ends with exit
   code 1 and says why.

Arguments: the build's bin folder, the stand-in dwmapi.dll, window_probe.exe.
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "sdl"))
from game_window_test import Screen, board_drawn_at, far, has_piece, square_rect, centre, wait_until, LIGHT, DARK  # noqa: E402
import game_window_test as gw  # noqa: E402
import think_window_test as tw  # noqa: E402
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
from wine_test_main import SKIP, run_wine_test  # noqa: E402,F401

PERSONALIZE = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize"
DESKTOP = r"HKCU\Control Panel\Desktop"


def wine_program():
    return shutil.which("wine64") or "/usr/lib/wine/wine64"


class Wine:
    """The build's Wine prefix under a private X server."""

    def __init__(self, work):
        self.work = work
        self.wine = wine_program()
        self.server = shutil.which("wineserver") or "/usr/lib/wine/wineserver"
        self.env = dict(os.environ, WINEDEBUG="-all", WINEARCH="win64",
                        WINEDLLOVERRIDES="mscoree,mshtml=;dwmapi=n,b")
        self.xvfb = None
        self.session = None

    def start_x(self, hold_session=True):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "2560x1600x24",
                                      "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise AssertionError("cannot start Xvfb")
        self.env["DISPLAY"] = os.environ["DISPLAY"] = ":" + number
        wait_until("the X server", lambda: subprocess.run(["xdotool", "getdisplaygeometry"],
                                                          capture_output=True).returncode == 0, 10)
        # A Wine server left from an earlier test would keep that test's
        # desktop; this one starts afresh on this display.
        subprocess.run([self.server, "-k"], env=self.env, capture_output=True)
        subprocess.run([self.server, "-w"], env=self.env, capture_output=True, timeout=30)
        if hold_session:
            self.start_session()

    def start_session(self):
        """Starts the prefix's Wine session and waits until it is up. The
        first program of a session starts its services, and the session ends
        with its last program (the system's wineserver keeps none), so each
        command of a test would start and end a session of its own, and a
        program could start while one still comes up or goes down. Held by a
        program that waits on its input, the session lasts until stop()."""
        # The prefix may be new: made once, under the lock the other tests take.
        env = {k: v for k, v in self.env.items() if k != "WINEDLLOVERRIDES"}
        made = subprocess.run(["bash", "-c", f'source "{HERE}/wine_env.sh" && wine_prefix_ready'], env=env,
                              capture_output=True, text=True, timeout=600)
        if made.returncode != 0:
            raise AssertionError(f"the Wine prefix: {made.stdout}{made.stderr}")
        self.session_log = os.path.join(self.work, "session.log")
        with open(self.session_log, "w") as out:
            # The system folder's own path: a bare name would go through
            # start.exe, one more program to start.
            self.session = subprocess.Popen([self.wine, r"C:\windows\system32\cmd.exe", "/c", "echo up& set /p x="],
                                            env=self.env, cwd=self.work, stdin=subprocess.PIPE, stdout=out,
                                            stderr=subprocess.STDOUT)
        # A program's own code runs once the session's start is done.
        wait_until("the Wine session", lambda: self.session_up(), 120)

    def session_up(self):
        if self.session.poll() is not None:
            raise AssertionError(f"the Wine session ended at its start with {self.session.returncode}: "
                                 f"{open(self.session_log).read()}")
        return "up" in open(self.session_log).read().split()

    def run(self, *args, check=True, input=None):
        # Output through files: a program that the command starts in the
        # session (a shortcut's menu entry, a copy of a setup) keeps its
        # handles, and a pipe would stay open after the command has ended.
        with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as err:
            result = subprocess.run([self.wine, *args], env=self.env, cwd=self.work, stdout=out, stderr=err,
                                    text=True, timeout=120, input=input)
            out.seek(0)
            err.seek(0)
            result.stdout, result.stderr = out.read(), err.read()
        if check and result.returncode != 0:
            raise AssertionError(f"{args}: exit code {result.returncode}: {result.stdout}{result.stderr}")
        return result

    def set_dword(self, key, name, value):
        if value is None:
            self.run("reg", "delete", key, "/v", name, "/f", check=False)
        else:
            self.run("reg", "add", key, "/v", name, "/t", "REG_DWORD", "/d", str(value), "/f")

    def stop(self):
        # Ends every program of the prefix, so that the next test starts clean.
        subprocess.run([self.server, "-k"], env=self.env, capture_output=True)
        if self.session:
            self.session.stdin.close()
            self.session.wait(timeout=30)
        if self.xvfb:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()


class Game:
    def __init__(self, wine, folder, probe, name, args=("--new",)):
        # A new game by default: the prefix, and so the kept game, is shared by the build's tests.
        self.wine, self.probe = wine, probe
        self.log_path = os.path.join(wine.work, name + ".log")
        self.dwm_log = os.path.join(wine.work, name + ".dwm")
        env = dict(wine.env, BRELO_TEST_DWM_LOG="Z:" + self.dwm_log.replace("/", "\\"))
        self.log = open(self.log_path, "w")
        self.started = time.time()
        self.process = subprocess.Popen([wine.wine, os.path.join(folder, "brelo_chess.exe"), *args], cwd=wine.work,
                                        env=env, stdout=self.log, stderr=subprocess.STDOUT)

    def window(self):
        def find():
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Brelo Chess$"],
                                 capture_output=True, text=True).stdout.split()
            if self.process.poll() is not None:
                raise AssertionError(f"the game ended early with {self.process.returncode}: {self.output()}")
            return out[-1] if out else None
        return wait_until("the window", find, 60)

    def bounds(self):
        return tuple(int(v) for v in self.wine.run(self.probe, "bounds").stdout.split())

    def attributes(self):
        if not os.path.exists(self.dwm_log):
            return []
        return [tuple(int(v) for v in line.split()) for line in open(self.dwm_log)]

    def close(self):
        """Closes the window as its close button does; the exit code. The time
        from the request to the end is kept in `closing`: under Xvfb it holds
        Wine's wait of about 2 s for a window manager that never answers."""
        self.wine.run(self.probe, "close")
        asked = time.time()
        code = self.process.wait(timeout=30)
        self.closing = time.time() - asked
        return code

    def output(self):
        self.log.flush()
        return open(self.log_path).read()

    def lines(self):
        return self.output().splitlines()

    def mark(self):
        """The console's length now: what an input brings comes after it."""
        return len(self.lines())

    def wait_your_move(self, after, what):
        return gw.wait_your_move(self.lines, after, what)

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()


def kept_game():
    """The kept game's fields in the prefix, or None while there is none."""
    prefix = os.environ.get("WINEPREFIX", os.path.expanduser("~/.wine"))
    for path in glob.glob(os.path.join(prefix, "drive_c", "users", "*", "AppData", "Local", "Brelo Chess", "game.txt")):
        try:
            with open(path) as f:
                return gw.kept_fields(f.read())
        except FileNotFoundError:
            return None
    return None


def wait_kept(what, check):
    return wait_until(what, lambda: (lambda k: k if k and check(k) else None)(kept_game()), gw.WAIT)


def board_square_size(screen):
    """The square size at which every square shows its own colour, if any."""
    for sq in range(30, 91):
        if board_drawn_at(screen, sq, True):
            return sq
    return None


def play(game):
    window = game.window()
    width = int(subprocess.run(["xdotool", "getwindowgeometry", window], capture_output=True, text=True)
                .stdout.split("Geometry: ")[1].split("x")[0])
    shot = lambda: Screen(window, width=width)

    def settled():
        s = shot()
        sq = board_square_size(s)
        if sq is None:
            return None
        occupied = all(has_piece(s, f + r, True, sq) for f in "abcdefgh" for r in "1278")
        empty = all(not has_piece(s, f + r, True, sq) for f in "abcdefgh" for r in "3456")
        return (s, sq) if occupied and empty else None
    # Nothing pauses at the start: the board takes taps once it is drawn.
    # (The installer's test plays this too, with a game whose console it
    # cannot read.)
    start, sq = wait_until("the board with the starting position", settled, 30)
    black_side = lambda s: s.region((10, 10, 10 + 8 * sq, 10 + 2 * sq))
    before = black_side(start)

    for square in ("e2", "e4"):
        subprocess.run(["xdotool", "mousemove", "--window", window, *map(str, centre(square_rect(square, True, sq))),
                        "click", "1"], check=True)
    wait_until("the pawn on e4", lambda: (lambda s: not has_piece(s, "e2", True, sq) and has_piece(s, "e4", True, sq))
               (shot()), gw.WAIT)
    wait_until("the engine's answer", lambda: black_side(shot()) != before, gw.WAIT)
    # The side panel beside the buttons holds the moves in GDI+ text.
    r = 1 - (7 - sq / 10) / 18
    panel = (int(8 * sq - 2 * r + 1.8 * sq + 8) + 2, 12, width - 12, 708)
    panel_back = (0x26, 0x31, 0x36)
    text = lambda s: sum(1 for p in s.region(panel) if far(p, panel_back, 120))
    wait_until("text in the side panel", lambda: text(shot()) > 200, 10)
    if os.environ.get("BRELO_WINE_SCREENSHOT"):
        Screen(window, os.environ["BRELO_WINE_SCREENSHOT"], width=width)


def play_think(game, folder, idle_closing):
    window = game.window()
    geometry = lambda: tuple(int(v) for v in subprocess.run(
        ["xdotool", "getwindowgeometry", window], capture_output=True, text=True).stdout.split("Geometry: ")[1].split()[0]
        .split("x"))
    shot = lambda: Screen(window, width=geometry()[0])
    pixels = gw.Pixels()
    SQ, WAIT = gw.SQ, gw.WAIT
    # The layout of the Linux window test: a client area of 1280 x 720.
    game.wine.run(game.probe, "size", "1280", "720")
    wait_until("the client area of 1280 x 720", lambda: geometry() == (1280, 720), WAIT)

    def settled():
        s = shot()
        return s if board_square_size(s) == SQ and all(has_piece(s, f + r) for f in "abcdefgh" for r in "1278") else None
    game.wait_your_move(0, "the game to take the first move")
    start = wait_until("the starting position", gw.all_images(shot, settled), 30)
    assert tw.marks(start) == [True, False, False], f"the frame at the start: {tw.marks(start)}"

    def click(point):
        subprocess.run(["xdotool", "mousemove", "--window", window, *map(str, point), "click", "1"], check=True)

    def move(a, b, human_white=True):
        click(centre(square_rect(a, human_white)))
        click(centre(square_rect(b, human_white)))

    def select_tarvo():
        """Taps Tarvo's button on the player's move; its lamp and pause follow."""
        mark = game.mark()
        click(centre(gw.button_rect(3)))
        wait_until("the frame on Tarvo", lambda: tw.marks(shot()) == [False, True, False], WAIT)
        game.wait_your_move(mark, "the end of Tarvo's lamp and pause")

    select_tarvo()
    black_half = (10, 10, 10 + 8 * SQ, 10 + 4 * SQ)
    uci = lambda text: game.wine.run(os.path.join(folder, "brelo_uci.exe"), "--engine", "zaz", input=text).stdout

    def answered(before, mark, what):
        game.wait_your_move(mark, what)
        return wait_until(what + " on the board", lambda: (
            lambda s: s if s.region(black_half) != before and not tw.lit(s, 2) else None)(shot()), WAIT)

    def quiet_pawn_step(half_moves, human_white=True):
        """Steps a pawn that may step in the kept game's position, once the
        file holds all its half-moves."""
        kept = wait_kept(f"{half_moves} half-moves kept", lambda k: len(k["moves"]) == half_moves)
        move(*gw.pawn_step(gw.legal_moves(uci, kept["moves"]), human_white), human_white)

    def searching():
        """Waits for Tarvo's lamp, read straight from the X server: the
        search lasts seconds, and what comes next must reach it meanwhile."""
        wait_until("Tarvo's lamp while it searches", lambda: lamp_lit_now(2), WAIT)

    def lamp_lit_now(engine, sq=SQ, upright=False):
        values = [pixels.brightness(window, tw.lamp(e + 1, sq, upright)) for e in (1, 2, 3)]
        return values[engine - 1] > min(values) + 20

    before = shot().region(black_half)
    mark = game.mark()
    move("e2", "e4")
    board = answered(before, mark, "Tarvo's list reply")

    # Tarvo searches 2.a3; a resize meanwhile shows the new layout at once,
    # with Tarvo still thinking.
    before = board.region(black_half)
    mark = game.mark()
    move("a2", "a3")
    searching()
    game.wine.run(game.probe, "size", "600", "800")
    resized = time.time()
    while pixels.brightness(window, (300, 780, 301, 781)) < 20 and time.time() - resized < 10:
        time.sleep(0.005)  # polls, leaving the processor to the game
    print(f"new area painted {(time.time() - resized) * 1000:.0f} ms after the resize")
    assert lamp_lit_now(2, tw.UPRIGHT_SQ, True), "Tarvo's search ended before the new layout was painted"

    def relaid():
        if geometry() != (600, 800):
            return None
        s = Screen(window, width=600)
        return s if gw.board_drawn_at(s, tw.UPRIGHT_SQ, True) and gw.button_row_below(s, tw.UPRIGHT_SQ) else None
    wait_until("the new layout", relaid, WAIT)
    game.wine.run(game.probe, "size", "1280", "720")
    wait_until("the wide layout again", lambda: geometry() == (1280, 720) and board_square_size(shot()) == SQ, WAIT)
    board = answered(before, mark, "Tarvo's searched reply to 2.a3")

    # During the next search the window's thread takes messages at once.
    before = board.region(black_half)
    mark = game.mark()
    quiet_pawn_step(4)
    searching()
    started = time.time()
    answered_ping = game.wine.run(game.probe, "ping", "1000", check=False).returncode
    print(f"ping answered in {(time.time() - started) * 1000:.0f} ms (with the probe's start) during the search")
    assert answered_ping == 0, "the window's thread took no message for 1 s during the search"
    assert lamp_lit_now(2), "Tarvo's search ended before the ping was answered"
    board = answered(before, mark, "Tarvo's searched reply")

    # Gorvel during Tarvo's next search: its lamp lights and its move, not
    # Tarvo's, comes on the board.
    before = board.region(black_half)
    mark = game.mark()
    quiet_pawn_step(6)
    searching()
    l, t, r, b = tw.lamp(4)
    gorvel_lamp = (l + 4, t + 4, l + 10, t + 10)
    lamp_off = pixels.brightness(window, gorvel_lamp)
    pixels.tap(window, centre(gw.button_rect(4)))
    tapped = time.time()
    gorvel_lit = False
    while time.time() - tapped < 10:
        on = pixels.brightness(window, gorvel_lamp) > lamp_off + 20
        if gorvel_lit and not on:
            break
        gorvel_lit = gorvel_lit or on
        time.sleep(0.005)  # polls, leaving the processor to the game
    s = wait_until("Gorvel's move", lambda: (lambda s: s if s.region(black_half) != before else None)(shot()), WAIT)
    print(f"Gorvel's move on the board {(time.time() - tapped) * 1000:.0f} ms after the tap (with screenshots)")
    assert gorvel_lit, "Gorvel's lamp never lit"
    assert tw.marks(s) == [False, False, True], f"the frame after the tap on Gorvel: {tw.marks(s)}"
    line = gw.wait_line(game.lines, "Gorvel's searched line on the console", r"^([a-h][1-8][a-h][1-8] )*[a-h][1-8][a-h][1-8] ?$",
                        after=mark)
    gorvel_move = line[:4]
    # Once the game rests after Gorvel's move, a dropped answer of Tarvo's
    # would have come before it.
    game.wait_your_move(mark, "the pause after Gorvel's move")
    kept = wait_kept("Gorvel's move kept", lambda k: len(k["moves"]) == 8)
    assert kept["moves"][-1][:4] == gorvel_move, f"the last move {kept['moves'][-1]} is not Gorvel's {line}"
    s = shot()
    assert not has_piece(s, gorvel_move[:2]) and has_piece(s, gorvel_move[2:]), f"Gorvel's {gorvel_move} is not on the board"

    # New during Tarvo's search: the new game, opened by Tarvo.
    select_tarvo()
    quiet_pawn_step(8)
    searching()
    mark = game.mark()
    pixels.tap(window, centre(gw.button_rect(0)))
    game.wait_your_move(mark, "Tarvo to open the new game")
    opened = wait_until("Tarvo's first move on the turned board", lambda: (lambda s: s if has_piece(s, "h8", human_white=False) and sum(
        not has_piece(s, f + r, human_white=False) for f in "abcdefgh" for r in "12") == 1 and not tw.lit(s, 2) else None)(
        shot()), WAIT)
    wait_kept("the new game kept", lambda k: k["human"] == "black" and len(k["moves"]) == 1)

    # Closing during a search.
    quiet_pawn_step(1, human_white=False)
    searching()
    code = game.close()
    print(f"the program ended {game.closing * 1000:.0f} ms after its window was closed during the search,"
          f" {idle_closing * 1000:.0f} ms when idle")
    assert code == 0, f"exit code {code} after closing the window during a search"
    assert game.closing < idle_closing + 1.5, "the program went on for the search"


ENGINES = {"zaz": 1, "tarvo": 2, "gorvel": 3}


def play_levels(game, folder):
    # Once the game's window is up, so that no Wine service starts with this
    # program's output and keeps it open.
    window = game.window()
    out = game.wine.run(os.path.join(folder, "brelo_uci.exe"), "--levels").stdout
    steps = {}
    for line in out.splitlines()[1:]:
        fields = re.split(r"\s{2,}", line.strip())
        steps[int(fields[0])] = (fields[1], fields[2])
    full1 = next(n for n, (engine, settings) in steps.items() if engine == "zaz" and settings == "Full")
    assert full1 + 1 in steps and steps[full1 + 1][0] != "zaz", f"no engine after engine 1's own level: {steps}"
    game.wine.run(game.probe, "size", "1280", "720")
    shot = lambda: Screen(window, width=1280)

    def settled():
        s = shot()
        return s if board_square_size(s) == gw.SQ and all(has_piece(s, f + r) for f in "abcdefgh" for r in "1278") \
            else None
    game.wait_your_move(0, "the game to take the first move")
    wait_until("the starting position", gw.all_images(shot, settled), 30)
    # Keys go to the focused window, from the X server's own keyboard.
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)

    def kept_level():
        """The kept game's level and engine, once it is written."""
        kept = kept_game()
        return (kept["level"], kept["engine"]) if kept else None

    # The prefix is the build's tests' own; what an earlier run kept goes,
    # and the game (started new) writes the file at its first change.
    prefix = os.environ.get("WINEPREFIX", os.path.expanduser("~/.wine"))
    for path in glob.glob(os.path.join(prefix, "drive_c", "users", "*", "AppData", "Local", "Brelo Chess", "game.txt")):
        os.remove(path)

    def frame_on(level):
        want = [e == ENGINES[steps[level][0]] for e in (1, 2, 3)]
        return lambda: tw.marks(shot()) == want

    level = full1
    for key, to in (("ctrl+plus", full1 + 1), ("ctrl+KP_Subtract", full1), ("ctrl+KP_Add", full1 + 1),
                    ("ctrl+minus", full1), ("ctrl+equal", full1 + 1)):
        # Like a button, a key does nothing during the lamp and pause after a
        # step: each is pressed once, on the player's move.
        mark = game.mark()
        subprocess.run(["xdotool", "key", "--delay", "120", key], check=True)
        wait_until(f"{key} to level {to}", lambda: kept_level() not in (None, (str(level), steps[level][0])), gw.WAIT)
        assert kept_level() == (str(to), steps[to][0]), f"{key} from level {level}: kept {kept_level()}"
        wait_until(f"the frame on level {to}'s engine", frame_on(to), gw.WAIT)
        game.wait_your_move(mark, f"the pause after {key}")
        level = to
    if os.environ.get("BRELO_WINE_LEVEL_SCREENSHOT"):
        Screen(window, os.environ["BRELO_WINE_LEVEL_SCREENSHOT"], width=1280)
    # No key left a character behind: "e4" and Enter play the move.
    subprocess.run(["xdotool", "type", "--delay", "120", "e4"], check=True)
    subprocess.run(["xdotool", "key", "Return"], check=True)
    try:
        wait_kept("e4 typed after the level keys", lambda k: k["moves"][:1] == ["e2e4"])
        wait_until("e4 on the board", lambda: has_piece(shot(), "e4") and not has_piece(shot(), "e2"), gw.WAIT)
    except AssertionError:
        Screen(window, os.path.join(game.wine.work, "typed.png"), width=1280)
        raise
    code = game.close()
    assert code == 0, f"exit code {code} after closing the window: {game.output()}"


def main():
    bin_dir, fake_dwmapi, probe = sys.argv[1:4]

    def checks(wine, games):
        # A copy of the folder, with the stand-in beside the program.
        folder = os.path.join(wine.work, "bin")
        shutil.copytree(bin_dir, folder)
        shutil.copy(fake_dwmapi, os.path.join(folder, "dwmapi.dll"))
        wine.start_x()

        wine.set_dword(PERSONALIZE, "AppsUseLightTheme", 0)
        game = Game(wine, folder, probe, "dark")
        games.append(game)
        play(game)
        bounds = game.bounds()
        assert bounds == (10, 10, 1280, 720), f"window at {bounds}"
        assert (20, 1) in game.attributes(), f"dark mode not set: {game.attributes()}"
        wine.set_dword(PERSONALIZE, "AppsUseLightTheme", 1)
        wine.run(probe, "recolour")
        wait_until("the title bar to turn light", lambda: game.attributes()[-1:] == [(20, 0)], 10)
        code = game.close()
        assert code == 0, f"exit code {code} after closing the window: {game.output()}"
        idle_closing = game.closing

        # For the light run three images are damaged, each in its own way.
        images = os.path.join(folder, "data", "assets", "images")
        with open(os.path.join(images, "bknight.png"), "rb") as good:
            knight = good.read()
        originals = {}
        for name in ("about.png", "bpawn.png", "bknight.png"):
            with open(os.path.join(images, name), "rb") as good:
                originals[name] = good.read()
        damaged = {
            "about.png": (b"not an image\n", "not a PNG image"),
            "bpawn.png": (b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\1\x86\xa0\0\1\x86\xa0\x08\x06\0\0\0",
                          "declared size 100000 x 100000 is larger than 4096 x 4096"),
            "bknight.png": (knight[:60], "cannot decode it: "),
        }
        for name, (content, _) in damaged.items():
            with open(os.path.join(images, name), "wb") as out:
                out.write(content)

        wine.set_dword(PERSONALIZE, "AppsUseLightTheme", 1)
        wine.set_dword(DESKTOP, "LogPixels", 144)
        try:
            game = Game(wine, folder, probe, "light")
            games.append(game)
            game.window()
            bounds = game.bounds()
            assert bounds == (15, 15, 1920, 1080), f"at 144 DPI the window is at {bounds}"
            assert (20, 0) in game.attributes(), f"dark mode not cleared: {game.attributes()}"
            # Images load in the background and a close drops answers still
            # on their way, so all three are awaited.
            image_lines = lambda: [line for line in game.output().splitlines() if line.startswith("Cannot load image ")]
            wait_until("the damaged images on the console", lambda: len(image_lines()) >= 3, 20)
            for name, (_, reason) in damaged.items():
                assert any(name + ": " + reason in line for line in image_lines()), \
                    f"no line for {name}: {image_lines()}"
            assert len(image_lines()) == 3, f"expected three image lines: {image_lines()}"
            code = game.close()
            assert code == 0, f"exit code {code} after closing the window"
        finally:
            wine.set_dword(DESKTOP, "LogPixels", None)
            wine.set_dword(PERSONALIZE, "AppsUseLightTheme", None)
            for name, content in originals.items():
                with open(os.path.join(images, name), "wb") as out:
                    out.write(content)

        game = Game(wine, folder, probe, "think", args=("--new", "--verbose"))
        games.append(game)
        play_think(game, folder, idle_closing)

        game = Game(wine, folder, probe, "levels")
        games.append(game)
        play_levels(game, folder)

        os.remove(os.path.join(folder, "data", "app.so"))
        result = wine.run(os.path.join(folder, "brelo_chess.exe"), check=False)
        output = result.stdout + result.stderr
        assert result.returncode == 1, f"exit code {result.returncode} without data\\app.so"
        assert "app.so is missing" in output and "Failed to create view controller." in output, output

        # Cut short, it is refused before the loader maps it, with the reason.
        with open(os.path.join(bin_dir, "data", "app.so"), "rb") as whole:
            head = whole.read(4096)
        with open(os.path.join(folder, "data", "app.so"), "wb") as cut:
            cut.write(head)
        result = wine.run(os.path.join(folder, "brelo_chess.exe"), check=False)
        output = result.stdout + result.stderr
        assert result.returncode == 1, f"exit code {result.returncode} with data\\app.so cut short"
        assert "app.so: cut short: its headers describe " in output and "%1" not in output, output

    return run_wine_test("brelo-wine-", Wine, wine_program(), checks)


if __name__ == "__main__":
    sys.exit(main())
