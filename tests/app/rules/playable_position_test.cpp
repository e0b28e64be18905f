// Which set-up positions a game may start from, and the reason for each
// one refused.
#include "app/rules/playable_position.h"

#include <gtest/gtest.h>

#include "tests/app/rules/playable_fens.h"

namespace {

TEST(PlayablePosition, AcceptsPositionsAGameCanReach) {
  std::vector<const char*> fens;
  for (const playable_fens::Start& s : playable_fens::kStarts) fens.push_back(s.fen);
  // At the limits: promoted queens and no pawn left, bishops on both colours, the clock
  // at the last half-move the 75-move rule allows, four fields only.
  fens.push_back("k7/8/8/8/8/8/8/1QQQQQQK w - - 0 1");
  fens.push_back("4k3/8/8/8/8/8/8/BB2K3 w - - 0 1");
  fens.push_back("4k3/8/8/8/8/8/8/R3K3 w Q - 150 120");
  fens.push_back("4k3/8/8/8/8/8/8/4K3 b - -");
  for (const char* fen : fens) {
    rules::Position p;
    EXPECT_EQ(rules::ReadPlayableFen(fen, p), "") << fen;
    EXPECT_EQ(p.Fen().substr(0, p.Fen().find(' ')), std::string(fen).substr(0, std::string(fen).find(' '))) << fen;
  }
}

TEST(PlayablePosition, RefusesWithItsReasonAndKeepsThePosition) {
  struct Case {
    const char* fen;
    const char* reason;
  };
  const Case cases[] = {
      {"8/8/8/8/8/8/8/k7 w - - 0 1", "White has no king"},
      {"4k3/8/8/8/8/8/8/K3K3 w - - 0 1", "White has more than one king"},
      {"4k3/4R3/8/8/8/8/8/4K3 w - - 0 1", "Black, not to move, is in check"},
      {"4k3/8/8/8/8/8/8/P3K3 w - - 0 1", "pawn on the first or last rank"},
      {"p3k3/8/8/8/8/8/8/4K3 w - - 0 1", "pawn on the first or last rank"},
      {"4k3/8/8/8/8/8/8/4K3 w K - 0 1", "castling right 'K' without king and rook at home"},
      {"4k3/8/8/8/8/8/8/R2K4 w Q - 0 1", "castling right 'Q' without king and rook at home"},
      {"4k3/8/8/8/8/8/8/4K3 w - e6 0 1", "impossible en-passant square 'e6'"},
      // The pawn is there, but it cannot have come past the knight.
      {"4k3/4n3/8/4p3/8/8/8/4K3 w - e6 0 1", "impossible en-passant square 'e6'"},
      {"rnbqkbnr/pppppppp/n7/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "Black has more than 16 pieces"},
      {"4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 w - - 0 1",
       "White has 1 piece beyond its starting set but only 0 missing pawns that could have promoted"},
      // Two bishops on dark squares: one was a pawn.
      {"4k3/8/8/8/8/8/PPPPPPPP/B1B1K3 w - - 0 1",
       "White has 1 piece beyond its starting set but only 0 missing pawns that could have promoted"},
      {"rrrrk3/ppppppp1/8/8/8/8/8/4K3 b - - 0 1",
       "Black has 2 pieces beyond its starting set but only 1 missing pawn that could have promoted"},
      {"4k3/8/8/8/8/8/8/R3K3 w - - 151 100",
       "the half-move clock 151 is past 150: the 75-move rule would already have ended the game"},
      {"not a position", "FEN needs 4 or 6 fields, found 3"},
      {"rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "FEN placement has 7 ranks, not 8"},
      {"4k3/8/8/8/8/8/8/4K3 x - - 0 1", "side to move must be w or b"},
      {"4k3/8/8/8/8/8/8/4K3 w - - x 1", "bad half-move clock 'x'"},
  };
  for (const Case& c : cases) {
    rules::Position p;
    EXPECT_EQ(rules::ReadPlayableFen(c.fen, p), c.reason) << c.fen;
    EXPECT_EQ(p.Fen(), rules::Position().Fen()) << c.fen;
  }
}

}  // namespace
