// A game from a set-up position on every engine: its sheet numbered from
// the FEN, the referee's counts of repetitions and quiet moves starting
// there, take back stopping there, and a new game back at the standard
// start.
#include <gtest/gtest.h>

#include "app/painter_helper.h"
#include "app/rules/move_reader.h"
#include "engines/gorvel/gorvel_engine.h"
#include "engines/tarvo/tarvo_engine.h"
#include "engines/zaz/zaz_engine.h"

namespace {

class StartPositionTest : public ::testing::Test {
 protected:
  // Replays coordinate moves from `fen`; the human has the move after them.
  void Replay(const char* fen, const std::vector<const char*>& moves) {
    ASSERT_EQ(rules::Position::FromFen(fen, start), "");
    rules::Game g(start);
    std::vector<rules::Move> played;
    for (const char* m : moves) {
      ASSERT_TRUE(g.Play(*rules::ParseCoordinates(m))) << m;
      played.push_back(*rules::ParseCoordinates(m));
    }
    ASSERT_TRUE(game.replay(played, g.Current().WhiteToMove(), 1, 0, start));
  }
  std::string ZazFen() { return static_cast<ZazEngine&>(*game.Zaz).zaz.GetFen(); }

  PainterHelper game{std::make_unique<ZazEngine>(), std::make_unique<TarvoEngine>(), std::make_unique<GorvelEngine>()};
  rules::Position start;
};

TEST_F(StartPositionTest, TheSheetStartsAtTheFensMoveWithBlackFirst) {
  const char* fen = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 7";
  Replay(fen, {"e7e5", "g1f3"});
  EXPECT_EQ(game.chessGame.StartFen(), fen);
  const std::vector<MoveList::Row> rows = game.chessGame.sheet().Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].number, 7);
  EXPECT_EQ(rows[0].white, "...");
  EXPECT_EQ(rows[0].black, "e5");
  EXPECT_EQ(rows[1].number, 8);
  EXPECT_EQ(rows[1].white, "Nf3");
  EXPECT_EQ(ZazFen(), game.chessGame.record().Current().Fen());
  EXPECT_EQ(game.Tarvo->movesStr, "e7e5 g1f3 ");
  EXPECT_EQ(game.Gorvel->movesStr, "e7e5g1f3");
}

TEST_F(StartPositionTest, TheRefereesCountsStartFromTheFen) {
  // The FEN's half-move clock counts towards the fifty moves.
  Replay("4k3/8/8/8/3r4/8/8/R3K3 w Q - 99 80", {"a1a2"});
  EXPECT_EQ(game.chessGame.record().ReversibleMoveCount(), 100);
  EXPECT_TRUE(game.chessGame.verdict().fiftyMoves);
  EXPECT_TRUE(game.endings.drawClaimable());
  // The start is the first occurrence of its position.
  Replay("4k3/8/8/8/8/8/8/R3K3 w - - 0 1", {"a1a2", "e8d8", "a2a1", "d8e8", "a1a2", "e8d8", "a2a1", "d8e8"});
  EXPECT_EQ(game.chessGame.record().RepetitionCount(), 3);
  EXPECT_TRUE(game.chessGame.verdict().repetition);
}

TEST_F(StartPositionTest, TakeBackStopsAtTheStartAndNewGameLeavesIt) {
  const char* fen = "4k3/8/8/8/8/8/8/R3K3 b - - 5 40";
  Replay(fen, {"e8d7"});
  game.TakeBack();
  game.TakeBack();
  EXPECT_EQ(game.chessGame.record().Plies(), 0u);
  EXPECT_EQ(ZazFen(), fen);
  EXPECT_EQ(game.Tarvo->movesStr, "");
  EXPECT_EQ(game.Gorvel->movesStr, "");
  game.NewGame();
  EXPECT_EQ(game.chessGame.StartFen(), "");
  EXPECT_EQ(ZazFen(), rules::Position().Fen());
  EXPECT_EQ(game.chessGame.record().Start().Fen(), rules::Position().Fen());
}

}  // namespace
