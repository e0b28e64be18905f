#!/usr/bin/env python3
"""The game review's time for a 60- and a 120-half-move game on two cores.

Runs tools-bin/review_times (Tarvo reviews every position of a game at the
review's depth, on a thread of its own) pinned with taskset to two cores,
for games of each length played by the tool (Tarvo against itself at depth
3 with one move in four a random one; --seeds of them), and prints each
review's total, its slowest position and the median over the games. The
goal: a 60-half-move game within a minute.

Usage: review_speed.py [--binary build/tools-bin/review_times] [--cores 0,1]
                       [--plies 60 120] [--seeds 3] [--depth N]
"""

import argparse
import os
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GOAL_60 = 60.0


def review(binary, cores, plies, seed, depth):
    command = ["taskset", "-c", cores, binary, str(plies), str(seed)]
    if depth:
        command.append(str(depth))
    out = subprocess.run(command, capture_output=True, text=True, check=True).stdout
    positions = [float(line.split()[2]) for line in out.splitlines() if line.startswith("position ")]
    total = next(line for line in out.splitlines() if line.startswith("review "))
    words = total.split()
    return float(words[words.index("seconds") + 1]), max(positions) / 1000, int(words[words.index("depth") + 1])


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "tools-bin", "review_times"))
    default_cores = ",".join(str(c) for c in sorted(os.sched_getaffinity(0))[:2])
    parser.add_argument("--cores", default=default_cores, help="the two cores to pin to (taskset -c)")
    parser.add_argument("--plies", type=int, nargs="+", default=[60, 120])
    parser.add_argument("--seeds", type=int, default=3)
    parser.add_argument("--depth", type=int, default=0, help="another depth than the review's own")
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit(f"{args.binary} not found: build the review_times target first")

    over = False
    for plies in args.plies:
        totals = []
        for seed in range(1, args.seeds + 1):
            total, slowest, depth = review(args.binary, args.cores, plies, seed, args.depth)
            totals.append(total)
            print(f"{plies:4} half-moves  game {seed}  depth {depth}  review {total:6.1f} s  "
                  f"slowest position {slowest:5.2f} s", flush=True)
        print(f"{plies:4} half-moves  median {statistics.median(totals):6.1f} s  max {max(totals):6.1f} s  "
              f"on cores {args.cores}", flush=True)
        over = over or (plies <= 60 and max(totals) > GOAL_60)
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main())
