#!/usr/bin/env python3
"""What the side panel tells, read from screenshots of a real window under a
private X server, with the console and the kept game's file:

  notices   a session without a state folder, one whose state folder cannot
            be made, a damaged kept game and a View page that no browser
            takes: each is said in the panel in the warning colour
  wrap      a notice too wide for the panel takes more than one row of text:
            the one of a session without a state folder in the wide window
            (and one row in an upright 600 x 960 one), a refused PGN file's
            long reason in the upright window; a panel too low for it keeps
            its first row
  thinking  the engine's depth and line stay after its answer and go when
            another engine is chosen
  levels    two level steps pressed 0.3 to 0.5 s apart both act
  clock     brelo_chess --new --clock 1+0: two clocks, White's running and
            marked, warned when low; White's flag falls after a minute and
            the result says so
  controls  Ctrl+F turns the board and back, Ctrl+D offers a draw, Ctrl+R
            asks and Ctrl+R again resigns

Arguments: the build's bin folder, the window-closing helper, the part;
--shots DIR keeps the screenshots the checks looked at.
"""

import argparse
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_window_test as gw  # noqa: E402
import keyboard_window_test as kw  # noqa: E402

WAIT = kw.WAIT

# The panel's colours.
WARNING = (0xFF, 0x8A, 0x80)
RESULT = (0xFF, 0xD5, 0x4F)
INFORMATION = (0x9C, 0xCC, 0x65)
TEXT = (0xE8, 0xEC, 0xEE)
DIM = (0xA9, 0xB6, 0xBC)
CONTROL = (0x3C, 0x4C, 0x54)

# The window's sizes and their square sizes.
WIDE = (gw.WIDTH, gw.HEIGHT, gw.SQ)
UPRIGHT = (600, 960, 68)
# Upright, its panel too low for more than one row under the clocks.
UPRIGHT_LOW = (600, 800, 68)


def panel_box(size):
    """The panel's box: right of the buttons and the status picture in a wide
    window, under them in an upright one, inside the 10-px margin."""
    width, height, sq = size
    r = 1 - (7 - sq / 10) / 18
    if width <= height:
        below = max(8 * sq + 4 * r + 1.2 * sq, 8 * sq - 20 * r + 1.8 * sq)
        return 10, int(below) + 9, width - 10, height - 10
    beside = max(8 * sq + 4 * r + 1.2 * sq, 8 * sq - 2 * r + 1.8 * sq)
    return int(beside) + 9, 10, width - 10, height - 10


def lower_half(box):
    left, top, right, bottom = box
    return left, (top + bottom) // 2, right, bottom


def row_counts(screen, rect, colour, tolerance):
    """{y: pixels near `colour`} for the rows of `rect` that hold any."""
    left, top, right, bottom = (int(v) for v in rect)
    counts = {}
    for y in range(top, min(bottom, screen.height)):
        row = screen.raw[3 * (y * screen.width + left):3 * (y * screen.width + right)]
        n = 0
        for i in range(0, len(row), 3):
            if (abs(row[i] - colour[0]) + abs(row[i + 1] - colour[1]) + abs(row[i + 2] - colour[2])) <= tolerance:
                n += 1
        if n:
            counts[y] = n
    return counts


def pixels(screen, rect, colour, tolerance=60):
    return sum(row_counts(screen, rect, colour, tolerance).values())


def bands(counts, least=8):
    """The runs of rows that hold the colour, split at two empty rows, as
    (top, bottom); runs whose fullest row has fewer than `least` pixels (a
    stray edge) are left out."""
    runs = []
    for y in sorted(counts):
        if runs and y - runs[-1][1] <= 2:
            runs[-1][1] = y
        else:
            runs.append([y, y])
    return [(a, b) for a, b in runs if max(counts[y] for y in range(a, b + 1) if y in counts) >= least]


def text_rows(screen, rect, colour):
    """The rows of text drawn in `colour` inside `rect`, top to bottom."""
    return bands(row_counts(screen, rect, colour, 60))


class PanelRows:
    """The panel's upper rows found from its controls: the level's - and +,
    the game's controls, the clock's control; what the engine thinks comes
    under the clock's row, two text lines high."""

    def __init__(self, screen, box, found):
        left, _, right, _ = box
        self.level, self.controls, self.clock = found[:3]
        line = (self.clock[1] - self.clock[0] + 1) / 1.3
        self.thinking = (left + 2, self.clock[1] + 2, right - 2, int(self.clock[1] + 2 * line))
        # The clock's control sits at the row's right end, its fill the only
        # long run of its colour there; the two clocks share what lies left
        # of it.
        middle = (self.clock[0] + self.clock[1]) // 2
        self.clock_control_left = next(x for x in range(left, right - 8) if all(
            not gw.far(screen.pixel(x + i, middle), CONTROL, 10) for i in range(8)))
        half = (self.clock_control_left - left) // 2
        self.white_clock = (left + 2, self.clock[0], left + half, self.clock[1] + 1)
        self.black_clock = (left + half, self.clock[0], self.clock_control_left - 2, self.clock[1] + 1)


def panel_rows(screen, box):
    """The panel's rows, or None while they are not drawn."""
    left, top, right, _ = box
    found = bands(row_counts(screen, (left, top, right, top + 220), CONTROL, 10), least=12)
    return PanelRows(screen, box, found) if len(found) >= 3 else None


def thinking_shown(screen, box):
    """The grey depth and line under the clock's row: grey text there and none
    of the score sheet's white."""
    rows = panel_rows(screen, box)
    if rows is None:
        return None
    return pixels(screen, rows.thinking, DIM, 30) >= 20 and pixels(screen, rows.thinking, TEXT, 30) == 0


class NoticeSession(kw.KeySession):
    def __init__(self, bin_dir, close_window, shots):
        super().__init__(bin_dir, close_window)
        self.shots, self.shot_count = shots, 0

    def shot(self, window, tag, size=WIDE):
        """A screenshot, kept under --shots; None until the window has the size."""
        path = None
        if self.shots:
            self.shot_count += 1
            path = os.path.join(self.shots, "%03d-%s.png" % (self.shot_count, tag))
        s = gw.Screen(window, path, width=size[0])
        return s if s.height == size[1] else None

    def wait_screen(self, window, what, check, size=WIDE, seconds=WAIT):
        """The first screenshot that passes `check`."""
        def passed():
            s = self.shot(window, what.replace(" ", "-")[:40], size)
            return s if s is not None and check(s) else None
        return gw.wait_until(what, passed, seconds)

    def press(self, window, *keys):
        """Keys pressed once each, without a pause after them."""
        subprocess.run(["xdotool", "key", "--window", window, *keys], check=True)

    def restart(self, env=None, args=None):
        """Starts the game again, its environment the session's own with `env`
        over it; returns where its console output begins."""
        if self.game and self.game.poll() is None:
            self.game.kill()
            self.game.wait(timeout=30)
        if env is not None:
            self.env = dict(self.base_env, **env)
        if args is not None:
            self.args = args
        start = len(self.log_lines())
        self.launch()
        return start

    def start(self):
        super().start()
        self.base_env = dict(self.env)


def warned(box):
    return lambda s: text_rows(s, lower_half(box), WARNING)


def notices(session):
    box = panel_box(WIDE)
    # No state folder: neither place is an absolute path.
    start = session.restart({"XDG_STATE_HOME": "state", "HOME": "home"})
    line = session.wait_line("the notice on the console", r"^Notice: ", after=start)
    assert line == "Notice: Games are not kept in this session: there is no folder for the game's state", line
    window, _ = session.settled_window()
    session.wait_screen(window, "the warning in the panel", warned(box))
    session.close(window)

    # A state folder that cannot be made, under a plain file: the game
    # cannot hold the kept game, and says so at its start, naming no file.
    blocker = os.path.join(session.work, "blocker")
    open(blocker, "w").close()
    start = session.restart({"XDG_STATE_HOME": os.path.join(blocker, "state")})
    line = session.wait_line("the game not kept", r"^This game is not kept: ", after=start)
    assert "is not usable" not in line and ".bad-" not in line, line
    window, _ = session.settled_window()
    session.wait_screen(window, "the keeping's failure in the panel", warned(box))
    session.close(window)

    # A damaged kept game is set aside and the game starts new.
    os.makedirs(os.path.dirname(session.kept), exist_ok=True)
    garbage = "\x7fELF\x02\x01 not a kept game\n"
    with open(session.kept, "w") as f:
        f.write(garbage)
    start = session.restart({})
    line = session.wait_line("the damaged game set aside", r"^The kept game ", after=start)
    assert "is not usable" in line and "a new game starts" in line, line
    aside = line.split("moved to ")[1].split(" and a new game")[0]
    assert os.path.dirname(aside) == os.path.dirname(session.kept), aside
    assert os.path.basename(aside).startswith("game.txt.bad-"), aside
    assert open(aside).read() == garbage, "the damaged file is not kept as it was"
    window, _ = session.settled_window()
    session.wait_screen(window, "the damaged game's warning in the panel", warned(box))
    session.close(window)

    # The View page when the desktop's opener fails.
    failing = os.path.join(session.work, "failing-opener")
    os.mkdir(failing)
    with open(os.path.join(failing, "xdg-open"), "w") as f:
        f.write("#!/bin/sh\nexit 3\n")
    os.chmod(os.path.join(failing, "xdg-open"), 0o755)
    env = dict(session.base_env, PATH=failing + os.pathsep + session.base_env["PATH"])
    start = session.restart(env)
    window, _ = session.settled_window()
    before = session.shot(window, "before-view")
    assert not warned(box)(before), "a warning before View was pressed"
    session.click(window, gw.centre(gw.button_rect(5)))
    line = session.wait_line("the opener's failure", r"^Could not launch ", after=start)
    assert "view" in line, line
    session.wait_screen(window, "the View page's warning in the panel", warned(box))
    session.close(window)


def wrap(session):
    box = panel_box(WIDE)
    start = session.restart({"XDG_STATE_HOME": "state", "HOME": "home"})
    session.wait_line("the notice", r"^Notice: Games are not kept", after=start)
    window, _ = session.settled_window()
    s = session.wait_screen(window, "the notice", warned(box))
    rows = text_rows(s, lower_half(box), WARNING)
    assert len(rows) == 2, f"the notice's rows in the wide window: {rows}"
    # The upright window's panel is wide enough for it on one row.
    s = resized(session, window, UPRIGHT)
    rows = text_rows(s, panel_box(UPRIGHT), WARNING)
    assert len(rows) == 1, f"the notice's rows in the upright window: {rows}"
    session.close(window)

    # A refused file's reason on the command line, longer than a row.
    set_up = os.path.join(session.work, "set-up.pgn")
    with open(set_up, "w") as f:
        f.write('[Event "x"]\n[SetUp "1"]\n[FEN "8/8/8/4k3/8/8/8/4K3 w K - 0 1"]\n\n1. Kd2 *\n')
    start = session.restart({}, [set_up])
    line = session.wait_line("the refused file", r"^Notice: set-up.pgn refused: ", after=start)
    assert "position cannot be played" in line, line
    window = session.window()
    s = resized(session, window, UPRIGHT)
    rows = text_rows(s, panel_box(UPRIGHT), WARNING)
    assert len(rows) >= 2, f"the reason's rows in the upright window: {rows}"
    # A panel too low for them all keeps the notice's first row alone, under
    # the clock's row.
    s = resized(session, window, UPRIGHT_LOW)
    box = panel_box(UPRIGHT_LOW)
    rows = text_rows(s, box, WARNING)
    assert len(rows) == 1, f"the reason's rows in the low panel: {rows}"
    assert rows[0][0] > panel_rows(s, box).clock[1], f"the reason over the clock's row: {rows}"
    session.close(window)


def resized(session, window, size):
    """The screen once the window has `size`, its board laid out for it and a
    warning in its panel."""
    subprocess.run(["xdotool", "windowsize", window, str(size[0]), str(size[1])], check=True)
    box = panel_box(size)
    return session.wait_screen(window, "the window at %dx%d" % size[:2],
                               lambda s: gw.board_drawn_at(s, size[2], True) and warned(box)(s), size)


def thinking(session):
    box = panel_box(WIDE)
    # Engine 3 to move after 1.e4 c5 2.a3, out of its book: it searches at once.
    os.makedirs(os.path.dirname(session.kept), exist_ok=True)
    with open(session.kept, "w") as f:
        f.write("brelo-chess-game 1\nhuman white\nengine gorvel\nmoves e2e4 c7c5 a2a3\n")
    session.restart()
    window, _ = session.settled_window(squares=["e4", "c5", "a3"])
    session.wait_kept("engine 3's answer", lambda k: len(k["moves"]) == 4)
    session.wait_screen(window, "the thinking line after the answer", lambda s: thinking_shown(s, box))
    session.press(window, "ctrl+2")
    session.wait_kept("engine 2 chosen", lambda k: k["engine"] == "tarvo")
    s = session.wait_screen(window, "the thinking line cleared", lambda s: thinking_shown(s, box) is False)
    # The score sheet took the line's place.
    assert pixels(s, panel_rows(s, box).thinking, TEXT, 30) > 0, "the score sheet under the clock's row"
    # Nor does it come back once engine 2's lamp and pause are over.
    lamp = lambda s, slot: gw.brightness(s.region(gw.lamp_rect(slot)))
    s = session.wait_screen(window, "engine 2's lamp out", lambda s: abs(lamp(s, 3) - lamp(s, 2)) < 10)
    assert thinking_shown(s, box) is False, "the thinking line came back"
    session.close(window)


def levels(session):
    steps = kw.ladder(session)
    full1 = next(n for n, (engine, settings) in steps.items() if engine == "zaz" and settings == "Full")
    assert full1 + 2 <= max(steps), "two levels above engine 1's own"
    session.restart()
    window, _ = session.settled_window()
    level = full1
    # The second press falls at the end of the first step's lamp or in the
    # pause after it.
    for gap, key, step in ((0.3, "ctrl+plus", 1), (0.4, "ctrl+minus", -1), (0.5, "ctrl+plus", 1)):
        pressed = time.monotonic()
        session.press(window, key)
        time.sleep(max(0.0, pressed + gap - time.monotonic()))
        session.press(window, key)
        target = level + 2 * step
        kept = session.wait_kept(f"two steps {gap} s apart to level {target}",
                                 lambda k: k["level"] == str(target))
        assert kept["engine"] == steps[target][0], kept
        level = target
    session.close(window)


def clock(session):
    box = panel_box(WIDE)
    session.restart(args=["--new", "--clock", "1+0"])
    # The running clock changes the screen every second, too often for a
    # slow machine's screenshots to find it still: the pieces and the clocks
    # are waited for instead.
    window = session.window()
    pieces = [f + r for f in "abcdefgh" for r in "1278"]

    def clocks_shown(s):
        rows = panel_rows(s, box)
        if rows is None or not all(gw.has_piece(s, square) for square in pieces):
            return False
        running = pixels(s, rows.white_clock, TEXT, 30) > 20
        waiting = pixels(s, rows.black_clock, DIM, 30) > 20 and pixels(s, rows.black_clock, TEXT, 30) == 0
        return running and waiting

    def white_low(s):
        rows = panel_rows(s, box)
        return rows is not None and pixels(s, rows.white_clock, WARNING, 60) > 20
    session.wait_screen(window, "both clocks, White's running", clocks_shown)
    # Under ten seconds left the running clock warns; then the flag falls.
    session.wait_screen(window, "White's clock low", white_low, seconds=90)
    s = session.wait_screen(window, "White's flag", lambda s: text_rows(s, lower_half(box), RESULT), seconds=40)
    assert pixels(s, panel_rows(s, box).black_clock, WARNING, 60) == 0, "Black's clock is not low"
    # The game ended is kept, without a move.
    session.wait_kept("the game kept", lambda k: k["moves"] == [])
    session.close(window)


def controls(session):
    box = panel_box(WIDE)
    session.restart(args=["--new"])
    window, _ = session.settled_window()
    a1_before = gw.brightness(gw.piece_pixels(session.shot(window, "start"), "a1"))

    # The board turns for the eye alone: h8's rook at the bottom left.
    session.press(window, "ctrl+f")
    session.wait_screen(window, "the turned board", lambda s: gw.has_piece(s, "h8", False) and gw.brightness(
        gw.piece_pixels(s, "h8", False)) < a1_before - 60)
    session.press(window, "ctrl+f")
    session.wait_screen(window, "the board turned back", lambda s: gw.has_piece(s, "a1") and abs(gw.brightness(
        gw.piece_pixels(s, "a1")) - a1_before) < 20)

    # A draw offered at the start is declined, calmly.
    session.press(window, "ctrl+d")
    session.wait_screen(window, "the declined draw", lambda s: text_rows(s, lower_half(box), INFORMATION))

    # The first Ctrl+R asks, in the warning colour; the second resigns.
    session.press(window, "ctrl+r")
    session.wait_screen(window, "the question", warned(box))
    session.press(window, "ctrl+r")
    s = session.wait_screen(window, "the result", lambda s: text_rows(s, lower_half(box), RESULT))
    assert not warned(box)(s), "the question stays after the answer"
    session.close(window)


PARTS = {"notices": notices, "wrap": wrap, "thinking": thinking, "levels": levels, "clock": clock,
         "controls": controls}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin_dir")
    parser.add_argument("close_window")
    parser.add_argument("part", choices=sorted(PARTS))
    parser.add_argument("--shots", help="keep the screenshots here")
    args = parser.parse_args()
    if gw.missing_tools():
        return gw.SKIP
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    session = NoticeSession(args.bin_dir, args.close_window, args.shots and os.path.abspath(args.shots))
    # Each part starts the game itself, on its own arguments and folders.
    session.hold_first = True
    return gw.run(session, lambda: PARTS[args.part](session))


if __name__ == "__main__":
    sys.exit(main())
