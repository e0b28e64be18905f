#include "app/level_choice.h"

#include <string>

#include "app/painter_helper.h"
#include "app/pgn_games.h"
#include "engines/contracts/level_ladder.h"

namespace {

constexpr std::int64_t kPickTicks = 20;

}  // namespace

void LevelChoice::selectEngine(i64 engine) {
  const i64 full = ladder::FullLevel(engine);
  select(full != 0 ? full : ladder::FullLevel(1));
}

void LevelChoice::select(i64 number) {
  PainterHelper& g = game_;
  g.awaitEngines();
  const ladder::Level* chosen = &ladder::LevelAt(number);
  EngineAdapter* adapter = g.engines_.of(chosen->engine);
  if (adapter == nullptr) {
    chosen = &ladder::LevelAt(ladder::FullLevel(1));
    adapter = g.Zaz.get();
  }
  // Between two players the chosen engine takes the side to move, and the
  // game goes on against it.
  const bool handOver = g.chessGame.twoPlayers;
  if (handOver) {
    g.chessGame.twoPlayers = false;
    g.humanWhite = !g.chessGame.record().Current().WhiteToMove();
  }
  const bool unchanged = !handOver && chosen->engine == g.activeEngine && chosen->number == g.chessGame.level;
  g.chessGame.level = chosen->number;
  if (!unchanged) changed();
  if (g.isThinking) {
    // The search that runs keeps the settings it began with: it goes on
    // only when nothing changed, else it is dropped and the chosen engine
    // thinks on the same position at the next tick, without lamp or pause.
    if (unchanged) return;
    g.activeAdapter()->Stop();
    adapter->SetLevel(chosen->settings);
    g.activeEngine = chosen->engine;
    g.needPaint = true;
    g.changed();
    return;
  }
  adapter->SetLevel(chosen->settings);
  g.activeEngine = chosen->engine;
  adapter->pickCnt = kPickTicks;
  g.changed();
}

bool LevelChoice::canStep(i64 step) const {
  const i64 to = game_.chessGame.level + step;
  return step != 0 && to >= 1 && to <= static_cast<i64>(ladder::Levels().size());
}

void LevelChoice::step(i64 step) {
  PainterHelper& g = game_;
  if (!canStep(step)) {
    g.notice.show("Level " + std::to_string(g.chessGame.level) + " is the " + (step < 0 ? "lowest" : "highest") +
                      " of the ladder",
                  Notice::Tone::information, true);
    g.needPaint = true;
    return;
  }
  g.notice.ofLevel = true;
  select(g.chessGame.level + step);
}

void LevelChoice::changed() {
  PainterHelper& g = game_;
  // What an engine reported belongs to the search it made at its own level.
  for (EngineAdapter* adapter : g.adapters()) adapter->progress.Clear();
  g.thinking.clear();
  if (g.notice.ofLevel) {
    const ladder::Level& now = ladder::LevelAt(g.chessGame.level);
    g.notice.show("Level " + std::to_string(now.number) + ": " + EngineName(now.engine) + ", " +
                      ladder::SettingsText(now.settings),
                  Notice::Tone::information, true);
  }
  g.needPaint = true;
}
