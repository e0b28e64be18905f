/*
 * Settles games on resignations, draws and fallen flags, and hands back notices for the player.
 * Three values carry over between calls: the pending resignation, the half-move of the last draw
 * offer and the count at which a claim is due. Offers and claims are compared with the record's
 * current count, so a move played makes an old offer lapse without a reset. In an outcome an empty
 * Notice replaces the one showing, while no notice leaves it alone.
 */
#include "app/game_decisions.h"

#include "app/rules/dead_position.h"
#include "app/rules/mating_material.h"

namespace {

std::string ClaimReason(const RefereeVerdict& v) {
  return v.repetition ? "the position occurred three times" : "fifty moves without a capture or a pawn move";
}

}  // namespace

GameDecisions::Outcome GameDecisions::resign(ChessGame& game, bool humanWhite, const std::string& who) {
  if (game.Over()) return {};
  if (!resignAsked_) {
    resignAsked_ = true;
    return {false, Notice{"Press Resign (Ctrl+R) again to resign the game", Notice::Tone::warning, false}};
  }
  resignAsked_ = false;
  const std::string result = humanWhite ? "0-1" : "1-0";
  game.Settle({result, who + " resigned: " + (humanWhite ? "Black" : "White") + " wins " + result, "normal"});
  return {true, Notice{}};
}

GameDecisions::Outcome GameDecisions::draw(ChessGame& game, bool claimable, std::optional<i64> score,
                                           const std::string& engine) {
  if (game.Over()) return {};
  if (claimable) {
    game.Settle({"1/2-1/2", "Draw claimed: " + ClaimReason(game.verdict()), "normal"});
    return {true, std::nullopt};
  }
  const i64 ply = static_cast<i64>(game.record().Plies());
  if (drawOfferedAt_ == ply)
    return {false,
            Notice{engine + " has answered this move's offer: one offer a move", Notice::Tone::information, false}};
  // Stored before the answer, so a declined offer also uses up this half-move.
  drawOfferedAt_ = ply;
  if (AcceptsDraw(game.record().Current(), ply, score)) {
    game.Settle({"1/2-1/2", engine + " accepted the draw: drawn by agreement", "normal"});
    return {true, Notice{}};
  }
  return {false, Notice{engine + " declines the draw", Notice::Tone::information, false}};
}

std::optional<GameDecisions::Outcome> GameDecisions::claimMadeWithMove(ChessGame& game) {
  const i64 plies = static_cast<i64>(game.record().Plies());
  // A claim set for 31 half-moves waits while fewer are played, is judged at exactly 31 and is
  // dropped unjudged beyond that.
  if (claimAt_ < 0 || plies < claimAt_) return std::nullopt;
  const bool mine = plies == claimAt_;
  claimAt_ = -1;
  if (!mine || game.Over()) return std::nullopt;
  const RefereeVerdict& v = game.verdict();
  if (v.repetition || v.fiftyMoves) {
    game.Settle({"1/2-1/2", "Draw claimed: " + ClaimReason(v), "normal"});
    return Outcome{true, Notice{}};
  }
  return Outcome{false, Notice{"No draw to claim after " + game.sheet().San().back() + ": the game goes on",
                               Notice::Tone::information, false}};
}

// A dead position is accepted without a score; any other needs one. From 40 half-moves on only the
// upper bound counts: 25 or -300 is accepted, 26 is not. Earlier, -26 is declined too, since the
// score must be level and neither side able to force mate.
bool GameDecisions::AcceptsDraw(const rules::Position& position, i64 plies, std::optional<i64> score) {
  if (rules::IsDeadPosition(position)) return true;
  if (!score) return false;
  if (plies >= 40) return *score <= 25;
  return *score >= -25 && *score <= 25 && !rules::CanForceMate(position, true) && !rules::CanForceMate(position, false);
}

GameDecisions::Outcome GameDecisions::drawBetweenPlayers(ChessGame& game, bool claimable, const std::string& offerer) {
  if (game.Over()) return {};
  if (claimable) {
    game.Settle({"1/2-1/2", "Draw claimed: " + ClaimReason(game.verdict()), "normal"});
    return {true, std::nullopt};
  }
  const i64 ply = static_cast<i64>(game.record().Plies());
  // Offer and agreement are the same press, told apart only by the stored half-move: the first at
  // this count offers, the next agrees.
  if (drawOfferedAt_ == ply) {
    game.Settle({"1/2-1/2", "Drawn by agreement", "normal"});
    return {true, Notice{}};
  }
  drawOfferedAt_ = ply;
  return {false, Notice{offerer + " offers a draw: press Offer draw (Ctrl+D) again to agree", Notice::Tone::information,
                        false}};
}

// The two ends that need no claim come first and hold on either side's turn; 150 reversible
// half-moves are 75 for each side. The engine's own claim needs a score of 0 or less, so without a
// score it plays on.
bool GameDecisions::settleWithoutClaim(ChessGame& game, bool enginesTurn, std::optional<i64> score,
                                       const std::string& engine) {
  if (game.Over()) return false;
  const rules::Game& record = game.record();
  const RefereeVerdict& v = game.verdict();
  if (record.RepetitionCount() >= 5) {
    game.Settle({"1/2-1/2", "Draw: the position occurred five times", "normal"});
  } else if (record.ReversibleMoveCount() >= 150) {
    game.Settle({"1/2-1/2", "Draw: 75 moves without a capture or a pawn move", "normal"});
  } else if ((v.repetition || v.fiftyMoves) && enginesTurn && score && *score <= 0) {
    game.Settle({"1/2-1/2", engine + " claimed the draw: " + ClaimReason(v), "normal"});
  } else {
    return false;
  }
  return true;
}

void GameDecisions::flagFell(ChessGame& game, int side) {
  const bool whiteOut = side == 0;
  const std::string loser = whiteOut ? "White" : "Black", winner = whiteOut ? "Black" : "White";
  // Asks about the side that still has time: when Black's flag falls (side 1), `!whiteOut` is true
  // and White's ability to mate is tested.
  if (!rules::CanMate(game.record().Current(), !whiteOut)) {
    game.Settle({"1/2-1/2", loser + "'s time ran out, but " + winner + " cannot mate: draw 1/2-1/2", "time forfeit"});
    return;
  }
  const std::string result = whiteOut ? "0-1" : "1-0";
  game.Settle({result, loser + "'s time ran out: " + winner + " wins " + result, "time forfeit"});
}
