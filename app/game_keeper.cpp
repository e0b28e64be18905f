#include "app/game_keeper.h"

#include "app/pgn_games.h"
#include "app/rules/engine_key.h"
#include "app/rules/kept_game.h"

bool GameKeeper::resume(PainterHelper& game) {
  const toolkit::FileText file = files_.readKeptGame();
  if (file.status == toolkit::FileText::Status::none) return false;
  if (file.status != toolkit::FileText::Status::read) {
    setAside(file.error.empty() ? "it cannot be read" : file.error);
    return false;
  }
  rules::KeptGame kept;
  if (std::string refused = rules::ReadKeptGame(file.text, kept); !refused.empty()) {
    setAside(refused);
    return false;
  }
  if (!game.replay(kept.moves, kept.humanWhite, kept.engine)) {
    setAside("the engines refuse one of its moves");
    return false;
  }
  console_.print("Resumed the kept game: " + HalfMoves(kept.moves.size()) + ", you play " +
                 (kept.humanWhite ? "white" : "black") + ", engine " + std::string(rules::EngineKey(kept.engine)) +
                 ", from " + files_.keptGamePath());
  return true;
}

void GameKeeper::setAside(const std::string& why) {
  std::string error;
  const std::string moved = files_.moveKeptGameAside(error);
  const std::string where = files_.keptGamePath();
  if (moved.empty()) {
    console_.print("The kept game " + where + " is not usable (" + why + ") and could not be moved aside (" + error +
                   "); a new game starts");
  } else {
    console_.print("The kept game " + where + " is not usable (" + why + "); it was moved to " + moved +
                   " and a new game starts");
  }
}

void GameKeeper::keep(const PainterHelper& game) {
  rules::KeptGame kept;
  kept.humanWhite = game.humanWhite;
  kept.engine = static_cast<int>(game.activeEngine);
  kept.moves = game.record().Moves();
  toolkit::Console& console = console_;
  files_.keepGame(rules::WriteKeptGame(kept), [&console](const std::string& error) {
    if (!error.empty()) console.print("The game could not be kept: " + error);
  });
}
