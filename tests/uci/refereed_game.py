"""A full game between two brelo_uci processes, refereed by Stockfish.

The referee knows nothing of the engines: for every position it asks
Stockfish for the legal moves (go perft 1), the FEN and the checkers, checks
each bestmove against them, and ends the game on mate, stalemate, the
fifty-move rule, threefold repetition or insufficient material. White plays
with a fixed movetime, Black on a clock with increment, which also checks
that the time-per-move rule never lets it run out of time. Black's clock is
charged the CPU time its process used for the move: the engine thinks
against the wall clock, so this never exceeds what it allowed itself, while
a loaded test machine that keeps it waiting is not held against it.

Usage: refereed_game.py <path to brelo_uci> [--white NAME] [--black NAME];
exit 77 without Stockfish.
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from uci_process import UciProcess  # noqa: E402

MAX_PLIES = 1000
WHITE_MOVETIME_MS = 25
BLACK_CLOCK_MS = 3000
BLACK_INC_MS = 20


def find_stockfish():
    return shutil.which("stockfish") or next(
        (p for p in ("/usr/games/stockfish",) if os.access(p, os.X_OK)), None)


class Referee:
    def __init__(self, path):
        self.sf = UciProcess([path])
        self.sf.ask("uci", "uciok")
        self.sf.ask("isready", "readyok")

    def look(self, moves):
        """(legal moves, FEN, in check) of the position after `moves`."""
        self.sf.send("position startpos moves " + " ".join(moves) if moves else "position startpos")
        out = self.sf.ask("d", "Checkers:")
        fen = next(l[5:] for l in out if l.startswith("Fen: "))
        in_check = out[-1].strip() != "Checkers:"
        out = self.sf.ask("go perft 1", "Nodes searched:")
        legal = {l.split(":")[0] for l in out if l.endswith(": 1")}
        return legal, fen, in_check


def cpu_ms(pid):
    """User and system CPU time of a process so far, in ms."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 // os.sysconf("SC_CLK_TCK")


def insufficient_material(fen):
    placement = fen.split()[0]
    others = [c for c in placement if c.isalpha() and c not in "Kk"]
    if not others:
        return True
    if len(others) == 1 and others[0] in "BbNn":
        return True
    # Only bishops, all on squares of one colour.
    if all(c in "Bb" for c in others):
        colours = set()
        for r, row in enumerate(placement.split("/")):
            f = 0
            for c in row:
                if c.isdigit():
                    f += int(c)
                    continue
                if c in "Bb":
                    colours.add((r + f) % 2)
                f += 1
        return len(colours) == 1
    return False


def adjudicate(referee, moves, seen):
    """(legal moves, FEN, result or None) of the position after `moves`."""
    legal, fen, in_check = referee.look(moves)
    fields = fen.split()
    key = " ".join(fields[:4])
    seen[key] = seen.get(key, 0) + 1
    if not legal:
        return legal, fen, "checkmate" if in_check else "stalemate"
    if seen[key] >= 3:
        return legal, fen, "threefold repetition"
    if int(fields[4]) >= 100:
        return legal, fen, "fifty-move rule"
    if insufficient_material(fen):
        return legal, fen, "insufficient material"
    return legal, fen, None


def main():
    # Optional: --white NAME --black NAME pick the engines (default: brelo_uci's own).
    binary = sys.argv[1]
    names = dict(zip(sys.argv[2::2], sys.argv[3::2]))
    stockfish = find_stockfish()
    if stockfish is None:
        print("stockfish not found: skipped")
        return 77
    referee = Referee(stockfish)
    players = []
    for side in ("--white", "--black"):
        players.append(UciProcess([binary] + (["--engine", names[side]] if side in names else [])))
    for p in players:
        p.ask("uci", "uciok")
        p.send("ucinewgame")
        p.ask("isready", "readyok")

    moves = []
    seen = {}
    clock = BLACK_CLOCK_MS
    started = time.monotonic()
    result = None
    while result is None:
        legal, fen, result = adjudicate(referee, moves, seen)
        if result is None and len(moves) >= MAX_PLIES:
            print("no result after %d plies" % len(moves))
            return 1
        if result is not None:
            break

        side = len(moves) % 2
        engine = players[side]
        engine.send("position startpos moves " + " ".join(moves) if moves else "position startpos")
        if side == 0:
            go = "go movetime %d" % WHITE_MOVETIME_MS
        else:
            go = "go wtime 60000 btime %d winc 0 binc %d" % (clock, BLACK_INC_MS)
        t0, cpu0 = time.monotonic(), cpu_ms(engine.proc.pid)
        answer = engine.ask(go, "bestmove", timeout=15)[-1].split()
        if side == 1:
            # Differences of one counter: the tick rounding does not add up.
            clock -= cpu_ms(engine.proc.pid) - cpu0
            if clock <= 0:
                print("Black lost on time at ply %d (%d ms on the wall clock)"
                      % (len(moves) + 1, (time.monotonic() - t0) * 1000))
                return 1
            clock += BLACK_INC_MS
        move = answer[1] if len(answer) > 1 else ""
        if move not in legal:
            print("illegal move %r at ply %d in %s; legal: %s" % (move, len(moves) + 1, fen, sorted(legal)))
            return 1
        moves.append(move)

    for p in players:
        if p.close() != 0:
            print("an engine did not exit cleanly")
            return 1
    referee.sf.close()
    print("%s after %d plies in %.1f s; Black's clock %d ms" % (result, len(moves), time.monotonic() - started, clock))
    print("moves: " + " ".join(moves))
    return 0


if __name__ == "__main__":
    sys.exit(main())
