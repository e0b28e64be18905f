// Ends the players make: resigning, claiming and offering draws, the draws
// that need no claim, and turning the board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_decisions.h"
#include "app/pgn_games.h"
#include "app/rules/move.h"
#include "engines/zaz/zaz_engine.h"

namespace {

std::vector<rules::Move> Moves(const std::string& text) {
  std::vector<rules::Move> moves;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) moves.push_back(*rules::ParseCoordinates(text.substr(at, end - at)));
    at = end + 1;
  }
  return moves;
}

// Knights out and back `times` times from the start.
std::string Dance(int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += "g1f3 g8f6 f3g1 f6g8 ";
  return text;
}

class Decisions : public ::testing::Test {
 protected:
  // The game after `moves`, judged, with the human to move as `white`.
  void Start(const std::string& moves, bool white = true) { ASSERT_TRUE(game.replay(Moves(moves), white, 1)); }
  std::string Pgn() { return GamePgn(game, "2027.01.03"); }

  PainterHelper game{std::make_unique<ZazEngine>(), nullptr, nullptr};
};

TEST_F(Decisions, ResigningTakesTwoPressesAndTheEngineWins) {
  Start("e2e4 e7e5");
  EXPECT_TRUE(game.command(Command::resign));
  EXPECT_FALSE(game.gameOver()) << "the first press only asks";
  EXPECT_EQ(game.notice.text, "Press Resign (Ctrl+R) again to resign the game");
  game.command(Command::turnBoard);
  game.command(Command::resign);
  EXPECT_FALSE(game.gameOver()) << "another command in between asks again";
  game.command(Command::resign);
  ASSERT_TRUE(game.gameOver());
  EXPECT_EQ(game.chessGame.Words(), "You resigned: Black wins 0-1");
  EXPECT_NE(Pgn().find("[Result \"0-1\"]\n[Termination \"normal\"]"), std::string::npos) << Pgn();
  EXPECT_NE(Pgn().find("1. e4 e5 0-1"), std::string::npos) << Pgn();
  // Nothing plays on after it; a take back takes it back.
  for (int tick = 0; tick < 5; ++tick) game.gameloop();
  EXPECT_EQ(game.chessGame.record().Plies(), 2u);
  game.command(Command::takeBack);
  EXPECT_FALSE(game.gameOver());
  EXPECT_EQ(game.chessGame.ResultToken(), "*");
}

TEST_F(Decisions, AThirdRepetitionIsClaimedOnThePlayersMove) {
  Start("e2e4");
  EXPECT_FALSE(game.endings.drawClaimable());
  Start(Dance(2));
  ASSERT_TRUE(game.endings.drawClaimable()) << game.chessGame.verdict().Words();
  game.command(Command::draw);
  ASSERT_TRUE(game.gameOver());
  EXPECT_EQ(game.chessGame.Words(), "Draw claimed: the position occurred three times");
  EXPECT_NE(Pgn().find("[Result \"1/2-1/2\"]"), std::string::npos);
  EXPECT_NE(Pgn().find("4. Ng1 Ng8 1/2-1/2"), std::string::npos) << Pgn();
}

// A move typed with "draw" after it claims the draw that it makes itself; one that
// makes none stands, and the game goes on.
TEST_F(Decisions, ADrawIsClaimedWithTheMoveThatMakesTheThirdRepetition) {
  for (std::int64_t i = 0; i < 64; ++i) game.saveSqRect(i, {double(i), 0, double(i) + 1, 1});
  const struct {
    const char* typed;
    bool drawn;
    const char* told;
  } cases[] = {
      {"Ng8draw", true, ""},
      {"Ng8 draw", true, ""},
      {"Nc6draw", false, "No draw to claim after Nc6: the game goes on"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Black to move; Ng8 brings the start position back a third time.
    Start("g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1", false);
    ASSERT_FALSE(game.endings.drawClaimable());
    ASSERT_EQ(game.moveInput.playTyped(c.typed), "");
    for (int tick = 0; tick < 10 + 15 + 1; ++tick) game.gameloop();
    EXPECT_EQ(game.chessGame.record().Plies(), 8u);
    EXPECT_EQ(game.gameOver(), c.drawn);
    if (c.drawn) {
      EXPECT_EQ(game.chessGame.Words(), "Draw claimed: the position occurred three times");
      EXPECT_NE(Pgn().find("[Result \"1/2-1/2\"]"), std::string::npos) << Pgn();
      EXPECT_NE(Pgn().find("4. Ng1 Ng8 1/2-1/2"), std::string::npos) << Pgn();
    } else {
      EXPECT_EQ(game.notice.text, c.told);
      EXPECT_EQ(game.chessGame.ResultToken(), "*");
    }
    game.stopThinking();
  }
}

TEST_F(Decisions, AFifthRepetitionEndsTheGameWithoutAClaim) {
  Start(Dance(3));
  for (int tick = 0; tick < 3; ++tick) game.gameloop();
  EXPECT_FALSE(game.gameOver()) << "the third and fourth only may be claimed";
  Start(Dance(4));
  game.gameloop();
  ASSERT_TRUE(game.gameOver());
  EXPECT_EQ(game.chessGame.Words(), "Draw: the position occurred five times");
  EXPECT_EQ(game.chessGame.ResultToken(), "1/2-1/2");
}

// The engine takes a draw when its own evaluation says it is not better,
// once both sides have made twenty moves; one offer a move.
TEST_F(Decisions, ADrawOfferIsAcceptedOnlyWhenTheEngineIsNotBetterAfterTwentyMoves) {
  const struct {
    int dances;          // 4 half-moves each
    std::int64_t score;  // the engine's, for itself
    bool accepted;
  } cases[] = {
      {2, 0, false},    // too early
      {10, 60, false},  // it is better
      {10, 25, true},
      {10, -300, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.dances) + " dances, score " + std::to_string(c.score));
    // A first move so that no repetition is claimable at the offer.
    Start("e2e4 e7e5 " + Dance(c.dances) + "b1c3");
    // The engine searched this game: its latest line is shown.
    game.Zaz->progress.Publish({6, false, c.score, {"b8c6"}});
    game.activeEngine = 1;
    game.thinking.update(game.Zaz->progress.Latest(), game.chessGame.record().Current());
    game.command(Command::draw);
    EXPECT_EQ(game.gameOver(), c.accepted) << game.notice.text;
    if (c.accepted) {
      EXPECT_EQ(game.chessGame.Words(), "ZAZ accepted the draw: drawn by agreement");
    } else {
      EXPECT_EQ(game.notice.text, "ZAZ declines the draw");
      game.command(Command::draw);
      EXPECT_EQ(game.notice.text, "ZAZ has answered this move's offer: one offer a move");
    }
  }
}

// Before twenty moves each the engine takes a draw only where nothing can
// be won: a dead position, or a level score with material that cannot
// force a mate.
TEST(DrawOffer, EarlyOnlyInADeadOrFortressPosition) {
  const struct {
    const char* fen;
    std::int64_t plies;
    std::optional<std::int64_t> score;
    bool accepted;
  } cases[] = {
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 6, std::nullopt, true},      // bare kings: dead
      {"4k3/8/8/2b5/8/8/8/2B1K3 w - - 0 1", 6, std::nullopt, true},  // bishops on one colour: dead
      {"4k3/8/8/2b5/8/8/8/3NK3 w - - 0 1", 6, 0, true},              // knight against bishop
      {"4k3/8/8/2b5/8/8/8/3NK3 w - - 0 1", 6, -25, true},            // level is within 0.25
      {"4k3/8/8/2b5/8/8/8/3NK3 w - - 0 1", 6, 60, false},            // it is better
      {"4k3/8/8/2b5/8/8/8/3NK3 w - - 0 1", 6, -60, false},           // it is worse: not level
      {"4k3/8/8/2b5/8/8/8/3NK3 w - - 0 1", 6, std::nullopt, false},  // it has not judged it
      {"4k3/8/8/8/8/8/8/1NN1K3 w - - 0 1", 6, 0, true},              // two knights cannot force it
      {"4k3/8/8/8/8/8/8/1NB1K3 w - - 0 1", 6, 0, false},             // bishop and knight can
      {"4k3/8/8/8/8/8/8/2BBK3 w - - 0 1", 6, 0, false},              // bishops on both colours can
      {"4k3/8/8/8/8/8/8/3RK3 w - - 0 1", 6, 0, false},               // a rook can
      {"3rk3/8/8/8/8/8/8/3RK3 w - - 0 1", 6, 0, false},              // rooks: not by this rule
      {"4k3/4p3/4P3/8/8/8/8/4K3 w - - 0 1", 6, 0, false},            // blocked pawns can still be won
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6, 0, false},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 40, 25, true},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 40, 26, false},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 40, -300, true},
  };
  for (const auto& c : cases) {
    rules::Position position;
    ASSERT_EQ(rules::Position::FromFen(c.fen, position), "") << c.fen;
    EXPECT_EQ(GameDecisions::AcceptsDraw(position, c.plies, c.score), c.accepted)
        << c.fen << " after " << c.plies << " half-moves, score " << (c.score ? std::to_string(*c.score) : "none");
  }
}

TEST_F(Decisions, TurningTheBoardPutsTheOtherSideAtTheBottomAndNewGamesKeepIt) {
  EXPECT_TRUE(game.whiteAtBottom());
  game.command(Command::turnBoard);
  EXPECT_FALSE(game.whiteAtBottom());
  game.NewGame();  // the human now plays Black
  EXPECT_TRUE(game.whiteAtBottom()) << "turned from Black's side";
  game.command(Command::turnBoard);
  EXPECT_FALSE(game.whiteAtBottom()) << "the human's side at the bottom again";
}

}  // namespace

namespace {

// On its own move the engine claims a draw that can be claimed, when its
// own evaluation says it is not better.
TEST(EngineClaim, OnlyOnItsMoveAndWhenNotBetter) {
  const struct {
    bool enginesTurn;
    std::optional<std::int64_t> score;
    bool claims;
  } cases[] = {{true, 0, true}, {true, -40, true}, {true, 30, false}, {false, -40, false}, {true, std::nullopt, false}};
  for (const auto& c : cases) {
    ChessGame game;
    game.Judge("3 fold Repetition");
    GameDecisions decisions;
    EXPECT_EQ(decisions.settleWithoutClaim(game, c.enginesTurn, c.score, "Tarvo"), c.claims);
    if (c.claims) {
      EXPECT_EQ(game.Words(), "Tarvo claimed the draw: the position occurred three times");
    }
  }
}

}  // namespace
