/*
 * Gathers what the decisions need from the controller and carries out what they return. Outcomes
 * go through apply, which for an ended game stops the engines before it changes the notice and
 * calls changed last. settleWithoutClaim looks first at a claim made with the move, then at the
 * ends that need none.
 */
#include "app/game_endings.h"

#include "app/painter_helper.h"
#include "app/pgn_games.h"

void GameEndings::apply(const GameDecisions::Outcome& outcome) {
  if (outcome.ended) game_.stopThinking();
  if (outcome.notice) game_.notice = *outcome.notice;
  game_.needPaint = true;
  if (outcome.ended) game_.changed();
}

void GameEndings::resign() {
  if (game_.gameOver()) return;
  const ChessGame& played = game_.chessGame;
  // Between two players the side to move resigns.
  const bool white = played.twoPlayers ? played.record().Current().WhiteToMove() : played.humanWhite;
  apply(decisions_.resign(game_.chessGame, white, played.PlayerName(white, EngineName(played.engine))));
}

bool GameEndings::drawClaimable() const {
  const RefereeVerdict& v = game_.chessGame.verdict();
  return !game_.gameOver() && (v.repetition || v.fiftyMoves) && game_.moveInput.humanToMove();
}

std::optional<GameEndings::i64> GameEndings::engineScore() const {
  const std::optional<ThinkingInfo>& info = game_.thinking.latest();
  // A mate announcement gives no score here, so the engine then declines an offer unless the
  // position is dead, and makes no claim of its own.
  if (!info || info->mate) return std::nullopt;
  return info->score;
}

void GameEndings::draw() {
  const ChessGame& played = game_.chessGame;
  if (!game_.gameOver() && played.twoPlayers) {
    const bool white = played.record().Current().WhiteToMove();
    apply(decisions_.drawBetweenPlayers(game_.chessGame, drawClaimable(), played.PlayerName(white, "")));
    return;
  }
  if (!game_.gameOver())
    apply(decisions_.draw(game_.chessGame, drawClaimable(), engineScore(), EngineName(game_.activeEngine)));
}

bool GameEndings::settleWithoutClaim() {
  PainterHelper& g = game_;
  if (g.gameOver()) return false;
  // A claim that fails shows its notice and leaves the game running, so the checks below still
  // follow.
  if (const std::optional<GameDecisions::Outcome> claim = decisions_.claimMadeWithMove(g.chessGame)) {
    apply(*claim);
    if (claim->ended) return true;
  }
  if (!decisions_.settleWithoutClaim(g.chessGame, !g.moveInput.humanToMove(), engineScore(),
                                     EngineName(g.activeEngine)))
    return false;
  // No notice is passed, so the one showing stays; the words of the end are in the settled game.
  apply({true, std::nullopt});
  return true;
}

void GameEndings::flagFell(int side) {
  decisions_.flagFell(game_.chessGame, side);
  apply({true, std::nullopt});
}
