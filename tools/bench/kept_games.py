"""Kept games of any even length that a benchmark can resume and play on.

Knights out and back alone repeat the start position: from the fifth time
the game is over. Here each side's knights go out and back (g1-h3, b1-a3,
g8-h6, b8-a6), each move to the position seen least since the last pawn
move, and every few moves a pawn (files b to g, two steps each) moves on, so
that no position comes back five times and no 75 moves pass without a pawn
move. No move captures or gives check; White is to move after an even
number of half-moves.
"""

KNIGHTS = {"w": [("g1", "h3"), ("b1", "a3")], "b": [("g8", "h6"), ("b8", "a6")]}
PAWNS = {"w": [f + r for f in "bcdefg" for r in ("2", "3")], "b": [f + r for f in "bcdefg" for r in ("7", "6")]}
# Half-moves between pawn moves: with two knights a side, far fewer
# than the 16 placements times four repetitions.
GAP = 22


def moves(plies):
    knights = {"w": {"g1", "b1"}, "b": {"g8", "b8"}}
    pawns = {side: list(PAWNS[side]) for side in PAWNS}
    played, seen, quiet = [], {}, 0
    for ply in range(plies):
        side = "w" if ply % 2 == 0 else "b"
        if quiet >= GAP and pawns[side]:
            start = pawns[side].pop(0)
            step = 1 if side == "w" else -1
            played.append(start + start[0] + str(int(start[1]) + step))
            quiet, seen = 0, {}
            continue
        options = []
        for home, out in KNIGHTS[side]:
            at, to = (home, out) if home in knights[side] else (out, home)
            after = dict(knights)
            after[side] = (knights[side] - {at}) | {to}
            key = (frozenset(after["w"]), frozenset(after["b"]), side)
            options.append((seen.get(key, 0), at + to, after, key))
        count, move, after, key = min(options, key=lambda option: option[0])
        if count >= 4:
            raise ValueError("a position would come back a fifth time")
        knights = after
        seen[key] = count + 1
        played.append(move)
        quiet += 1
    return played
