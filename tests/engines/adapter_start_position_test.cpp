// Every game adapter plays from a set-up position: its answer from each
// playable start, and after one more move each, is a move the referee
// takes. An opening book that answered there would name a move of the
// initial position, which the referee refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "engines/common/square_name.h"
#include "engines/gorvel/gorvel_engine.h"
#include "engines/tarvo/tarvo_engine.h"
#include "engines/zaz/zaz_engine.h"
#include "tests/engines/quiet_adapter.h"
#include "tests/app/rules/playable_fens.h"

namespace {

template <typename Adapter>
std::unique_ptr<Adapter> Quiet() {
  auto engine = QuietAdapter<Adapter>();
  // Shallow: the answer's legality is the point, not its strength.
  engine->SetLevel({2, 1, 0});
  return engine;
}

std::int64_t From(const std::string& move) { return chess::ParseSquare(std::string_view(move).substr(0, 2)); }
std::int64_t To(const std::string& move) { return chess::ParseSquare(std::string_view(move).substr(2, 2)); }
char Promotion(const std::string& move) { return move.size() >= 5 ? move[4] : 0; }

template <typename Adapter>
class AdapterStartPosition : public ::testing::Test {};

using Adapters = ::testing::Types<ZazEngine, TarvoEngine, GorvelEngine>;
TYPED_TEST_SUITE(AdapterStartPosition, Adapters);

TYPED_TEST(AdapterStartPosition, AnswersALegalMoveFromEveryPlayableStart) {
  auto engine = Quiet<TypeParam>();
  ZazEngine referee;
  referee.zaz.output = [](const std::string&) {};
  for (const playable_fens::Start& start : playable_fens::kStarts) {
    SCOPED_TRACE(std::string(start.what) + ": " + start.fen);
    ASSERT_EQ(referee.NewGameFrom(start.fen), "");
    ASSERT_EQ(engine->NewGameFrom(start.fen), "");
    EXPECT_EQ(engine->movesStr, "");
    // The engine plays the side to move, twice: from the start and after a
    // reply, as the game asks it after a human move.
    for (int turn = 0; turn < 2; ++turn) {
      const bool humanWhite = !referee.isItMyMove(true);
      std::string answer;
      for (int call = 0; call < 3 && answer.size() < 4; ++call) answer = engine->Calculate(humanWhite);
      ASSERT_GE(answer.size(), 4u) << "turn " << turn << ": " << answer;
      answer = answer.substr(0, answer.find(' '));
      ASSERT_TRUE(referee.areMovesOk(answer)) << "turn " << turn << ": " << answer;
      referee.MakeMove(From(answer), To(answer), Promotion(answer));
      engine->MakeMove(From(answer), To(answer), Promotion(answer));
      // The human's reply: the referee's first legal move, if any.
      std::string reply;
      for (std::int64_t sq = 0; sq < 64 && reply.empty(); ++sq) {
        const std::vector<std::int64_t> targets = referee.LegalMovesToSquares(sq);
        if (!targets.empty())
          reply = chess::SquareName(static_cast<int>(sq)) + chess::SquareName(static_cast<int>(targets[0]));
      }
      if (reply.empty()) break;
      EXPECT_EQ(engine->Calculate(humanWhite), "") << "the human's turn";
      referee.MakeMove(From(reply), To(reply));
      engine->MakeMove(From(reply), To(reply));
    }
  }
}

TYPED_TEST(AdapterStartPosition, RefusesAnUnreadableFenAndKeepsItsGame) {
  auto engine = Quiet<TypeParam>();
  engine->NewGame();
  engine->MakeMove(chess::ParseSquare("e2"), chess::ParseSquare("e4"));
  const std::string before = engine->movesStr;
  EXPECT_EQ(engine->NewGameFrom("8/8/8/8/8/8/8/8 w - - 0 1"), "White has no king");
  EXPECT_EQ(engine->movesStr, before);
  // A new game goes back to the initial position, the book with it.
  engine->NewGame();
  std::string answer;
  for (int call = 0; call < 3 && answer.size() < 4; ++call) answer = engine->Calculate(false);
  ZazEngine referee;
  EXPECT_TRUE(referee.areMovesOk(answer)) << answer;
}

}  // namespace
