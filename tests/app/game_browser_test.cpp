// The game's earlier positions on the board while the live game goes on.
#include "app/game_browser.h"

#include <gtest/gtest.h>

#include "app/painter_helper.h"
#include "engines/zaz/zaz_engine.h"
#include "tests/app/fake_adapters.h"

namespace {

// Checks looking back through a game: view commands move a ply counter over the recorded game, the
// board getters show that position, and the live game and its engine carry on underneath. The
// fixture pairs a ZazEngine with an EagerEngine that answers e7e5, and each test types moves
// through play, advances the loop with ticks, then sends commands and reads the browser, the
// notice or the record. Squares count from a1 = 0 by rows, so e2 is 8 * 1 + 4 = 12.
constexpr std::int64_t e2 = 12, e4 = 28, d2 = 11, d4 = 27, e7 = 52, e5 = 36;

class BrowserTest : public ::testing::Test {
 protected:
  BrowserTest() {
    auto tarvo = std::make_unique<EagerEngine>("e7e5");
    // Kept before ownership moves into the game, to read the engine's own move list later.
    engine = tarvo.get();
    game = std::make_unique<PainterHelper>(std::make_unique<ZazEngine>(), std::move(tarvo), nullptr);
    game->levels.selectEngine(2);
    game->Tarvo->pickCnt = 0;
    // Lays the 64 squares in one row, square i from x = i to i + 1, so the middle of d2 (11) is
    // tapped at 11.5, 0.5.
    for (std::int64_t i = 0; i < 64; ++i) game->saveSqRect(i, {double(i), 0, double(i) + 1, 1});
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) game->gameloop();
  }
  void play(const char* typed) {
    // An ASSERT here returns from play alone; the test itself goes on.
    ASSERT_EQ(game->moveInput.playTyped(typed), "") << typed;
    ticks(10 + 15);
  }

  EagerEngine* engine = nullptr;
  std::unique_ptr<PainterHelper> game;
};

TEST_F(BrowserTest, AnEarlierPositionIsShownWhileTheEngineThinksAndItsMoveIsToldOnTheReturn) {
  play("e4");
  ticks(1);
  ASSERT_TRUE(game->isThinking);
  game->command(Command::viewBack);
  EXPECT_EQ(game->browser.words(), "Viewing the start \xE2\x80\x94 End returns");
  EXPECT_EQ(game->pieceColAt(e2), 0) << "the start position is drawn";
  EXPECT_EQ(game->pieceColAt(e4), -1);
  EXPECT_EQ(game->shownLastFrom(), -1);
  // The engine goes on and answers; the board still shows the start.
  ticks(2 + 10 + 15);
  ASSERT_EQ(game->chessGame.record().Plies(), 2u);
  EXPECT_TRUE(game->browser.viewing());
  EXPECT_EQ(game->pieceColAt(e7), 1);
  EXPECT_EQ(game->pieceTypeAt(e2), 5);
  game->command(Command::viewForward);
  EXPECT_EQ(game->browser.words(), "Viewing move 1 \xE2\x80\x94 End returns");
  EXPECT_EQ(game->shownLastFrom(), e2);
  EXPECT_EQ(game->shownLastTo(), e4);
  game->command(Command::viewLive);
  EXPECT_FALSE(game->browser.viewing());
  EXPECT_EQ(game->pieceColAt(e5), 1);
  EXPECT_EQ(game->notice.text, "Tarvo played e5 while you looked back");
}

TEST_F(BrowserTest, StepsStopAtTheStartAndPastTheEndIsTheLiveGame) {
  game->command(Command::viewBack);
  EXPECT_FALSE(game->browser.viewing()) << "no move, nothing to view";
  play("e4");
  ticks(3 + 10 + 15);
  play("d4");
  ASSERT_EQ(game->chessGame.record().Plies(), 3u);
  game->command(Command::viewBackMove);
  // A move is two plies: from 3 back to 1, then to 0, where it stops instead of going to -1.
  EXPECT_EQ(game->browser.ply(), 1u);
  game->command(Command::viewBackMove);
  EXPECT_EQ(game->browser.ply(), 0u);
  game->command(Command::viewForward);
  game->command(Command::viewForward);
  EXPECT_EQ(game->browser.words(), "Viewing move 1... \xE2\x80\x94 End returns");
  // From ply 2 two more would be 4, past the last ply 3, so the live game returns.
  game->command(Command::viewForwardMove);
  EXPECT_FALSE(game->browser.viewing());
  game->command(Command::viewStart);
  EXPECT_EQ(game->browser.ply(), 0u);
  EXPECT_TRUE(game->notice.text.empty()) << "nothing was played meanwhile";
}

TEST_F(BrowserTest, ATapOnTheBoardOrATypedMoveReturnsToTheLiveGameFirst) {
  play("e4");
  ticks(3 + 10 + 15);
  game->command(Command::viewStart);
  game->verifyTap(double(d2) + 0.5, 0.5);
  EXPECT_FALSE(game->browser.viewing());
  EXPECT_EQ(game->selSquare, -1) << "the tap only returned";
  game->command(Command::viewStart);
  ASSERT_EQ(game->moveInput.playTyped("d4"), "");
  EXPECT_FALSE(game->browser.viewing());
  ticks(10);
  EXPECT_EQ(game->chessGame.sheet().San().back(), "d4");
  EXPECT_EQ(game->pieceColAt(d4), 0);
}

TEST_F(BrowserTest, PlayOnFromHereTakesBackToTheViewedPositionOnEveryEngineInOneStep) {
  play("e4");
  ticks(3 + 10 + 15);
  play("d4");
  ticks(1);
  ASSERT_TRUE(game->isThinking);
  game->command(Command::playOnHere);
  EXPECT_EQ(game->chessGame.record().Plies(), 3u) << "nothing is viewed: nothing changes";
  game->command(Command::viewBack);
  game->command(Command::viewBack);
  // Two steps back from ply 3 view ply 1, so e7e5 and d2d4 are taken back and e2e4 stays.
  game->command(Command::playOnHere);
  EXPECT_FALSE(game->browser.viewing());
  EXPECT_FALSE(game->isThinking);
  EXPECT_EQ(game->chessGame.record().Plies(), 1u);
  EXPECT_EQ(game->Zaz->movesStr, "e2e4_");
  EXPECT_EQ(game->Zaz->stackIndex(), 2);
  EXPECT_EQ(engine->movesStr, "e2e4 ");
  // The engine is to move there and answers.
  ticks(10 + 3 + 10 + 15);
  EXPECT_EQ(game->chessGame.record().Plies(), 2u);
}

}  // namespace
