// Every piece a pawn can become, by every road a promotion takes into the
// game: the engine's answer, the typed move, and a file refused by the
// referee part-way.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "app/game_keeper.h"
#include "app/pgn_games.h"
#include "app/rules/kept_game.h"
#include "engines/gorvel/gorvel_engine.h"
#include "engines/tarvo/tarvo_engine.h"
#include "engines/zaz/zaz_engine.h"
#include "tests/app/fake_adapters.h"

namespace {

std::vector<rules::Move> Moves(std::initializer_list<const char*> texts) {
  std::vector<rules::Move> moves;
  for (const char* text : texts) moves.push_back(*rules::ParseCoordinates(text));
  return moves;
}

// Black's b-pawn on b2, Black to move: it takes on a1 or c1.
const std::vector<rules::Move> kBlackToPromote =
    Moves({"a2a4", "b7b5", "h2h3", "b5a4", "h3h4", "a4a3", "h4h5", "a3b2", "h5h6"});
// White's g-pawn on g7, White to move: it goes to g8 or takes on h8.
const std::vector<rules::Move> kWhiteToPromote =
    Moves({"h2h4", "g7g5", "h4g5", "h7h6", "g5h6", "f8g7", "h6g7", "g8f6"});

// An engine that answers one scripted move when it is its turn, after the
// contract's two thinking calls, and follows the game otherwise.
class ScriptedEngine : public EngineAdapter {
 public:
  explicit ScriptedEngine(std::string answer) : answer_(std::move(answer)) {}
  std::string Calculate(bool humanWhite) override {
    const bool whiteToMove = plies_ % 2 == 0;
    if (whiteToMove == humanWhite) return "";
    if (thinkCnt == 0) thinkCnt = 3;
    return --thinkCnt != 0 ? "*" : answer_;
  }
  void Stop() override { thinkCnt = 0; }
  void MakeMove(std::int64_t from, std::int64_t to, char promotion) override {
    movesStr += rules::ToCoordinates({int(from), int(to), promotion}) + " ";
    ++plies_;
  }
  void NewGame() override {
    movesStr.clear();
    plies_ = 0;
  }
  std::string NewGameFrom(const std::string&) override { return "plays from the initial position only"; }

 private:
  std::string answer_;
  int plies_ = 0;
};

struct Promotion {
  char piece;
  std::int64_t type;  // as the board tells it
  const char* san;
};

// Engine 2's place is taken by an engine that under-promotes; the referee
// (engine 1) and engine 3 are the real ones and must follow it.
TEST(EnginePromotion, AnUnderPromotionIsThatPieceOnTheBoardTheSheetThePgnAndTheKeptGame) {
  for (const Promotion& p : {Promotion{'n', 4, "bxa1=N"}, Promotion{'r', 2, "bxa1=R"}, Promotion{'b', 3, "bxa1=B"}}) {
    SCOPED_TRACE(p.piece);
    auto gorvel = std::make_unique<GorvelEngine>();
    gorvel->engine.SetLog([](const std::string&) {});
    GorvelEngine& three = *gorvel;
    PainterHelper game(std::make_unique<ZazEngine>(), std::make_unique<ScriptedEngine>(std::string("b2a1") + p.piece),
                       std::move(gorvel));
    ASSERT_TRUE(game.replay(kBlackToPromote, true, 2));
    for (int tick = 0; tick < 3 + 10; ++tick) game.gameloop();
    EXPECT_EQ(game.pieceTypeAt(0), p.type);
    EXPECT_EQ(game.pieceColAt(0), 1);
    EXPECT_EQ(game.chessGame.sheet().San().back(), p.san);
    EXPECT_NE(GamePgn(game, "2027.01.03").find(p.san), std::string::npos);
    const std::string coordinates = std::string("b2a1") + p.piece;
    EXPECT_EQ(rules::ToCoordinates(game.chessGame.record().Moves().back()), coordinates);
    EXPECT_NE(game.Zaz->movesStr.find(coordinates + "_"), std::string::npos) << game.Zaz->movesStr;
    EXPECT_EQ(three.movesStr.substr(three.movesStr.size() - 5), coordinates);
    rules::KeptGame kept;
    kept.moves = game.chessGame.record().Moves();
    rules::KeptGame read;
    ASSERT_EQ(rules::ReadKeptGame(rules::WriteKeptGame(kept), read), "");
    EXPECT_EQ(read.moves.back(), game.chessGame.record().Moves().back());
  }
}

// A typed promotion, in each way of writing it, for either side.
TEST(TypedPromotion, PromotesToThePieceTyped) {
  struct Case {
    bool white;
    const char* typed;
    std::int64_t to;
    std::int64_t type;
    const char* san;
  };
  const Case cases[] = {
      {true, "g8=N", 62, 4, "g8=N"},      {true, "g8N", 62, 4, "g8=N"},     {true, "g7g8n", 62, 4, "g8=N"},
      {true, "gxh8=R", 63, 2, "gxh8=R+"}, {true, "gxh8B", 63, 3, "gxh8=B"}, {true, "g8=Q", 62, 1, "g8=Q+"},
      {false, "bxa1=N", 0, 4, "bxa1=N"},  {false, "b2c1r", 2, 2, "bxc1=R"}, {false, "bxc1=B", 2, 3, "bxc1=B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    PainterHelper game(std::make_unique<ZazEngine>(), nullptr, nullptr);
    ASSERT_TRUE(game.replay(c.white ? kWhiteToPromote : kBlackToPromote, c.white, 1));
    ASSERT_EQ(game.moveInput.playTyped(c.typed), "");
    for (int tick = 0; tick < 10; ++tick) game.gameloop();
    EXPECT_EQ(game.pieceTypeAt(c.to), c.type);
    EXPECT_EQ(game.pieceColAt(c.to), c.white ? 0 : 1);
    EXPECT_EQ(game.chessGame.sheet().San().back(), c.san);
  }
}

// A file that reads fine but whose third move the referee refuses: the game
// on the board, its record and the kept game stay as they were.
TEST(RefusedFile, LeavesTheGameAndTheKeptGameAsTheyWere) {
  CallLog log;
  auto zaz = std::make_unique<FakeReferee>(log);
  FakeReferee& referee = *zaz;
  for (const char* legal : {"e2e4", "e7e5", "d2d4"}) referee.legalAnswers[legal] = true;
  PainterHelper game(std::move(zaz), nullptr, nullptr);
  std::string kept;
  game.onGameChanged([&] {
    rules::KeptGame k;
    k.humanWhite = game.chessGame.humanWhite;
    k.engine = int(game.chessGame.engine);
    k.moves = game.chessGame.record().Moves();
    kept = rules::WriteKeptGame(k);
  });
  ASSERT_TRUE(game.replay(Moves({"e2e4", "e7e5"}), true, 1));
  const std::string board = referee.movesStr;
  const std::string keptBefore = kept;
  const std::string notice =
      OpenPgnGame(game, {toolkit::FileText::Status::read, "/home/you/game.pgn", "1. d4 d5 2. c4 *\n", ""}).text;
  EXPECT_EQ(notice, "game.pgn refused: the engines do not follow its moves");
  EXPECT_EQ(referee.movesStr, board);
  EXPECT_EQ(rules::ToCoordinates(game.chessGame.record().Moves().back()), "e7e5");
  EXPECT_EQ(game.chessGame.record().Plies(), 2u);
  EXPECT_EQ(kept, keptBefore);
}

}  // namespace
