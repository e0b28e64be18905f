#!/usr/bin/env python3
"""Measures the ladder of levels: plays each level against its neighbours
and against Stockfish's limited-strength levels (UCI_Elo), Stockfish
refereeing every move, and rates the levels on Stockfish's UCI_Elo scale.

Every level plays with a plain go and its book, exactly as in the game;
Stockfish plays on the clock its UCI_Elo is calibrated for (60 s + 0.6 s a
move, both clocks running), or --sf-movetime a move. The games run on a Dask
cluster: --scheduler names a running one, otherwise a local one of --workers
processes is started. Only this script writes the results file, a line per
finished game keyed by its id, so a run that is stopped goes on where it
stopped, a game retried after its worker died is kept once, and the table
can be written from the games so far. Levels below Stockfish's lowest
UCI_Elo are rated through the chain of their neighbours.

Usage:
  measure_levels.py [--brelo PATH] [--scheduler tls://HOST:8786 | --workers N]
                    [--games N] [--anchor-games N] [--results FILE] [--write]
                                                    play what is missing, then rate
  measure_levels.py --table-only [--write]          rate the games so far
  measure_levels.py --check                         the lowest level beats a random
                                                    mover and mates with K+Q v K
--write puts the table into tools/levels/ratings.md, the README and
engines/contracts/level_ratings.h (the ratings the game and brelo_uci show),
and the picture into docs/ladder.png. Exit 77 when Stockfish is missing.
"""
import argparse
import json
import math
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "uci"))
sys.path.insert(0, os.path.join(ROOT, "tools", "levels"))
from engine_match import OPENINGS as MATCH_OPENINGS  # noqa: E402
from level_games import Level, RandomMover, Referee, Stockfish, find_stockfish, play, play_game  # noqa: E402
from rating_fit import Z95, fit  # noqa: E402

SF_LOWEST, SF_HIGHEST = 1350, 2850  # Stockfish's UCI_Elo range
# The clock Stockfish's UCI_Elo is calibrated on.
CALIBRATION_CLOCK = "60+0.6"
# The games whose Stockfish side sets the published table.
TABLE_SCALE = "movetime 250"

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


def scale_of(game):
    """How Stockfish played in a game: "clock 60+0.6" or "movetime 250"."""
    if game.get("sf_clock"):
        return "clock " + game["sf_clock"]
    return "movetime %d" % game.get("sf_movetime", 0)


def on_scale(games, scale):
    """The games between levels, whatever Stockfish's time (a level plays its
    own limits), and the games against Stockfish on the scale."""
    return [g for g in games
            if not (g["white"].startswith("sf") or g["black"].startswith("sf")) or scale_of(g) == scale]


def run_scale(args):
    return "movetime %d" % args.sf_movetime if args.sf_movetime else "clock " + args.sf_clock


def game_id(a, b, i, scale):
    """A game of the plan: the i-th of pairing a, b on a scale."""
    return "%s | %s | %d | %s" % (a, b, i, scale)


def missing_games(args, levels, pairs):
    """The games of the plan not in the results file yet, most needed first:
    round by round over the pairings, so that a run stopped early has
    measured every pairing alike."""
    numbers = {ident(e, s): (n, e) for n, e, s in levels}
    scale = run_scale(args)
    games = load(args.results)
    written = {g["id"] for g in games if "id" in g}
    done = {}
    for g in on_scale(games, scale):
        key = frozenset((g["white"], g["black"]))
        done[key] = done.get(key, 0) + 1
    brelo = os.path.abspath(args.brelo)
    # A build inside this checkout is found at the same place in a worker's.
    if not os.path.relpath(brelo, ROOT).startswith(".."):
        brelo = os.path.relpath(brelo, ROOT)
    jobs = []
    for a, b, count in pairs:
        for i in range(done.get(frozenset((a, b)), 0), count):
            gid = game_id(a, b, i, scale)
            if gid in written:
                continue
            # Each opening twice, each side White once.
            opening = OPENINGS[(i // 2) % len(OPENINGS)]
            white, black = (a, b) if i % 2 == 0 else (b, a)
            job = {"id": gid, "opening": opening, "brelo": brelo, "max_plies": args.max_plies,
                   "white": [white] + list(numbers.get(white, (0, ""))),
                   "black": [black] + list(numbers.get(black, (0, "")))}
            if args.sf_movetime:
                job["sf_movetime"] = args.sf_movetime
            else:
                job["sf_clock"] = args.sf_clock
            jobs.append((i, job))
    return [job for _, job in sorted(jobs, key=lambda j: j[0])], numbers


LOOPBACK = ("127.", "localhost", "[::1]")


def scheduler_security(args):
    """The client's TLS settings for --scheduler, or None for plain TCP. A
    cluster runs whatever its clients send it, so one reached over the
    network is spoken to only over TLS with certificates on both sides;
    plain TCP stays for one machine."""
    from distributed.security import Security

    scheme, _, rest = args.scheduler.partition("://")
    if scheme == "tls":
        if not (args.tls_ca_file and args.tls_cert and args.tls_key):
            raise SystemExit("a tls:// scheduler needs --tls-ca-file, --tls-cert and --tls-key")
        return Security(tls_ca_file=args.tls_ca_file, tls_client_cert=args.tls_cert, tls_client_key=args.tls_key,
                        require_encryption=True)
    if scheme == "tcp" and rest.startswith(LOOPBACK):
        return None
    raise SystemExit("scheduler %s: plain tcp:// only on this machine (127.0.0.1); across machines use tls:// "
                     "with --tls-ca-file, --tls-cert and --tls-key" % args.scheduler)


def open_cluster(args):
    """A client of the cluster that plays the games, and what to close after."""
    import distributed

    if args.scheduler:
        security = scheduler_security(args)
        client = distributed.Client(args.scheduler, security=security) if security else distributed.Client(
            args.scheduler)
        return client, [client]
    cluster = distributed.LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                                       dashboard_address=None)
    client = distributed.Client(cluster)
    return client, [client, cluster]


def run_pairings(args, levels, pairs):
    """Plays the missing games on the cluster; 0, or 1 when a game failed."""
    import distributed

    jobs, numbers = missing_games(args, levels, pairs)
    if not jobs:
        return 0
    client, opened = open_cluster(args)
    where = args.scheduler or "%d local workers" % args.workers
    print("%d games to play on %s" % (len(jobs), where), flush=True)

    def label(name):
        return name if name.startswith("sf") else "L%d" % numbers[name][0]

    failed = 0
    written = {g["id"] for g in load(args.results) if "id" in g}
    try:
        # The first of the plan runs first; a task whose worker dies is given
        # to another, and its game is written once, here.
        futures = [client.submit(play_game, job, key="game %s" % job["id"], priority=len(jobs) - k, pure=False)
                   for k, job in enumerate(jobs)]
        for future in distributed.as_completed(futures):
            try:
                record = future.result()
            except Exception as e:  # a game that could not be played; the rest go on
                failed += 1
                print("game failed: %s: %s" % (future.key, e), flush=True)
                continue
            if record["id"] in written:
                continue
            written.add(record["id"])
            with open(args.results, "a") as f:
                f.write(json.dumps(record) + "\n")
            print("%-6s - %-6s %-4s %s, %d plies" % (label(record["white"]), label(record["black"]),
                                                     {1: "1-0", 0: "0-1"}.get(record["result"], "1/2"),
                                                     record["how"], record["plies"]), flush=True)
    finally:
        for thing in opened:
            thing.close()
    return 1 if failed else 0


# ---- ratings ----------------------------------------------------------------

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
    games = on_scale(load(args.results), args.scale)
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
    kind, _, time = args.scale.partition(" ")
    if kind == "clock":
        base, _, inc = time.partition("+")
        how = "on the clock of %s s + %s s a move, both clocks running" % (base, inc)
    else:
        how = "%s ms a move" % time
    notes = partial + ("%d games; every level plays a plain go with its book, as in the game; Stockfish %s at "
                       "UCI_Elo %d..%d, %s, is the scale; Stockfish refereed every move. Ratings: maximum "
                       "likelihood over all games, the Stockfish levels fixed at their UCI_Elo; levels below %d "
                       "are rated through their neighbours." % (len(games), versions, SF_LOWEST, SF_HIGHEST, how,
                                                                SF_LOWEST))
    return ladder, steps, versus, notes, ratings, errors, played


def engine_title(engine):
    return {"zaz": "ZAZ", "tarvo": "Tarvo", "gorvel": "Gorvel"}.get(engine, engine)


README_BEGIN = "<!-- levels table: written by tools/levels/measure_levels.py -->"
README_END = "<!-- end of levels table -->"
RATINGS_MD = os.path.join(ROOT, "tools", "levels", "ratings.md")
RATINGS_H = os.path.join(ROOT, "engines", "contracts", "level_ratings.h")
README = os.path.join(ROOT, "README.md")
PICTURE = os.path.join(ROOT, "docs", "ladder.png")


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
            points, how, plies, _ = play(referee, players, None, [])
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
            points, how, plies, _ = play(referee, players, fen, [])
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
    # Every level from engine 1's Full level up against the Stockfish level
    # nearest it on the calibration clock: the numbers follow the ladder.
    parser.add_argument("--anchors", default="6:1350 7:1350 8:1500 9:1500 10:1500 11:1700 12:1700 13:1900 14:1900 "
                        "15:1900 16:1900 17:1900 18:2100 19:2100 20:2100 21:2300 22:2300",
                        help='Stockfish levels per level: "5:1350,1500 7:1600"')
    parser.add_argument("--pairs", default="", help='more pairings, as many games as --games: "5:7 3:5"')
    parser.add_argument("--sf-clock", default=CALIBRATION_CLOCK, help="Stockfish's clock: seconds + increment")
    parser.add_argument("--sf-movetime", type=int, help="Stockfish's time a move, ms, instead of a clock")
    parser.add_argument("--scale", default=TABLE_SCALE,
                        help='the Stockfish games that rate the table: "clock 60+0.6" or "movetime 250"')
    parser.add_argument("--scheduler", help="a running Dask scheduler, tcp://HOST:8786; else a local cluster")
    parser.add_argument("--tls-ca-file", help="for a tls:// scheduler: the cluster's certificate authority")
    parser.add_argument("--tls-cert", help="for a tls:// scheduler: this client's certificate")
    parser.add_argument("--tls-key", help="for a tls:// scheduler: this client's private key")
    parser.add_argument("--only", help='play only the pairings among these levels: "1-2"')
    parser.add_argument("--max-plies", type=int, default=400, help="then a game is adjudicated a draw")
    parser.add_argument("--results", default=os.path.join(ROOT, "tools", "levels", "results.jsonl"))
    parser.add_argument("--table-only", action="store_true")
    parser.add_argument("--write", action="store_true")
    parser.add_argument("--verify", action="store_true",
                        help="exit 1 unless the committed table and ratings match the results file")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--level", type=int, help="the level --check tries (default: the lowest)")
    args = parser.parse_args()
    levels = read_ladder(args.brelo)
    failed = 0
    if not (args.table_only or args.verify):
        stockfish = find_stockfish()
        if stockfish is None and not args.scheduler:
            print("stockfish not found: skipped")
            return 77
        if args.check:
            return check(args, levels, stockfish)
        pairs = plan(levels, args.games, args.anchor_games, parse_anchors(args.anchors, levels), args.pairs)
        if args.only:
            low, _, high = args.only.partition("-")
            keep = {ident(e, s) for n, e, s in levels if int(low) <= n <= int(high or low)}
            pairs = [p for p in pairs if all(x in keep or x.startswith("sf") for x in p[:2])]
        failed = run_pairings(args, levels, pairs)
    table = report(args, levels)
    texts = outputs(levels, *table)
    if args.verify:
        return verify(texts)
    print(texts[RATINGS_MD])
    if args.write:
        write(texts)
        from ladder_picture import draw

        draw(PICTURE, levels, table[4], table[5], args.scale, SF_LOWEST)
    return failed


if __name__ == "__main__":
    sys.exit(main())
