"""A match between two engines of brelo_uci, refereed by Stockfish.

Plays every opening of OPENINGS twice, each engine White once, at a fixed
time per move (or, with --game-limits, a plain go: the limits each engine
has in the game), several games at a time, and prints each result and the
score. Not a test: a measurement of playing strength.

Usage: engine_match.py <path to brelo_uci> <engine A> <engine B>
                       [--movetime MS | --game-limits] [--parallel N] [--openings N]
"""
import argparse
import concurrent.futures
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from refereed_game import Referee, adjudicate, find_stockfish  # noqa: E402
from uci_process import UciProcess  # noqa: E402

MAX_PLIES = 400  # then adjudicated a draw

# Short, varied starts: open, semi-open, closed and flank games.
OPENINGS = [
    "e2e4 e7e5 g1f3 b8c6 f1b5", "e2e4 e7e5 g1f3 b8c6 f1c4", "e2e4 c7c5 g1f3 d7d6", "e2e4 c7c5 b1c3 b8c6",
    "e2e4 e7e6 d2d4 d7d5", "e2e4 c7c6 d2d4 d7d5", "e2e4 d7d5 e4d5 d8d5", "e2e4 g8f6 e4e5 f6d5",
    "e2e4 d7d6 d2d4 g8f6", "e2e4 e7e5 f2f4", "d2d4 d7d5 c2c4 e7e6", "d2d4 d7d5 c2c4 c7c6",
    "d2d4 g8f6 c2c4 g7g6", "d2d4 g8f6 c2c4 e7e6 b1c3 f8b4", "d2d4 f7f5", "d2d4 d7d5 g1f3 g8f6 c1f4",
    "c2c4 e7e5", "c2c4 c7c5 b1c3 b8c6", "g1f3 d7d5 g2g3", "b2b3 e7e5 c1b2",
]


def play(binary, white, black, opening, go, stockfish):
    """One game: the result for White (1, 0.5, 0) and how it ended."""
    referee = Referee(stockfish)
    players = [UciProcess([binary, "--engine", white]), UciProcess([binary, "--engine", black])]
    for p in players:
        p.ask("uci", "uciok")
        p.send("ucinewgame")
        p.ask("isready", "readyok")
    moves = opening.split()
    seen = {}
    try:
        while True:
            legal, fen, result = adjudicate(referee, moves, seen)
            if result == "checkmate":
                return (0 if len(moves) % 2 == 0 else 1), result, len(moves)
            if result is not None:
                return 0.5, result, len(moves)
            if len(moves) >= MAX_PLIES:
                return 0.5, "adjudicated after %d plies" % MAX_PLIES, len(moves)
            engine = players[len(moves) % 2]
            engine.send("position startpos moves " + " ".join(moves))
            answer = engine.ask(go, "bestmove", timeout=30)[-1].split()
            move = answer[1] if len(answer) > 1 else ""
            if move not in legal:
                # The side that played it loses.
                return (0 if len(moves) % 2 == 0 else 1), "illegal move %r in %s" % (move, fen), len(moves)
            moves.append(move)
    finally:
        for p in players:
            p.close()
        referee.sf.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("a")
    parser.add_argument("b")
    parser.add_argument("--movetime", type=int, default=100)
    parser.add_argument("--game-limits", action="store_true")
    parser.add_argument("--parallel", type=int, default=4)
    parser.add_argument("--openings", type=int, default=len(OPENINGS))
    args = parser.parse_args()
    stockfish = find_stockfish()
    if stockfish is None:
        print("stockfish not found")
        return 77
    games = []
    for opening in OPENINGS[:args.openings]:
        games.append((args.a, args.b, opening))
        games.append((args.b, args.a, opening))
    score = {args.a: 0.0, args.b: 0.0}
    illegal = 0
    with concurrent.futures.ThreadPoolExecutor(args.parallel) as pool:
        go = "go" if args.game_limits else "go movetime %d" % args.movetime
        futures = [pool.submit(play, args.binary, w, b, o, go, stockfish) for w, b, o in games]
        for (white, black, opening), future in zip(games, futures):
            points, how, plies = future.result()
            score[white] += points
            score[black] += 1 - points
            illegal += how.startswith("illegal")
            print("%-7s - %-7s %-4s %s, %d plies (%s)" % (white, black, {1: "1-0", 0: "0-1"}.get(points, "1/2"),
                                                          how, plies, opening), flush=True)
    limit = "the game's limits" if args.game_limits else "%d ms per move" % args.movetime
    print("%s %.1f - %.1f %s over %d games at %s; %d illegal moves"
          % (args.a, score[args.a], score[args.b], args.b, len(games), limit, illegal))
    return 0


if __name__ == "__main__":
    sys.exit(main())
