#!/usr/bin/env python3
"""Measures the ladder of levels: plays each level against its neighbours
and against Stockfish's limited-strength levels (UCI_Elo), Stockfish
refereeing every move, and rates the levels on Stockfish's UCI_Elo scale.

Every level plays with a plain go and its book, exactly as in the game. A
finished game is appended to the results file at once, so a run that is
stopped goes on where it stopped, and the table can be written from the
games so far. Levels below Stockfish's lowest UCI_Elo are rated through the
chain of their neighbours.

Usage:
  measure_levels.py [--brelo PATH] [--workers N] [--games N] [--anchor-games N]
                    [--results FILE] [--write]     play what is missing, then rate
  measure_levels.py --table-only [--write]          rate the games so far
  measure_levels.py --check                         the lowest level beats a random
                                                    mover and mates with K+Q v K
--write puts the table into tools/levels/ratings.md, the README and
engines/contracts/level_ratings.h (the ratings the game and brelo_uci show).
Exit 77 when Stockfish is missing.
"""
import argparse
import concurrent.futures
import json
import math
import os
import random
import re
import subprocess
import sys
import threading

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "uci"))
from engine_match import OPENINGS as MATCH_OPENINGS  # noqa: E402
from refereed_game import find_stockfish, insufficient_material  # noqa: E402
from uci_process import UciProcess  # noqa: E402

MAX_PLIES = 400  # then adjudicated a draw
SF_LOWEST, SF_HIGHEST = 1350, 2850  # Stockfish's UCI_Elo range
ELO_PER_LN = 400 / math.log(10)
Z95 = 1.959964

# The match openings and a dozen more: short, varied starts.
OPENINGS = MATCH_OPENINGS + [
    "e2e4 e7e5 b1c3 g8f6", "e2e4 e7e5 d2d4 e5d4 d1d4", "e2e4 c7c5 c2c3", "e2e4 e7e6 b1c3 f8b4",
    "e2e4 c7c6 b1c3 d7d5 g1f3", "e2e4 b7b6", "d2d4 g8f6 g1f3 e7e6 c1g5", "d2d4 d7d5 e2e3 g8f6 f1d3",
    "d2d4 e7e6 c2c4 f8b4", "c2c4 g8f6 b1c3 e7e5", "g1f3 g8f6 c2c4 b7b6", "f2f4 d7d5",
]

# K+Q v K starts for the mate check: the king in the middle, on an edge, and
# the queen far from both kings.
MATE_STARTS = [
    "8/8/8/3k4/8/8/8/Q3K3 w - - 0 1",
    "4k3/8/8/8/8/8/8/Q3K3 w - - 0 1",
    "8/8/8/8/3k4/8/1K6/7Q b - - 0 1",
    "Q7/8/8/8/8/8/5k2/2K5 w - - 0 1",
]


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
    """A level of brelo_uci, playing a plain go as the game does."""

    def __init__(self, binary, number, engine):
        self.p = UciProcess([binary, "--engine", engine])
        self.p.ask("uci", "uciok")
        self.p.send("setoption name Level value %d" % number)
        self.p.send("setoption name OwnBook value true")
        self.p.send("ucinewgame")
        self.p.ask("isready", "readyok")

    def move(self, start, moves, legal):
        self.p.send(position(start, moves))
        answer = self.p.ask("go", "bestmove", timeout=60)[-1].split()
        return answer[1] if len(answer) > 1 else ""

    def close(self):
        self.p.close()


class Stockfish:
    """Stockfish at a UCI_Elo, or at full strength without one."""

    def __init__(self, path, elo, movetime):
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

    def move(self, start, moves, legal):
        self.p.send(position(start, moves))
        answer = self.p.ask("go movetime %d" % self.movetime, "bestmove", timeout=60)[-1].split()
        return answer[1] if len(answer) > 1 else ""

    def close(self):
        self.p.close()


class RandomMover:
    def __init__(self, seed):
        self.rng = random.Random(seed)

    def move(self, start, moves, legal):
        return self.rng.choice(legal)

    def close(self):
        pass


def play(referee, players, start, moves):
    """Plays to the end, players[0] White; (White's points, how it ended, plies)."""
    moves = list(moves)
    seen = {}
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
        elif len(moves) >= MAX_PLIES:
            result, how = 0.5, "adjudicated after %d plies" % MAX_PLIES
        else:
            player = players[0] if white_to_move else players[1]
            move = player.move(start, moves, legal)
            if move not in legal:
                result, how = (0 if white_to_move else 1), "illegal move %r in %s" % (move, fen)
            else:
                moves.append(move)
                continue
        return result, how, len(moves)


# ---- the ladder ---------------------------------------------------------------

def read_ladder(binary):
    """[(number, engine, settings)] from brelo_uci --levels."""
    out = subprocess.run([binary, "--levels"], capture_output=True, text=True, check=True).stdout
    levels = []
    for line in out.splitlines()[1:]:
        cols = re.split(r"\s{2,}", line.strip())
        levels.append((int(cols[0]), cols[1], cols[2]))
    return levels


def ident(engine, settings):
    """A player of the results file: a level by its engine and settings, so
    that the games stay valid when the ladder is renumbered; "sfE" for
    Stockfish at UCI_Elo E."""
    return "%s %s" % (engine, settings)


def ids(levels):
    return [ident(e, s) for _, e, s in levels]


def plan(levels, games, anchor_games, anchors, extra):
    """The pairings to play: (a, b, games), a and b players."""
    names = {n: ident(e, s) for n, e, s in levels}
    pairs = []
    for (a, _, _), (b, _, _) in zip(levels, levels[1:]):
        pairs.append((names[a], names[b], games))
    for part in extra.split():
        a, b = part.split(":")
        pairs.append((names[int(a)], names[int(b)], games))
    for number, elos in sorted(anchors.items()):
        for elo in elos:
            pairs.append((names[number], "sf%d" % elo, anchor_games))
    return pairs


def parse_anchors(text, levels):
    """"5:1350,1500 7:1600" -> {5: [1350, 1500], 7: [1600]}."""
    anchors = {}
    known = {n for n, _, _ in levels}
    for part in text.split():
        number, elos = part.split(":")
        if int(number) not in known:
            raise SystemExit("no level %s" % number)
        anchors[int(number)] = [int(e) for e in elos.split(",")]
        for e in anchors[int(number)]:
            if not SF_LOWEST <= e <= SF_HIGHEST:
                raise SystemExit("UCI_Elo %d is outside %d..%d" % (e, SF_LOWEST, SF_HIGHEST))
    return anchors


def load(results):
    games = []
    if os.path.exists(results):
        with open(results) as f:
            games = [json.loads(l) for l in f if l.strip()]
    return games


def run_pairings(args, levels, pairs, stockfish):
    numbers = {ident(e, s): (n, e) for n, e, s in levels}
    done = {}
    for g in load(args.results):
        key = frozenset((g["white"], g["black"]))
        done[key] = done.get(key, 0) + 1
    jobs = []
    for a, b, count in pairs:
        have = done.get(frozenset((a, b)), 0)
        for i in range(have, count):
            # Each opening twice, each side White once.
            opening = OPENINGS[(i // 2) % len(OPENINGS)]
            white, black = (a, b) if i % 2 == 0 else (b, a)
            jobs.append((i, white, black, opening))
    # Round by round over the pairings, so that a run stopped early has
    # measured every pairing alike.
    jobs = [job[1:] for job in sorted(jobs, key=lambda job: job[0])]
    if not jobs:
        return
    print("%d games to play on %d workers" % (len(jobs), args.workers), flush=True)
    lock = threading.Lock()
    version = stockfish_version(stockfish)

    def make(name):
        if name.startswith("sf"):
            return Stockfish(stockfish, int(name[2:]), args.sf_movetime)
        number, engine = numbers[name]
        return Level(args.brelo, number, engine)

    def label(name):
        return name if name.startswith("sf") else "L%d" % numbers[name][0]

    def one(job):
        white, black, opening = job
        referee = Referee(stockfish)
        players = []
        try:
            players = [make(white), make(black)]
            points, how, plies = play(referee, players, None, opening.split())
        finally:
            for p in players:
                p.close()
            referee.close()
        record = {"white": white, "black": black, "result": points, "how": how, "plies": plies,
                  "opening": opening, "stockfish": version, "sf_movetime": args.sf_movetime}
        with lock:
            with open(args.results, "a") as f:
                f.write(json.dumps(record) + "\n")
            print("%-6s - %-6s %-4s %s, %d plies" % (label(white), label(black),
                                                     {1: "1-0", 0: "0-1"}.get(points, "1/2"), how, plies),
                  flush=True)

    with concurrent.futures.ThreadPoolExecutor(args.workers) as pool:
        for f in concurrent.futures.as_completed([pool.submit(one, j) for j in jobs]):
            f.result()


# ---- ratings ----------------------------------------------------------------

def fit(games, players):
    """Maximum-likelihood Elo of the players (and of every other level in the
    games, which links them too), the Stockfish levels fixed at their
    UCI_Elo; (ratings, 95 % half-widths) of the players."""
    everyone = list(players) + sorted({p for g in games for p in (g["white"], g["black"])
                                       if not p.startswith("sf") and p not in players})
    index = {p: i for i, p in enumerate(everyone)}
    n = len(everyone)
    r = [1500.0] * n
    # A faint prior keeps the system solvable for a level without games.
    prior_weight = 1e-6
    for _ in range(100):
        grad = [prior_weight * (1500.0 - x) for x in r]
        hess = [[0.0] * n for _ in range(n)]
        for i in range(n):
            hess[i][i] = prior_weight
        for g in games:
            a, b, s = g["white"], g["black"], g["result"]
            ia, ib = index.get(a), index.get(b)
            if ia is None and ib is None:
                continue
            ra = r[ia] if ia is not None else float(a[2:])
            rb = r[ib] if ib is not None else float(b[2:])
            p = 1 / (1 + math.exp((rb - ra) / ELO_PER_LN))
            w = p * (1 - p) / ELO_PER_LN ** 2
            d = (s - p) / ELO_PER_LN
            if ia is not None:
                grad[ia] += d
                hess[ia][ia] += w
            if ib is not None:
                grad[ib] -= d
                hess[ib][ib] += w
            if ia is not None and ib is not None:
                hess[ia][ib] -= w
                hess[ib][ia] -= w
        step = solve(hess, grad)
        r = [x + max(-400.0, min(400.0, dx)) for x, dx in zip(r, step)]
        if max(abs(dx) for dx in step) < 0.01:
            break
    cov = invert(hess)
    return r[:len(players)], [Z95 * math.sqrt(max(cov[i][i], 0.0)) for i in range(len(players))]


def solve(a, b):
    m = [row[:] + [v] for row, v in zip(a, b)]
    n = len(m)
    for c in range(n):
        p = max(range(c, n), key=lambda i: abs(m[i][c]))
        m[c], m[p] = m[p], m[c]
        for i in range(n):
            if i != c and m[c][c] != 0:
                f = m[i][c] / m[c][c]
                m[i] = [x - f * y for x, y in zip(m[i], m[c])]
    return [m[i][n] / m[i][i] for i in range(n)]


def invert(a):
    n = len(a)
    return list(map(list, zip(*[solve(a, [1.0 if i == j else 0.0 for i in range(n)]) for j in range(n)])))


def elo_of(score):
    score = min(max(score, 1e-3), 1 - 1e-3)
    return -400 * math.log10(1 / score - 1)


def pair_rows(games, a, b):
    """(games, wins, draws, losses of a, Elo difference, 95 % low, high)."""
    w = d = l = 0
    for g in games:
        if {g["white"], g["black"]} != {a, b}:
            continue
        s = g["result"] if g["white"] == a else 1 - g["result"]
        w, d, l = w + (s == 1), d + (s == 0.5), l + (s == 0)
    n = w + d + l
    if n == 0:
        return None
    mean = (w + d / 2) / n
    var = (w * (1 - mean) ** 2 + d * (0.5 - mean) ** 2 + l * mean ** 2) / n
    se = math.sqrt(var / n)
    return n, w, d, l, elo_of(mean), elo_of(mean - Z95 * se), elo_of(mean + Z95 * se)


def report(args, levels):
    games = load(args.results)
    players = ids(levels)
    ratings, errors = fit(games, players)
    played = {p: sum(1 for g in games if p in (g["white"], g["black"])) for p in players}
    lines = ["| Level | Engine | Settings | Rating | 95 % | Games |", "|---:|---|---|---:|---:|---:|"]
    for (n, engine, settings), p, r, e in zip(levels, players, ratings, errors):
        lines.append("| %d | %s | %s | %.0f | ± %.0f | %d |" % (n, engine_title(engine), settings, r, e, played[p]))
    ladder = "\n".join(lines)

    # A step twice: from the two levels' own games, and as the distance of
    # their ratings, which all games set.
    lines = ["| Step | Games | Lower level: won, drawn, lost | Difference | 95 % | Ratings apart |",
             "|---|---:|---|---:|---|---:|"]
    for (a, _, _), (b, _, _), pa, pb, ra, rb in zip(levels, levels[1:], players, players[1:], ratings, ratings[1:]):
        row = pair_rows(games, pb, pa)
        if row is None:
            lines.append("| %d → %d | 0 | | | | %+.0f |" % (a, b, rb - ra))
            continue
        n, w, d, l, diff, low, high = row
        lines.append("| %d → %d | %d | %d, %d, %d | %+.0f | %+.0f .. %+.0f | %+.0f |" % (a, b, n, l, d, w, diff, low,
                                                                                         high, rb - ra))
    steps = "\n".join(lines)

    lines = ["| Level | Stockfish UCI_Elo | Games | Level: won, drawn, lost | Difference | 95 % |",
             "|---:|---:|---:|---|---:|---|"]
    for (n, _, _), p in zip(levels, players):
        elos = sorted({int(y[2:]) for g in games for x, y in ((g["white"], g["black"]), (g["black"], g["white"]))
                       if x == p and y.startswith("sf")})
        for elo in elos:
            games_n, w, d, l, diff, low, high = pair_rows(games, p, "sf%d" % elo)
            lines.append("| %d | %d | %d | %d, %d, %d | %+.0f | %+.0f .. %+.0f |" % (n, elo, games_n, w, d, l, diff,
                                                                                 low, high))
    versus = "\n".join(lines)

    counts = [pair_rows(games, pb, pa) for pa, pb in zip(players, players[1:])]
    fewest = min((row[0] if row else 0) for row in counts) if counts else 0
    partial = ("**Partial run**: the fewest games of a neighbouring pair are %d of the %d planned. "
               % (fewest, args.games) if fewest < args.games else "")
    versions = ", ".join(sorted({g.get("stockfish", "?") for g in games})) or "?"
    movetimes = ", ".join(str(t) for t in sorted({g.get("sf_movetime", 0) for g in games})) or "?"
    notes = partial + ("%d games; every level plays a plain go with its book, as in the game; Stockfish %s at "
                       "UCI_Elo %d..%d, %s ms a move, is the scale; Stockfish refereed every move. Ratings: maximum "
                       "likelihood over all games, the Stockfish levels fixed at their UCI_Elo; levels below %d "
                       "are rated through their neighbours." % (len(games), versions, SF_LOWEST, SF_HIGHEST, movetimes, SF_LOWEST))
    return ladder, steps, versus, notes, ratings, errors, played


def engine_title(engine):
    return {"zaz": "ZAZ", "tarvo": "Tarvo", "gorvel": "Gorvel"}.get(engine, engine)


def stockfish_version(path):
    p = UciProcess([path])
    try:
        out = p.ask("uci", "uciok")
    finally:
        p.close()
    name = next((l for l in out if l.startswith("id name ")), "id name Stockfish ?")
    return name.split()[-1]


README_BEGIN = "<!-- levels table: written by tools/levels/measure_levels.py -->"
README_END = "<!-- end of levels table -->"
RATINGS_MD = os.path.join(ROOT, "tools", "levels", "ratings.md")
RATINGS_H = os.path.join(ROOT, "engines", "contracts", "level_ratings.h")
README = os.path.join(ROOT, "README.md")


def outputs(levels, ladder, steps, versus, notes, ratings, errors, played):
    """{path: text} of everything the table goes into; the README's text
    is only its part between the markers."""
    md = ("# The levels, measured\n\nWritten by `tools/levels/measure_levels.py --write` from "
          "`tools/levels/results.jsonl`.\n\n%s\n\n## Levels\n\n%s\n\n## Steps between neighbours\n\n%s\n\n"
          "## Against Stockfish\n\n%s\n" % (notes, ladder, steps, versus))
    readme = "\n" + ladder + "\n\n" + steps + "\n\n" + notes + "\n"
    rows = ",\n".join("    MeasuredRating{%d, %d, %d, %d}" % (n, round(r), round(e), played[ident(g, s)])
                      for (n, g, s), r, e in zip(levels, ratings, errors))
    header = ("""// Written by tools/levels/measure_levels.py from its last run; do not
// edit by hand.
#pragma once

#include <array>
#include <cstdint>

namespace ladder {

struct MeasuredRating {
  std::int64_t level;
  std::int64_t rating;  // Elo on Stockfish's UCI_Elo scale
  std::int64_t error;   // half-width of the 95 %% interval
  std::int64_t games;   // games the level played in the run
};

inline constexpr std::array<MeasuredRating, %d> kMeasuredRatings = {{
%s,
}};

}  // namespace ladder
""" % (len(levels), rows))
    return {RATINGS_MD: md, README: readme, RATINGS_H: header}


def readme_part(text):
    if README_BEGIN not in text or README_END not in text:
        return None
    return text.split(README_BEGIN, 1)[1].split(README_END, 1)[0]


def write(texts):
    for path, text in texts.items():
        if path == README:
            with open(path) as f:
                old = f.read()
            if readme_part(old) is None:
                raise SystemExit("README.md lacks the levels table's markers")
            head, rest = old.split(README_BEGIN, 1)
            text = head + README_BEGIN + text + README_END + rest.split(README_END, 1)[1]
        with open(path, "w") as f:
            f.write(text)


def verify(texts):
    """0 when the committed table, README and ratings are what the games give."""
    stale = []
    for path, text in texts.items():
        with open(path) as f:
            have = f.read()
        if (readme_part(have) if path == README else have) != text:
            stale.append(os.path.relpath(path, ROOT))
    for path in stale:
        print("%s does not match tools/levels/results.jsonl: run measure_levels.py --table-only --write" % path)
    return 1 if stale else 0


# ---- the checks -----------------------------------------------------------------

def check(args, levels, stockfish):
    """The lowest level (or --level) beats a random mover in 9 games of 10 and mates with
    K+Q v K against Stockfish's best defence before the fifty-move rule."""
    lowest, engine, _ = levels[0] if args.level is None else levels[args.level - 1]
    ok = True
    wins = 0
    for i in range(10):
        referee = Referee(stockfish)
        level = Level(args.brelo, lowest, engine)
        players = [level, RandomMover(i)] if i % 2 == 0 else [RandomMover(i), level]
        try:
            points, how, plies = play(referee, players, None, [])
        finally:
            level.close()
            referee.close()
        won = points == 1 if i % 2 == 0 else points == 0
        wins += won
        print("level %d vs a random mover, game %d: %s (%s, %d plies)" % (lowest, i + 1, "won" if won else "not won",
                                                                         how, plies), flush=True)
    print("level %d won %d of 10 against a random mover" % (lowest, wins))
    ok = ok and wins >= 9
    for fen in MATE_STARTS:
        referee = Referee(stockfish)
        level = Level(args.brelo, lowest, engine)
        defender = Stockfish(stockfish, None, 50)
        queen_white = "Q" in fen.split()[0]
        players = [level, defender] if queen_white else [defender, level]
        try:
            points, how, plies = play(referee, players, fen, [])
        finally:
            level.close()
            defender.close()
            referee.close()
        mated = how == "checkmate" and points == (1 if queen_white else 0)
        print("level %d with K+Q v K from %s: %s after %d plies" % (lowest, fen, how, plies), flush=True)
        ok = ok and mated
    return 0 if ok else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--brelo", default=os.path.join(ROOT, "build", "bin", "brelo_uci"))
    parser.add_argument("--workers", type=int, default=min(os.cpu_count() or 2, 6))
    parser.add_argument("--games", type=int, default=60, help="games per neighbouring pair")
    parser.add_argument("--anchor-games", type=int, default=30, help="games per level and Stockfish level")
    # Every level from engine 1's Full level up against the Stockfish levels
    # nearest it: the numbers follow the ladder.
    parser.add_argument("--anchors", default="6:1350 7:1350 8:1350,1500,1700 9:1500 10:1500,1700 11:1700,1900 "
                        "12:1700,1900 13:1900 14:1900 15:2100 16:2100 17:2100 18:2100,2300 19:2300 20:2300 "
                        "21:2300 22:2300,2500", help='Stockfish levels per level: "5:1350,1500 7:1600"')
    parser.add_argument("--pairs", default="", help='more pairings, as many games as --games: "5:7 3:5"')
    parser.add_argument("--sf-movetime", type=int, default=250, help="Stockfish's time a move, ms")
    parser.add_argument("--results", default=os.path.join(ROOT, "tools", "levels", "results.jsonl"))
    parser.add_argument("--table-only", action="store_true")
    parser.add_argument("--write", action="store_true")
    parser.add_argument("--verify", action="store_true",
                        help="exit 1 unless the committed table and ratings match the results file")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--level", type=int, help="the level --check tries (default: the lowest)")
    args = parser.parse_args()
    levels = read_ladder(args.brelo)
    if not (args.table_only or args.verify):
        stockfish = find_stockfish()
        if stockfish is None:
            print("stockfish not found: skipped")
            return 77
        if args.check:
            return check(args, levels, stockfish)
        pairs = plan(levels, args.games, args.anchor_games, parse_anchors(args.anchors, levels), args.pairs)
        run_pairings(args, levels, pairs, stockfish)
    table = report(args, levels)
    texts = outputs(levels, *table)
    if args.verify:
        return verify(texts)
    print(texts[RATINGS_MD])
    if args.write:
        write(texts)
    return 0


if __name__ == "__main__":
    sys.exit(main())
