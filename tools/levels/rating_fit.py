"""The maximum-likelihood Elo fit of the ladder's games, with numpy and
scipy: a logistic model of each game's score, players of fixed rating
(Stockfish at a UCI_Elo) as anchors, intervals from the inverse of the
likelihood's curvature."""
import math

import numpy as np
from scipy import optimize, special

ELO_PER_LN = 400 / math.log(10)
Z95 = 1.959964
# A faint prior keeps the system solvable for a player without games.
PRIOR_CENTRE = 1500.0
PRIOR_WEIGHT = 1e-6


def fixed_rating(name):
    """The rating of an anchor ("sf1500" is Stockfish at UCI_Elo 1500), or None."""
    return float(name[2:]) if name.startswith("sf") else None


def fit(games, players):
    """Elo of the players (and of every other free player in the games, which
    links them too), the anchors fixed; (ratings, 95 % half-widths) of the
    players, in their order. A game is {"white", "black", "result"}, the
    result White's points."""
    everyone = list(players) + sorted({p for g in games for p in (g["white"], g["black"])
                                       if fixed_rating(p) is None and p not in players})
    index = {p: i for i, p in enumerate(everyone)}
    n = len(everyone)
    rows = [g for g in games if g["white"] in index or g["black"] in index]
    # Per game: each side's index among the free players (-1: an anchor) and
    # its fixed rating (0 for a free one).
    ia = np.array([index.get(g["white"], -1) for g in rows], dtype=int)
    ib = np.array([index.get(g["black"], -1) for g in rows], dtype=int)
    fa = np.array([0.0 if g["white"] in index else fixed_rating(g["white"]) for g in rows])
    fb = np.array([0.0 if g["black"] in index else fixed_rating(g["black"]) for g in rows])
    score = np.array([float(g["result"]) for g in rows])
    free_a, free_b = ia >= 0, ib >= 0
    # Incidence of the free players: +1 White, -1 Black.
    sign = np.zeros((len(rows), n))
    sign[np.nonzero(free_a)[0], ia[free_a]] += 1
    sign[np.nonzero(free_b)[0], ib[free_b]] -= 1
    fixed_diff = fa - fb

    def expected(r):
        return special.expit((sign @ r + fixed_diff) / ELO_PER_LN)

    def loss(r):
        x = (sign @ r + fixed_diff) / ELO_PER_LN
        # -log p = log(1 + e^-x), -log(1 - p) = log(1 + e^x)
        nll = score * np.logaddexp(0, -x) + (1 - score) * np.logaddexp(0, x)
        return nll.sum() + PRIOR_WEIGHT / 2 * np.sum((r - PRIOR_CENTRE) ** 2)

    def gradient(r):
        return -sign.T @ (score - expected(r)) / ELO_PER_LN + PRIOR_WEIGHT * (r - PRIOR_CENTRE)

    def hessian(r):
        p = expected(r)
        w = p * (1 - p) / ELO_PER_LN ** 2
        return (sign.T * w) @ sign + PRIOR_WEIGHT * np.eye(n)

    start = np.full(n, PRIOR_CENTRE)
    result = optimize.minimize(loss, start, jac=gradient, hess=hessian, method="trust-exact",
                               options={"gtol": 1e-10, "maxiter": 1000})
    ratings = result.x
    cov = np.linalg.inv(hessian(ratings))
    errors = Z95 * np.sqrt(np.clip(np.diag(cov), 0.0, None))
    k = len(players)
    return [float(v) for v in ratings[:k]], [float(v) for v in errors[:k]]
