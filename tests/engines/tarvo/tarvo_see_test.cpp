// Static exchange evaluation and the good-capture test on a table of
// exchanges, each with the value the mover gains.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/engines/tarvo/tarvo_knowledge_util.h"

namespace {

using tarvo::i64;
using tarvo_test::QuietEngine;

// Checks see_move and capture_is_good on small positions whose exchanges can be worked out by
// hand. Each test sets a position through QuietEngine, turns the move text into an engine move
// with Move and passes it on with the board. The expected values are material from the mover's
// side, with a pawn at 100, a knight or bishop at 325, a rook at 500, a queen at 1000 and a king
// at 10000.
struct SeeCase {
  const char* name;
  const char* fen;
  const char* move;
  i64 see;
};
// The case's name in test names and failure reports.
void PrintTo(const SeeCase& c, std::ostream* os) { *os << c.name; }

// Either side may stop when going on would lose more. In the first x-ray case the rook wins 100,
// is lost for 500, and the queen retakes 500, which leaves 100. With a second black rook behind
// the first, the queen's retake would cost her 1000 for 500, so White stops at 100 - 500 = -400. A
// promotion adds the queen less the pawn, 900.
const SeeCase kExchanges[] = {
    {"pawn takes a knight defended by a pawn", "4k3/8/2p5/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 225},
    {"queen takes a pawn defended by a pawn", "4k3/8/2p5/3p4/8/8/3Q4/4K3 w - - 0 1", "d2d5", -900},
    {"undefended rook", "4k3/8/8/3r4/8/8/8/3RK3 w - - 0 1", "d1d5", 500},
    {"knight takes a pawn defended by a rook", "3rk3/8/8/3p4/8/4N3/8/4K3 w - - 0 1", "e3d5", -225},
    {"x-ray: rook backed by the queen wins the defended pawn", "3rk3/8/8/3p4/8/8/3R4/3QK3 w - - 0 1", "d2d5", 100},
    {"x-ray on the defence: the second rook recaptures", "3rk3/3r4/8/3p4/8/8/3R4/3QK3 w - - 0 1", "d2d5", -400},
    {"queen behind the bishop retakes", "4k3/8/5p2/4p3/8/8/1B6/Q3K3 w - - 0 1", "b2e5", -125},
    {"promotion on an empty square", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", 900},
    {"promotion into a rook's defence", "r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8q", -100},
    {"capture with promotion", "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", 1400},
    {"en passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 100},
    {"en passant into a rook's file", "3rk3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 0},
    {"a king taking a defended man loses the king", "4k3/8/8/8/8/2b5/3r4/3QK3 w - - 0 1", "e1d2", 500 - 10000},
};

class TarvoSeeTest : public testing::TestWithParam<SeeCase> {};

TEST_P(TarvoSeeTest, ExchangeValue) {
  const SeeCase& c = GetParam();
  QuietEngine q;
  tarvo::board_t& board = q.Set(c.fen);
  const i64 move = q.Move(c.move);
  ASSERT_NE(move, 0);
  EXPECT_EQ(q.engine.see_move(move, board), c.see);
}

INSTANTIATE_TEST_SUITE_P(Exchanges, TarvoSeeTest, testing::ValuesIn(kExchanges),
                         [](const testing::TestParamInfo<SeeCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             // gtest allows only letters, digits and underscores in a parameter
                             // name. The cast matters because isalnum is undefined for negative
                             // char values.
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

TEST(TarvoSeeTest, KingCaptureEndsTheExchange) {
  QuietEngine q;
  tarvo::board_t& board = q.Set("4k3/8/8/3p4/4K3/8/8/8 w - - 0 1");
  // The king takes a defended pawn: its own loss counts as the king's value.
  EXPECT_EQ(q.engine.see_move(q.Move("e4d5"), board), 100);
  // Assigning through the reference writes to the same board object. The pawn on e6 now guards d5,
  // whereas nothing guarded it in the first position, so the king is counted as lost.
  board = q.Set("4k3/8/4p3/3p4/4K3/8/8/8 w - - 0 1");
  EXPECT_EQ(q.engine.see_move(q.Move("e4d5"), board), 100 - 10000);
}

TEST(TarvoSeeTest, GoodCapturesByRule) {
  struct Case {
    const char* fen;
    const char* move;
    bool good;
  };
  // An under-promotion is refused even when it wins a rook, as a7b8r does. A rook taking a queen
  // passes although a pawn can retake. The last two cases differ only in the pawn on c6, which
  // turns a gain of 100 into a loss of 900.
  const Case cases[] = {
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", true},     // en passant
      {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8n", false},      // under-promotion
      {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8r", false},    // under-promotion with capture
      {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", true},     // promotion with capture
      {"4k3/8/2p5/3q4/8/8/3R4/4K3 w - - 0 1", "d2d5", true},   // victim worth the attacker
      {"4k3/8/2p5/3p4/8/8/3Q4/4K3 w - - 0 1", "d2d5", false},  // loses the queen
      {"4k3/8/8/3p4/8/8/3Q4/4K3 w - - 0 1", "d2d5", true},     // undefended
  };
  for (const Case& c : cases) {
    QuietEngine q;
    tarvo::board_t& board = q.Set(c.fen);
    EXPECT_EQ(q.engine.capture_is_good(q.Move(c.move), board), c.good) << c.fen << " " << c.move;
  }
}

}  // namespace
