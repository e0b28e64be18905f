/*
 * Reads the FEN before anything is changed, replays the game from it with no moves, and falls back
 * on a saved record if that replay fails.
 */
#include "app/position_start.h"

#include "app/rules/playable_position.h"

Notice StartFromFen(PainterHelper& game, const std::string& fen) {
  rules::Position start;
  if (std::string why = rules::ReadPlayableFen(fen, start); !why.empty())
    return {"The position cannot be played: " + why, Notice::Tone::warning, false};
  // Copied before the replay, because the fallback needs the old moves, side and start.
  const rules::Game before = game.chessGame.record();
  const bool beforeWhite = game.chessGame.humanWhite;
  const PainterHelper::i64 engine = game.chessGame.engine;
  const PainterHelper::i64 level = game.chessGame.level;
  if (!game.replay({}, start.WhiteToMove(), engine, level, start)) {
    game.replay(before.Moves(), beforeWhite, engine, level, before.Start());
    return {"The engines refuse the position", Notice::Tone::warning, false};
  }
  return {std::string("A new game from the position given: you play ") + (start.WhiteToMove() ? "white" : "black"),
          Notice::Tone::information, false};
}
