// Two people at one board: the real referee, an engine that would answer at
// once if it were asked, and the game's words for both players.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/pgn_games.h"
#include "engines/zaz/zaz_engine.h"
#include "tests/app/fake_adapters.h"

namespace {

// Each test gets a fresh game already in two-player mode, with a ZazEngine in the first slot and
// an EagerEngine in the second. Moves are typed in and the game loop is turned by hand, so the
// test decides how long a move is given to finish.
class TwoPlayersTest : public ::testing::Test {
 protected:
  TwoPlayersTest() {
    auto tarvo = std::make_unique<EagerEngine>("e7e5");
    // The raw pointer is taken before std::move empties the unique_ptr. From then on the game owns
    // the engine, so the pointer is good only while the game lives.
    engine = tarvo.get();
    game = std::make_unique<PainterHelper>(std::make_unique<ZazEngine>(), std::move(tarvo), nullptr);
    // The engine is selected before playTwoPlayers, since choosing one afterwards would put the
    // game back against that engine.
    game->levels.selectEngine(2);
    game->Tarvo->pickCnt = 0;
    game->playTwoPlayers();
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) game->gameloop();
  }
  // The typed move played out, its animation and pause included.
  void play(const char* typed) {
    // A failed ASSERT leaves only this helper: the ticks are skipped, but the test that called it
    // runs on.
    ASSERT_EQ(game->moveInput.playTyped(typed), "") << typed;
    ticks(10 + 15 + 5);
  }
  // A space follows each move, the last one too, so the expected strings end in a space.
  std::string san() const {
    std::string out;
    for (const std::string& move : game->chessGame.sheet().San()) out += move + " ";
    return out;
  }

  EagerEngine* engine = nullptr;
  std::unique_ptr<PainterHelper> game;
};

TEST_F(TwoPlayersTest, BothSidesMoveByHandNoEngineIsAskedAndTakeBackRemovesOneHalfMove) {
  play("e4");
  EXPECT_TRUE(game->moveInput.humanToMove()) << "Black is a player's too";
  EXPECT_TRUE(game->moveInput.boardOpen());
  play("c5");
  play("Nf3");
  EXPECT_EQ(san(), "e4 c5 Nf3 ");
  EXPECT_EQ(engine->asked, 0);
  EXPECT_TRUE(game->isYourMove);
  game->shouldRepaint();
  EXPECT_TRUE(game->quiet()) << "a two-player game at rest draws no frames";

  game->TakeBack();
  ticks(15);
  EXPECT_EQ(san(), "e4 c5 ");
  // Two half-moves are left and the index reads 3, one above their number.
  EXPECT_EQ(game->Zaz->stackIndex(), 3) << "the referee took back one half-move too";
  // This also checks whose turn it is: after e4 c5 White can play d4 and Black cannot.
  play("d4");
  EXPECT_EQ(san(), "e4 c5 d4 ");
  EXPECT_EQ(engine->asked, 0);
}

TEST_F(TwoPlayersTest, WhiteStaysAtTheBottomUnlessTheBoardTurnsAfterEachMove) {
  play("e4");
  EXPECT_TRUE(game->whiteAtBottom());
  game->command(Command::turnEachMove);
  EXPECT_FALSE(game->whiteAtBottom()) << "Black to move is at the bottom";
  play("e5");
  EXPECT_TRUE(game->whiteAtBottom());
  // The player's own turn of the board still turns it over.
  game->command(Command::turnBoard);
  EXPECT_FALSE(game->whiteAtBottom());
  // Against an engine the preference does not apply.
  game->command(Command::turnBoard);
  // The preference is already on, and two more presses of a toggle leave it on for the engine game
  // that follows.
  game->command(Command::turnEachMove);
  game->command(Command::turnEachMove);
  game->levels.selectEngine(2);
  // Compared with humanWhite, not a fixed colour, so the check holds whichever side the human was
  // given.
  EXPECT_EQ(game->whiteAtBottom(), game->humanWhite);
}

TEST_F(TwoPlayersTest, ChoosingAnEngineHandsItTheSideToMove) {
  play("e4");
  game->command(Command::engine2);
  EXPECT_FALSE(game->chessGame.twoPlayers);
  EXPECT_TRUE(game->humanWhite) << "the engine takes Black, which is to move";
  // 63 turns of the loop, enough for the engine to be asked and for its e7e5 to be played out on
  // the board.
  ticks(20 + 15 + 3 + 10 + 15);
  EXPECT_EQ(san(), "e4 e5 ");
  EXPECT_GT(engine->asked, 0);
  // The players' control goes back to two players; the next new game keeps it.
  game->command(Command::twoPlayers);
  EXPECT_TRUE(game->chessGame.twoPlayers);
  game->NewGame();
  ticks(10);
  EXPECT_TRUE(game->chessGame.twoPlayers);
  EXPECT_TRUE(game->whiteAtBottom());
}

TEST_F(TwoPlayersTest, ThePgnNamesBothPlayersAndTheSideToMoveResigns) {
  play("e4");
  EXPECT_NE(GamePgn(*game, "2027.01.03").find("[White \"White\"]\n[Black \"Black\"]"), std::string::npos);
  game->chessGame.whiteName = "Alice";
  game->chessGame.blackName = "Bob";
  EXPECT_NE(GamePgn(*game, "2027.01.03").find("[White \"Alice\"]\n[Black \"Bob\"]"), std::string::npos);
  // After e4 Black is to move, so it is Bob who resigns. The command is given twice, as the draw
  // below also needs a second press.
  game->command(Command::resign);
  game->command(Command::resign);
  ASSERT_TRUE(game->chessGame.settled());
  EXPECT_EQ(game->chessGame.settled()->words, "Bob resigned: White wins 1-0");
  EXPECT_EQ(game->chessGame.ResultToken(), "1-0");
}

TEST_F(TwoPlayersTest, ADrawOfferedIsAgreedByASecondPressOnTheSameMove) {
  play("e4");
  game->command(Command::draw);
  EXPECT_FALSE(game->chessGame.settled());
  EXPECT_EQ(game->notice.text, "Black offers a draw: press Offer draw (Ctrl+D) again to agree");
  game->command(Command::draw);
  // The ASSERT guards the next line, which dereferences the settled result.
  ASSERT_TRUE(game->chessGame.settled());
  EXPECT_EQ(game->chessGame.settled()->result, "1/2-1/2");
}

// The human has White here, so Alice is used, while Bob gives way to the engine's own name.
TEST(EngineGameNames, TheEnginesSideKeepsItsNameAndTheHumansTakesTheOneTyped) {
  PainterHelper game(std::make_unique<ZazEngine>(), nullptr, nullptr);
  game.chessGame.whiteName = "Alice";
  game.chessGame.blackName = "Bob";
  EXPECT_NE(GamePgn(game, "2027.01.03").find("[White \"Alice\"]\n[Black \"ZAZ\"]"), std::string::npos);
}

}  // namespace

namespace {

TEST(TwoPlayersHints, ComeOnlyOnceBothSidesTurnedThemOnAndANewGameAsksAgain) {
  ChessGame game;
  EXPECT_TRUE(game.HintsAllowed()) << "against an engine the player asks alone";
  game.twoPlayers = true;
  EXPECT_FALSE(game.HintsAllowed());
  EXPECT_TRUE(game.AllowHints(true));
  EXPECT_FALSE(game.AllowHints(true)) << "White's second press turns nothing more on";
  EXPECT_FALSE(game.HintsAllowed()) << "White alone does not decide for Black";
  EXPECT_TRUE(game.AllowHints(false));
  EXPECT_TRUE(game.HintsAllowed());
  game.Restart();
  // Refused hints also show that twoPlayers outlived Restart, because a game against an engine
  // allows them at once.
  EXPECT_FALSE(game.HintsAllowed());
}

}  // namespace
