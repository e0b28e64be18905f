"""The rating fit recovers the ratings of made-up tournaments whose true
ratings are known: a ladder like the game's, its lower players linked to the
anchors only through their neighbours."""
import math
import os
import random
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "levels"))
from rating_fit import fit  # noqa: E402

# Six players 150 apart, the lowest two below every anchor.
TRUE = {"p%d" % i: 900.0 + 150 * i for i in range(6)}
ANCHORS = {"sf1350": 1350.0, "sf1650": 1650.0}


def expected(a, b):
    return 1 / (1 + 10 ** ((b - a) / 400))


def tournament(seed, games=120):
    """Neighbours play `games` games, the upper four play each anchor; each
    result drawn from the Elo model, a third of the close ones drawn."""
    rng = random.Random(seed)
    rating = dict(TRUE, **ANCHORS)
    names = sorted(TRUE)
    pairs = list(zip(names, names[1:])) + [(p, sf) for p in names[2:] for sf in ANCHORS]
    out = []
    for a, b in pairs:
        for i in range(games):
            white, black = (a, b) if i % 2 == 0 else (b, a)
            p = expected(rating[white], rating[black])
            draw = min(p, 1 - p) * 2 / 3
            u = rng.random()
            result = 0.5 if u < draw else (1 if u < draw + p - draw / 2 else 0)
            out.append({"white": white, "black": black, "result": result})
    return out


class RatingFitTest(unittest.TestCase):
    def test_every_rating_lies_within_its_interval(self):
        # One tournament: the 99.9 % interval (3.29 / 1.96 of the 95 % one),
        # so that a single 1-in-20 miss of six players is no failure; the
        # coverage test below holds the 95 % intervals to their word.
        players = sorted(TRUE)
        ratings, errors = fit(tournament(1), players)
        for p, r, e in zip(players, ratings, errors):
            with self.subTest(player=p):
                self.assertLessEqual(abs(r - TRUE[p]), e * 3.29 / 1.96,
                                     "%s: %.0f ± %.0f, true %.0f" % (p, r, e, TRUE[p]))
                # Rated, not left at the prior: the interval is a game's.
                self.assertLess(e, 200)

    def test_the_intervals_cover_about_95_percent(self):
        # Over many tournaments a 95 % interval misses about one rating in
        # twenty; far more misses means intervals too narrow (or biased
        # ratings), far fewer means intervals too wide.
        players = sorted(TRUE)
        inside = total = 0
        for seed in range(40):
            ratings, errors = fit(tournament(100 + seed, games=40), players)
            inside += sum(abs(r - TRUE[p]) <= e for p, r, e in zip(players, ratings, errors))
            total += len(players)
        self.assertGreater(inside / total, 0.88)
        self.assertLess(inside / total, 0.995)

    def test_intervals_widen_down_the_chain(self):
        # The lowest players meet no anchor: each link adds its uncertainty.
        players = sorted(TRUE)
        _, errors = fit(tournament(2), players)
        self.assertGreater(errors[0], errors[1])
        self.assertGreater(errors[1], errors[2])

    def test_a_player_without_games_is_left_unrated(self):
        ratings, errors = fit(tournament(3), ["nobody", "p3"])
        self.assertAlmostEqual(ratings[0], 1500, delta=1)
        self.assertGreater(errors[0], 1000)
        self.assertTrue(math.isfinite(ratings[1]))
        self.assertLessEqual(abs(ratings[1] - TRUE["p3"]), errors[1])


if __name__ == "__main__":
    unittest.main()
