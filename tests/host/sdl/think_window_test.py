#!/usr/bin/env python3
"""The window while an engine thinks beside it, in a real window under a
private X server.

The selected engine's button carries a lit frame: on ZAZ at the start, then
on each engine whose button is tapped, never on the others. Engine 2 (Tarvo)
searches about 4 s for its second move; meanwhile the window answers a
ping, a resize repaints the new area at the new layout while the search goes
on, and a tap on Gorvel stops Tarvo's search: Gorvel's lamp lights and
Gorvel's move, not Tarvo's, comes on the board. New during Tarvo's next
search gives the new game, opened by Tarvo, with no trace of the dropped
search. Closing the window during a search ends the program with exit code
0, long before the search would have ended.

Every input waits until the game takes it (the console's "Your move" after
the last pause; the lamp while a search runs) and is sent once. Waits are
generous, so that a loaded machine passes; what the screen and the move
record show is checked exactly. The times the window aims at (a ping
within 100 ms, Gorvel's move within 1.5 s of the tap, the end within 0.5 s
of closing) are printed.

Arguments: the build's bin folder, the window-closing helper, the ping helper.
"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_window_test as gw  # noqa: E402

SQ, UPRIGHT_SQ = gw.SQ, 68
AMBER = (0xFF, 0xC1, 0x07)


def frame_sides(slot, sq=SQ, upright=False):
    """Strips along the two sides of the button's cell, where the selected
    engine's frame is drawn, that no neighbour's frame shares."""
    r = 1 - (7 - sq / 10) / 18
    left, top = (slot * sq, 8 * sq) if upright else (8 * sq, slot * sq)
    l, t, rr, b = left + 4 * r + 0.1 * sq, top + 4 * r + 0.1 * sq, left + 4 * r + 1.1 * sq, top + 4 * r + 1.1 * sq
    if upright:  # neighbours left and right: the top and bottom sides
        return [(l + 10, t - 3, rr - 10, t + 3), (l + 10, b - 3, rr - 10, b + 3)]
    return [(l - 3, t + 10, l + 3, b - 10), (rr - 3, t + 10, rr + 3, b - 10)]


def lamp(slot, sq=SQ, upright=False):
    f = 1.2
    left, top = (slot * sq, 8 * sq) if upright else (8 * sq, slot * sq)
    return left + 0.55 * sq * f, top + 0.6 * sq * f, left + 0.55 * sq * f + 12 * f, top + 0.6 * sq * f + 12 * f


def marks(screen, sq=SQ, upright=False):
    """Which of the three engine buttons carries the frame."""
    return [all(sum(1 for p in screen.region(side) if not gw.far(p, AMBER, 60)) > sq
                for side in frame_sides(engine + 1, sq, upright)) for engine in (1, 2, 3)]


def lit(screen, engine, sq=SQ, upright=False):
    """The engine's lamp is brighter than the dimmest of the three."""
    values = [gw.brightness(screen.region(lamp(e + 1, sq, upright))) for e in (1, 2, 3)]
    return values[engine - 1] > min(values) + 20


def view_record(session, window):
    """The game's move record, as the View button hands it to the page."""
    if os.path.exists(session.opened):
        os.remove(session.opened)
    session.click(window, gw.centre(gw.button_rect(5)))
    gw.wait_until("the view page", lambda: os.path.exists(session.opened), gw.WAIT)
    forwarding = os.path.join(session.cache, "brelo-chess", "view-game.html")
    target = gw.wait_until("the forwarding page", lambda: os.path.exists(forwarding) and
                           re.search(r"url='([^']*)'", open(forwarding).read()), gw.WAIT).group(1)
    # The moves come first; the player's side and the engine follow them.
    return target.split("?m=")[1].split("&")[0]


def play(session, ping):
    window = session.window()
    shot = lambda: gw.Screen(window)
    pixels = gw.Pixels()
    WAIT = gw.WAIT

    def settled():
        s = shot()
        return s if all(gw.has_piece(s, f + r) for f in "abcdefgh" for r in "1278") else None
    session.wait_your_move(0, "the game to take the first move")
    start = gw.wait_until("the starting position", gw.all_images(shot, settled), 30)
    assert marks(start) == [True, False, False], f"the frame at the start: {marks(start)}"

    def select_tarvo():
        """Taps Tarvo's button on the player's move; its lamp and pause follow."""
        mark = session.mark()
        session.click(window, gw.centre(gw.button_rect(3)))
        gw.wait_until("the frame on Tarvo", lambda: marks(shot()) == [False, True, False], WAIT)
        session.wait_your_move(mark, "the end of Tarvo's lamp and pause")

    select_tarvo()
    black_half = (10, 10, 10 + 8 * SQ, 10 + 4 * SQ)

    def move(human_from, human_to, human_white=True):
        session.click(window, gw.centre(gw.square_rect(human_from, human_white)))
        session.click(window, gw.centre(gw.square_rect(human_to, human_white)))

    def quiet_pawn_step(half_moves, human_white=True):
        """Steps a pawn that may step in the kept game's position, once the
        file holds all its half-moves."""
        kept = session.wait_kept(f"{half_moves} half-moves kept", lambda k: len(k["moves"]) == half_moves)
        move(*gw.pawn_step(session.legal_moves(kept["moves"]), human_white), human_white)

    def answered(before, mark, what):
        session.wait_your_move(mark, what)
        return gw.wait_until(what + " on the board", lambda: (
            lambda s: s if s.region(black_half) != before and not lit(s, 2) else None)(shot()), WAIT)

    def searching():
        """Waits for Tarvo's lamp, read straight from the X server: the
        search lasts seconds, and what comes next must reach it meanwhile."""
        gw.wait_until("Tarvo's lamp while it searches", lambda: lamp_lit_now(2), WAIT)

    before = shot().region(black_half)
    mark = session.mark()
    move("e2", "e4")
    board = answered(before, mark, "Tarvo's list reply")

    def lamp_lit_now(engine, sq=SQ, upright=False):
        """Read straight from the X server, at once."""
        values = [pixels.brightness(window, lamp(e + 1, sq, upright)) for e in (1, 2, 3)]
        return values[engine - 1] > min(values) + 20

    # 2.a3 leaves the books, so Tarvo searches (about 4 s). A resize meanwhile
    # shows the new layout at once, with Tarvo still thinking.
    before = board.region(black_half)
    mark = session.mark()
    move("a2", "a3")
    searching()
    subprocess.run(["xdotool", "windowsize", window, "600", "800"], check=True)
    resized = time.perf_counter()
    # The new area below the old window is the screen's background once the
    # game has painted at the new size.
    while pixels.brightness(window, (300, 780, 301, 781)) < 20 and time.perf_counter() - resized < 10:
        time.sleep(0.005)  # polls, leaving the processor to the game
    print(f"new area painted {(time.perf_counter() - resized) * 1000:.0f} ms after the resize")
    assert lamp_lit_now(2, UPRIGHT_SQ, True), "Tarvo's search ended before the new layout was painted"

    def relaid():
        s = gw.Screen(window, width=600)
        if s.height != 800 or not gw.board_drawn_at(s, UPRIGHT_SQ, True) or not gw.button_row_below(s, UPRIGHT_SQ):
            return None
        return s
    s = gw.wait_until("the new layout", relaid, WAIT)
    assert marks(s, UPRIGHT_SQ, True) == [False, True, False], "the frame in the upright layout"
    subprocess.run(["xdotool", "windowsize", window, str(gw.WIDTH), str(gw.HEIGHT)], check=True)
    gw.wait_until("the wide layout again", lambda: (lambda s: s.height == gw.HEIGHT and gw.board_drawn_at(s, SQ, True))(
        shot()), WAIT)
    board = answered(before, mark, "Tarvo's searched reply to 2.a3")

    # During the next search the window answers a ping.
    before = board.region(black_half)
    mark = session.mark()
    quiet_pawn_step(4)
    searching()
    started = time.perf_counter()
    answer = subprocess.run([ping, window, "1000"], capture_output=True, text=True)
    print(f"ping answered in {(time.perf_counter() - started) * 1000:.0f} ms during the search")
    assert answer.returncode == 0, "no answer to a ping during the search: " + answer.stderr
    assert lamp_lit_now(2), "Tarvo's search ended before the ping was answered"
    board = answered(before, mark, "Tarvo's searched reply")

    # Gorvel during Tarvo's next search: Tarvo's search stops, Gorvel's lamp
    # lights and its move, not Tarvo's, comes on the board. Gorvel answers
    # this position within a few frames: its lamp is watched from before the
    # tap, straight from the X server.
    before = board.region(black_half)
    mark = session.mark()
    quiet_pawn_step(6)
    searching()
    l, t, r, b = lamp(4)
    gorvel_lamp = (l + 4, t + 4, l + 10, t + 10)
    lamp_off = pixels.brightness(window, gorvel_lamp)
    pixels.tap(window, gw.centre(gw.button_rect(4)))
    tapped = time.perf_counter()
    gorvel_lit = False
    while time.perf_counter() - tapped < 10:
        on = pixels.brightness(window, gorvel_lamp) > lamp_off + 20
        if gorvel_lit and not on:
            break  # Gorvel's lamp went out: its move is coming
        gorvel_lit = gorvel_lit or on
        time.sleep(0.005)  # polls, leaving the processor to the game
    s = gw.wait_until("Gorvel's move", lambda: (lambda s: s if s.region(black_half) != before else None)(shot()), WAIT)
    print(f"Gorvel's move on the board {(time.perf_counter() - tapped) * 1000:.0f} ms after the tap")
    assert gorvel_lit, "Gorvel's lamp never lit"
    assert marks(s) == [False, False, True], f"the frame after the tap on Gorvel: {marks(s)}"
    line = session.wait_line("Gorvel's searched line on the console", r"^([a-h][1-8][a-h][1-8] )+$", after=mark)
    # Once the game rests after Gorvel's move, a dropped answer of Tarvo's
    # would have come before it.
    session.wait_your_move(mark, "the pause after Gorvel's move")
    record = view_record(session, window)
    assert len(record) == 40 and record.startswith("e2e4_") and record[10:15] == "a2a3_", record
    assert record[-5:-1] == line[:4], f"the board's last move {record[-5:-1]} is not Gorvel's {line}"
    assert not [l for l in session.log_lines() if l.startswith("ev:")], "engine 1 searched"

    # New during Tarvo's search: the new game, opened by Tarvo from its list.
    select_tarvo()
    quiet_pawn_step(8)
    searching()
    mark = session.mark()
    pixels.tap(window, gw.centre(gw.button_rect(0)))
    session.wait_your_move(mark, "Tarvo to open the new game")
    gw.wait_until("Tarvo's first move on the turned board", lambda: (lambda s: s if gw.has_piece(s, "h8", False) and sum(
        not gw.has_piece(s, f + r, False) for f in "abcdefgh" for r in "12") == 1 and not lit(s, 2) else None)(shot()),
        WAIT)
    record = view_record(session, window)
    assert len(record) == 5, f"the new game's record: {record}"

    # Closing during a search: Black answers, Tarvo searches, the window closes.
    quiet_pawn_step(1, human_white=False)
    searching()
    subprocess.run([session.close_window, window], check=True)
    closed = time.perf_counter()
    code = session.game.wait(timeout=20)
    took = time.perf_counter() - closed
    print(f"the program ended {took * 1000:.0f} ms after its window was closed during the search")
    assert code == 0, f"exit code {code}"
    assert took < 2.5, f"the program ended {took:.1f} s after its window was closed"


def main():
    bin_dir, close_window, ping = sys.argv[1:4]
    if gw.missing_tools():
        return gw.SKIP
    session = gw.Session(bin_dir, close_window)
    # The searches are read off the engines' diagnostics on the console.
    session.args.append("--verbose")
    return gw.run(session, lambda: play(session, ping))


if __name__ == "__main__":
    sys.exit(main())
