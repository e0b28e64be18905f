"""One refereed game of the ladder's measurement: the players, the referee
and the clock. Imported by measure_levels.py and, on a cluster, by every
worker, which plays a game as a task and returns its record; only the
client writes the results file."""
import os
import random
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "uci"))
from refereed_game import find_stockfish, insufficient_material  # noqa: E402
from uci_process import UciProcess  # noqa: E402

MAX_PLIES = 400  # then adjudicated a draw


class Referee:
    """Stockfish at full strength, asked only for legal moves and the state."""

    def __init__(self, path):
        self.sf = UciProcess([path])
        self.sf.ask("uci", "uciok")
        self.sf.ask("isready", "readyok")

    def look(self, start, moves):
        self.sf.send(position(start, moves))
        out = self.sf.ask("d", "Checkers:")
        fen = next(l[5:] for l in out if l.startswith("Fen: "))
        in_check = out[-1].strip() != "Checkers:"
        out = self.sf.ask("go perft 1", "Nodes searched:")
        legal = sorted(l.split(":")[0] for l in out if l.endswith(": 1") and not l.startswith("Nodes"))
        return legal, fen, in_check

    def close(self):
        self.sf.close()


def position(start, moves):
    base = "position startpos" if start is None else "position fen " + start
    return base + (" moves " + " ".join(moves) if moves else "")


class Level:
    """A level of brelo_uci, playing a plain go as the game does: its own
    limits, whatever its clock shows."""

    on_clock = False

    def __init__(self, binary, number, engine):
        self.p = UciProcess([binary, "--engine", engine])
        self.p.ask("uci", "uciok")
        self.p.send("setoption name Level value %d" % number)
        self.p.send("setoption name OwnBook value true")
        self.p.send("ucinewgame")
        self.p.ask("isready", "readyok")

    def move(self, start, moves, legal, clock=None):
        self.p.send(position(start, moves))
        answer = self.p.ask("go", "bestmove", timeout=60)[-1].split()
        return answer[1] if len(answer) > 1 else ""

    def close(self):
        self.p.close()


class Stockfish:
    """Stockfish at a UCI_Elo, or at full strength without one; on a fixed
    time a move, or on the game's clock when it is given one."""

    on_clock = True

    def __init__(self, path, elo, movetime=None):
        self.p = UciProcess([path])
        self.p.ask("uci", "uciok")
        self.p.send("setoption name Threads value 1")
        self.p.send("setoption name Hash value 16")
        if elo is not None:
            self.p.send("setoption name UCI_LimitStrength value true")
            self.p.send("setoption name UCI_Elo value %d" % elo)
        self.p.send("ucinewgame")
        self.p.ask("isready", "readyok")
        self.movetime = movetime

    def move(self, start, moves, legal, clock=None):
        self.p.send(position(start, moves))
        if clock is None:
            go = "go movetime %d" % self.movetime
        else:
            go = "go wtime %d btime %d winc %d binc %d" % (max(clock["wtime"], 1), max(clock["btime"], 1),
                                                           clock["winc"], clock["binc"])
        answer = self.p.ask(go, "bestmove", timeout=600)[-1].split()
        return answer[1] if len(answer) > 1 else ""

    def close(self):
        self.p.close()


class RandomMover:
    on_clock = False

    def __init__(self, seed):
        self.rng = random.Random(seed)

    def move(self, start, moves, legal, clock=None):
        return self.rng.choice(legal)

    def close(self):
        pass


def parse_clock(text):
    """"60+0.6" -> (60000, 600): base and increment in ms."""
    base, _, inc = text.partition("+")
    return round(float(base) * 1000), round(float(inc or 0) * 1000)


def play(referee, players, start, moves, clock=None, max_plies=MAX_PLIES):
    """Plays to the end, players[0] White; (White's points, how it ended,
    plies, the clocks' ms left or None). On a clock each side's thinking is
    charged to its clock and the increment added after its move; a player
    that plays on the clock loses when it falls, a level never does, since
    it keeps its own limits as in the game."""
    moves = list(moves)
    seen = {}
    left = None
    if clock is not None:
        base, inc = parse_clock(clock)
        left = [base, base]
    while True:
        legal, fen, in_check = referee.look(start, moves)
        fields = fen.split()
        key = " ".join(fields[:4])
        seen[key] = seen.get(key, 0) + 1
        white_to_move = fields[1] == "w"
        # Points for White.
        if not legal:
            result, how = (0.5, "stalemate") if not in_check else ((0, "checkmate") if white_to_move else (1, "checkmate"))
        elif seen[key] >= 3:
            result, how = 0.5, "threefold repetition"
        elif int(fields[4]) >= 100:
            result, how = 0.5, "fifty-move rule"
        elif insufficient_material(fen):
            result, how = 0.5, "insufficient material"
        elif len(moves) >= max_plies:
            result, how = 0.5, "adjudicated after %d plies" % max_plies
        else:
            side = 0 if white_to_move else 1
            player = players[side]
            times = None if left is None else {"wtime": left[0], "btime": left[1], "winc": inc, "binc": inc}
            began = time.monotonic()
            move = player.move(start, moves, legal, times)
            if left is not None:
                left[side] -= round((time.monotonic() - began) * 1000)
            if move not in legal:
                result, how = (0 if white_to_move else 1), "illegal move %r in %s" % (move, fen)
            elif left is not None and left[side] < 0 and player.on_clock:
                result, how = (0 if white_to_move else 1), "lost on time"
            else:
                if left is not None:
                    left[side] += inc
                moves.append(move)
                continue
        return result, how, len(moves), left


def play_game(game):
    """Plays one game of the plan and returns its record. `game` names the
    players ("sfE" for Stockfish at UCI_Elo E, else a level by engine and
    settings with its number), the opening and Stockfish's time; the
    binaries are found on the machine that plays it."""
    stockfish = game.get("stockfish_path") or find_stockfish()
    if stockfish is None:
        raise RuntimeError("stockfish not found on this worker")
    brelo = game["brelo"]
    if not os.path.isabs(brelo):
        brelo = os.path.join(ROOT, brelo)

    def make(name, number, engine):
        if name.startswith("sf"):
            return Stockfish(stockfish, int(name[2:]), game.get("sf_movetime"))
        return Level(brelo, number, engine)

    referee = Referee(stockfish)
    players = []
    try:
        players = [make(*game["white"]), make(*game["black"])]
        uses_sf = any(name.startswith("sf") for name, _, _ in (game["white"], game["black"]))
        clock = game.get("sf_clock") if uses_sf else None
        points, how, plies, left = play(referee, players, None, game["opening"].split(), clock,
                                        game.get("max_plies", MAX_PLIES))
    finally:
        for p in players:
            p.close()
        referee.close()
    record = {"id": game["id"], "white": game["white"][0], "black": game["black"][0], "result": points, "how": how,
              "plies": plies, "opening": game["opening"], "stockfish": stockfish_version(stockfish)}
    if game.get("sf_clock"):
        record["sf_clock"] = game["sf_clock"]
    else:
        record["sf_movetime"] = game["sf_movetime"]
    if left is not None:
        record["clock_left_ms"] = left
    return record


_versions = {}


def stockfish_version(path):
    if path not in _versions:
        p = UciProcess([path])
        try:
            out = p.ask("uci", "uciok")
        finally:
            p.close()
        name = next((l for l in out if l.startswith("id name ")), "id name Stockfish ?")
        _versions[path] = name.split()[-1]
    return _versions[path]
