#!/usr/bin/env python3
"""The game played from the keyboard in a real window, and kept across runs.

Each part runs the game on one private X server with its own state and
documents folders, drives it with xdotool and reads the results from the kept
game's file (moves, colour and engine, written after every change), from the
console lines and from screenshots. Each key waits until the game takes it
(the console's "Your move" after the last pause; a key during a pause does
nothing) and is pressed once:

  typed     "e4" + Enter plays and the engine answers; "Nd2" for two knights
            and "e5" are refused with their messages
  shortcuts Ctrl+2/3/1, Ctrl+Z and Ctrl+N, also while engine 2 searches;
            Ctrl+Q ends the program
  kept      three moves, SIGKILL, the same game at the next start; a newer
            file and a link are moved aside and the game starts new
  cursor    a mate given with the arrow keys and Space only
  pgn       Ctrl+S saves the game, Ctrl+O opens it through a stand-in zenity,
            a refused file leaves the game as it was, FILE.pgn on the
            command line
  levels    Ctrl+Plus, the panel's "+", Ctrl+= and the keypad's + and -
            step the level along the ladder (brelo_uci --levels), the
            engine changing with it; SIGKILL, and the next start resumes at
            that level
  twoplayers  --two-players: both sides typed, one half-move taken back,
            the start shown and End back, copy, new game and paste
  browsefen Alt+Left shows the move before with its squares tinted and the
            panel's browsing words, End returns; "fen ..." typed is refused
            with its reason, then starts a game from a position
  owner     two windows on one state folder, a move played in each: the
            kept game is the first window's, the second says its game is
            not kept; after both close, the next start resumes the first's

Arguments: the build's bin folder, the window-closing helper, the part.
"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_window_test as gw  # noqa: E402
import panel_window_test as pw  # noqa: E402

WAIT = gw.WAIT


class KeySession(gw.Session):
    def __init__(self, bin_dir, close_window):
        super().__init__(bin_dir, close_window)
        self.home = os.path.join(self.work, "home")
        os.makedirs(os.path.join(self.home, "Documents"))
        # No desktop portal: the stand-in zenity answers the chooser.
        self.extra_env = {"HOME": self.home, "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                          "DBUS_SESSION_BUS_ADDRESS": "unix:path=" + os.path.join(self.work, "no-bus"),
                          "XDG_CURRENT_DESKTOP": "GNOME"}
        self.hold_first = False  # the part starts the game itself

    def launch(self):
        if self.hold_first:
            self.hold_first = False
            return
        super().launch()

    def keys(self, window, *names, check=True, delay=120):
        subprocess.run(["xdotool", "key", "--window", window, "--delay", str(delay), *names], check=check,
                       stderr=None if check else subprocess.DEVNULL)

    def type(self, window, text):
        subprocess.run(["xdotool", "type", "--window", window, "--delay", "120", text], check=True)

    def play_typed(self, window, text, what, check):
        """Types a move and Enter on the player's move; waits until the kept
        game passes `check` and the game rests again."""
        mark = self.mark()
        self.type(window, text)
        self.keys(window, "Return")
        kept = self.wait_kept(what, check)
        self.wait_your_move(mark, "the pause after " + what)
        return kept

    def press(self, window, key, what, check):
        """Presses `key` once on the player's move; waits until the kept game
        passes `check` and the pause that follows is over."""
        mark = self.mark()
        self.keys(window, key)
        kept = self.wait_kept(what, check)
        self.wait_your_move(mark, "the pause after " + what)
        return kept

    def settled_window(self, human_white=True, squares=None):
        """The window once its images are in, with `squares` (default: the
        starting position's) occupied."""
        window = self.window()
        shot = lambda: gw.Screen(window)
        wanted = squares or [f + r for f in "abcdefgh" for r in "1278"]
        def ready():
            s = shot()
            return s if all(gw.has_piece(s, sq, human_white) for sq in wanted) else None
        gw.wait_until("the board", gw.all_images(shot, ready), WAIT)
        # Keys go to the focused window.
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
        return window, shot

    def kill_and_resume(self):
        """Kills the game as a crash would, starts it again and returns the
        line that says which kept game it resumed."""
        self.game.kill()
        self.game.wait(timeout=30)
        start = len(self.log_lines())
        self.launch()
        return self.wait_line("the resumed game", r"^Resumed the kept game", after=start)

    def close(self, window):
        subprocess.run([self.close_window, window], check=True)
        code = self.game.wait(timeout=30)
        assert code == 0, f"exit code {code}"


def typed(session):
    window, shot = session.settled_window()
    session.wait_your_move(0, "the game to take the first move")
    kept = session.play_typed(window, "e4", "e4 and the engine's answer", lambda k: len(k["moves"]) == 2)
    assert kept["moves"][0] == "e2e4", kept
    gw.wait_until("the pawn on e4", lambda: (lambda s: gw.has_piece(s, "e4") and not gw.has_piece(s, "e2"))(shot()),
                  WAIT)

    # A position where both knights reach d2, whatever the engine would
    # have answered: planted as the kept game.
    session.close(window)
    with open(session.kept, "w") as f:
        f.write("brelo-chess-game 1\nhuman white\nengine zaz\nmoves e2e4 e7e5 g1f3 b8c6 d2d3 g8f6\n")
    tried = session.mark()
    session.launch()
    window, shot = session.settled_window(squares=["e4", "f3", "d3", "c6", "f6"])
    session.wait_your_move(tried, "the planted game to take a move")
    tried = session.mark()
    session.type(window, "Nd2")
    session.keys(window, "Return")
    line = session.wait_line("the ambiguous move refused", r"^Notice: ", after=tried)
    assert line == "Notice: Nd2 fits two knights: Nbd2 or Nfd2", line
    session.keys(window, "Escape")
    tried = session.mark()
    session.type(window, "Ke3")
    session.keys(window, "Return")
    line = session.wait_line("the illegal move refused", r"^Notice: ", after=tried)
    assert line == "Notice: Ke3 is not a legal move here", line
    # BackSpace edits the typed text: "Ke3" becomes "Ke2".
    session.keys(window, "BackSpace")
    kept = session.play_typed(window, "2", "Ke2 and the answer", lambda k: len(k["moves"]) == 8)
    assert kept["moves"][6] == "e1e2", kept
    session.close(window)


def shortcuts(session):
    window, shot = session.settled_window()
    session.wait_your_move(0, "the game to take the first move")
    # The lamp is read straight from the X server: a key meant for the
    # search must come before it ends.
    pixels = gw.Pixels()
    lamp_off = pixels.brightness(window, gw.lamp_rect(3))
    searching = lambda: pixels.brightness(window, gw.lamp_rect(3)) > lamp_off + 20
    session.press(window, "ctrl+2", "Ctrl+2 chooses engine 2", lambda k: k["engine"] == "tarvo")
    session.play_typed(window, "e4", "engine 2's answer to e4", lambda k: len(k["moves"]) == 2)
    # Engine 2 searches about 4 s for its answer to 2.d4.
    mark = session.mark()
    session.type(window, "d4")
    session.keys(window, "Return")
    session.wait_kept("d4 played", lambda k: len(k["moves"]) == 3)
    gw.wait_until("engine 2's search", searching, WAIT)
    session.keys(window, "ctrl+3")
    # Engine 3 takes the search over (it may answer before the file is read).
    session.wait_kept("Ctrl+3 during the search", lambda k: k["engine"] == "gorvel")
    session.wait_kept("engine 3's answer in engine 2's place", lambda k: len(k["moves"]) == 4)
    session.wait_your_move(mark, "the pause after engine 3's answer")

    # Engine 2 searches again: Ctrl+Z takes back during its search.
    session.press(window, "ctrl+2", "Ctrl+2 again", lambda k: k["engine"] == "tarvo")
    session.type(window, "Nc3")
    session.keys(window, "Return")
    session.wait_kept("Nc3 played", lambda k: len(k["moves"]) == 5)
    gw.wait_until("engine 2's search", searching, WAIT)
    mark = session.mark()
    session.keys(window, "ctrl+z")
    # Only Nc3 is gone: the search stops and the player is to move again.
    session.wait_kept("Ctrl+Z during the search", lambda k: "b1c3" not in k["moves"] and len(k["moves"]) == 4)
    session.wait_your_move(mark, "the pause after Ctrl+Z")
    # BackSpace with nothing typed takes back too.
    session.press(window, "BackSpace", "BackSpace takes back", lambda k: len(k["moves"]) == 2)

    session.press(window, "ctrl+1", "Ctrl+1 chooses engine 1", lambda k: k["engine"] == "zaz")
    # The player now has Black: engine 1 opens the new game.
    session.press(window, "ctrl+n", "Ctrl+N",
                  lambda k: k["human"] == "black" and k["engine"] == "zaz" and len(k["moves"]) == 1)
    # Ctrl+Q ends the program as closing the window does.
    # The window may be gone before the key's release is sent.
    session.keys(window, "ctrl+q", check=False)
    code = session.game.wait(timeout=30)
    assert code == 0, f"exit code {code}"


def occupied_after(moves):
    """The squares with a piece after these opening moves (no castling or en passant)."""
    board = {f + r for f in "abcdefgh" for r in "1278"}
    for m in moves:
        board.discard(m[0:2])
        board.add(m[2:4])
    return board


def kept(session):
    window, shot = session.settled_window()
    session.wait_your_move(0, "the game to take the first move")
    session.press(window, "ctrl+3", "engine 3", lambda k: k["engine"] == "gorvel")
    session.play_typed(window, "e4", "the answer to e4", lambda k: len(k["moves"]) == 2)
    before = session.play_typed(window, "d4", "the answer to d4", lambda k: len(k["moves"]) == 4)
    line = session.kill_and_resume()
    assert line.startswith("Resumed the kept game: 4 half-moves, you play white, engine gorvel"), line
    occupied = occupied_after(before["moves"])
    window, shot = session.settled_window(squares=sorted(occupied))
    s = shot()
    for square in (f + r for f in "abcdefgh" for r in "12345678"):
        assert gw.has_piece(s, square) == (square in occupied), "the board differs on " + square

    # A file of a newer format, then a link at the file's name: each is moved
    # aside, said on the console, and the game starts new.
    for name, plant in (("newer", lambda: open(session.kept, "w").write(
                            "brelo-chess-game 7\nhuman black\nengine zaz\nmoves e2e4\n")),
                        ("link", lambda: os.symlink(os.path.join(session.work, "elsewhere"), session.kept))):
        session.close(window)
        os.replace(session.kept, session.kept + ".old") if os.path.exists(session.kept) else None
        plant()
        planted = os.readlink(session.kept) if os.path.islink(session.kept) else open(session.kept).read()
        start = len(session.log_lines())
        session.launch()
        line = session.wait_line(name + " file moved aside", r"^The kept game ", after=start)
        assert "moved to " in line and "a new game starts" in line, line
        aside = line.split("moved to ")[1].split(" and a new game")[0]
        kept_aside = os.readlink(aside) if os.path.islink(aside) else open(aside).read()
        assert kept_aside == planted, name + ": the bad file is not kept"
        window, shot = session.settled_window()
    session.close(window)


def cursor(session):
    # Black to move after 1.f3 e5 2.g4: the human is Black, at the bottom.
    os.makedirs(os.path.dirname(session.kept), mode=0o700)
    with open(session.kept, "w") as f:
        f.write("brelo-chess-game 1\nhuman black\nengine zaz\nmoves f2f3 e7e5 g2g4\n")
    session.launch()
    window, shot = session.settled_window(human_white=False, squares=["d8", "f3", "g4", "e5"])
    session.wait_your_move(0, "the planted game to take a move")
    # The first arrow shows the cursor on e7; on the turned board Right goes
    # towards the a-file and Down towards the 8th rank.
    mark = session.mark()
    session.keys(window, "Up", "Down", "Right", "space")
    session.keys(window, "Up", "Up", "Up", "Up", "Left", "Left", "Left", "Left", "space")
    kept = session.wait_kept("the queen's move", lambda k: len(k["moves"]) == 4)
    assert kept["moves"][3] == "d8h4", kept
    gw.wait_until("the queen on h4", lambda: gw.has_piece(shot(), "h4", human_white=False), WAIT)
    # The game rests at its end once the engine step has seen it.
    line = session.wait_line("the game's end", r"^Game over", after=mark)
    assert line == "Game over (Checkmate: Black wins 0-1)", line
    assert len(session.kept_game()["moves"]) == 4, "the engine moved after the mate"
    session.close(window)


def pgn(session):
    window, shot = session.settled_window()
    session.wait_your_move(0, "the game to take the first move")
    for move in ("e4", "Nf3"):
        count = len(session.kept_game()["moves"]) if session.kept_game() else 0
        session.play_typed(window, move, move + " and its answer", lambda k: len(k["moves"]) == count + 2)
    played = session.kept_game()["moves"]
    start = len(session.log_lines())
    session.keys(window, "ctrl+s")
    line = session.wait_line("the saved file", r"^Notice: Saved to ", after=start)
    saved = line[len("Notice: Saved to "):]
    assert saved.startswith(os.path.join(session.home, "Documents") + "/Brelo Chess "), saved
    text = open(saved).read()
    for tag in ('[White "You"]', '[Black "ZAZ"]', '[Result "*"]', '[Event "Brelo Chess game"]'):
        assert tag in text, tag + " missing in\n" + text
    assert "1. e4 " in text and " 2. Nf3 " in text, text

    # A new game, then the saved one opened through the chooser.
    session.press(window, "ctrl+n", "the new game, opened by engine 1",
                  lambda k: k["human"] == "black" and len(k["moves"]) == 1)
    chooser = os.path.join(session.work, "chooser")
    os.mkdir(chooser)
    answer = os.path.join(session.work, "answer.txt")
    with open(os.path.join(chooser, "zenity"), "w") as f:
        f.write('#!/bin/sh\ncat "%s"\n' % answer)
    os.chmod(os.path.join(chooser, "zenity"), 0o755)
    # The chooser is found on the PATH the game started with.
    session.close(window)
    session.env["PATH"] = chooser + os.pathsep + session.env["PATH"]
    mark = session.mark()
    session.launch()
    window, shot = session.settled_window(human_white=False, squares=[f + r for f in "abcdefgh" for r in "78"])
    session.wait_your_move(mark, "the kept game to take a move")
    with open(answer, "w") as f:
        f.write(saved + "\n")
    start = len(session.log_lines())
    session.keys(window, "ctrl+o")
    line = session.wait_line("the opened game", r"^Notice: Opened ", after=start)
    assert line == "Notice: Opened " + os.path.basename(saved) + ": 4 half-moves, you play white", line
    kept = session.wait_kept("the opened game kept", lambda k: k["moves"] == played)
    assert kept["human"] == "white", kept

    # A refused file: the game stays as it was.
    bad = os.path.join(session.work, "bad.pgn")
    with open(bad, "w") as f:
        f.write('[Event "x"]\n\n1. e4 e5 2. Ke3 *\n')
    with open(answer, "w") as f:
        f.write(bad + "\n")
    start = len(session.log_lines())
    session.keys(window, "ctrl+o")
    line = session.wait_line("the refused file", r"^Notice: bad.pgn refused: ", after=start)
    assert "line 3" in line and "Ke3" in line, line
    # The next change is kept after anything the refusal might have changed.
    level = session.kept_game()["level"]
    kept = session.press(window, "ctrl+minus", "a level step after the refusal", lambda k: k["level"] != level)
    assert kept["moves"] == played, "a refused file changed the game"
    session.close(window)

    # The file on the command line.
    session.args = [saved]
    start = len(session.log_lines())
    session.launch()
    line = session.wait_line("the game from the command line", r"^Notice: Opened ", after=start)
    assert ": 4 half-moves, you play white" in line, line
    window, shot = session.settled_window(squares=["e4", "f3"])
    session.close(window)


def ladder(session):
    """{number: (engine, settings)} as brelo_uci lists the ladder."""
    out = subprocess.run([os.path.join(session.bin_dir, "brelo_uci"), "--levels"], capture_output=True, text=True,
                         check=True).stdout
    rows = {}
    for line in out.splitlines()[1:]:
        fields = re.split(r"\s{2,}", line.strip())
        rows[int(fields[0])] = (fields[1], fields[2])
    return rows


# The panel's level controls, "-" and "+", raised while they can step.
CONTROL = (0x3C, 0x4C, 0x54)


def plus_control(screen):
    """The middle of the panel's "+": the rightmost box of the panel's first
    row of small, square control-coloured boxes (the players' control above
    it is a wide one)."""
    left = int(8 * gw.SQ - 2 * gw.R + 1.8 * gw.SQ + 8)
    bands, band = [], []
    for y in range(10, 150):
        xs = [x for x in range(left, gw.WIDTH - 10) if not gw.far(screen.pixel(x, y), CONTROL, 10)]
        if not xs:
            if band:
                bands.append(band)
            band = []
            continue
        # The rightmost run of the row: text inside a box breaks it, its
        # edges above and below the text do not.
        first = xs[-1]
        for x in reversed(xs):
            if first - x > 3:
                break
            first = x
        band.append((y, first, xs[-1]))
    if band:
        bands.append(band)
    for band in bands:
        height = band[-1][0] - band[0][0] + 1
        y, x0, x1 = max(band, key=lambda row: row[2] - row[1])
        if height > 5 and x1 - x0 < 2 * height:
            return ((x0 + x1) // 2, (band[0][0] + band[-1][0]) // 2)
    raise AssertionError("no level controls in the panel")


def levels(session):
    steps = ladder(session)
    full1 = next(n for n, (engine, settings) in steps.items() if engine == "zaz" and settings == "Full")
    top = max(steps)
    assert top >= full1 + 2, "the ladder has two levels above engine 1's own"
    window, shot = session.settled_window()
    session.wait_your_move(0, "the game to take the first move")

    def at(level):
        return lambda k: k["level"] == str(level) and k["engine"] == steps[level][0]

    def step(press, what, source, target):
        """One press, on the player's move; the step's lamp and pause follow."""
        mark = session.mark()
        press()
        kept = session.wait_kept(what, lambda k: k["level"] is not None and not at(source)(k))
        assert at(target)(kept), f"{what} from level {source}: {kept}"
        session.wait_your_move(mark, "the pause after " + what)

    # Above engine 1's own limits the next engine plays; at the start no
    # file is kept yet.
    step(lambda: session.keys(window, "ctrl+plus"), "Ctrl+Plus", full1, full1 + 1)
    assert steps[full1 + 1][0] != "zaz", "the step crosses to another engine"
    point = plus_control(shot())
    step(lambda: session.click(window, point), "the panel's +", full1 + 1, full1 + 2)
    level = full1 + 2
    for key, to in (("ctrl+minus", full1 + 1), ("ctrl+KP_Subtract", full1), ("ctrl+KP_Add", full1 + 1),
                    ("ctrl+equal", full1 + 2)):
        step(lambda: session.keys(window, key), key, level, to)
        level = to
    # A quick chord: its press, text and release reach the window together.
    for key, to in (("ctrl+minus", full1 + 1), ("ctrl+plus", full1 + 2)):
        step(lambda: session.keys(window, key, delay=0), "a quick " + key, level, to)
        level = to
    # None of those keys typed its character: a move typed now plays.
    before = session.play_typed(window, "e4", "e4 and its answer at that level",
                                lambda k: k["moves"][:1] == ["e2e4"] and len(k["moves"]) == 2 and at(full1 + 2)(k))
    mark = session.mark()
    line = session.kill_and_resume()
    assert (", engine %s, level %d, " % (steps[full1 + 2][0], full1 + 2)) in line, line
    window, shot = session.settled_window(squares=sorted(occupied_after(before["moves"])))
    session.wait_your_move(mark, "the resumed game to take a move")
    # It goes on from the kept level.
    step(lambda: session.keys(window, "ctrl+minus"), "Ctrl+Minus after the restart", full1 + 2, full1 + 1)
    session.close(window)


def owner(session):
    window, shot = session.settled_window()
    session.type(window, "e4")
    session.keys(window, "Return")
    first = session.wait_kept("the first window's e4 and its answer", lambda k: len(k["moves"]) == 2)
    kept_text = open(session.kept).read()

    # The second window, on the same state folder, with its own console log.
    second_log = open(os.path.join(session.work, "second.log"), "w")
    second = subprocess.Popen([os.path.join(session.bin_dir, "brelo_chess")], cwd=session.work, stdout=second_log,
                              stderr=subprocess.STDOUT, env=session.env)
    try:
        def second_lines():
            second_log.flush()
            return open(os.path.join(session.work, "second.log")).read().splitlines()
        notice = "Another Brelo Chess window keeps its game in %s: this game is not kept" % session.kept
        gw.wait_until("the second window's notice", lambda: notice in second_lines(), WAIT)

        def second_window():
            if second.poll() is not None:
                raise AssertionError("the second game ended early")
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Brelo Chess$"],
                                 capture_output=True, text=True).stdout.split()
            others = [w for w in out if w != window]
            return others[0] if others else None
        other = gw.wait_until("the second window", second_window, WAIT)
        other_shot = lambda: gw.Screen(other)
        start = gw.wait_until("the second window's board", gw.all_images(other_shot, lambda: (
            lambda s: s if all(gw.has_piece(s, f + r) for f in "abcdefgh" for r in "1278") else None)(other_shot())),
            WAIT)
        black_side = start.region((10, 10, 10 + 8 * gw.SQ, 10 + 2 * gw.SQ))
        subprocess.run(["xdotool", "windowfocus", "--sync", other], check=False)
        session.type(other, "d4")
        session.keys(other, "Return")

        def answered():
            s = other_shot()
            played = gw.has_piece(s, "d4") and not gw.has_piece(s, "d2")
            return s if played and s.region((10, 10, 10 + 8 * gw.SQ, 10 + 2 * gw.SQ)) != black_side else None
        gw.wait_until("the second window's d4 and its answer", answered, WAIT)
        assert open(session.kept).read() == kept_text, "the second window wrote the kept game"
        assert not [l for l in second_lines() if "could not be kept" in l], second_lines()

        # The first window goes on keeping its own game.
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
        session.type(window, "d4")
        session.keys(window, "Return")
        later = session.wait_kept("the first window's d4 and its answer", lambda k: len(k["moves"]) == 4)
        assert later["moves"][:2] == first["moves"] and later["moves"][2] == "d2d4", later
        session.close(window)
        subprocess.run([session.close_window, other], check=True)
        code = second.wait(timeout=30)
        assert code == 0, f"the second game's exit code {code}"
    finally:
        if second.poll() is None:
            second.kill()
            second.wait(timeout=30)
        second_log.close()
    aside = [n for n in os.listdir(os.path.dirname(session.kept)) if ".bad-" in n]
    assert not aside, "a kept game was moved aside: " + ", ".join(aside)

    start = len(session.log_lines())
    session.launch()
    line = session.wait_line("the first window's game resumed", r"^Resumed the kept game", after=start)
    assert line.startswith("Resumed the kept game: 4 half-moves, you play white"), line
    window, shot = session.settled_window(squares=sorted(occupied_after(later["moves"])))
    session.close(window)


def new_two_player_game(session):
    """The game started again as a new two-player game, on White's first move."""
    session.args = ["--new", "--two-players"]
    session.game.kill()
    session.game.wait(timeout=30)
    start = session.mark()
    session.launch()
    window, shot = session.settled_window()
    session.wait_your_move(start, "the two players' first move")
    return window, shot


def two_players(session):
    """--two-players: both sides typed, no engine answers, Ctrl+Z takes back
    one half-move; Alt+Home shows the start and End returns; Ctrl+C, Ctrl+N
    and Ctrl+V bring the game back from the clipboard."""
    window, shot = new_two_player_game(session)
    two = lambda n: (lambda k: len(k["moves"]) == n and "players two" in open(session.kept).read())
    session.play_typed(window, "e4", "White's e4", two(1))
    session.play_typed(window, "e5", "Black's e5, typed too", two(2))
    session.play_typed(window, "Nf3", "White's Nf3", two(3))
    session.press(window, "ctrl+z", "one half-move taken back", two(2))
    assert session.kept_game()["moves"] == ["e2e4", "e7e5"], session.kept_game()
    gw.wait_until("White at the bottom, e4, e5 and the knight back on g1",
                  lambda: (lambda s: all(gw.has_piece(s, sq) for sq in ("e4", "e5", "g1")))(shot()), WAIT)

    session.keys(window, "alt+Home")
    gw.wait_until("the start shown", lambda: (lambda s: gw.has_piece(s, "e2") and not gw.has_piece(s, "e4"))(shot()),
                  WAIT)
    session.keys(window, "End")
    gw.wait_until("the live game again", lambda: (lambda s: gw.has_piece(s, "e4") and not gw.has_piece(s, "e2"))(shot()),
                  WAIT)

    mark = session.mark()
    session.keys(window, "ctrl+c")
    session.wait_line("the game copied", r"^Notice: The game is on the clipboard as PGN$", after=mark)
    session.press(window, "ctrl+n", "a new game", two(0))
    mark = session.mark()
    session.keys(window, "ctrl+v")
    session.wait_line("the game pasted", r"^Notice: Opened the pasted game: 2 half-moves, two players, White to move$",
                      after=mark)
    session.wait_kept("the pasted game kept", two(2))
    session.close(window)


# The panel's browsing words are drawn in a colour of their own.
VIEWING = (0x81, 0xD4, 0xFA)
# A folder for the browsing part's screenshots, when set.
SHOTS = os.environ.get("BRELO_KEYBOARD_SHOTS")


def viewing_words(screen):
    return sum(1 for p in screen.region(pw.PANEL_RECT, inset=2) if not gw.far(p, VIEWING, 30))


def browse_and_fen(session):
    """Two players' e4 e5 Nf3; Alt+Left shows the position after e5, its
    squares tinted and the panel's "Viewing move 1..." words; End returns to
    the live game with Nf3 tinted. Then "fen" with a position typed in the
    move line: refused with its reason and kept to be corrected, then a
    playable one starts a game there."""
    window, shot = new_two_player_game(session)
    for n, move in enumerate(("e4", "e5", "Nf3"), 1):
        session.play_typed(window, move, move, lambda k, n=n: len(k["moves"]) == n)
    live = gw.wait_until("Nf3 tinted", lambda: (lambda s: s if pw.tinted(s, "g1") and pw.tinted(s, "f3") else None)
                         (shot()), WAIT)
    assert viewing_words(live) == 0, "browsing words in the live game"

    session.keys(window, "alt+Left")
    viewed = gw.wait_until("the position after e5", lambda: (lambda s: s if gw.has_piece(s, "g1")
                           and not gw.has_piece(s, "f3") and pw.tinted(s, "e7") and pw.tinted(s, "e5")
                           and viewing_words(s) > 50 else None)(shot()), WAIT)
    assert not pw.tinted(viewed, "f3") and not pw.tinted(viewed, "g1"), "the live move's tint while browsing"
    if SHOTS:
        gw.Screen(window, os.path.join(SHOTS, "browsing.png"))
    assert session.kept_game()["moves"] == ["e2e4", "e7e5", "g1f3"], "browsing changed the game"
    session.keys(window, "End")
    gw.wait_until("the live game again", lambda: (lambda s: gw.has_piece(s, "f3") and pw.tinted(s, "f3")
                                                  and viewing_words(s) == 0)(shot()), WAIT)

    mark = session.mark()
    session.type(window, "fen 4k3/8/8/8/8/8/8/4K3 w K - 0 1")
    session.keys(window, "Return")
    session.wait_line("the typed position refused",
                      r"^Notice: The position cannot be played: castling right 'K' without king and rook at home$",
                      after=mark)
    assert session.kept_game()["moves"] == ["e2e4", "e7e5", "g1f3"], "the refused position changed the game"
    if SHOTS:
        gw.Screen(window, os.path.join(SHOTS, "fen-refused.png"))
    session.keys(window, "Escape")
    fen = "4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1"
    mark = session.mark()
    session.type(window, "fen " + fen)
    session.keys(window, "Return")
    session.wait_line("the typed position started", r"^Notice: A new game from the position given: you play white$",
                      after=mark)
    session.wait_kept("the position kept as the game's start",
                      lambda k: k["moves"] == [] and "\nstart " + fen + "\n" in open(session.kept).read())
    position = gw.wait_until("the position on the board", lambda: (lambda s: s if all(
        gw.has_piece(s, sq) for sq in ("e1", "e8", "a2", "h7")) and not any(
        gw.has_piece(s, sq) for sq in ("a1", "d1", "b8", "g8")) else None)(shot()), WAIT)
    if SHOTS:
        gw.Screen(window, os.path.join(SHOTS, "fen.png"))
    assert viewing_words(position) == 0
    session.close(window)


PARTS = {"typed": typed, "shortcuts": shortcuts, "kept": kept, "cursor": cursor, "pgn": pgn, "levels": levels,
         "owner": owner, "twoplayers": two_players,
         "browsefen": browse_and_fen}


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in PARTS:
        print("usage: keyboard_window_test.py BIN_DIR CLOSE_WINDOW " + "|".join(PARTS), file=sys.stderr)
        return 2
    if gw.missing_tools():
        return gw.SKIP
    session = KeySession(sys.argv[1], sys.argv[2])
    part = PARTS[sys.argv[3]]
    # The cursor's part plants the kept game before the first start.
    session.hold_first = part is cursor
    return gw.run(session, lambda: part(session))


if __name__ == "__main__":
    sys.exit(main())
