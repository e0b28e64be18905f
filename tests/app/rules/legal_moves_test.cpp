// Legal moves: perft counts of the published positions (castling, en
// passant, promotions, pins and checks all show in them), and the moves that
// are refused.
#include "app/rules/legal_moves.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/engines/perft_suite.h"
#include "tests/support/rules_perft.h"

namespace {

// Counts the move tree below known positions and compares each count with the expected one, then
// checks single moves that must be refused and the list generated for a promoting pawn. The
// positions start as FEN text, and a test goes on only if FromFen returns an empty string, its
// sign of success. Moves are given as coordinate text.
class RulesPerftTest : public testing::TestWithParam<perft_suite::Case> {};

TEST_P(RulesPerftTest, MatchesPublishedCount) {
  const perft_suite::Case& c = GetParam();
  rules::Position p;
  ASSERT_EQ(rules::Position::FromFen(c.fen, p), "");
  EXPECT_EQ(test_support::RulesPerft(p, c.depth), c.nodes);
}

// The depth is part of the name because gtest needs unique names within a suite, and one position
// may be counted at several depths.
INSTANTIATE_TEST_SUITE_P(Positions, RulesPerftTest, testing::ValuesIn(perft_suite::CasesUpTo(250'000)),
                         [](const testing::TestParamInfo<perft_suite::Case>& info) {
                           return std::string(info.param.name) + "_depth" + std::to_string(info.param.depth);
                         });

// Dereferences the parse result unchecked, so the text must have the form of a move. "e2e4q" has
// it, which leaves the refusal to IsLegal.
rules::Move M(std::string_view coordinates) { return *rules::ParseCoordinates(coordinates); }

TEST(RulesLegalMoves, RefusesWhatTheRulesForbid) {
  struct Case {
    const char* what;
    const char* fen;
    const char* move;
  };
  const Case cases[] = {
      {"castling through check", "r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq - 0 1", "e1g1"},
      {"castling out of check", "r3k2r/8/8/8/8/8/4r3/R3K2R w KQkq - 0 1", "e1c1"},
      {"castling into check", "r3k2r/8/8/8/8/8/6r1/R3K2R w KQkq - 0 1", "e1g1"},
      {"castling without the right", "r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", "e1g1"},
      {"long castling blocked on b1", "4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1", "e1c1"},
      {"pinned piece", "4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", "e2c3"},
      {"king next to king", "8/8/8/3k4/8/3K4/8/8 w - - 0 1", "d3d4"},
      {"en passant exposing the king", "8/8/8/K2pP2r/8/8/8/7k w - d6 0 1", "e5d6"},
      {"en passant without the right", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", "e5d6"},
      {"promotion letter on a plain move", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4q"},
      {"promotion without its letter", "8/4P3/8/8/8/8/k7/4K3 w - - 0 1", "e7e8"},
      {"moving the other side", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e7e5"},
      {"pawn double step over a piece", "4k3/8/8/8/8/4N3/4P3/4K3 w - - 0 1", "e2e4"},
  };
  for (const Case& c : cases) {
    rules::Position p;
    ASSERT_EQ(rules::Position::FromFen(c.fen, p), "") << c.what;
    EXPECT_FALSE(p.IsLegal(M(c.move))) << c.what;
  }
}

TEST(RulesLegalMoves, APromotionComesAsFourMoves) {
  rules::Position p;
  ASSERT_EQ(rules::Position::FromFen("3r3k/4P3/8/8/8/8/8/K7 w - - 0 1", p), "");
  std::vector<std::string> pawn;
  // Squares count from a1 = 0 along the ranks, so e7 is 6 * 8 + 4 = 52. The filter drops the
  // king's moves.
  for (const rules::Move& m : rules::LegalMoves(p))
    if (m.from == 52) pawn.push_back(rules::ToCoordinates(m));
  // The comparison depends on order: d8 before e8, and queen, rook, bishop, knight on each.
  EXPECT_EQ(pawn, (std::vector<std::string>{"e7d8q", "e7d8r", "e7d8b", "e7d8n", "e7e8q", "e7e8r", "e7e8b", "e7e8n"}));
}

}  // namespace
