/*
 * Sorts the current position of a game into one GameEnd, then words it for the screen or as a PGN
 * token. The first test that matches decides, so the order of the tests settles positions that
 * meet several.
 */
#include "app/rules/game_end.h"

#include "app/rules/dead_position.h"
#include "app/rules/legal_moves.h"

namespace rules {

GameEnd EndOf(const Game& game) {
  const Position& p = game.Current();
  // Tested first, so a mate given on the hundredth reversible half-move is still a mate.
  if (LegalMoves(p).empty()) {
    if (!p.InCheck()) return GameEnd::stalemate;
    // The side to move is the one that is mated.
    return p.WhiteToMove() ? GameEnd::blackWins : GameEnd::whiteWins;
  }
  if (IsDeadPosition(p)) return GameEnd::deadPosition;
  if (p.InCheck()) return GameEnd::none;
  // A check at count 100 returns above, so a reversible reply can arrive here with 101: hence >=.
  if (game.ReversibleMoveCount() >= 100) return GameEnd::fiftyMoves;
  if (game.RepetitionCount() >= 3) return GameEnd::repetition;
  return GameEnd::none;
}

std::string EndText(GameEnd end) {
  switch (end) {
    case GameEnd::whiteWins:
      return "Checkmate: White wins 1-0";
    case GameEnd::blackWins:
      return "Checkmate: Black wins 0-1";
    case GameEnd::stalemate:
      return "Stalemate: draw";
    case GameEnd::deadPosition:
      return "Draw: neither side can mate";
    case GameEnd::repetition:
      return "The position has occurred three times: a draw can be claimed";
    case GameEnd::fiftyMoves:
      return "Fifty moves without a capture or a pawn move: a draw can be claimed";
    case GameEnd::none:
      break;
  }
  return "";
}

std::string ResultToken(GameEnd end) {
  switch (end) {
    case GameEnd::whiteWins:
      return "1-0";
    case GameEnd::blackWins:
      return "0-1";
    case GameEnd::stalemate:
    case GameEnd::deadPosition:
      return "1/2-1/2";
    // A draw that can be claimed is no end: the game goes on.
    case GameEnd::repetition:
    case GameEnd::fiftyMoves:
    case GameEnd::none:
      break;
  }
  return "*";
}

}  // namespace rules
