#include "app/game_replay.h"

#include "app/painter_helper.h"
#include "app/rules/move.h"
#include "engines/contracts/level_ladder.h"

bool GameReplay::replay(const std::vector<rules::Move>& moves, bool white, i64 engine, i64 levelNumber,
                        const rules::Position& start) {
  PainterHelper& g = game_;
  // Engines 2 and 3 may still be being built: they take the game when they
  // come, so that a resumed game does not hold up the first frames.
  g.stopThinking();
  g.clearBoardState();
  g.animCnt = 0;
  g.Zaz->RestorePieceSq();
  std::vector<EngineAdapter*> all = g.adapters();
  g.chessGame.Restart(start);
  bool played = true;
  for (EngineAdapter* adapter : all) played = g.chessGame.StartOn(*adapter).empty() && played;
  for (const rules::Move& move : played ? moves : std::vector<rules::Move>{}) {
    if (!g.Zaz->areMovesOk(rules::ToCoordinates(move))) {
      played = false;
      break;
    }
    for (EngineAdapter* adapter : all) adapter->MakeMove(move.from, move.to, move.promotion);
    g.chessGame.Play(move);
  }
  if (!played) {
    for (EngineAdapter* adapter : all) adapter->NewGame();
    g.chessGame.Restart();
  }
  // Another game: the chosen control's clocks, unless its file gives its own.
  g.chessGame.clock.Reset(g.clocks.chosen());
  g.humanWhite = white;
  // A level of the ladder names its engine; without one, or when that
  // engine is not built, the engine plays at its Full level.
  const i64 wanted = levelNumber > 0 ? ladder::LevelAt(levelNumber).engine : engine;
  g.activeEngine = g.engines_.has(wanted) ? wanted : 1;
  const ladder::Level& at = levelNumber > 0 && wanted == g.activeEngine
                                ? ladder::LevelAt(levelNumber)
                                : ladder::LevelAt(ladder::FullLevel(g.activeEngine));
  g.chessGame.level = at.number;
  if (EngineAdapter* active = g.activeAdapter()) active->SetLevel(at.settings);
  g.engines_.catchUpWhenBuilt([kept = played ? moves : std::vector<rules::Move>{}, fen = g.chessGame.StartFen(),
                               active = g.activeEngine, settings = at.settings](EngineAdapter& adapter, i64 number) {
    ChessGame::StartEngine(adapter, fen);
    for (const rules::Move& move : kept) adapter.MakeMove(move.from, move.to, move.promotion);
    if (number == active) adapter.SetLevel(settings);
  });
  g.waitCnt = 0;
  g.updateTexts();
  g.isYourMove = g.moveInput.humanToMove();
  g.changed();
  return played;
}
