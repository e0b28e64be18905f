"""The picture of the ladder: each level's rating with its 95 % interval
against its number, one colour per engine."""
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

COLOURS = {"zaz": "#1f77b4", "gorvel": "#2ca02c", "tarvo": "#d62728"}
TITLES = {"zaz": "ZAZ", "tarvo": "Tarvo", "gorvel": "Gorvel"}


def draw(path, levels, ratings, errors, scale, floor=None):
    """levels: [(number, engine, settings)]; ratings and errors in their
    order; floor, Stockfish's lowest UCI_Elo, below which levels are rated
    through their neighbours."""
    fig, ax = plt.subplots(figsize=(8, 4.5), dpi=100)
    if floor is not None:
        ax.axhline(floor, color="grey", linestyle="--", linewidth=1)
        ax.annotate("Stockfish's lowest UCI_Elo", (levels[-1][0], floor), textcoords="offset points",
                    xytext=(0, -12), ha="right", color="grey", fontsize=8)
    for engine in ("zaz", "gorvel", "tarvo"):
        rows = [(n, r, e) for (n, g, _), r, e in zip(levels, ratings, errors) if g == engine]
        if not rows:
            continue
        ax.errorbar([n for n, _, _ in rows], [r for _, r, _ in rows], yerr=[e for _, _, e in rows], fmt="o",
                    capsize=3, color=COLOURS.get(engine), label=TITLES.get(engine, engine))
    ax.set_xlabel("Level")
    ax.set_ylabel("Elo on Stockfish's UCI_Elo scale")
    kind, _, time = scale.partition(" ")
    on = ("Stockfish on a clock of %s s" % time.replace("+", " s + ")) if kind == "clock" else "Stockfish at %s ms a move" % time
    ax.set_title("The ladder of levels, 95 %% intervals (%s)" % on)
    ax.set_xticks([n for n, _, _ in levels])
    ax.grid(True, alpha=0.3)
    ax.legend(loc="upper left")
    fig.tight_layout()
    # No date or version in the file: the same games give the same picture.
    fig.savefig(path, metadata={"Software": None})
    plt.close(fig)
