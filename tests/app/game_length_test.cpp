// The longest game the window plays is the longest a game file keeps: at
// that length the board takes no more moves and the panel says why, and
// the game opens again from its file.
#include <gtest/gtest.h>

#include "app/pgn_games.h"
#include "app/rules/kept_game.h"
#include "app/rules/pgn_reader.h"
#include "engines/zaz/zaz_engine.h"

namespace {

TEST(GameLength, TheLastHalfMoveAFileKeepsEndsThePlay) {
  // Knights out and back, one half-move short of the limit, the human to move.
  std::vector<rules::Move> moves;
  const char* dance[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  while (moves.size() + 1 < rules::kMaxPlies) moves.push_back(*rules::ParseCoordinates(dance[moves.size() % 4]));
  PainterHelper game(std::make_unique<ZazEngine>(), nullptr, nullptr);
  for (std::int64_t i = 0; i < 64; ++i) game.saveSqRect(i, {double(i), 0, double(i) + 1, 1});
  ASSERT_TRUE(game.replay(moves, false, 1));
  ASSERT_FALSE(game.gameOver());
  ASSERT_EQ(game.moveInput.playTyped("Ng8"), "");
  for (int tick = 0; tick < 10 + 15; ++tick) game.gameloop();
  ASSERT_EQ(game.chessGame.record().Plies(), rules::kMaxPlies);
  EXPECT_TRUE(game.gameOver());
  EXPECT_EQ(game.chessGame.Words(), "2000 half-moves, the most a game keeps: the game ends here");
  // No engine is asked, no square answers, no move is typed.
  for (int tick = 0; tick < 5; ++tick) game.gameloop();
  EXPECT_EQ(game.chessGame.record().Plies(), rules::kMaxPlies);
  game.verifyTap(12.5, 0.5);
  EXPECT_EQ(game.selSquare, -1);
  EXPECT_NE(game.moveInput.playTyped("e4"), "");
  // What the window played, the files open again.
  rules::KeptGame kept;
  kept.moves = game.chessGame.record().Moves();
  rules::KeptGame read;
  EXPECT_EQ(rules::ReadKeptGame(rules::WriteKeptGame(kept), read), "");
  rules::PgnGame pgn;
  EXPECT_EQ(rules::ReadPgn(GamePgn(game, "2027.01.03"), pgn), "");
  EXPECT_EQ(pgn.game.Plies(), rules::kMaxPlies);
}

}  // namespace
