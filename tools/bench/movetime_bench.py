#!/usr/bin/env python3
"""How long each engine of brelo_uci thinks on "go movetime N".

For every engine, sends each position of a small set (opening, middlegame,
endgame; none with a mate, a single legal move or a book move) followed by
"go movetime N", and measures the wall time from the go to the bestmove.
Prints per engine the minimum, median and maximum, and how many answers fell
outside N-50 .. N+50 ms. Exit status 1 when any did.

Usage: movetime_bench.py [--binary build/bin/brelo_uci] [--movetime 5000]
                         [--runs 2] [--engines zaz,tarvo,gorvel]
"""

import argparse
import os
import statistics
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "uci"))

from uci_process import UciProcess  # noqa: E402

TOLERANCE_MS = 50
POSITIONS = [
    "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6",
    "position fen r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 1",
    "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "position fen 8/5pk1/6p1/8/3R4/6P1/5PKP/1r6 w - - 0 40",
    "position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
]


def measure(binary, engine, movetime, runs):
    proc = UciProcess([binary, "--engine", engine])
    try:
        proc.ask("uci", "uciok")
        times = []
        for _ in range(runs):
            for position in POSITIONS:
                proc.send("ucinewgame")
                proc.send(position)
                proc.ask("isready", "readyok")
                start = time.monotonic()
                proc.ask("go movetime %d" % movetime, "bestmove", timeout=movetime / 1000 + 30)
                times.append((time.monotonic() - start) * 1000)
        return times
    finally:
        proc.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "bin", "brelo_uci"))
    parser.add_argument("--movetime", type=int, default=5000)
    parser.add_argument("--runs", type=int, default=2)
    parser.add_argument("--engines", default="zaz,tarvo,gorvel")
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit(f"{args.binary} not found: build brelo_uci first")

    outside = 0
    for engine in args.engines.split(","):
        times = measure(args.binary, engine, args.movetime, args.runs)
        off = sum(1 for t in times if abs(t - args.movetime) > TOLERANCE_MS)
        outside += off
        print(f"{engine:7} movetime {args.movetime} ms  answers {len(times):3}  min {min(times):7.0f}  "
              f"median {statistics.median(times):7.0f}  max {max(times):7.0f} ms  "
              f"outside +-{TOLERANCE_MS} ms: {off}", flush=True)
    return 1 if outside else 0


if __name__ == "__main__":
    sys.exit(main())
