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
3. Without data\\app.so, and with one cut short, the program ends with exit
   code 1 and says why.

Arguments: the build's bin folder, the stand-in dwmapi.dll, window_probe.exe.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "sdl"))
from game_window_test import Screen, board_drawn_at, far, has_piece, square_rect, centre, wait_until  # noqa: E402

SKIP = 77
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

    def start_x(self):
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

    def run(self, *args, check=True):
        result = subprocess.run([self.wine, *args], env=self.env, cwd=self.work, capture_output=True, text=True,
                                timeout=120)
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
        if self.xvfb:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()


class Game:
    def __init__(self, wine, folder, probe, name):
        self.wine, self.probe = wine, probe
        self.log_path = os.path.join(wine.work, name + ".log")
        self.dwm_log = os.path.join(wine.work, name + ".dwm")
        env = dict(wine.env, BRELO_TEST_DWM_LOG="Z:" + self.dwm_log.replace("/", "\\"))
        self.log = open(self.log_path, "w")
        self.started = time.time()
        self.process = subprocess.Popen([wine.wine, os.path.join(folder, "brelo_chess.exe")], cwd=wine.work,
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
        self.wine.run(self.probe, "close")
        return self.process.wait(timeout=30)

    def output(self):
        self.log.flush()
        return open(self.log_path).read()

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()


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
    start, sq = wait_until("the board with the starting position", settled, 30)
    black_side = lambda s: s.region((10, 10, 10 + 8 * sq, 10 + 2 * sq))
    before = black_side(start)

    for square in ("e2", "e4"):
        subprocess.run(["xdotool", "mousemove", "--window", window, *map(str, centre(square_rect(square, True, sq))),
                        "click", "1"], check=True)
        time.sleep(0.2)
    wait_until("the pawn on e4", lambda: (lambda s: not has_piece(s, "e2", True, sq) and has_piece(s, "e4", True, sq))
               (shot()), 10)
    wait_until("the engine's answer", lambda: black_side(shot()) != before, 30)
    # The side panel beside the buttons holds the moves in GDI+ text.
    r = 1 - (7 - sq / 10) / 18
    panel = (int(8 * sq - 2 * r + 1.8 * sq + 8) + 2, 12, width - 12, 708)
    panel_back = (0x26, 0x31, 0x36)
    text = lambda s: sum(1 for p in s.region(panel) if far(p, panel_back, 120))
    wait_until("text in the side panel", lambda: text(shot()) > 200, 10)
    if os.environ.get("BRELO_WINE_SCREENSHOT"):
        Screen(window, os.environ["BRELO_WINE_SCREENSHOT"], width=width)


def main():
    bin_dir, fake_dwmapi, probe = sys.argv[1:4]
    for tool in ("Xvfb", "xdotool", "import", "convert"):
        if shutil.which(tool) is None:
            print(f"skipped: {tool} is not installed")
            return SKIP
    if not os.path.exists(wine_program()):
        print("skipped: wine64 is not installed")
        return SKIP
    work = tempfile.mkdtemp(prefix="brelo-wine-")
    wine = Wine(work)
    games = []
    try:
        # A copy of the folder, with the stand-in beside the program.
        folder = os.path.join(work, "bin")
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

        # From here on three images are damaged, each in its own way.
        images = os.path.join(folder, "data", "assets", "images")
        with open(os.path.join(images, "bknight.png"), "rb") as good:
            knight = good.read()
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
    except (AssertionError, subprocess.SubprocessError) as failure:
        print("FAIL:", failure, file=sys.stderr)
        for game in games:
            print(f"--- {os.path.basename(game.log_path)}:\n{game.output()[-2000:]}", file=sys.stderr)
        return 1
    finally:
        for game in games:
            game.kill()
        wine.stop()
        shutil.rmtree(work, ignore_errors=True)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
