// The controller with the shipped engines: engine 3 plays from its book and
// by its search, and the referee takes over when engine 3 is out of step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <utility>
#include <vector>

#include "app/painter_helper.h"
#include "app/rules/move.h"
#include "engines/common/fen_position.h"
#include "engines/gorvel/gorvelchess/fen_record.h"
#include "engines/zaz/zaz_engine.h"
#include "engines/gorvel/gorvel_engine.h"
#include "engines/tarvo/tarvo_engine.h"

namespace {

class ShippedGame : public ::testing::Test {
 protected:
  ShippedGame() {
    game.awaitEngines();
    for (std::int64_t i = 0; i < 64; ++i) game.saveSqRect(i, {double(i), 0, double(i) + 1, 1});
    for (std::int64_t slot = 0; slot < 8; ++slot)
      game.saveButTxtRect(slot, {100.0 + 10 * slot, 0, 108.0 + 10 * slot, 1});
    gorvel().engine.SetLog([](const std::string&) {});
    // Engine 2's clock runs 50 ms a reading: its 4-second search ends at once.
    tarvo().Fru.clock = [this] { return tarvoNow += 50'000; };
    tarvo().Fru.console = [](std::string_view) {};
    // Each computing call waits for its answer, so that the ticks below
    // count as when the search ran inside the call.
    for (SearchWorker* worker : {&zaz().worker, &tarvo().worker, &gorvel().worker})
      worker->quickWait = std::chrono::hours(1);
  }
  ZazEngine& zaz() { return static_cast<ZazEngine&>(*game.Zaz); }
  GorvelEngine& gorvel() { return static_cast<GorvelEngine&>(*game.Gorvel); }
  TarvoEngine& tarvo() { return static_cast<TarvoEngine&>(*game.Tarvo); }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) game.gameloop();
  }
  void tapSquare(std::int64_t sq) { game.verifyTap(double(sq) + 0.5, 0.5); }
  void tapButton(std::int64_t slot) { game.verifyTap(100.0 + 10 * slot + 4, 0.5); }
  // The human's move, its animation and pause.
  void HumanPlays(std::int64_t from, std::int64_t to) {
    tapSquare(from);
    tapSquare(to);
    ASSERT_EQ(game.animCnt, 10) << from << "-" << to;
    ticks(10 + 15);
  }
  // The engine's two thinking ticks, its answer, animation and pause.
  std::string EngineReplies() {
    ticks(3);
    EXPECT_EQ(game.animCnt, 10);
    const std::string before = game.Zaz->movesStr;
    ticks(10 + 15);
    return game.Zaz->movesStr.substr(before.size(), 4);
  }

  PainterHelper game;
  std::int64_t tarvoNow = 0;
};

TEST_F(ShippedGame, EngineThreeAnswersFromItsBookThenBySearch) {
  tapButton(4);
  EXPECT_EQ(game.activeEngine, 3);
  EXPECT_EQ(game.Gorvel->pickCnt, 20);
  ticks(20 + 15);
  HumanPlays(12, 28);
  EXPECT_EQ(EngineReplies(), "c7c5");
  HumanPlays(8, 16);  // 2.a3 leaves the book
  ASSERT_EQ(gorvel().Opn.zq_Opening(gorvel().movesStr), "");
  const std::string reply = EngineReplies();
  EXPECT_EQ(game.activeEngine, 3) << "the referee accepted " << reply;
  EXPECT_EQ(gorvel().movesStr, "e2e4c7c5a2a3" + reply);
  EXPECT_EQ(gorvel().ss.depthReached, 3);
}

TEST_F(ShippedGame, EngineTwoAnswersFromItsListThenBySearch) {
  tapButton(3);
  EXPECT_EQ(game.activeEngine, 2);
  EXPECT_EQ(game.Tarvo->pickCnt, 20);
  ticks(20 + 15);
  HumanPlays(12, 28);
  const std::string first = EngineReplies();
  EXPECT_EQ(tarvo().Fru.search_current.node_nb, 0) << "the list answers " << first;
  HumanPlays(11, 27);
  ticks(1);
  EXPECT_GT(game.Tarvo->thinkCnt, 0) << "the lamp lights while it counts down";
  ticks(1);
  const std::string before = game.Zaz->movesStr;
  ticks(1);
  EXPECT_EQ(game.activeEngine, 2);
  EXPECT_GT(tarvo().Fru.search_current.node_nb, 0) << "the second answer is searched";
  EXPECT_EQ(game.animCnt, 10);
  ticks(10 + 15);
  EXPECT_EQ(tarvo().movesStr,
            "e2e4 " + first.substr(0, 4) + " d2d4 " + game.Zaz->movesStr.substr(before.size(), 4) + " ");
}

TEST_F(ShippedGame, TheRefereeTakesOverWhenEngineThreeIsOutOfStep) {
  tapButton(4);
  ticks(20 + 15);
  // Engine 3's board loses its d-pawn behind the game's back: d2d4 is then
  // a move it cannot play.
  gorvel().Bo.RemovePieceFromBoard(11);
  HumanPlays(11, 27);
  EXPECT_FALSE(gorvel().inStep());
  ticks(3);
  EXPECT_EQ(game.activeEngine, 1);
  EXPECT_TRUE(game.isThinking);
  ticks(2);
  EXPECT_EQ(game.animCnt, 10) << "engine 1 answers instead";
}

// Board, side to move and castling rights: the fields every engine writes alike.
std::string Placement(const std::string& fen) {
  std::size_t end = 0;
  for (int field = 0; field < 3; ++field) end = fen.find(' ', end) + 1;
  return fen.substr(0, end - 1);
}

// Whole games, the human tapping random legal moves: after every move the
// three engines' boards agree with the referee's, the game ends in mate or
// stalemate, and then no engine is asked any more.
TEST_F(ShippedGame, EveryEngineFollowsWholeGamesToTheirEnd) {
  for (std::int64_t engine = 1; engine <= 3; ++engine) {
    game.NewGame();
    if (!game.humanWhite) game.NewGame();
    game.activeEngine = engine;
    std::mt19937 rng(static_cast<unsigned>(engine));
    for (int tick = 0; tick < 20000 && !game.isCheckMate && !game.isStaleMate; ++tick) {
      game.gameloop();
      if (game.waitCnt == 1) {
        tarvo().Fru.do_input("position moves " + tarvo().movesStr);
        std::string tarvoFen;
        tarvo().Fru.board_to_fen(tarvo().Fru.input_board, tarvoFen);
        const std::string zazFen = Placement(zaz().zaz.GetFen());
        ASSERT_EQ(Placement(chess::WriteFen(gorvel::FenRecordOf(gorvel().Bo))), zazFen) << zaz().movesStr;
        ASSERT_EQ(Placement(tarvoFen), zazFen) << zaz().movesStr;
      }
      if (game.waitCnt > 0 || game.animCnt > 0 || !game.isYourMove) continue;
      std::vector<std::pair<std::int64_t, std::int64_t>> moves;
      for (std::int64_t from = 0; from < 64; ++from) {
        for (const std::int64_t to : game.Zaz->LegalMovesToSquares(from)) moves.emplace_back(from, to);
      }
      if (moves.empty()) continue;
      const auto [from, to] = moves[rng() % moves.size()];
      tapSquare(from);
      tapSquare(to);
    }
    ASSERT_TRUE(game.isCheckMate || game.isStaleMate) << "engine " << engine << ": " << zaz().movesStr;
    EXPECT_EQ(game.activeEngine, engine);
    const std::string record = zaz().movesStr;
    ticks(100);
    EXPECT_EQ(zaz().movesStr, record);
    EXPECT_EQ(game.Zaz->thinkCnt + game.Tarvo->thinkCnt + game.Gorvel->thinkCnt, 0);
  }
}

// Engines 2 and 3 are built beside the first frames: a tap that needs one of
// them at once waits for it instead of finding it missing, and the first
// move reaches all three.
TEST(ShippedEngines, AreThereWhenTheFirstTapNeedsThem) {
  for (std::int64_t slot : {3, 4}) {
    PainterHelper game;
    game.saveButTxtRect(slot, {0, 0, 10, 10});
    game.verifyTap(5, 5);
    EXPECT_EQ(game.activeEngine, slot - 1);
    ASSERT_NE(game.Tarvo, nullptr);
    ASSERT_NE(game.Gorvel, nullptr);
    EXPECT_EQ((slot == 3 ? game.Tarvo : game.Gorvel)->pickCnt, 20);
  }
  PainterHelper game;
  game.AnimToMove(12, 28);
  game.animCnt = 1;
  game.gameloop();
  EXPECT_EQ(game.Zaz->movesStr, "e2e4_");
  EXPECT_EQ(game.Tarvo->movesStr, "e2e4 ");
  EXPECT_EQ(game.Gorvel->movesStr, "e2e4");
}

}  // namespace

namespace {

// Plays a move as the controller does after its animation.
void Play(PainterHelper& game, const char* text) {
  const rules::Move move = *rules::ParseCoordinates(text);
  game.animFrom = move.from;
  game.animTo = move.to;
  game.animPromotion = move.promotion;
  game.MoveAfterAnimation();
}

// Up to White's a7 pawn with a8 empty: 1.b4 a5 2.bxa5 b6 3.a6 Nc6 4.a7 Rb8.
void ToTheLastRank(PainterHelper& game) {
  for (const char* move : {"b2b4", "a7a5", "b4a5", "b7b6", "a5a6", "b8c6", "a6a7", "a8b8"}) Play(game, move);
}

}  // namespace

// The human's a7-a8 asks for its piece; each of the four ends as that piece
// on the referee's board, in engine 2's and engine 3's positions and on the
// panel's list.
TEST_F(ShippedGame, ThePromotionPieceChosenIsPlayedOnEveryEngine) {
  const std::pair<char, std::int64_t> choices[] = {{'n', 4}, {'b', 3}, {'r', 2}, {'q', 1}};
  for (const auto& [piece, type] : choices) {
    game.NewGame();
    if (!game.humanWhite) game.NewGame();
    ticks(10);
    ToTheLastRank(game);
    ticks(15);
    tapSquare(48);
    tapSquare(56);
    ASSERT_TRUE(game.board.promotionPending()) << piece;
    EXPECT_EQ(game.board.chooserSquare(0), 56);
    EXPECT_EQ(game.board.chooserSquare(3), 32);
    EXPECT_EQ(game.animCnt, 0) << "nothing moves while the chooser is up";
    game.moveInput.choosePromotion(piece);
    EXPECT_FALSE(game.board.promotionPending());
    ticks(10);
    EXPECT_EQ(game.pieceTypeAt(56), type) << piece;
    EXPECT_EQ(zaz().movesStr.substr(zaz().movesStr.size() - 6), std::string("a7a8") + piece + "_");
    const std::string fen = Placement(zaz().zaz.GetFen());
    ASSERT_EQ(fen.substr(0, 1), std::string(1, static_cast<char>(std::toupper(piece)))) << fen;
    tarvo().Fru.do_input("position moves " + tarvo().movesStr);
    std::string tarvoFen;
    tarvo().Fru.board_to_fen(tarvo().Fru.input_board, tarvoFen);
    EXPECT_EQ(Placement(tarvoFen), fen) << piece;
    EXPECT_EQ(Placement(chess::WriteFen(gorvel::FenRecordOf(gorvel().Bo))), fen) << piece;
    EXPECT_EQ(game.chessGame.sheet().San().back(), std::string("a8=") + static_cast<char>(std::toupper(piece)))
        << piece;
    // Take back undoes it on every engine, the lengths of the records too.
    game.TakeBack();
    EXPECT_EQ(zaz().movesStr, "b2b4_a7a5_b4a5_b7b6_a5a6_b8c6_a6a7_");
    EXPECT_EQ(tarvo().movesStr, "b2b4 a7a5 b4a5 b7b6 a5a6 b8c6 a6a7 ");
    EXPECT_EQ(gorvel().movesStr, "b2b4a7a5b4a5b7b6a5a6b8c6a6a7");
  }
}

TEST_F(ShippedGame, ATapOffTheChooserPromotesToAQueen) {
  ticks(10);
  ToTheLastRank(game);
  ticks(15);
  tapSquare(48);
  tapSquare(56);
  ASSERT_TRUE(game.board.promotionPending());
  tapSquare(0);
  EXPECT_FALSE(game.board.promotionPending());
  ticks(10);
  EXPECT_EQ(game.pieceTypeAt(56), 1);
}

// An engine's under-promotion is played as it answered and checked by the
// referee with its letter.
TEST_F(ShippedGame, AnEnginesUnderPromotionIsPlayedAsAnswered) {
  EXPECT_TRUE(zaz().areMovesOk("e2e4"));
  ToTheLastRank(game);
  EXPECT_TRUE(zaz().areMovesOk("a7a8n"));
  EXPECT_FALSE(zaz().areMovesOk("b1c3n")) << "a letter on a move that promotes nothing";
  game.animPromotion = 'n';
  game.AnimToMove(48, 56);
  ticks(10);
  EXPECT_EQ(game.pieceTypeAt(56), 4);
  EXPECT_EQ(gorvel().movesStr.substr(gorvel().movesStr.size() - 5), "a7a8n");
}

TEST_F(ShippedGame, AButtonActsWhileTheChooserWaitsAndAnAnswerWithoutItsLetterIsAQueen) {
  ticks(10);
  ToTheLastRank(game);
  ticks(15);
  tapSquare(48);
  tapSquare(56);
  ASSERT_TRUE(game.board.promotionPending());
  tapButton(3);  // Tarvo
  EXPECT_TRUE(game.board.promotionPending()) << "an engine button leaves the choice open";
  EXPECT_EQ(game.activeEngine, 2);
  tapButton(1);  // Back
  EXPECT_FALSE(game.board.promotionPending());
  EXPECT_EQ(game.pieceTypeAt(48), -1) << "two half-moves back: a7 is empty again";

  game.NewGame();
  if (!game.humanWhite) game.NewGame();
  ToTheLastRank(game);
  Play(game, "a7a8");
  EXPECT_EQ(game.pieceTypeAt(56), 1);
  EXPECT_EQ(zaz().movesStr.substr(zaz().movesStr.size() - 6), "a7a8q_");
  EXPECT_EQ(game.chessGame.sheet().San().back(), "a8=Q") << "the list follows";
}

// Each engine's searched answer leaves its latest iteration behind for the
// panel: a depth, and a line that starts with the move it played.
TEST_F(ShippedGame, EveryEnginesSearchLeavesItsLatestIteration) {
  for (std::int64_t engine = 1; engine <= 3; ++engine) {
    game.NewGame();
    if (!game.humanWhite) game.NewGame();
    ticks(10);
    game.activeEngine = engine;
    EngineAdapter* adapter = engine == 1 ? game.Zaz.get() : engine == 2 ? game.Tarvo.get() : game.Gorvel.get();
    bool searched = false;
    // Out of the books and lists within a few odd moves, each the first of
    // them that is legal (the engines' replies vary with the clock).
    const std::pair<std::int64_t, std::int64_t> odd[] = {{15, 31}, {8, 16}, {14, 22}, {9, 17}, {6, 23}, {1, 16}};
    for (int attempt = 0; attempt < 5; ++attempt) {
      std::int64_t from = -1, to = -1;
      for (const auto& [f, t] : odd) {
        const std::vector<std::int64_t> targets = game.Zaz->LegalMovesToSquares(f);
        if (from < 0 && std::find(targets.begin(), targets.end(), t) != targets.end()) {
          from = f;
          to = t;
        }
      }
      ASSERT_GE(from, 0);
      HumanPlays(from, to);
      ticks(2);
      const std::string before = game.Zaz->movesStr;
      ticks(1);  // the computing call, which waits for the answer here
      ASSERT_EQ(game.animCnt, 10) << engine;
      const auto info = adapter->progress.Latest();
      const std::string infoLine = game.thinking.line();
      ticks(10 + 15);
      const std::string reply = game.Zaz->movesStr.substr(before.size(), 4);
      if (!info) continue;
      searched = true;
      EXPECT_GE(info->depth, 1) << engine;
      ASSERT_FALSE(info->pv.empty()) << engine;
      EXPECT_EQ(info->pv[0].substr(0, 4), reply) << engine;
      EXPECT_FALSE(infoLine.empty()) << engine << ": the panel's line in SAN";
      break;
    }
    EXPECT_TRUE(searched) << "engine " << engine << " never searched";
  }
}
