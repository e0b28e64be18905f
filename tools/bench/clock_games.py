#!/usr/bin/env python3
"""Timed games of each engine against itself, played through the game's controller.

Each game is one run of tools-bin/clock_game: two controllers of the game
side by side, the engine as White in one and as Black in the other, each
with its frames, pauses, clock and hurry as in the window. The games run on
the given cores beside CPU hogs pinned to the same cores, so that the
engines think and the frames tick under load.

Not through brelo_uci: on "go wtime ... btime" it shares the clock by the
same rule, but searches the whole share without the level's own limit and
without the frames around the search that the window's clock counts.

Every game is appended to a results file (JSON lines); a second run plays
only what is missing. The summary gives, per engine and control: losses on
time (must be 0), the time a move used (median, 95th percentile, most) and
the clock left at the end (least, median). Exit status 1 on a loss on time.

Usage: clock_games.py --control 1+0 [--games 20] [--cores 10,11]
                      [--hogs-per-core 2] [--engines 1,2,3]
                      [--results clock_games.jsonl] [--summary-only]
"""

import argparse
import json
import os
import signal
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
NAMES = {1: "ZAZ", 2: "Tarvo", 3: "Gorvel"}


def start_hogs(cores, per_core):
    hogs = []
    for core in cores:
        for _ in range(per_core):
            hogs.append(subprocess.Popen(["taskset", "-c", core, sys.executable, "-c", "while True: pass"]))
    return hogs


def stop_hogs(hogs):
    for hog in hogs:
        hog.kill()
        hog.wait()


def read_results(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return [json.loads(line) for line in f if line.strip()]


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def summary(games):
    lines = []
    keys = sorted({(g["control"], g["engine"]) for g in games})
    for control, engine in keys:
        mine = [g for g in games if g["control"] == control and g["engine"] == engine]
        sides = [s for g in mine for s in g["sides"]]
        used = [ms for s in sides for ms in s["used_ms"]]
        left = [s["left_ms"] for s in sides]
        flags = sum(1 for s in sides if s["flagged"])
        ends = {}
        for g in mine:
            word = g["termination"] or g["end"]
            ends[word] = ends.get(word, 0) + 1
        lines.append(
            "%-6s %-4s games %2d  losses on time %d  move ms median %d p95 %d max %d  "
            "left at end s min %.1f median %.1f  plies median %d  ends %s"
            % (NAMES[engine], control, len(mine), flags, statistics.median(used), percentile(used, 0.95),
               max(used), min(left) / 1000, statistics.median(left) / 1000,
               statistics.median(g["plies"] for g in mine), ", ".join("%s %d" % kv for kv in sorted(ends.items()))))
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.strip().splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "tools-bin", "clock_game"))
    parser.add_argument("--control", required=True)
    parser.add_argument("--games", type=int, default=20)
    parser.add_argument("--cores", default="10,11")
    parser.add_argument("--hogs-per-core", type=int, default=2)
    parser.add_argument("--engines", default="1,2,3")
    parser.add_argument("--max-plies", type=int, default=400)
    parser.add_argument("--results", default=os.path.join(ROOT, "tools", "bench", "clock_games.jsonl"))
    parser.add_argument("--summary-only", action="store_true")
    args = parser.parse_args()
    engines = [int(e) for e in args.engines.split(",")]

    # A run stopped from outside still takes its hogs with it.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    games = read_results(args.results)
    if not args.summary_only:
        if not os.access(args.binary, os.X_OK):
            sys.exit("no %s: build the clock_game target first" % args.binary)
        cores = args.cores.split(",")
        hogs = start_hogs(cores, args.hogs_per_core)
        try:
            # Engine by engine in turn, so that a run cut short covers all.
            for round_ in range(args.games):
                for engine in engines:
                    done = [g for g in games if g["engine"] == engine and g["control"] == args.control]
                    if len(done) > round_:
                        continue
                    out = subprocess.run(
                        ["taskset", "-c", args.cores, args.binary, str(engine), args.control, str(args.max_plies)],
                        check=True, capture_output=True, text=True).stdout
                    game = json.loads(out.strip().splitlines()[-1])
                    games.append(game)
                    with open(args.results, "a") as f:
                        f.write(json.dumps(game) + "\n")
                    print("%s %s game %d: %s (%d plies)" % (NAMES[engine], args.control, round_ + 1,
                                                             game["end"], game["plies"]), flush=True)
        finally:
            stop_hogs(hogs)
    mine = [g for g in games if g["control"] == args.control and g["engine"] in engines]
    for line in summary(mine):
        print(line)
    return 1 if any(s["flagged"] for g in mine for s in g["sides"]) else 0


if __name__ == "__main__":
    sys.exit(main())
