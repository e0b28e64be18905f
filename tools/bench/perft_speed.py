#!/usr/bin/env python3
"""Perft speed of one of our engines beside Stockfish, position by position.

Both programs run side by side over UCI: for each position and run, each gets
"position fen ..." and "go perft N", and the wall time from sending the go to
reading "Nodes searched" is taken (time.monotonic around the exchange; the
programs' start-up is not in it). The runs alternate between the two
programs so that a change in the machine's load falls on both. Prints per
position the median nodes per second of each program and their ratio, and
the load average before and after. Both counts must agree with the published
ones.

Usage: perft_speed.py [--engine zaz] [--uci build/bin/brelo_uci]
                      [--peer /usr/games/stockfish] [--runs 5] [--goal 0.25]
                      [--only start,kiwipete,...]
Exit status 1 when a count is wrong or a ratio is below the goal.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# name, FEN, depth, published count
POSITIONS = [
    ("start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6, 119060324),
    ("kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5, 193690690),
    ("position3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 6, 11030083),
    ("position4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 5, 15833292),
    ("position5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 5, 89941194),
]


class Uci:
    """One UCI program over pipes."""

    def __init__(self, argv):
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.send("uci")
        self.wait_for("uciok")

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def wait_for(self, prefix):
        while True:
            line = self.proc.stdout.readline()
            if not line:
                sys.exit(f"{self.proc.args[0]} ended before answering '{prefix}'")
            if line.startswith(prefix):
                return line.strip()

    def perft(self, fen, depth):
        """(nodes, seconds) of one go perft."""
        self.send("position fen " + fen)
        self.send("isready")
        self.wait_for("readyok")
        start = time.monotonic()
        self.send(f"go perft {depth}")
        line = self.wait_for("Nodes searched")
        seconds = time.monotonic() - start
        return int(line.split(":")[1]), seconds

    def close(self):
        self.send("quit")
        self.proc.stdin.close()
        self.proc.wait()


def find_peer():
    return shutil.which("stockfish") or ("/usr/games/stockfish" if os.access("/usr/games/stockfish", os.X_OK) else "")


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("--engine", default="zaz")
    parser.add_argument("--uci", default=os.path.join(ROOT, "build", "bin", "brelo_uci"))
    parser.add_argument("--peer", default=find_peer())
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--goal", type=float, default=0.25)
    parser.add_argument("--only", help="comma-separated position names")
    args = parser.parse_args()
    if not os.access(args.uci, os.X_OK):
        sys.exit(f"{args.uci} not found: build the project first")
    if not args.peer:
        sys.exit("stockfish not found: apt-get install -y stockfish")
    positions = POSITIONS
    if args.only:
        wanted = args.only.split(",")
        positions = [p for p in POSITIONS if p[0] in wanted]

    ours = Uci([args.uci, "--engine", args.engine])
    peer = Uci([args.peer])
    failed = False
    print(f"load average before: {' '.join(f'{x:.2f}' for x in os.getloadavg())} on {os.cpu_count()} cores")
    print(f"{'position':10} {'depth':>5} {'nodes':>11} {args.engine + ' Mnps':>10} {'peer Mnps':>10} {'ratio':>6}")
    for name, fen, depth, expected in positions:
        times = {"ours": [], "peer": []}
        for _ in range(args.runs):
            for who, program in (("ours", ours), ("peer", peer)):
                nodes, seconds = program.perft(fen, depth)
                if nodes != expected:
                    print(f"{name}: {who} counted {nodes}, not {expected}")
                    failed = True
                times[who].append(seconds)
        ours_nps = expected / statistics.median(times["ours"])
        peer_nps = expected / statistics.median(times["peer"])
        ratio = ours_nps / peer_nps
        below = ratio < args.goal
        failed = failed or below
        print(f"{name:10} {depth:5} {expected:11} {ours_nps / 1e6:10.2f} {peer_nps / 1e6:10.2f} {ratio:6.3f}"
              f"{'  below the goal' if below else ''}", flush=True)
    print(f"load average after:  {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    ours.close()
    peer.close()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
