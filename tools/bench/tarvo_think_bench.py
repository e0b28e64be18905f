#!/usr/bin/env python3
"""Engine 2's think times in the game, on a quiet and on a loaded machine.

Runs tools-bin/tarvo_think_times (two TarvoEngine adapters playing each other
through Calculate with the game's "go movetime 4") for a number of searched
moves, first as the machine is, then with CPU hogs running (by default two
per core that this process may run on), and prints the median, the 90th percentile and the maximum of the
wall time of each answer. The game's bound is the 4-s limit plus 0.3 s.

Usage: tarvo_think_bench.py [--binary build/tools-bin/tarvo_think_times]
                            [--moves 50] [--hogs-per-core 2] [--only quiet|loaded]
"""

import argparse
import os
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BOUND_MS = 4300
HOG = "while True: pass"


def run(binary, moves, seed):
    out = subprocess.run([binary, str(moves), str(seed)], capture_output=True, text=True, check=True).stdout
    return [float(line.split()[2]) for line in out.splitlines() if line.startswith("think ")]


def report(name, times):
    ordered = sorted(times)
    p90 = ordered[min(len(ordered) - 1, int(len(ordered) * 0.9))]
    over = sum(1 for t in times if t > BOUND_MS)
    print(f"{name:7} moves {len(times):3}  median {statistics.median(times) / 1000:5.2f} s  "
          f"p90 {p90 / 1000:5.2f} s  max {max(times) / 1000:5.2f} s  min {min(times) / 1000:5.2f} s  "
          f"over {BOUND_MS / 1000:.1f} s: {over}", flush=True)
    return over


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "tools-bin", "tarvo_think_times"))
    parser.add_argument("--moves", type=int, default=50)
    parser.add_argument("--hogs-per-core", type=int, default=2)
    parser.add_argument("--only", choices=["quiet", "loaded"])
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit(f"{args.binary} not found: build the tarvo_think_times target first")

    over = 0
    if args.only != "loaded":
        over += report("quiet", run(args.binary, args.moves, 1))
    if args.only != "quiet":
        hogs = [subprocess.Popen([sys.executable, "-c", HOG])
                for _ in range(args.hogs_per_core * len(os.sched_getaffinity(0)))]
        try:
            over += report("loaded", run(args.binary, args.moves, 2))
        finally:
            for hog in hogs:
                hog.kill()
                hog.wait()
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main())
